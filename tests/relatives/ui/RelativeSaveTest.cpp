/*
 * Drives the relative detail page the way a user would and checks what a save leaves behind. Tests
 * type into the page's widgets, trigger a save through the button or by moving on, then compare
 * the database rows with the page's text, its change flags, the status line and the messages and
 * questions recorded by the scripted platform. The database, window and page are shared state, so
 * ids, pending edits and recorded messages must be captured or reset at the right moment. Later
 * tests cover refused and failing saves, and what leaving the page, switching profile or quitting
 * does to unsaved work.
 */
#include <QMainWindow>
#include <functional>

#include "ancestors/ui/ImportAhnentafel.h"
#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/ScriptedPlatform.h"
#include "support/StatementCounter.h"

namespace {

// Adds the defaults for save tests. The page, window, platform and the helpers that add and read
// rows come from RelativePageFixture.
class RelativeSaveTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        // With the question off, moving on with pending edits saves without a scripted answer.
        // Tests about the question itself switch it back on.
        App::Options.ShowRelativeSaveMsg = false;
    }
    QString StatusLine() const { return window->Status()->text(); }
};

// One field family: what the user types, what the column then holds and what
// the page shows after the relative is read again.
struct FieldCase {
    // Serves both as the SQL column to read and as the trace label that names the failing case.
    const char* column;
    std::function<void(RelativeContainer&, const QString&)> type;
    std::function<QString(const RelativeContainer&)> shown;
    const char* typed;
    const char* stored;
    // Kept apart from the stored text because the two can differ: Family_Locations stores
    // "Salem:Boston:Dover" in typed order but shows "Boston\nDover\nSalem", one sorted place per
    // line.
    const char* shownAfterReload;
};

// QLineEdit::setText emits textChanged but not textEdited, so a case passes only if the page also
// notices changes that no keyboard made.
void Type(QLineEdit* field, const QString& text) { field->setText(text); }

// Names, contact, phone and haplogroups lose outer blanks, so " Ann Lee " is stored as "Ann Lee",
// while UserDefined keeps " kept " exactly. Surnames are capitalised, sorted and joined by a
// semicolon and two blanks, yet shown with commas. A new field needs its own row here to be
// covered.
const FieldCase kFieldCases[] = {
    {"Relative_Name", [](RelativeContainer& p, const QString& t) { Type(p.Relative_Name, t); },
     [](const RelativeContainer& p) { return p.Relative_Name->text(); }, " Ann Lee ", "Ann Lee",
     "Ann Lee"},
    {"Contact_Name", [](RelativeContainer& p, const QString& t) { Type(p.Contact, t); },
     [](const RelativeContainer& p) { return p.Contact->text(); }, "Bob ", "Bob", "Bob"},
    {"Contact_Phone", [](RelativeContainer& p, const QString& t) { Type(p.Phone, t); },
     [](const RelativeContainer& p) { return p.Phone->text(); }, " 555", "555", "555"},
    {"Sex", [](RelativeContainer& p, const QString& t) { Type(p.Sex, t); },
     [](const RelativeContainer& p) { return p.Sex->text(); }, "F", "F", "F"},
    {"Paternal_Haplogroup",
     [](RelativeContainer& p, const QString& t) { Type(p.Paternal_Haplogroup, t); },
     [](const RelativeContainer& p) { return p.Paternal_Haplogroup->text(); }, "R1b ", "R1b",
     "R1b"},
    {"Maternal_Haplogroup",
     [](RelativeContainer& p, const QString& t) { Type(p.Maternal_Haplogroup, t); },
     [](const RelativeContainer& p) { return p.Maternal_Haplogroup->text(); }, "H1", "H1", "H1"},
    {"UserDefined", [](RelativeContainer& p, const QString& t) { Type(p.UserDefined, t); },
     [](const RelativeContainer& p) { return p.UserDefined->text(); }, " kept ", " kept ",
     " kept "},
    {"Contact_Email", [](RelativeContainer& p, const QString& t) { Type(p.Links->Email, t); },
     [](const RelativeContainer& p) { return p.Links->Email->text(); }, "a@x.org;b@y.org",
     "a@x.org;b@y.org", "a@x.org;b@y.org"},
    {"Ethnicity", [](RelativeContainer& p, const QString& t) { p.Ethnicity->setPlainText(t); },
     [](const RelativeContainer& p) { return p.Ethnicity->toPlainText(); }, "Irish\nScots",
     "Irish\nScots", "Irish\nScots"},
    {"Short_Note", [](RelativeContainer& p, const QString& t) { p.Note->setPlainText(t); },
     [](const RelativeContainer& p) { return p.Note->toPlainText(); }, "via Smiths", "via Smiths",
     "via Smiths"},
    {"FamilyGroup", [](RelativeContainer& p, const QString& t) { p.FamilyGroup->setEditText(t); },
     [](const RelativeContainer& p) { return p.FamilyGroup->currentText(); }, "Smith-Jones",
     "Smith-Jones", "Smith-Jones"},
    {"Family_Locations",
     [](RelativeContainer& p, const QString& t) { p.FamilyLocations->setPlainText(t); },
     [](const RelativeContainer& p) { return p.FamilyLocations->toPlainText(); },
     "Salem\nBoston\nDover", "Salem:Boston:Dover", "Boston\nDover\nSalem"},
    {"Surname_List", [](RelativeContainer& p, const QString& t) { p.SurnameList->setPlainText(t); },
     [](const RelativeContainer& p) { return p.SurnameList->toPlainText(); }, "smith, jones",
     "Jones;  Smith", "Jones, Smith"},
};

