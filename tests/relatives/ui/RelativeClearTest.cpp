/*
 * Fills the relative page and its tabs from stored rows and typed text, then checks that clearing
 * leaves none of it behind. Two ways lead there: a direct call of ClearRelativeForm after the rows
 * are deleted, and a switch to another database file. Both end in ExpectEmpty, which looks at
 * fields, text areas, lists, remembered ids and change flags, so that no later save can work with
 * leftovers.
 */
#include <QDir>

#include "db/DatabaseKey.h"
#include "relatives/ui/RelativePageFixture.h"

namespace {

class RelativeClearTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        relative = Add("Relatives", {{"Relative_Name", "Ann"},
                                     {"Contact_Email", "ann@example.org"},
                                     {"Surname_List", "Smith"},
                                     {"Family_Locations", "Salem"},
                                     {"Status", 3},
                                     {"Status_Date", "2021/01/02"}});
        Add("RelativeNotes", {{"RelativeId", relative}, {"Research_Notes", "notes"}});
        Add("MatchKeys", {{"RelativeId", relative}, {"MatchSource", 2}, {"MatchKey", "B1"}});
        AddSegment(relative, profile, 1, 10.0);
        page->LoadRelativeListOptions();
        page->LoadRelativeRecord(relative, -1);
        // Puts a row in the list by hand, so that the later check for an empty list has something
        // to find if clearing skips it.
        page->RelativeList->AddRow({"Ann"});
        page->ShowRelativeList->setCurrentIndex(1);
        page->Search->setText("Ann");
        // These two edits come after the load, because loading would replace the typed text. They
        // raise the change flags of the notes tab and of the page, which the delete test asserts
        // before it clears.
        page->RelativeResearch->MyNotes->appendPlainText("typed");
        page->Relative_Name->setText("Ann B");
    }
    void ExpectEmpty() {
        for (const CustomTextField* field :
             {page->Search, page->Relative_Name, page->Contact, page->Phone, page->Sex,
              page->Paternal_Haplogroup, page->Maternal_Haplogroup, page->UserDefined,
              page->Links->Email})
            EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
        for (const QPlainTextEdit* area :
             {page->Ethnicity, page->Note, page->FamilyLocations, page->SurnameList, page->Summary,
              page->RelativeResearch->MyNotes})
            EXPECT_EQ(area->toPlainText(), "") << area->objectName().toStdString();
        for (const ListBox* list :
             {page->SourceList, page->RelativeList, page->RelativeAncestorList,
              page->CommonSurnameList, page->ConnectionList, page->AssignMRCAs->MatchList,
              page->AhnentafelPage->RelativeListBox})
            EXPECT_EQ(list->RowCount(), 0) << list->objectName().toStdString();
        EXPECT_EQ(page->RelativeName->text(), "");
        EXPECT_EQ(page->FamilyGroup->currentText(), "");
        EXPECT_EQ(page->ShowRelativeList->currentIndex(), 0);
        EXPECT_EQ(page->AssignMRCAs->DNAComparison->text(), "No Segment Selected");
        // An id left over here would tie a tab to a relative that is gone; -1 stands for none.
        EXPECT_EQ(page->Links->RelativeId, -1);
        EXPECT_EQ(page->MergeRelatives->MergeTo, -1);
        EXPECT_EQ(page->RelativeResearch->NotesId, -1);
        EXPECT_FALSE(page->RelativeResearch->hasDataChanged);
        EXPECT_FALSE(page->Links->FTChanged);
        EXPECT_FALSE(page->isDataChanged);
    }

    qint64 relative = -1;
};

TEST_F(RelativeClearTest, AfterADeleteNothingOfTheRelativeOrItsNotesStays) {
    ASSERT_TRUE(page->isDataChanged);
    ASSERT_TRUE(page->RelativeResearch->hasDataChanged);
    App::db->Execute("DELETE FROM RelativeNotes");
    App::db->Execute("DELETE FROM MatchKeys");
    App::db->Execute("DELETE FROM Matches");
    App::db->Execute("DELETE FROM Relatives");
    page->RelativeId = -1;
    page->ClearRelativeForm();
    ExpectEmpty();
    EXPECT_EQ(page->btnStatusSelect->currentText(), "No Info");
    // The status date is not among the things cleared: it still shows the date loaded in SetUp.
    EXPECT_EQ(page->StatusDate->text(), "2021/01/02");
    EXPECT_EQ(page->LastRelative, QVector<qint64>({relative}));
    // Clearing a page that is already empty must give the same result.
    page->ClearRelativeForm();
    ExpectEmpty();
}

TEST_F(RelativeClearTest, AfterADatabaseSwitchThePageShowsNoRelativeAndAsksNothing) {
    const QString other = QDir(DataFolder()).filePath("Second.sqlite");
    {
        Database db(other);
        db.Create(Globals::DatabaseKey());
    }
    window->SwitchDatabases(other);
    ASSERT_TRUE(App::isConnected);
    EXPECT_EQ(page->RelativeId, -1);
    ExpectEmpty();
    // Moving to another page is a moment when pending edits could raise a question. The edits
    // typed in SetUp belong to the former database, so nothing may be asked, and no note row may
    // turn up in the new one.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kProfilesPage);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(TableRows::Count("RelativeNotes"), 0);
}

}  // namespace
