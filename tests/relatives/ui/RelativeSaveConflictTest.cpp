// The relative page's save against writes made elsewhere after it read the
// relative: it writes only the fields the user changed, shows the newer
// stored values in the others, asks which value to keep where both sides
// changed the same field, and tells the other pages of what it wrote.

#include <QLabel>
#include <functional>

#include "app/MainLink.h"
#include "maintenance/NotesReplacement.h"
#include "relatives/ui/RelativeListFixture.h"
#include "support/ScriptedPlatform.h"

namespace {

using namespace RelativeList;

// Records what the pages were told, and passes it on to the window.
class RecordingLink : public MainLink {
  public:
    // Only a reference to the window is kept, so the window has to outlive this object.
    explicit RecordingLink(MainLink& window) : m_window(window) {}
    std::optional<qint64> CurrentProfileId() const override { return m_window.CurrentProfileId(); }
    bool CheckForChange(bool noQuestion) override { return m_window.CheckForChange(noQuestion); }
    // The change is copied into told before the window reacts, so anything told during that
    // reaction lands after it. Because the call is still forwarded, the pages behave as they would
    // without the recorder.
    void RecordsChanged(const RecordChanges& changes) override {
        told.append(changes);
        m_window.RecordsChanged(changes);
    }

    QVector<RecordChanges> told;

  private:
    MainLink& m_window;
};

// Each test starts with one stored relative, listed and loaded on the page with nothing pending.
// The helpers go through the list's commands and the page's save button, so the tests cover the
// paths a user takes.
class RelativeSaveConflictTest : public RelativeListFixture {
  protected:
    // The row has to be stored before the list is filled and the page loads it by id. Questions
    // are cleared last, because the tests count them and must not see one asked during the set-up.
    void SetUp() override {
        RelativeListFixture::SetUp();
        App::Options.ShowRelativeSaveMsg = false;
        id = Relative("ann smith", 100, {{"Short_Note", "met at the fair"}});
        ListAll();
        page->LoadRelativeRecord(id, -1);
        platform.questions.clear();
    }
    // The command works on the list's selection, so the row is selected first. A failed ASSERT
    // here leaves only this helper; the calling test goes on.
    void Capitalize() {
        Select({id});
        ASSERT_TRUE(Run("Capitalize Relative Name"));
    }
    void Save() { page->btnSave_MouseUp(0, 0); }

    qint64 id = -1;
};

}  // namespace