TEST_F(RelativeSaveTest, EveryFieldFamilyIsStoredAndReadBackAfterAReload) {
    for (const FieldCase& field : kFieldCases) {
        SCOPED_TRACE(field.column);
        const qint64 id = ShowLinkedRelative("Old Name");
        field.type(*page, field.typed);
        // Checked before the save: the edit alone must mark the page as pending.
        EXPECT_TRUE(page->isDataChanged);
        SaveAndReload();
        EXPECT_EQ(StoredText(id, field.column), field.stored);
        EXPECT_EQ(field.shown(*page), field.shownAfterReload);
        // The reload fills the same widgets the user types in, so this catches loading that leaves
        // the page marked as edited.
        EXPECT_FALSE(page->isDataChanged);
    }
}

TEST_F(RelativeSaveTest, StatusDateAndLockAreStoredWithTheirOwnForms) {
    const qint64 id = ShowLinkedRelative("Ann");
    // The column holds the list's index, 1, while the page shows that entry's text, "Emailed".
    page->btnStatusSelect->setCurrentIndex(1);
    // Typed with dashes but stored and shown with slashes: "2024-05-06" becomes "2024/05/06".
    page->StatusDate->setText("2024-05-06");
    page->isLocked = true;
    SaveAndReload();
    EXPECT_EQ(Read("SELECT Status FROM Relatives WHERE Id = ?", {id}).toInt(), 1);
    EXPECT_EQ(StoredText(id, "Status_Date"), "2024/05/06");
    EXPECT_EQ(Read("SELECT Ahnentafel_is_Locked FROM Relatives WHERE Id = ?", {id}).toInt(), 1);
    EXPECT_EQ(page->btnStatusSelect->currentText(), "Emailed");
    EXPECT_EQ(page->StatusDate->text(), "2024/05/06");
    EXPECT_TRUE(page->isLocked);
}

TEST_F(RelativeSaveTest, SurnamesAndLocationsAreTidiedOnlyWhenTheirBoxWasEdited) {
    struct Case {
        // The object name of the text box, used for findChild below and to choose the column.
        const char* box;
        const char* typed;
        const char* stored;
        const char* shown;
    };
    // In surnames a bracketed part is dropped, a hyphen becomes a blank, a slash separates names,
    // quotes and question marks vanish, and empty or repeated entries collapse. So "o'brien
    // (ireland), mac-lean" gives "Mac Lean;  O'brien" after sorting. Locations are stored nearly
    // as typed: "Salem" and "salem" both stay in the column and merge only when shown, and "Cork;
    // Dublin" is split only for display.
    const Case cases[] = {
        {"SurnameList", "Smith", "Smith", "Smith"},
        {"SurnameList", "o'brien (ireland), mac-lean", "Mac Lean;  O'brien", "Mac Lean, O'brien"},
        {"SurnameList", "Smith/Smyth, \"Lee\"?", "Lee;  Smith;  Smyth", "Lee, Smith, Smyth"},
        {"SurnameList", "jones,, jones", "Jones", "Jones"},
        {"FamilyLocations", "Salem", "Salem", "Salem"},
        {"FamilyLocations", "Salem\nsalem\nBoston", "Salem:salem:Boston", "Boston\nSalem"},
        {"FamilyLocations", "Cork; Dublin", "Cork; Dublin", "Cork\nDublin"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed);
        const qint64 id = ShowLinkedRelative("Ann");
        // findChild matches the widget's object name and returns null if there is none, so
        // renaming either box in the page breaks this test at the next line.
        auto* box = page->findChild<QPlainTextEdit*>(each.box);
        box->setPlainText(each.typed);
        SaveAndReload();
        const QString column =
            QString(each.box) == "SurnameList" ? "Surname_List" : "Family_Locations";
        EXPECT_EQ(StoredText(id, column), each.stored);
        // The pointer is taken before the reload, so the reload must refill the same widget rather
        // than build a new one.
        EXPECT_EQ(box->toPlainText(), each.shown);
    }

    // Stored in another form and not edited: left as it is.
    const qint64 imported = Add("Relatives", {{"Relative_Name", "Bea"},
                                              {"Surname_List", "smith;jones"},
                                              {"Family_Locations", "Dover;Salem"},
                                              {"Ancestry_Admin", "Admin Person"}});
    Add("RelativeToProfile", {{"RelativeId", imported}, {"ProfileId", profile}});
    page->LoadRelativeRecord(imported, -1);
    // Contact_Name is empty here, so the page falls back to showing Ancestry_Admin. That borrowed
    // text must not reach Contact_Name when the page is saved.
    EXPECT_EQ(page->Contact->text(), "Admin Person");
    // An unrelated edit makes the save really run, which shows that the untouched lists are
    // skipped rather than that nothing was written.
    page->Phone->setText("555");
    SaveAndReload();
    EXPECT_EQ(StoredText(imported, "Surname_List"), "smith;jones");
    EXPECT_EQ(StoredText(imported, "Family_Locations"), "Dover;Salem");
    EXPECT_EQ(StoredText(imported, "Contact_Name"), "") << "the shown contact came from the admin";
    EXPECT_EQ(StoredText(imported, "Contact_Phone"), "555");
}

