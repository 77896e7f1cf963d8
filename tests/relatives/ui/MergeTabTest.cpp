/*
 * Exercises the merge tab of the relative page: the grid that sets To's fields beside From's, the
 * ticks that preview the merged values, the candidate list, the segment summaries and the source
 * keys. To is loaded first, since LoadToRelative also fills the candidate list and, depending on
 * the criterion and the selected row, loads a From by itself; otherwise a test calls
 * LoadFromRelative or selects a candidate row. Auto Check acts while the From side is loaded, so
 * it has to be set before that. MergeKeysTest reuses the fixture with a From that owns three keys.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QWheelEvent>

#include "RelativePageFixture.h"
#include "app/ListBackground.h"
#include "common/Names.h"
#include "common/RecordLookups.h"
#include "import/CsvExport.h"
#include "relatives/RelativeCriteria.h"
#include "support/StatementCounter.h"
#include "ui/CustomRadioButton.h"

namespace {

// Rows of the field grid, which has 15 rows once a To relative is loaded. They follow the order of
// the fields, so a field inserted or moved there shifts these numbers.
constexpr int kRelativeName = 0;
constexpr int kContactName = 1;
constexpr int kContactEmail = 3;
constexpr int kSurnames = 10;
constexpr int kAncestors = 11;
constexpr int kResearchNotes = 14;

class MergeTabTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        merge = page->MergeRelatives;
        grid = merge->FieldListBox;
        page->aPagePanel->setEnabled(true);
    }

    static qint64 Relative(const QString& name, Values columns = {}) {
        const qint64 id = Add("Relatives", {{"Relative_Name", name}, {"Data_Source", 2}});
        // A column name cannot be bound as a parameter, so it is joined into the statement and
        // must be the exact name of a column. The value is bound.
        for (const auto& [column, value] : columns)
            App::db->Execute("UPDATE Relatives SET " + column + " = ? WHERE Id = ?", {value, id});
        return id;
    }

    // A segment of the relative with the first profile, summarised as
    // "JS       7    5-13   7 P G" under the initials JS.
    qint64 AddSegment(qint64 relativeId) const {
        // The summary rounds to whole numbers: 5.4 and 12.6 give 5-13, and 7.45 gives 7.
        return Add("Matches", {{"ProfileId", profile},
                               {"RelativeId", relativeId},
                               {"Chr", 7},
                               {"Start_Point", 5.4},
                               {"End_Point", 12.6},
                               {"cMs", 7.45},
                               {"Side", "P"},
                               {"Grp", "G"}});
    }

    // The user's click on a row's box.
    void UserTick(int row) {
        grid->Model().Publish();
        const QModelIndex box = grid->model()->index(row, MergeContainer::kCheckColumn);
        // The new state is the opposite of the present one, so two calls for the same row end
        // where they began. Setting Qt::CheckStateRole through the model is what a Qt item view
        // does on a click, so the grid's own reaction runs too.
        const bool ticked = grid->CellCheck(row, MergeContainer::kCheckColumn);
        grid->model()->setData(box, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    QString To(int row) const { return grid->Cell(row, MergeContainer::kToColumn); }
    bool Bold(int row) const { return grid->CellBold(row, MergeContainer::kToColumn); }
    bool Ticked(int row) const { return grid->CellCheck(row, MergeContainer::kCheckColumn); }
    QVector<int> TickedRows() const {
        QVector<int> rows;
        for (int row = 0; row < grid->RowCount(); ++row)
            if (Ticked(row)) rows.append(row);
        return rows;
    }

    // Both relatives loaded by hand, Auto Check as asked.
    void LoadPair(qint64 to, qint64 from, bool autoCheck) {
        // The box is set before From is loaded because the automatic ticks are made during that
        // load. The empty criterion with row -1 chooses no candidate, which leaves From to the
        // explicit call.
        merge->AutoCheck->setChecked(autoCheck);
        merge->LoadToRelative(to, {}, -1);
        merge->LoadFromRelative(from);
    }

    MergeContainer* merge = nullptr;
    ListBox* grid = nullptr;
};

TEST_F(MergeTabTest, ANewPageIsEmptyWithAutoCheckAndSamePerson) {
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_TRUE(merge->AutoCheck->isChecked());
    EXPECT_TRUE(merge->btnSame->isChecked());
    EXPECT_FALSE(merge->btnOther->isChecked());
    EXPECT_EQ(merge->DisplayChoice->count(), 3);
    EXPECT_EQ(merge->DisplayChoice->currentText(), "Search Results");
    EXPECT_EQ(merge->Fields.size(), 15);
    // -1 stands for no relative, here and in MergeFrom.
    EXPECT_EQ(merge->MergeTo, -1);
}

TEST_F(MergeTabTest, TheToRelativeFillsTheGridWithItsStoredValues) {
    const qint64 ann = Relative("Ann", {{"Surname_List", "Brown"}, {"Contact_Email", "a@x.org"}});
    // The notes row of the grid is filled from the RelativeNotes table, unlike the name and
    // surnames, which are columns of Relatives.
    Add("RelativeNotes", {{"RelativeId", ann},
                          {"DateCreated", "2021-01-01 10:00:00"},
                          {"DateUpdated", "2021-01-01 10:00:00"},
                          {"Research_Notes", "newest page"}});
    merge->LoadToRelative(ann, {}, -1);
    ASSERT_EQ(grid->RowCount(), 15);
    EXPECT_EQ(merge->MergeTo, ann);
    EXPECT_EQ(grid->Cell(kSurnames, MergeContainer::kItemColumn), "Surname List (merge)");
    // The tag carries the column name behind the caption. "(merge)" in the caption fits what a
    // tick does in this row: it joins both texts and does not replace one by the other.
    EXPECT_EQ(grid->RowTag(kSurnames).toString(), "Surname_List");
    EXPECT_EQ(To(kRelativeName), "Ann");
    EXPECT_EQ(To(kSurnames), "Brown");
    EXPECT_EQ(To(kResearchNotes), "newest page");
    EXPECT_TRUE(TickedRows().isEmpty());
    EXPECT_EQ(grid->Cell(kRelativeName, MergeContainer::kFromColumn), "");

    // Ann is still loaded at this point, so a failed load must also clear what the previous one
    // showed.
    merge->LoadToRelative(404, {}, -1);
    EXPECT_EQ(grid->RowCount(), 0) << "an Id without a row leaves the page empty";
    EXPECT_EQ(merge->MergeTo, -1);
}

// The user's ticks preview the merge; unticking shows the stored value again.
TEST_F(MergeTabTest, TicksPreviewTheFromValues) {
    struct Case {
        const char* from;
        const char* to;
        int row;
        const char* preview;
    };
    // A tick in the surname row puts From's text, a semicolon and To's text together even if one
    // is empty, hence ";Brown" and "Smith;Jones;". In the contact row From's text replaces To's,
    // so an empty From empties the cell.
    const Case cases[] = {
        {"Smith;Jones", "Brown", kSurnames, "Smith;Jones;Brown"},
        {"", "Brown", kSurnames, ";Brown"},
        {"Smith;Jones", "", kSurnames, "Smith;Jones;"},
        {"Bo", "Bob", kContactName, "Bo"},
        {"", "Bob", kContactName, ""},
    };
    for (const Case& c : cases) {
        const char* field = c.row == kSurnames ? "Surname_List" : "Contact_Name";
        const qint64 to = Relative("To", {{field, c.to}});
        const qint64 from = Relative("From", {{field, c.from}});
        // Auto Check is off so that the row starts unticked and the first click ticks it.
        LoadPair(to, from, false);
        UserTick(c.row);
        EXPECT_TRUE(Ticked(c.row));
        EXPECT_EQ(To(c.row), c.preview) << c.from << " over " << c.to;
        EXPECT_TRUE(Bold(c.row));
        UserTick(c.row);
        EXPECT_EQ(To(c.row), c.to);
        EXPECT_FALSE(Bold(c.row));
        // The preview is built from the stored value again. Were it built on the earlier preview,
        // the surnames would grow to "Smith;Jones;Smith;Jones;Brown".
        UserTick(c.row);
        EXPECT_EQ(To(c.row), c.preview) << "a second tick gives what the first gave";
    }
}

TEST_F(MergeTabTest, ATickWithoutAFromRelativeEmptiesTheToCell) {
    merge->LoadToRelative(Relative("Ann"), {}, -1);
    UserTick(kRelativeName);
    EXPECT_EQ(To(kRelativeName), "");
    EXPECT_TRUE(Bold(kRelativeName));
    UserTick(kRelativeName);
    EXPECT_EQ(To(kRelativeName), "Ann");
    EXPECT_FALSE(Bold(kRelativeName));
    // Ticks elsewhere than the box column, or outside the grid, are ignored.
    merge->FieldListBox_CellAction(kRelativeName, MergeContainer::kToColumn);
    // 15 is one past the last row and -1 is no row at all, so the handler is called directly: the
    // model has no box there to click.
    merge->FieldListBox_CellAction(15, MergeContainer::kCheckColumn);
    merge->FieldListBox_CellAction(-1, MergeContainer::kCheckColumn);
    EXPECT_EQ(To(kRelativeName), "Ann");
}

TEST_F(MergeTabTest, AutoCheckTicksByItsTwoRules) {
    struct Case {
        int row;
        const char* field;
        const char* to;
        const char* from;
        bool ticked;
        const char* shown;
    };
    // A row is ticked when To is empty and From is not, or, for a list field, when From's text is
    // not yet found in To's. The search ignores case and accepts part of a word: "smith" is found
    // in "Smith;Brown" and "Ann" in "Annabel", so neither is ticked. Bob and Robert differ, but a
    // plain field that is filled keeps its value. With an empty To, Auto Check shows "Smith"
    // without the semicolon that a user's tick adds.
    const Case cases[] = {
        {kContactName, "Contact_Name", "", "Bo Lee", true, "Bo Lee"},
        {kSurnames, "Surname_List", "Brown", "Smith", true, "Smith;Brown"},
        {kSurnames, "Surname_List", "Smith;Brown", "smith", false, "Smith;Brown"},
        {kSurnames, "Surname_List", "Annabel", "Ann", false, "Annabel"},
        {kSurnames, "Surname_List", "", "Smith", true, "Smith"},
        {kSurnames, "Surname_List", "Brown", "", false, "Brown"},
        {kContactName, "Contact_Name", "Bob", "Robert", false, "Bob"},
    };
    for (const Case& c : cases) {
        // C++ does not fix which of the two Relative calls runs first, so either may get the lower
        // Id. Nothing here depends on it.
        LoadPair(Relative("To", {{c.field, c.to}}), Relative("From", {{c.field, c.from}}), true);
        EXPECT_EQ(Ticked(c.row), c.ticked) << c.from << " over " << c.to;
        EXPECT_EQ(To(c.row), c.shown) << c.from << " over " << c.to;
        EXPECT_EQ(Bold(c.row), c.ticked);
    }
    // The two relatives differ in their names: that row is never ticked.
    EXPECT_FALSE(Ticked(kRelativeName));

    // Any From note page with text ticks the notes, also under an empty newest page.
    const struct {
        const char* older;
        const char* newest;
        bool ticked;
    } pages[] = {{"older text", "", true}, {"", "newest", true}, {"", "", false}};
    for (const auto& p : pages) {
        const qint64 to = Relative("To");
        // To has notes of its own, so the rule for an empty To cannot cause the tick. Only the
        // text of From's pages decides.
        Add("RelativeNotes", {{"RelativeId", to}, {"Research_Notes", "mine"}});
        const qint64 from = Relative("From");
        Add("RelativeNotes",
            {{"RelativeId", from}, {"Research_Notes", p.older}, {"DateCreated", "2020-01-01"}});
        Add("RelativeNotes",
            {{"RelativeId", from}, {"Research_Notes", p.newest}, {"DateCreated", "2024-01-01"}});
        LoadPair(to, from, true);
        EXPECT_EQ(Ticked(kResearchNotes), p.ticked) << p.older << "/" << p.newest;
    }

    LoadPair(Relative("To"), Relative("From", {{"Contact_Name", "Bo"}}), false);
    EXPECT_TRUE(TickedRows().isEmpty()) << "without Auto Check only the From column is filled";
    EXPECT_EQ(grid->Cell(kContactName, MergeContainer::kFromColumn), "Bo");
}

TEST_F(MergeTabTest, ClearCheckedAndOtherRestoreTheStoredValues) {
    const qint64 to = Relative("Ann", {{"Surname_List", "Brown"}});
    const qint64 from = Relative("Ann B", {{"Surname_List", "Smith"}, {"Contact_Name", "C"}});
    LoadPair(to, from, true);
    // Both names are filled, so Auto Check left this row alone. The user's tick makes sure that
    // the button clears ticks of both kinds.
    UserTick(kRelativeName);
    EXPECT_EQ(TickedRows(), (QVector<int>{kRelativeName, kContactName, kSurnames}));
    merge->btnClearChecks->MouseUp(0, 0);
    EXPECT_TRUE(TickedRows().isEmpty());
    EXPECT_EQ(To(kRelativeName), "Ann");
    EXPECT_EQ(To(kContactName), "");
    EXPECT_EQ(To(kSurnames), "Brown");
    for (int row = 0; row < grid->RowCount(); ++row) EXPECT_FALSE(Bold(row)) << row;

    // Clearing the ticks left Auto Check on, so loading From again brings them back and gives
    // Other something to clear.
    merge->LoadFromRelative(from);
    ASSERT_FALSE(TickedRows().isEmpty());
    merge->btnOther->click();
    EXPECT_FALSE(merge->AutoCheck->isChecked());
    EXPECT_TRUE(TickedRows().isEmpty());
    EXPECT_EQ(To(kSurnames), "Brown");
    merge->btnSame->click();
    EXPECT_FALSE(merge->AutoCheck->isChecked()) << "Same Person changes nothing";

    // On an empty page "Other" only unticks Auto Check.
    merge->ResetMergeForm();
    // Other had switched the box off and the reset does not touch it, so it is switched on here to
    // make the next click show an effect.
    merge->AutoCheck->setChecked(true);
    merge->btnOther->click();
    EXPECT_FALSE(merge->AutoCheck->isChecked());
}

TEST_F(MergeTabTest, TheCriterionChoosesTheModeAndTheFirstCandidate) {
    // The twin's name matches only if upper and lower case are treated alike for Ü too, which
    // SQLite's own case folding, limited to ASCII, does not do.
    const qint64 ann = Relative("Ann Müller", {{"Contact_Email", "a@x.org;b@y.org"}});
    const qint64 twin = Relative("ANN MÜLLER", {{"Contact_Name", "Twin"}});
    const qint64 mail = Relative("Zed", {{"Contact_Email", "B@Y.ORG"}});
    const qint64 both = Relative("Both", {{"Contact_Email", "xa@x.org; b@y.org"}});

    // The criterion is written in lower case here and still selects the Identical Names mode.
    merge->LoadToRelative(ann, "relatives with identical names", -1);
    EXPECT_EQ(merge->DisplayChoice->currentText(), "Identical Names");
    EXPECT_EQ(Column(merge->MergeFromList), QStringList{"ANN MÜLLER"});
    EXPECT_EQ(merge->MergeFrom, twin);
    EXPECT_EQ(grid->Cell(kContactName, MergeContainer::kFromColumn), "Twin");

    merge->LoadToRelative(ann, RelativeCriteria::kIdenticalEmails, -1);
    EXPECT_EQ(merge->DisplayChoice->currentText(), "Identical Email");
    EXPECT_EQ(Column(merge->MergeFromList), QStringList({"Both", "Zed"}))
        << "a relative that shares two addresses is offered once";
    // Row -1 means no selection, yet the name and e-mail modes load their first candidate. Search
    // Results loads none in that case.
    EXPECT_EQ(merge->MergeFrom, both);

    // Choosing the mode the popup shows refills the list all the same.
    merge->LoadToRelative(mail, RelativeCriteria::kIdenticalEmails, -1);
    EXPECT_EQ(Column(merge->MergeFromList), QStringList({"Ann Müller", "Both"}));
    EXPECT_EQ(merge->MergeFrom, ann);

    // Without a To relative the name and e-mail modes list nobody.
    merge->ResetMergeForm();
    // The reset kept the Identical Email mode, so this is a real change of the index and does run
    // the search.
    merge->DisplayChoice->setCurrentIndex(MergeContainer::kIdenticalNames);
    EXPECT_EQ(merge->MergeFromList->RowCount(), 0);
}

TEST_F(MergeTabTest, SearchResultsCopyThePageListWithoutTheToRelative) {
    const QStringList names = {"Dee", "Bob", "Ann", "Cy", "Eve"};
    QVector<qint64> ids;
    for (const QString& name : names) {
        ids.append(Relative(name));
        // The "shown" prefix and the 7 exist only in the page list, so finding them among the
        // candidates proves that the rows were copied and not read from the database.
        const int row = page->RelativeList->AddRow({"shown " + name, "7"});
        page->RelativeList->SetRowTag(row, ids.last());
    }
    StatementCounter counter(*App::db);
    merge->LoadToRelative(ids.at(1), "Show All Relatives", 3);
    EXPECT_EQ(merge->DisplayChoice->currentText(), "Search Results");
    EXPECT_EQ(Column(merge->MergeFromList),
              QStringList({"shown Ann", "shown Cy", "shown Dee", "shown Eve"}));
    EXPECT_EQ(Column(merge->MergeFromList, 1), QStringList({"7", "7", "7", "7"}));
    // Page row 3 is selected, and 3 - 1 = 2 is used as the row of the candidate list. That list is
    // sorted and lacks Bob, so its row 2 is Dee, the first name on the page.
    EXPECT_EQ(merge->MergeFromList->ListIndex(), 2) << "the row before the selected one";
    EXPECT_EQ(merge->MergeFrom, ids.at(0));
    EXPECT_FALSE(counter.statements.join("|").contains("Relative_Name = ?"));

    // No row comes before row 0, and -1 is no selection. In both cases From stays unset and the
    // values of the Dee loaded before must disappear.
    for (const qint64 selected : {0, -1}) {
        merge->LoadToRelative(ids.at(1), "Show All Relatives", selected);
        EXPECT_EQ(merge->MergeFromList->ListIndex(), -1) << selected;
        EXPECT_EQ(merge->MergeFrom, -1) << selected;
        EXPECT_EQ(grid->Cell(kRelativeName, MergeContainer::kFromColumn), "");
    }
}

// Under the privacy option (initials, so that the disguise is known) the grid
// shows names disguised, Auto Check works on the stored values, the merge
// stores them, and the candidates sort by their stored names.
TEST_F(MergeTabTest, UnderPrivacyTheGridShowsDisguisesAndMergesTheStoredValues) {
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    const qint64 to = Relative("Zoe Adams", {{"Ancestor_List", "John Adams"}});
    const qint64 from = Relative("Zoe Q Adams", {{"Contact_Name", "Carl Brown"},
                                                 {"Ancestor_List", "Mary Brown"}});
    LoadPair(to, from, true);
    EXPECT_EQ(To(kRelativeName), "Z Adams");
    EXPECT_EQ(grid->Cell(kRelativeName, MergeContainer::kFromColumn), "Z Q Adams");
    EXPECT_TRUE(Ticked(kContactName));
    EXPECT_EQ(To(kContactName), "C Brown");
    EXPECT_TRUE(Ticked(kAncestors)) << "the stored lists differ, whatever the disguises";
    EXPECT_EQ(To(kAncestors), Globals::ToInitialsLastName("Mary Brown;John Adams"));
    UserTick(kAncestors);
    EXPECT_EQ(To(kAncestors), "J Adams") << "unticked, the stored value shows again";
    // The box has to be ticked again before the merge, since the ticks decide which From values
    // are stored. The relative's name was never ticked and therefore stays "Zoe Adams".
    UserTick(kAncestors);

    platform.answers = {Platform::Answer::Action};
    merge->btnMergeRelatives_MouseUp();
    EXPECT_EQ(StoredText(to, "Contact_Name"), "Carl Brown");
    // The stored list begins with To's ancestor, while the preview in the grid begins with From's.
    EXPECT_EQ(StoredText(to, "Ancestor_List"), "John Adams;Mary Brown");
    EXPECT_EQ(StoredText(to, "Relative_Name"), "Zoe Adams");

    // "A Bee" shows before "A Zed", but "Ann Zed" is stored before "Anna Bee".
    const qint64 mail = Relative("Mo", {{"Contact_Email", "m@x.org"}});
    for (const char* name : {"Anna Bee", "Ann Zed"}) Relative(name, {{"Contact_Email", "m@x.org"}});
    merge->LoadToRelative(mail, RelativeCriteria::kIdenticalEmails, -1);
    EXPECT_EQ(Column(merge->MergeFromList), QStringList({"A Zed", "A Bee"}));
}

TEST_F(MergeTabTest, ADeletedCandidateLeavesNothingOfAnotherRelativeShown) {
    const qint64 ann = Relative("Ann");
    const qint64 bob = Relative("Bob", {{"Contact_Name", "B"}});
    const qint64 cy = Relative("Cy");
    merge->AutoCheck->setChecked(true);
    // The page list is empty and no criterion is given, so the candidate list starts empty and is
    // filled by hand below.
    merge->LoadToRelative(ann, {}, -1);
    for (const qint64 id : {bob, cy})
        merge->AddMergeListRow(id, StoredText(id, "Relative_Name"), 2, ann);
    merge->AddMergeListRow(ann, "Ann", 2, ann);
    merge->AddMergeListRow(bob, "Bob", 2, ann);
    EXPECT_EQ(Column(merge->MergeFromList), QStringList({"Bob", "Cy"}))
        << "To is never offered, a candidate found again is listed once";
    merge->MergeFromList->SetListIndex(0);
    EXPECT_EQ(merge->MergeFrom, bob);
    EXPECT_TRUE(Ticked(kContactName));
    // The row is removed in the database only. The list still offers Cy, and choosing it finds no
    // record.
    App::db->Execute("DELETE FROM Relatives WHERE Id = ?", {cy});
    merge->MergeFromList->SetListIndex(1);
    EXPECT_EQ(merge->MergeFrom, -1);
    EXPECT_FALSE(merge->FromRelative.has_value());
    // Bob's contact was ticked a moment ago. If his ticks and texts stayed, the grid would offer
    // values of a relative that is no longer chosen.
    EXPECT_TRUE(TickedRows().isEmpty());
    EXPECT_EQ(grid->Cell(kContactName, MergeContainer::kFromColumn), "");
    EXPECT_EQ(merge->r1Matches->toPlainText(), "");
    // A click below the last row keeps what was loaded.
    merge->MergeFromList->SetListIndex(0);
    merge->MergeFromList->SetListIndex(-1);
    EXPECT_EQ(merge->MergeFrom, bob);
}

TEST_F(MergeTabTest, SummariesAndResetKeepTheModes) {
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'JS' WHERE Id = ?", {profile});
    const qint64 to = Relative("Ann");
    const qint64 from = Relative("Ann");
    AddSegment(from);
    Add("MatchKeys", {{"RelativeId", from}, {"MatchSource", 2}, {"MatchKey", "K1"}});
    merge->LoadToRelative(to, RelativeCriteria::kIdenticalNames, -1);
    // r2Matches shows To's segments and r1Matches From's; only From has one here.
    EXPECT_EQ(merge->r2Matches->toPlainText(), "");
    EXPECT_EQ(merge->r1Matches->toPlainText(),
              "Profile  -Segment- cMs * Group\nJS       7    5-13   7 P G");
    EXPECT_EQ(merge->MergeKeys->RowCount(), 1);

    // With Other, Auto Check off and Identical Names, all three modes differ from those of a new
    // page, so the checks below can tell modes that were kept from modes set back to their
    // defaults.
    merge->btnOther->click();
    merge->ResetMergeForm();
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(merge->MergeFromList->RowCount(), 0);
    EXPECT_EQ(merge->MergeKeys->RowCount(), 0);
    EXPECT_EQ(merge->r1Matches->toPlainText(), "");
    EXPECT_EQ(merge->MergeTo, -1);
    EXPECT_EQ(merge->MergeFrom, -1);
    EXPECT_TRUE(merge->btnOther->isChecked());
    EXPECT_FALSE(merge->AutoCheck->isChecked());
    EXPECT_EQ(merge->DisplayChoice->currentText(), "Identical Names");
}

TEST_F(MergeTabTest, TheToSegmentsAreWrittenWhenTheTabIsShown) {
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'JS' WHERE Id = ?", {profile});
    const qint64 ann = Relative("Ann");
    const qint64 bob = Relative("Bob");
    AddSegment(ann);
    const QString annSegments = "Profile  -Segment- cMs * Group\nJS       7    5-13   7 P G";
    // QWidget::isVisible is true only if the ancestors are shown as well, so the window and the
    // page must be up before the choice of the tab can matter.
    window->show();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    page->SetTabs(RelativeContainer::kAboutTab);
    ASSERT_FALSE(merge->isVisible());
    merge->LoadToRelative(ann, {}, -1);
    EXPECT_EQ(merge->r2Matches->toPlainText(), "") << "a hidden tab leaves the pane due";
    page->SetTabs(RelativeContainer::kMergeTab);
    ASSERT_TRUE(merge->isVisible());
    EXPECT_EQ(merge->r2Matches->toPlainText(), annSegments);
    // A load while shown writes the pane at once.
    merge->LoadToRelative(bob, {}, -1);
    // Bob has no segments, so the empty text shows that Ann's summary was replaced.
    EXPECT_EQ(merge->r2Matches->toPlainText(), "");
    merge->LoadToRelative(ann, {}, -1);
    EXPECT_EQ(merge->r2Matches->toPlainText(), annSegments);
    // The load happens under a hidden tab, which postpones its summary, and the reset follows
    // before the tab is shown. A summary still due would otherwise be written into an emptied
    // form.
    page->SetTabs(RelativeContainer::kAboutTab);
    merge->LoadToRelative(bob, {}, -1);
    merge->ResetMergeForm();
    page->SetTabs(RelativeContainer::kMergeTab);
    EXPECT_EQ(merge->r2Matches->toPlainText(), "") << "a reset leaves nothing due";
}

TEST_F(MergeTabTest, TheWheelNeverChangesTheMode) {
    // An angle of -120 is one notch downwards, with which an ordinary combo box may step to its
    // next entry. Here that would refill the candidates and could load another From.
    QWheelEvent wheel(QPointF(5, 5), merge->DisplayChoice->mapToGlobal(QPointF(5, 5)), {},
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(merge->DisplayChoice, &wheel);
    EXPECT_EQ(merge->DisplayChoice->currentIndex(), MergeContainer::kSearchResults);
}

TEST_F(MergeTabTest, LoadingBothRelativesWritesNothing) {
    const qint64 to = Relative("Ann", {{"Research_Notes", "left in the old column"}});
    const qint64 from = Relative("Ann");
    // The count is taken after both relatives are stored, so that only writes made by the loading
    // would raise it.
    const int written = WrittenRows();
    {
        StatementCounter counter(*App::db);
        // The sum is 2 rows, 2 newest pages and 4 single statements, 8 in all. A change that reads
        // a relative twice shows up here.
        merge->LoadToRelative(to, RelativeCriteria::kIdenticalNames, -1);
        // Each relative's row and newest page once, the candidates, whether
        // From has a page with text, the From summary and the keys: one
        // statement each. The To summary waits for the hidden tab to be shown.
        EXPECT_EQ(counter.Count(), 8) << counter.statements.join("\n").toStdString();
    }
    {
        // This counter starts from zero in its own block. The one statement is To's summary, put
        // off until now.
        StatementCounter counter(*App::db);
        window->show();
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
        page->SetTabs(RelativeContainer::kMergeTab);
        EXPECT_EQ(counter.Count(), 1) << counter.statements.join("\n").toStdString();
    }
    EXPECT_EQ(merge->MergeFrom, from);
    EXPECT_EQ(WrittenRows(), written);
    // The text in To's old Research_Notes column must stay where it is: showing the relative may
    // not turn it into a note page.
    EXPECT_EQ(Read("SELECT count(*) FROM RelativeNotes").toInt(), 0);
}

// A contact saved on the page after the grid was filled, or left typed for the
// merge to save first, is what the grid shows and what the merge keeps.
TEST_F(MergeTabTest, AContactSavedOnThePageIsNotMergedOver) {
    constexpr int kContactPhone = 2;
    for (const bool savedFirst : {true, false}) {
        SCOPED_TRACE(savedFirst);
        // The first pass leaves its To in the database, so the second needs another name to find
        // exactly one candidate.
        const QString name = savedFirst ? "Ann Lee" : "Eve Ray";
        const qint64 to = Relative(name);
        const qint64 from =
            Relative(name.toLower(), {{"Contact_Name", "Bob"}, {"Contact_Phone", "555"}});
        page->LoadRelativeRecord(to, -1);
        merge->LoadToRelative(to, RelativeCriteria::kIdenticalNames, -1);
        ASSERT_EQ(merge->MergeFrom, from);
        // To's contact is empty, so Bob is ticked. If the grid kept this state after Carl was
        // typed, the merge would store Bob over him.
        ASSERT_TRUE(Ticked(kContactName));

        page->Contact->setText("Carl");
        if (savedFirst) {
            page->btnSave_MouseUp(0, 0);
            EXPECT_EQ(To(kContactName), "Carl");
            EXPECT_FALSE(Ticked(kContactName)) << "Auto Check sees the saved contact";
            // To still has no phone number, so this tick survives the new reading and the merge
            // takes over 555.
            EXPECT_TRUE(Ticked(kContactPhone));
            platform.answers = {Platform::Answer::Action};  // the merge question
        } else {
            // The save question, then the merge question.
            platform.answers = {Platform::Answer::Action, Platform::Answer::Action};
        }
        merge->btnMergeRelatives->MouseUp(0, 0);
        EXPECT_FALSE(Globals::ToRelative(from).has_value());
        EXPECT_EQ(StoredText(to, "Contact_Name"), "Carl");
        EXPECT_EQ(StoredText(to, "Contact_Phone"), "555");
    }
}

TEST_F(MergeTabTest, ChoosingACandidateReadsTheToValuesAgain) {
    const qint64 to = Relative("Ann Lee", {{"Contact_Email", "a@x.org"}});
    Relative("ann lee");
    const qint64 second = Relative("ANN LEE", {{"Contact_Name", "Bob"}});
    merge->LoadToRelative(to, RelativeCriteria::kIdenticalNames, -1);
    EXPECT_EQ(To(kContactEmail), "a@x.org");
    // The update goes round the page, so nothing tells the grid about it. Carl can appear only if
    // choosing a candidate reads To again.
    App::db->Execute("UPDATE Relatives SET Contact_Name = 'Carl' WHERE Id = ?", {to});
    // The row is looked up by its tag, so the test does not rely on the order of two names that
    // differ only in case.
    for (int row = 0; row < merge->MergeFromList->RowCount(); ++row)
        if (merge->MergeFromList->RowTag(row).toLongLong() == second)
            merge->MergeFromList->SetListIndex(row);
    ASSERT_EQ(merge->MergeFrom, second);
    EXPECT_EQ(To(kContactName), "Carl");
    // With the old, empty contact Auto Check would have ticked the row and shown Bob.
    EXPECT_FALSE(Ticked(kContactName));
    EXPECT_EQ(To(kContactEmail), "a@x.org");
}

// The keys

class MergeKeysTest : public MergeTabTest {
  protected:
    void SetUp() override {
        MergeTabTest::SetUp();
        // The list knows sources 1 and 2 only. The key stored under source 9 below stands for a
        // source without an entry.
        App::SourceList = {Sources(1, "FTDNA", "FT", Qt::red, "", "", "", false, true, false),
                           Sources(2, "23andMe", "23", Qt::blue, "", "", "", false, true, false)};
        to = Relative("Ann");
        from = Relative("=Ann");
        // "=K1" and "=Ann" begin with an equals sign for the sake of the clipboard test. The keys
        // are stored before From is chosen, because that choice fills the key list.
        primary = Key(1, "=K1", true);
        Key(2, "K2", false);
        Key(9, "K9", false);
        merge->LoadToRelative(to, {}, -1);
        // The two names differ, so no search would offer this relative; it is added to the
        // candidates by hand.
        merge->AddMergeListRow(from, "=Ann", 2, to);
        merge->MergeFromList->SetListIndex(0);
        keys = merge->MergeKeys;
    }

    qint64 Key(qint64 source, const QString& key, bool isPrimary) {
        return Add("MatchKeys", {{"RelativeId", from},
                                 {"MatchSource", source},
                                 {"MatchKey", key},
                                 {"isPrimaryKey", isPrimary}});
    }

    qint64 to = -1;
    qint64 from = -1;
    qint64 primary = -1;
    ListBox* keys = nullptr;
};

TEST_F(MergeKeysTest, KeysAreListedBySourceInTheSourcesColours) {
    ASSERT_EQ(merge->MergeFrom, from);
    // The rows are ordered by the source's short name, where the empty one of source 9 comes
    // first, and so run opposite to the order in which the keys were stored.
    EXPECT_EQ(Column(keys, 0), QStringList({"", "23", "FT"}));
    EXPECT_EQ(Column(keys, 2), QStringList({"K9", "K2", "=K1"}));
    EXPECT_EQ(keys->RowTextColor(0), QColor(Qt::black)) << "a source nobody has";
    EXPECT_EQ(keys->RowTextColor(1), QColor(Qt::blue));
    EXPECT_EQ(keys->RowTextColor(2), Globals::ReadableOnRows(Qt::red)) << "its shade that reads";
    // Bold marks the primary key.
    EXPECT_TRUE(keys->CellBold(2, 2));
    EXPECT_FALSE(keys->CellBold(1, 2));
    // The relative page lists the same rows.
    page->LoadRelativeKeys(from);
    for (const int column : {0, 1, 2})
        EXPECT_EQ(Column(page->SourceList, column), Column(keys, column));
}

TEST_F(MergeKeysTest, TheMenuNeedsASelectedRowUnderThePointer) {
    // A fixed size gives the three rows a known place, so that the point at height 140 lies below
    // the last of them.
    keys->resize(194, 146);
    const QPoint firstRow(10, keys->rowViewportPosition(0) + 2);
    EXPECT_TRUE(merge->MergeKeys_ConstructContextualMenu(firstRow).isEmpty()) << "none selected";
    keys->SetListIndex(0);
    EXPECT_EQ(
        merge->MergeKeys_ConstructContextualMenu(firstRow),
        QStringList({"Copy Key to Clipboard", "Copy All Keys to Clipboard", "Delete Source Key"}));
    EXPECT_TRUE(merge->MergeKeys_ConstructContextualMenu({10, 140}).isEmpty()) << "below the rows";
}

TEST_F(MergeKeysTest, CopiesNeverStartAFormula) {
    keys->SetListIndex(2);
    merge->MergeKeys_ContextualMenuAction("Copy Key to Clipboard");
    // A spreadsheet would take a pasted text that begins with "=" for a formula; the apostrophe in
    // front makes it plain text.
    EXPECT_EQ(platform.clipboardText, "'=K1");
    merge->MergeKeys_ContextualMenuAction("Copy All Keys to Clipboard");
    const QString eol = Globals::EndOfLine();
    // Each key takes one line of short source name, space and key, so K9 without a source begins
    // with the space. The apostrophe goes before the key and not before the line, and the last
    // line is ended too.
    EXPECT_EQ(platform.clipboardText,
              "'=Ann keys" + eol + " K9" + eol + "23 K2" + eol + "FT '=K1" + eol);
}

TEST_F(MergeKeysTest, DeleteSourceKeyAsksFirst) {
    keys->SetListIndex(2);
    // Alternate is not the confirming reply, so both the list and the table must still hold three
    // keys afterwards.
    platform.answers = {Platform::Answer::Alternate};
    merge->MergeKeys_ContextualMenuAction("Delete Source Key");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Delete Source Key?");
    // The question shows the key as stored; the apostrophe is added for the clipboard only.
    EXPECT_EQ(platform.questions.at(0).message, "Delete =K1 as a source key for this relative?");
    EXPECT_EQ(keys->RowCount(), 3);
    EXPECT_EQ(Read("SELECT count(*) FROM MatchKeys WHERE RelativeId = ?", {from}).toInt(), 3);

    platform.answers = {Platform::Answer::Action};
    merge->MergeKeys_ContextualMenuAction("Delete Source Key");
    EXPECT_EQ(Column(keys, 2), QStringList({"K9", "K2"}));
    EXPECT_FALSE(Read("SELECT Id FROM MatchKeys WHERE Id = ?", {primary}).isValid());
    EXPECT_EQ(grid->RowCount(), 15) << "only the key goes";
    EXPECT_EQ(merge->MergeFrom, from);
}

}  // namespace