// The pending edit is to Contact_Phone, and each writer changes a different column. A save that
// wrote every field would put the loaded value back, such as "met at the fair" over "met at the
// market".
TEST_F(RelativeSaveConflictTest, AWriteElsewhereSurvivesASaveOfOtherEditsAndShowsAfterIt) {
    // Another writer changes a field the user left alone while another edit is pending.
    const struct {
        const char* name;
        // The name stored before the pass, chosen so that the writer has something to change: "ann
        // (smith)" gives the clean-up brackets to remove and ends as "ann smith".
        const char* nameBefore;
        // An ASSERT inside one of these lambdas ends only the lambda, so the loop still runs its
        // checks on the stored value.
        std::function<void()> write;
        const char* column;
        const char* stored;
        std::function<QString()> shown;
    } writers[] = {
        {"notes replacement", "ann smith",
         [] { ASSERT_TRUE(NotesReplacement::ReplaceInNotes("fair", "market")); }, "Short_Note",
         "met at the market", [this] { return page->Note->toPlainText(); }},
        {"the list's Capitalize Relative Name", "ann smith", [this] { Capitalize(); },
         "Relative_Name", "Ann Smith", [this] { return page->Relative_Name->text(); }},
        {"the list's name clean-up", "ann (smith)",
         [this] {
             Select({id});
             ASSERT_TRUE(Run("Remove * and () from Relative Names"));
         },
         "Relative_Name", "ann smith", [this] { return page->Relative_Name->text(); }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        // All passes share one relative, so the columns they touch are reset. With "555 1234" left
        // over from the pass before, typing the same number would be no change and nothing would
        // be pending.
        App::db->Execute(
            "UPDATE Relatives SET Relative_Name = ?, Short_Note = 'met at the fair', "
            "Contact_Phone = '' WHERE Id = ?",
            {writer.nameBefore, id});
        ListAll();
        // The same id is loaded in each pass; clearing it first makes the load start from a page
        // that holds no relative.
        page->RelativeId = -1;
        page->LoadRelativeRecord(id, -1);
        page->Phone->setText("555 1234");
        ASSERT_TRUE(page->isDataChanged);
        writer.write();
        EXPECT_EQ(page->Phone->text(), "555 1234") << "the typed text stays until the save";

        Save();
        EXPECT_EQ(StoredText(id, "Contact_Phone"), "555 1234");
        EXPECT_EQ(StoredText(id, writer.column), writer.stored) << "the other write stays";
        EXPECT_EQ(writer.shown(), writer.stored) << "and the page shows it";
        EXPECT_EQ(page->Phone->text(), "555 1234");
        EXPECT_FALSE(page->isDataChanged);
        EXPECT_TRUE(platform.questions.isEmpty()) << "nothing to choose between";
        // A failed EXPECT does not stop the loop, so a question from this pass is dropped before
        // it can fail the next one too.
        platform.questions.clear();
    }
}

// Two fields times three answers gives six passes, each starting from freshly reset columns and a
// fresh load.
TEST_F(RelativeSaveConflictTest, AFieldChangedOnBothSidesAsksAndEachAnswerKeepsWhatItSays) {
    struct Field {
        // The field's name as the question must word it, which differs from the column's name.
        const char* name;
        const char* column;
        std::function<void(RelativeContainer&)> type;
        std::function<void()> writeElsewhere;
        std::function<QString(const RelativeContainer&)> shown;
        const char* typed;
        const char* other;
        const char* original;
    };
    const Field fields[] = {
        {"MRCA Note", "Short_Note",
         [](RelativeContainer& p) { p.Note->setPlainText("met at the fair in May"); },
         [] { ASSERT_TRUE(NotesReplacement::ReplaceInNotes("fair", "market")); },
         [](const RelativeContainer& p) { return p.Note->toPlainText(); }, "met at the fair in May",
         "met at the market", "met at the fair"},
        {"Contact's Name", "Contact_Name", [](RelativeContainer& p) { p.Contact->setText("Bo"); },
         [this] {
             App::db->Execute("UPDATE Relatives SET Contact_Name = 'Cy' WHERE Id = ?", {id});
             // The UPDATE is followed by telling the pages, so the page hears of "Cy" while "Bo"
             // is still unsaved and must not lose the typed text.
             RecordChanges{.kinds = RecordChanges::Fields, .relativeIds = {id}}.Tell();
         },
         [](const RelativeContainer& p) { return p.Contact->text(); }, "Bo", "Cy", ""},
    };
    struct Answer {
        Platform::Answer answer;
        bool keepsMine;
        bool saves;
    };
    // Action keeps the typed value and Alternate the one stored elsewhere; both complete the save.
    // Cancel writes nothing, so the other writer's value stays stored while the page keeps the
    // typed one.
    const Answer answers[] = {{Platform::Answer::Action, true, true},
                              {Platform::Answer::Alternate, false, true},
                              {Platform::Answer::Cancel, false, false}};
    for (const Field& field : fields) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(field.name) + " answer " + std::to_string(int(answer.answer)));
            App::db->Execute(
                "UPDATE Relatives SET Short_Note = 'met at the fair', Contact_Name = '', "
                "Contact_Phone = '' WHERE Id = ?",
                {id});
            page->RelativeId = -1;
            page->LoadRelativeRecord(id, -1);
            platform.questions.clear();
            field.type(*page);
            // A second edit that conflicts with nothing shows whether the save is all or nothing:
            // after a cancel, Contact_Phone must still be empty.
            page->Phone->setText("555");
            field.writeElsewhere();
            // Makes sure the conflict is real before the save: the contact was loaded as "", the
            // page now has "Bo" and the table "Cy".
            ASSERT_EQ(StoredText(id, field.column), field.other);

            // The answer is queued before the save, since the question is asked and answered
            // within that call.
            platform.answers.push_back(answer.answer);
            Save();
            // Two fields are pending but only one was also changed elsewhere, so there is a single
            // question.
            ASSERT_EQ(platform.questions.size(), 1);
            const QString question = platform.questions.first().message;
            EXPECT_TRUE(question.contains(field.name)) << question.toStdString();
            EXPECT_TRUE(question.contains(field.typed)) << question.toStdString();
            EXPECT_TRUE(question.contains(field.other)) << question.toStdString();

            // For the note, Action leaves "met at the fair in May" stored, while Alternate and
            // Cancel both leave "met at the market".
            const QString kept = answer.keepsMine ? field.typed : field.other;
            EXPECT_EQ(StoredText(id, field.column), kept);
            EXPECT_EQ(StoredText(id, "Contact_Phone"), answer.saves ? "555" : "")
                << "the other edit goes with the save";
            EXPECT_EQ(page->isDataChanged, !answer.saves);
            if (answer.saves)
                EXPECT_EQ(field.shown(*page), kept);
            else
                EXPECT_EQ(field.shown(*page), field.typed) << "a cancel keeps the typed text";
        }
    }
}