// The name has two homes with different rules: the relative's own row gets it trimmed, while the
// segments in Matches get it exactly as typed.
TEST_F(RelativeSaveTest, ARenameGoesToEverySegmentAsTypedInOneStatement) {
    const qint64 id = ShowLinkedRelative("Old");
    const qint64 other = Add("Relatives", {{"Relative_Name", "Other"}});
    // Odd numbers go to the current profile and even ones to the other, 20 segments each, so the
    // rename has to reach beyond the profile being shown.
    for (int chr = 1; chr <= 40; ++chr) AddSegment(id, chr % 2 ? profile : otherProfile, chr, 9.0);
    AddSegment(other, profile, 1, 9.0);
    page->Relative_Name->setText("  New Name ");
    // Created after the set-up, so that only the statements of the save are counted.
    StatementCounter counter(*App::db);
    page->btnSave_MouseUp(0, 0);
    // One statement for 40 segments: an update per segment would give 40 here.
    EXPECT_EQ(counter.statements.filter("Matches").size(), 1)
        << counter.statements.join("\n").toStdString();
    // Counts by name over the whole table of 41 segments, so 40 also means that the other
    // relative's segment was left alone.
    EXPECT_EQ(Read("SELECT count(*) FROM Matches WHERE Relative_Name = '  New Name '").toInt(), 40);
    EXPECT_EQ(Read("SELECT Relative_Name FROM Matches WHERE RelativeId = ?", {other}).toString(),
              "");
    EXPECT_EQ(StoredText(id, "Relative_Name"), "New Name");
    EXPECT_EQ(page->RelativeName->text(), "  New Name ");
    // The two blanks before "data" are the typed trailing blank followed by the message's own
    // separator.
    EXPECT_EQ(StatusLine(), "  New Name  data updated");

    // A second save with only the phone pending, to show that the segments are rewritten for a
    // changed name and not on every save.
    page->Phone->setText("555");
    StatementCounter unchangedName(*App::db);
    page->btnSave_MouseUp(0, 0);
    EXPECT_TRUE(unchangedName.statements.filter("Matches").isEmpty())
        << "an unchanged name rewrites no segment";
}

// One note box serves two places: Short_Note on the relative when ProfileMRCA is unchecked, and
// MRCA_Note on the link between relative and profile when it is checked. Specific_Note remembers
// which of the two was in use.
TEST_F(RelativeSaveTest, TheMRCANoteGoesToItsHomeAndOtherProfilesKeepTheirs) {
    const qint64 id = ShowLinkedRelative("Ann");
    App::db->Execute("UPDATE Relatives SET Short_Note = 'general' WHERE Id = ?", {id});
    Add("RelativeToProfile", {{"RelativeId", id},
                              {"ProfileId", otherProfile},
                              {"MRCA_Note", "Quinn's"},
                              {"Specific_Note", 1}});
    // The rows were changed behind the page's back. Clearing the id makes the next call open the
    // relative afresh instead of continuing with the one already shown.
    page->RelativeId = -1;
    page->LoadRelativeRecord(id, -1);

    page->ProfileMRCA->click();
    page->Note->setPlainText("Pat's own");
    SaveAndReload();
    EXPECT_EQ(StoredText(id, "Short_Note"), "general");
    // Joins note and flag so that one comparison covers both: "Pat's own" and 1 read as "Pat's
    // own1". In SQL a null on either side would make the whole result null and fail the check.
    EXPECT_EQ(Read("SELECT MRCA_Note || Specific_Note FROM RelativeToProfile WHERE RelativeId = ? "
                   "AND ProfileId = ?",
                   {id, profile})
                  .toString(),
              "Pat's own1");
    EXPECT_EQ(page->Note->toPlainText(), "Pat's own");
    EXPECT_TRUE(page->ProfileMRCA->isChecked());

    page->ProfileMRCA->click();
    EXPECT_EQ(page->Note->toPlainText(), "general") << "unchecking shows the general note";
    page->Note->setPlainText("general, edited");
    SaveAndReload();
    EXPECT_EQ(StoredText(id, "Short_Note"), "general, edited");
    // Saving the general note turns the flag to 0 but keeps the profile's note text, so checking
    // the box later does not start from nothing.
    EXPECT_EQ(Read("SELECT MRCA_Note || Specific_Note FROM RelativeToProfile WHERE RelativeId = ? "
                   "AND ProfileId = ?",
                   {id, profile})
                  .toString(),
              "Pat's own0");
    EXPECT_FALSE(page->ProfileMRCA->isChecked());
    // The other profile's row has the same RelativeId, so an update that forgot ProfileId would
    // show up here.
    EXPECT_EQ(Read("SELECT MRCA_Note || Specific_Note FROM RelativeToProfile WHERE RelativeId = ? "
                   "AND ProfileId = ?",
                   {id, otherProfile})
                  .toString(),
              "Quinn's1");
}

TEST_F(RelativeSaveTest, AProfileNoteWithoutALinkToTheProfileIsRefusedAndStaysPending) {
    // No RelativeToProfile row is added, so a note specific to this profile has nowhere to be
    // stored.
    const qint64 id = Add("Relatives", {{"Relative_Name", "Ann"}, {"Short_Note", "general"}});
    page->LoadRelativeRecord(id, -1);
    // A harmless edit beside the refused one: the phone could be stored on its own, but the save
    // must be all or nothing.
    page->Phone->setText("555");
    page->ProfileMRCA->click();
    page->Note->setPlainText("for Pat");
    // Taken right before the button is pressed, so the rows added by the set-up don't count.
    const int written = WrittenRows();
    page->btnSave_MouseUp(0, 0);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().contains("Uncheck Profile Specific"));
    EXPECT_EQ(WrittenRows(), written) << "nothing of the save is stored";
    EXPECT_TRUE(page->isDataChanged);
    EXPECT_NE(StatusLine(), "Ann data updated");

    page->ProfileMRCA->click();
    // Typed after the click because unchecking puts the general note into the box and would
    // replace earlier text.
    page->Note->setPlainText("for everyone");
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(StoredText(id, "Short_Note"), "for everyone");
    // The phone was typed before the refusal and never again, so it must have stayed pending on
    // the page.
    EXPECT_EQ(StoredText(id, "Contact_Phone"), "555");
    EXPECT_EQ(StatusLine(), "Ann data updated");
}