// Both sides went from "" to "Bo", so the stored value differs from the loaded one but equals the
// typed one. The page is not told of the UPDATE here.
TEST_F(RelativeSaveConflictTest, AFieldBothSidesChangedAlikeIsNotAskedAbout) {
    page->Contact->setText("Bo");
    App::db->Execute("UPDATE Relatives SET Contact_Name = 'Bo' WHERE Id = ?", {id});
    Save();
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(StoredText(id, "Contact_Name"), "Bo");
    EXPECT_FALSE(page->isDataChanged);
}

TEST_F(RelativeSaveConflictTest, CapitalizeThenATypedCorrectionStoresTheCapitalizedSpelling) {
    Capitalize();
    EXPECT_EQ(page->RelativeName->text(), "Ann Smith");
    EXPECT_EQ(page->Relative_Name->text(), "Ann Smith") << "the About tab's field too";
    // The user puts the middle initial into the name the field shows.
    QStringList words = page->Relative_Name->text().split(' ');
    // "Ann", "Smith" becomes "Ann", "Q.", "Smith". Had the field still shown the old spelling, the
    // save would store "ann Q. smith".
    words.insert(1, "Q.");
    page->Relative_Name->setText(words.join(' '));
    Save();
    EXPECT_EQ(StoredText(id, "Relative_Name"), "Ann Q. Smith");
    // The capitalized name is what the typed correction started from, so only one side has changed
    // since.
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(RelativeSaveConflictTest, TheSaveTellsTheOtherPagesOnceAndNotItself) {
    RecordingLink link(*window);
    MainLink::Install(&link);
    page->Contact->setText("Bo");
    Save();
    // The window is installed again before the ASSERT, because a failed ASSERT leaves the test at
    // once and link is destroyed with it.
    MainLink::Install(window.get());
    ASSERT_EQ(link.told.size(), 1);
    const RecordChanges& told = link.told.first();
    EXPECT_TRUE(told.Has(RecordChanges::Fields));
    EXPECT_TRUE(told.Touches(id));
    // The change names the page as its writer, which lets the page be told apart from the others
    // that hear of it.
    EXPECT_EQ(told.writer, page);
    EXPECT_EQ(page->Contact->text(), "Bo");

    link.told.clear();
    MainLink::Install(&link);
    Save();
    MainLink::Install(window.get());
    EXPECT_TRUE(link.told.isEmpty()) << "nothing pending, nothing written, nothing told";
}

// Research notes sit in their own table and their own container with its own changed flag, yet the
// page's save button must settle their conflicts by the same three answers.
TEST_F(RelativeSaveConflictTest, ResearchNotesChangedOnBothSidesAskAndEachAnswerKeepsWhatItSays) {
    const struct {
        Platform::Answer answer;
        const char* stored;
        bool pending;
    } answers[] = {{Platform::Answer::Action, "met at the fair, wrote back", false},
                   {Platform::Answer::Alternate, "met at the market", false},
                   {Platform::Answer::Cancel, "met at the market", true}};
    for (const auto& c : answers) {
        SCOPED_TRACE(int(c.answer));
        // Old rows are removed so that each pass has exactly one note, which the count at the end
        // relies on.
        App::db->Execute("DELETE FROM RelativeNotes");
        App::db->InsertRow("RelativeNotes",
                           {"RelativeId", "DateCreated", "DateUpdated", "Research_Notes"},
                           {id, "2024-01-01", "2024-01-01", "met at the fair"});
        page->RelativeId = -1;
        page->LoadRelativeRecord(id, -1);
        NotesContainer* notes = page->RelativeResearch;
        ASSERT_EQ(notes->MyNotes->toPlainText(), "met at the fair");
        notes->MyNotes->setPlainText("met at the fair, wrote back");
        ASSERT_TRUE(NotesReplacement::ReplaceInNotes("fair", "market"));
        platform.questions.clear();

        platform.answers.push_back(c.answer);
        Save();
        ASSERT_EQ(platform.questions.size(), 1);
        const QString question = platform.questions.first().message;
        EXPECT_TRUE(question.contains("research notes")) << question.toStdString();
        EXPECT_TRUE(question.contains("met at the market")) << question.toStdString();
        EXPECT_TRUE(question.contains("wrote back")) << question.toStdString();
        EXPECT_EQ(Read("SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = ?", {id}),
                  c.stored);
        EXPECT_EQ(notes->hasDataChanged, c.pending);
        EXPECT_EQ(notes->MyNotes->toPlainText(),
                  c.pending ? "met at the fair, wrote back" : c.stored);
        // The save must update the existing note; adding a second row for the relative would make
        // this 2.
        EXPECT_EQ(Read("SELECT count(*) FROM RelativeNotes WHERE RelativeId = ?", {id}).toInt(), 1);
        // The replacement changes Short_Note as well, so it is put back for the next pass.
        App::db->Execute("UPDATE Relatives SET Short_Note = 'met at the fair' WHERE Id = ?", {id});
    }
}

// Two clicks on the same cell switch the note to the profile's own and back, with no reload of the
// page in between.
TEST_F(RelativeSaveConflictTest, TheListsNoteToggleShowsOnThePageAtOnce) {
    ASSERT_FALSE(page->ProfileMRCA->isChecked());
    ASSERT_TRUE(list->RelativeListBox_CellClick(RowOf(id), kSpecificNote));
    EXPECT_TRUE(page->ProfileMRCA->isChecked()) << "the note is the profile's own now";
    EXPECT_EQ(page->Note->toPlainText(), "met at the fair");
    ASSERT_TRUE(list->RelativeListBox_CellClick(RowOf(id), kSpecificNote));
    EXPECT_FALSE(page->ProfileMRCA->isChecked());
}

TEST_F(RelativeSaveConflictTest, AddMRCAToMRCANoteTellsThePagesOfTheSideItStores) {
    // The group typed below matches this row's GrpName, and its isPaternal of 1 is what should end
    // up as side "P".
    Add("ProfileAhnentafel",
        {{"ProfileId", profile}, {"Seq", 6}, {"GrpName", "Smith-Brown"}, {"isPaternal", 1}});
    page->FamilyGroup->setEditText("Smith-Brown");
    RecordingLink link(*window);
    MainLink::Install(&link);
    EXPECT_TRUE(page->FamilyGroup_ContextualMenuAction("Add MRCA to MRCA Note"));
    MainLink::Install(window.get());
    EXPECT_EQ(Read("SELECT Side FROM RelativeToProfile WHERE RelativeId = ?", {id}).toString(),
              "P");
    ASSERT_EQ(link.told.size(), 1);
    EXPECT_TRUE(link.told.first().Touches(id));
    // Coming from the relative page, as the user does.
    window->LastPage = Main::kRelativeDetailPage;
    // ListAll is not called again here, so the new side has to reach the list through the change
    // it was told of or the switch of panel.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
    // Stops the test if the relative is not listed, before its row number is used to read a cell.
    ASSERT_GE(RowOf(id), 0);
    EXPECT_EQ(list->RelativeListBox->Cell(RowOf(id), kSide), "P") << "the list shows the side";
}