// Every way on from the page with edits whose save is refused: it stops there,
// the edits stay on the page and pending, and no success follows.
TEST_F(RelativeSaveTest, ARefusedSaveStopsWhatWouldGoOnAndKeepsTheEdits) {
    using Answer = Platform::Answer;
    // One way of moving on. The callback receives the ids of the shown relative and of a second
    // one it may try to open.
    struct Path {
        const char* name;
        std::function<void(qint64 ann, qint64 bea)> run;
        // Writes of its own that come before the save (the pasted tree).
        bool writesFirst = false;
    };
    const Path paths[] = {
        {"going to another relative",
         [this](qint64, qint64 bea) { page->LoadRelativeRecord(bea, -1); }},
        {"reloading the relative",
         [this](qint64 ann, qint64) { page->LoadRelativeRecord(ann, -1); }},
        {"the Add button", [this](qint64, qint64) { page->btnAdd_MouseUp(0, 0); }},
        {"MRCA group marking",
         [this](qint64, qint64) {
             // Answers the action's own question, since the save question is off in this fixture.
             // Without it the action could stop before it ever reached the save.
             platform.answers = {Answer::Action};
             page->AssignMRCAs->MarkGroupNames();
         }},
        {"the cM summary",
         [this](qint64, qint64) {
             platform.answers = {Answer::Action};
             page->AssignMRCAs->MatchList_ContextualMenuAction("Summarize Shared cMs by Profile");
         }},
        {"the segment list's double click",
         [this](qint64, qint64) { page->AssignMRCAs->MatchList_DoubleClick(); }},
        {"the overlap list's double click",
         [this](qint64, qint64 bea) {
             // Fills the list by hand with a single row whose tag is the second relative's id,
             // giving the double click somewhere to go.
             ListBox* overlaps = page->AssignMRCAs->OverlappingSegmentList;
             overlaps->DeleteAllRows();
             QStringList cells;
             for (int column = 0; column < overlaps->ColumnCount(); ++column) cells.append("Bea");
             overlaps->SetRowTag(overlaps->AddRow(cells), bea);
             overlaps->SetListIndex(0);
             page->AssignMRCAs->OverlappingSegmentList_DoubleClick();
         }},
        {"the ICW window closing",
         [this](qint64 ann, qint64) {
             NewRelativeAdd icw(*page, window.get());
             icw.Id = ann;
             icw.btnClose_MouseUp(0, 0);
         }},
        {"Set Relative Lists to Ahnentafel Values",
         [this](qint64, qint64) {
             platform.answers = {Answer::Action};
             page->AhnentafelPage->RelativeListBox->SetListIndex(0);
             page->AhnentafelPage->RelativeListBox_ContextualMenuAction(
                 "Set Relative Lists to Ahnentafel Values");
         }},
        {"the pasted tree with its lists box ticked",
         [this](qint64 ann, qint64) {
             ImportAhnentafel paste(nullptr, ImportAhnentafel::Target::RelativeTree,
                                    ImportAhnentafel::PasteKind::Text, 1);
             paste.RelativeId = ann;
             paste.RelativePage = page;
             paste.StartingSeq = 1;
             // The path only tests something if the box starts ticked. ASSERT returns from this
             // lambda alone, so the checks after the run still execute.
             ASSERT_TRUE(paste.SetRelativeLists->isChecked());
             paste.PasteData->setPlainText("1. Ann Smith born: 1900 Leeds\r\n2. Bob Smith\r\n");
             paste.btnImport_MouseUp(0, 0);
         },
         true},
    };
    // Messages that must not appear once the save was refused, whichever path was taken.
    const QStringList successes{"Complete.  See About page.",
                                "Changes will be reflected on Family Comparison tab."};
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // No link to the current profile: its own MRCA note cannot be saved.
        const qint64 ann = Add("Relatives", {{"Relative_Name", "Ann"}});
        const qint64 bea = Add("Relatives", {{"Relative_Name", "Bea"}});
        AddSegment(ann, profile, 1, 9.0);
        Add("Ahnentafel", {{"RelativeId", ann}, {"Sequence", 1}, {"Name", "Ann"}});
        // The page still shows the relative of the previous path, so it is cleared before the new
        // one is opened.
        page->RelativeId = -1;
        page->LoadRelativeRecord(ann, -1);
        page->AssignMRCAs->MatchList->SetListIndex(0);
        // The phone alone could be saved. The note under a checked box is what gets the whole save
        // refused, because this relative has no link to the profile.
        page->Phone->setText("555");
        page->ProfileMRCA->click();
        page->Note->setPlainText("for Pat");
        // Every path shares one platform and one status line, so leftovers from the previous path
        // would hide or fake a result.
        platform.messages.clear();
        platform.answers.clear();
        window->Status()->clear();
        const int written = WrittenRows();

        path.run(ann, bea);

        // Accepts more than one refusal, as a path may try to save more than once on its way.
        EXPECT_TRUE(platform.messages.filter("Uncheck Profile Specific").size() >= 1)
            << platform.messages.join("|").toStdString();
        for (const QString& success : successes) EXPECT_FALSE(platform.messages.contains(success));
        EXPECT_FALSE(window->Status()->text().contains("updated"))
            << window->Status()->text().toStdString();
        EXPECT_EQ(page->RelativeId, ann);
        EXPECT_TRUE(page->isDataChanged);
        EXPECT_EQ(page->Phone->text(), "555");
        EXPECT_EQ(page->Note->toPlainText(), "for Pat");
        EXPECT_TRUE(page->ProfileMRCA->isChecked());
        EXPECT_EQ(window->CurrentProfileId(), profile);
        EXPECT_EQ(App::AddRelativeWindow, nullptr);
        // Still empty, so the actions that fill the relative's lists from the tree did not go
        // ahead.
        EXPECT_EQ(StoredText(ann, "Ancestor_List"), "");
        if (!path.writesFirst) {
            EXPECT_EQ(WrittenRows(), written);
        }

        // Unticking lets the same edits be saved.
        page->ProfileMRCA->click();
        page->Note->setPlainText("for everyone");
        page->btnSave_MouseUp(0, 0);
        EXPECT_EQ(StoredText(ann, "Contact_Phone"), "555");
        EXPECT_FALSE(page->isDataChanged);
    }
}

TEST_F(RelativeSaveTest, AFailingWriteKeepsTheEditsAndTheirFlagsAndSaysSo) {
    const qint64 id = ShowLinkedRelative("Ann");
    // The trigger fires once per updated row, so without a segment the rename would touch nothing
    // and the save would succeed.
    AddSegment(id, profile, 1, 9.0);
    // Makes the segment update fail partway through the save, after edits to the relative itself
    // are already involved. RAISE(ABORT) hands its text to the caller as the database error.
    App::db->Execute(
        "CREATE TRIGGER refuse_rename BEFORE UPDATE OF Relative_Name ON Matches BEGIN "
        "SELECT RAISE(ABORT, 'disk full'); END");
    page->Relative_Name->setText("Ann Lee");
    page->Phone->setText("555");
    // Research notes live in their own table and are saved apart from the relative, so they
    // survive when the relative's changes are rolled back.
    page->RelativeResearch->MyNotes->setPlainText("notes");
    page->btnSave_MouseUp(0, 0);

    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(platform.messages.first(), " Database Error: disk full");
    EXPECT_NE(StatusLine(), "Ann Lee data updated");
    EXPECT_TRUE(page->isDataChanged);
    EXPECT_EQ(page->Relative_Name->text(), "Ann Lee");
    EXPECT_EQ(StoredText(id, "Relative_Name"), "Ann") << "the relative's row was rolled back";
    EXPECT_EQ(StoredText(id, "Contact_Phone"), "");
    EXPECT_EQ(
        Read("SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = ?", {id}).toString(),
        "notes")
        << "what could be stored was stored";
    EXPECT_FALSE(page->RelativeResearch->hasDataChanged);

    App::db->Execute("DROP TRIGGER refuse_rename");
    // Nothing is typed again: the retry works only because the edits and their flag outlived the
    // failure.
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(StoredText(id, "Relative_Name"), "Ann Lee");
    EXPECT_EQ(StatusLine(), "Ann Lee data updated");
    EXPECT_FALSE(page->isDataChanged);
}

TEST_F(RelativeSaveTest, TheSaveQuestionDecidesAndTheSaveButtonNeverAsks) {
    App::Options.ShowRelativeSaveMsg = true;
    const qint64 id = ShowLinkedRelative("Ann");
    const qint64 other = Add("Relatives", {{"Relative_Name", "Bea"}});
    const int written = WrittenRows();
    const QString status = StatusLine();
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(WrittenRows(), written) << "nothing pending, nothing written";
    EXPECT_EQ(StatusLine(), status);

    page->Phone->setText("555");
    // Alternate declines the save: the phone edit is dropped and the other relative still opens.
    platform.answers.push_back(Platform::Answer::Alternate);
    page->LoadRelativeRecord(other, -1);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().message,
              "Relative data changed.  Do you want save changes?");
    EXPECT_EQ(StoredText(id, "Contact_Phone"), "");
    EXPECT_EQ(StatusLine(), status);

    page->LoadRelativeRecord(id, -1);
    page->Phone->setText("556");
    platform.answers.push_back(Platform::Answer::Action);
    page->LoadRelativeRecord(other, -1);
    EXPECT_EQ(StoredText(id, "Contact_Phone"), "556");

    // The page now shows the second relative, so this edit and the save belong to Bea.
    page->Phone->setText("557");
    page->btnSave_MouseUp(0, 0);
    // One question for each of the two departures with edits. Returning to the first relative
    // without edits asked nothing, and neither did the button.
    EXPECT_EQ(platform.questions.size(), 2);
    EXPECT_EQ(StoredText(other, "Contact_Phone"), "557");
    EXPECT_EQ(StatusLine(), "Bea data updated");
}

TEST_F(RelativeSaveTest, OnlyChangedNotesAreSavedIntoThePageShown) {
    const qint64 id = ShowLinkedRelative("Ann");
    page->RelativeResearch->MyNotes->setPlainText("first");
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(StatusLine(), "Ann data updated");
    // The second save has to update the existing notes row, which the count of 1 below confirms.
    page->RelativeResearch->MyNotes->setPlainText("first, then more");
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Read("SELECT count(*) FROM RelativeNotes WHERE RelativeId = ?", {id}).toInt(), 1);
    EXPECT_EQ(
        Read("SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = ?", {id}).toString(),
        "first, then more");
    EXPECT_EQ(StoredText(id, "Relative_Name"), "Ann");
}

TEST_F(RelativeSaveTest, UnderThePrivacyOptionTheDisguisedNamesAreNeverStored) {
    const qint64 id = Add("Relatives", {{"Relative_Name", "Ann Smith"},
                                        {"Contact_Name", "Bob Smith"},
                                        {"Contact_Email", "ann@example.org"}});
    AddSegment(id, profile, 1, 9.0);
    // Gives the segment the real name, so that a disguised name written by the save would be
    // visible there.
    App::db->Execute("UPDATE Matches SET Relative_Name = 'Ann Smith'");
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    page->LoadRelativeRecord(id, -1);
    // With names disguised, the box does not hold the real name, so typing in it must not count as
    // a change.
    page->Relative_Name->setText("A Smith edited");
    EXPECT_FALSE(page->isDataChanged);
    // Gives the save something to write while the name, contact and email on the page are
    // disguised.
    page->Phone->setText("555");
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(StoredText(id, "Relative_Name"), "Ann Smith");
    EXPECT_EQ(StoredText(id, "Contact_Name"), "Bob Smith");
    EXPECT_EQ(StoredText(id, "Contact_Email"), "ann@example.org");
    EXPECT_EQ(StoredText(id, "Contact_Phone"), "555");
    EXPECT_EQ(Read("SELECT Relative_Name FROM Matches WHERE RelativeId = ?", {id}).toString(),
              "Ann Smith");
}

TEST_F(RelativeSaveTest, ARelativeDeletedElsewhereIsNotReportedAsSaved) {
    const qint64 id = Add("Relatives", {{"Relative_Name", "Ann"}});
    page->LoadRelativeRecord(id, -1);
    page->Phone->setText("555");
    // An UPDATE that matches no row is not an SQL error, so the save must notice by itself that
    // nothing was stored.
    App::db->Execute("DELETE FROM Relatives WHERE Id = ?", {id});
    page->btnSave_MouseUp(0, 0);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("Relative data not saved."));
    EXPECT_NE(StatusLine(), "Ann data updated");
    // The save must not bring the deleted relative back by inserting it.
    EXPECT_EQ(Read("SELECT count(*) FROM Relatives").toInt(), 0);
}

TEST_F(RelativeSaveTest, TheMainWindowSavesAProfileNoteBeforeTheProfileChanges) {
    window->LoadProfileNames();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    const qint64 id = ShowLinkedRelative("Ann");
    // Links the relative to the profile being switched to, so a note saved after the switch
    // instead of before it would land in this row.
    Add("RelativeToProfile", {{"RelativeId", id}, {"ProfileId", otherProfile}});
    page->ProfileMRCA->click();
    page->Note->setPlainText("for Pat");
    // Selects by profile id rather than by position. The combo box signals a change only when the
    // index really differs.
    window->myProfile()->setCurrentIndex(window->myProfile()->findData(otherProfile));
    ASSERT_EQ(window->CurrentProfileId(), otherProfile);
    EXPECT_EQ(Read("SELECT MRCA_Note FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = ?",
                   {id, profile})
                  .toString(),
              "for Pat");
    // Unset columns may be null, and ifnull turns them into an empty note and 0, so "0" means that
    // the other profile's row received nothing.
    EXPECT_EQ(
        Read(
            "SELECT ifnull(MRCA_Note, '') || ifnull(Specific_Note, 0) FROM RelativeToProfile WHERE "
            "RelativeId = ? AND ProfileId = ?",
            {id, otherProfile})
            .toString(),
        "0");
    EXPECT_FALSE(page->ProfileMRCA->isChecked());
    EXPECT_FALSE(page->isDataChanged);
}

// Every way off the relative page with a typed research note: the question,
// then the note stored (Yes) or dropped as the user chose (No).
enum class WayOut { PageChange, SecondOpening, ProfileChange, DatabaseSwitch, Quit };

struct WayOutCase {
    WayOut way;
    bool typed;
    Platform::Answer answer;
};

// Uses WithParamInterface because the base is already a test fixture; TestWithParam would bring in
// the Test base class a second time.
class RelativePageWayOutTest : public RelativeSaveTest,
                               public ::testing::WithParamInterface<WayOutCase> {};

TEST_P(RelativePageWayOutTest, ATypedNoteIsAskedForAndStoredOnYes) {
    const WayOutCase& c = GetParam();
    App::AppLoaded = true;
    App::Options.ShowRelativeSaveMsg = true;
    window->LoadProfileNames();
    const qint64 id = ShowLinkedRelative("Ann");
    const qint64 other = Add("Relatives", {{"Relative_Name", "Bea"}});
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    platform.questions.clear();
    if (c.typed) page->RelativeResearch->MyNotes->setPlainText("typed note");
    platform.answers = {c.answer};
    switch (c.way) {
        case WayOut::PageChange:
            window->myPagePanel()->SetSelectedPanelIndex(Main::kHelpPage);
            break;
        case WayOut::SecondOpening: page->LoadRelativeRecord(other, -1); break;
        case WayOut::ProfileChange:
            window->myProfile()->setCurrentIndex(window->myProfile()->findData(otherProfile));
            break;
        case WayOut::DatabaseSwitch: window->OpenMenu_Action(); break;  // no file chosen
        case WayOut::Quit: window->close(); break;
    }
    // Exactly one question when a note was typed, so a way out that passes several save points
    // must not ask again.
    ASSERT_EQ(platform.questions.size(), c.typed ? 1 : 0);
    if (c.typed) {
        EXPECT_EQ(platform.questions.first().message,
                  "Relative data changed.  Do you want save changes?");
    }
    const bool stored = c.typed && c.answer == Platform::Answer::Action;
    EXPECT_EQ(Read("SELECT count(*) FROM RelativeNotes WHERE RelativeId = ? AND Research_Notes = "
                   "'typed note'",
                   {id})
                  .toInt(),
              stored ? 1 : 0);
    // Holds for No as well: a declined note is dropped, not left pending to be asked about later.
    EXPECT_FALSE(page->RelativeResearch->hasDataChanged);
}

// Three cases for each of the five ways, 15 in all. Without a typed note no question is expected,
// so a single answer is enough there.
std::vector<WayOutCase> WayOutCases() {
    std::vector<WayOutCase> cases;
    for (const WayOut way : {WayOut::PageChange, WayOut::SecondOpening, WayOut::ProfileChange,
                             WayOut::DatabaseSwitch, WayOut::Quit}) {
        cases.push_back({way, false, Platform::Answer::Alternate});
        cases.push_back({way, true, Platform::Answer::Alternate});
        cases.push_back({way, true, Platform::Answer::Action});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, RelativePageWayOutTest, ::testing::ValuesIn(WayOutCases()));

// A note that cannot be stored keeps the program open with the note.
TEST_F(RelativeSaveTest, AQuitWhoseNoteCannotBeStoredKeepsTheProgramAndTheNote) {
    App::AppLoaded = true;
    ShowLinkedRelative("Ann");
    page->RelativeResearch->MyNotes->setPlainText("typed note");
    TableRows::RefuseWrites("RelativeNotes");
    // QWidget::close returns false when the window refuses to close, which is how the failed save
    // holds up the quit.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(platform.quitCount, 0);
    EXPECT_EQ(page->RelativeResearch->MyNotes->toPlainText(), "typed note");
    EXPECT_TRUE(page->RelativeResearch->hasDataChanged);
    EXPECT_FALSE(window->OpenMenu_Action()) << "nor switches the database";
    // No file dialog appeared, so the save is tried before the user is asked for another database.
    EXPECT_TRUE(platform.fileDialogs.isEmpty());
}

// Quitting closes the main window, as the desktop's platform does.
class ClosingPlatform : public ScriptedPlatform {
  public:
    explicit ClosingPlatform(QWidget& window) : m_window(window) {}
    bool Quit() override {
        // Counted before closing, because closing the window can lead back into Quit. The test
        // below expects 2 for that reason.
        ++quitCount;
        return m_window.close();
    }

  private:
    QWidget& m_window;
};

// After an unexpected error the program ends, even with a note that cannot be
// stored, and asks nothing on the way.
TEST_F(RelativeSaveTest, TheUnexpectedErrorEndClosesTheWindowWhateverItHolds) {
    App::AppLoaded = true;
    App::Options.ShowRelativeSaveMsg = true;
    ShowLinkedRelative("Ann");
    page->RelativeResearch->MyNotes->setPlainText("typed note");
    TableRows::RefuseWrites("RelativeNotes");
    // Never handed to anything, so constructing it must be what puts it in use. It refers to the
    // window and goes away at the end of the test body, before the fixture's window does.
    ClosingPlatform closing(*window);
    // A window that was never shown is not visible anyway, so the check after the error would
    // prove nothing without this.
    window->show();
    App::Event_UnhandledException("x");
    EXPECT_EQ(closing.quitCount, 2) << "the error end, then the shut-down";
    EXPECT_TRUE(App::isClosing);
    EXPECT_FALSE(window->isVisible());
    // The question is switched on and a note is pending, so an ordinary quit would have asked.
    EXPECT_TRUE(closing.questions.isEmpty()) << closing.questions.value(0).message.toStdString();
}

}  // namespace
