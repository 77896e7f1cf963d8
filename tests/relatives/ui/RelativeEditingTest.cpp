/*
 * Drives the relative page as a user would, through key presses, field menus, the status list, the
 * group box and the delete and add buttons, then checks what the page shows and what the database
 * holds. Each test starts from one stored relative, linked to the fixture's profile and loaded
 * into the page. Answers are queued in platform before the call that asks; questions, messages and
 * clipboard text are read back from it. Many checks turn on the difference between an edit that
 * waits for the save, marked by isDataChanged, and a write that reaches the database at once.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "common/Dates.h"
#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/TableRows.h"

namespace {

// Types the text as key presses and releases, as the toolkit delivers them.
void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // The key code is 0, so a widget can tell the character only by the event's text. The
        // release follows its own press before the next character is typed, which matters for
        // quotes, as they are taken out on release.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

// Saves run without a question here because ShowRelativeSaveMsg is off; a test that wants the
// question possible turns it on itself. The status date is stored month first on purpose, so that
// the tests can see it come out year first.
class RelativeEditingTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::Options.ShowRelativeSaveMsg = false;
        relative = Add("Relatives", {{"Relative_Name", "Ann Smith"},
                                     {"Short_Note", "general"},
                                     {"Status", 0},
                                     {"Status_Date", "03/07/2020"}});
        Add("RelativeToProfile", {{"RelativeId", relative}, {"ProfileId", profile}});
        page->LoadRelativeRecord(relative, -1);
    }
    QString Notes() const { return page->RelativeResearch->MyNotes->toPlainText(); }

    qint64 relative = -1;
};

TEST_F(RelativeEditingTest, TypedDoubleQuotesLeaveEveryFieldAtOnce) {
    for (QWidget* field : std::initializer_list<QWidget*>{
             page->Relative_Name, page->Phone, page->UserDefined, page->Note, page->Ethnicity,
             page->FamilyGroup->lineEdit()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // The quote is gone before "b" arrives. If removing it sent the caret to the start, an
        // empty field would end up as "ba", so finding "ab" shows that the caret stayed. The check
        // uses contains because some fields, such as the note, already hold text.
        TypeKeys(field, "a\"b");
        // Note and Ethnicity are multi-line and have no text(); the other fields in the list are
        // line edits, which makes the cast valid.
        const QString text = field == page->Note        ? page->Note->toPlainText()
                             : field == page->Ethnicity ? page->Ethnicity->toPlainText()
                                                        : static_cast<QLineEdit*>(field)->text();
        EXPECT_TRUE(text.contains("ab")) << "the caret stays: " << text.toStdString();
        EXPECT_FALSE(text.contains('"'));
    }
    // Pasted quotes stay until the quote key is next released.
    platform.clipboardText = "say \"hi\"";
    page->Phone->clear();
    // The action is given in lower case although the menu shows "Paste": the page accepts either
    // spelling.
    page->Field_ContextualMenuAction(page->UserDefined, "paste");
    EXPECT_TRUE(page->UserDefined->text().contains('"'));
    // Releasing a key other than the quote must leave the pasted quotes alone.
    TypeKeys(page->UserDefined, "x");
    EXPECT_TRUE(page->UserDefined->text().contains('"'));
}

TEST_F(RelativeEditingTest, FieldMenusSearchCopyAppendAndTitleCase) {
    // The haplogroup field offers no Append or Title Case, unlike the contact field below.
    EXPECT_EQ(page->Field_ConstructContextualMenu(page->Paternal_Haplogroup),
              QStringList({"Search", "-", "Copy", "Paste"}));
    EXPECT_EQ(page->Field_ConstructContextualMenu(page->Contact),
              QStringList({"Search", "-", "Copy", "Paste", "-", "Append", "-", "Title Case"}));

    page->Contact->clear();
    // Copying an empty field is no error: the clipboard is empty and the status line reports the
    // copy as usual.
    page->Field_ContextualMenuAction(page->Contact, "Copy");
    EXPECT_EQ(platform.clipboardText, "");
    EXPECT_EQ(window->Status()->text(), "Data copied to Clipboard");
    platform.clipboardText = "SMITH";
    page->Field_ContextualMenuAction(page->Contact, "Append");
    // Append puts a space before the clipboard text even when the field was empty.
    EXPECT_EQ(page->Contact->text(), " SMITH");
    page->Contact->setText("MARY ANN O'BRIEN");
    page->Field_ContextualMenuAction(page->Contact, "title case");
    // Only the first letter of a word is raised, and an apostrophe does not start a new word:
    // "O'BRIEN" becomes "O'brien".
    EXPECT_EQ(page->Contact->text(), "Mary Ann O'brien");
    platform.clipboardText.clear();
    page->Field_ContextualMenuAction(page->Contact, "Append");
    // An empty clipboard adds nothing, not even the separating space.
    EXPECT_EQ(page->Contact->text(), "Mary Ann O'brien");

    // A second relative of the same name, so the search has to list both and not just the one
    // shown.
    const qint64 twin = Add("Relatives", {{"Relative_Name", "Ann Smith"}});
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    page->Field_ContextualMenuAction(page->Relative_Name, "Search");
    QVector<qint64> listed;
    for (int row = 0; row < page->RelativeList->RowCount(); ++row)
        listed.append(page->RelativeList->RowTag(row).toLongLong());
    // Sorted by id, so the test does not depend on the order in which the list shows two equal
    // names. The expected ids ascend because twin was added later.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, QVector<qint64>({relative, twin}));
}

TEST_F(RelativeEditingTest, UnderThePrivacyOptionOnlyTheDisguisedNamesAreNoEdits) {
    App::Options.Privatize = true;
    page->RelativeId = -1;
    page->LoadRelativeRecord(relative, -1);
    // Under the privacy option the two name fields hold disguised text. Text put there must not
    // count as an edit, or a save could write the disguise over the real names. Sex is not
    // disguised, so a change to it further down still counts.
    page->Relative_Name->setText("typed");
    page->Contact->setText("typed");
    EXPECT_FALSE(page->isDataChanged);
    // Without the privacy option this action would turn "typed" into "Typed".
    page->Field_ContextualMenuAction(page->Relative_Name, "Title Case");
    EXPECT_NE(page->Relative_Name->text(), "Typed") << "the menu leaves a disguised name alone";
    page->Sex->setText("F");
    EXPECT_TRUE(page->isDataChanged);
}

TEST_F(RelativeEditingTest, AStatusChangeWritesItsHistoryIntoTheNotesAndWaitsForTheSave) {
    QStringList rows;
    for (int row = 0; row < page->btnStatusSelect->count(); ++row)
        rows.append(page->btnStatusSelect->itemText(row));
    EXPECT_EQ(rows.size(), 16);
    EXPECT_EQ(rows.first(), "New");
    EXPECT_EQ(rows.last(), "Adopted");
    // Taken before the first status change and compared after the last, to show that the changes
    // stay on the page until the save.
    const int written = WrittenRows();

    // The entry in the notes describes the status being left, with its date: going from row 0 to
    // row 1 logs "New on 2020/03/07", taken from the stored 03/07/2020. The new status gets
    // today's date.
    page->btnStatusSelect->setCurrentIndex(1);
    // The page shows today with dashes, while the notes entry and the stored column use slashes,
    // hence the replace calls below.
    const QString today = Globals::CurrentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(Notes(), "\n-----\nLast Status:  New on 2020/03/07");
    EXPECT_EQ(page->StatusDate->text(), today);
    EXPECT_EQ(page->LastStatus, 1);
    EXPECT_TRUE(page->isDataChanged);
    // Choosing the status already shown is no change and adds no entry. The text expected below
    // therefore has two entries for three calls.
    page->btnStatusSelect->setCurrentIndex(1);
    page->btnStatusSelect->setCurrentIndex(2);
    EXPECT_EQ(Notes(),
              "\n-----\nLast Status:  New on 2020/03/07\n-----\nLast Status:  Emailed on " +
                  QString(today).replace('-', '/'));
    EXPECT_EQ(WrittenRows(), written) << "nothing is stored before the save";

    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Read("SELECT Status FROM Relatives WHERE Id = ?", {relative}).toInt(), 2);
    EXPECT_EQ(StoredText(relative, "Status_Date"), QString(today).replace('-', '/'));
    EXPECT_TRUE(Read("SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = ?", {relative})
                    .toString()
                    .endsWith("Last Status:  Emailed on " + QString(today).replace('-', '/')));
}

TEST_F(RelativeEditingTest, AStoredStatusOutsideTheListShowsNoneAndIsLoggedAsNone) {
    // The list has 16 rows, 0 to 15, so 99 matches none: the index becomes -1 and the box shows
    // its placeholder instead. Loading such a value must neither log a change nor mark the page as
    // edited.
    App::db->Execute("UPDATE Relatives SET Status = 99 WHERE Id = ?", {relative});
    page->RelativeId = -1;
    page->LoadRelativeRecord(relative, -1);
    EXPECT_EQ(page->btnStatusSelect->currentIndex(), -1);
    EXPECT_EQ(page->btnStatusSelect->placeholderText(), "None");
    EXPECT_TRUE(Notes().isEmpty());
    EXPECT_FALSE(page->isDataChanged);
    // Any other edit will do here; it gives the save something to write while the status stays
    // untouched.
    page->Phone->setText("555");
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Read("SELECT Status FROM Relatives WHERE Id = ?", {relative}).toInt(), 99)
        << "an untouched status is not rewritten";
    // Leaving index -1 is a real status change, and the entry uses the placeholder's word for the
    // status left.
    page->btnStatusSelect->setCurrentIndex(5);
    EXPECT_EQ(Notes(), "\n-----\nLast Status:  None on 2020/03/07");
}

TEST_F(RelativeEditingTest, AddMRCANamesTheCoupleAndTheLineAndWritesTheSideAtOnce) {
    // In ahnentafel numbering the parents of person n are 2n and 2n + 1, so the couple behind
    // entry 6 is found at 12 and 13. Names are stored as "Smith, John" and appear in the note as
    // "John Smith". With isPaternal 0, the side written for the relative is "M".
    Add("ProfileAhnentafel",
        {{"ProfileId", profile}, {"Seq", 6}, {"GrpName", "Smith-Brown"}, {"isPaternal", 0}});
    Add("ProfileAhnentafel", {{"ProfileId", profile}, {"Seq", 12}, {"Name", "Smith, John"}});
    Add("ProfileAhnentafel", {{"ProfileId", profile}, {"Seq", 13}, {"Name", "Brown, Mary"}});
    // The relative's own tree has two rows, and only sequence 3 carries the group. The note must
    // name that row after "thru", not the first one. Its group is in capitals, so the match has to
    // ignore case.
    Add("Ahnentafel", {{"RelativeId", relative}, {"Sequence", 1}, {"Name", "Ann's child"}});
    Add("Ahnentafel", {{"RelativeId", relative},
                       {"Sequence", 3},
                       {"Name", "Ann Smith"},
                       {"GrpName", "SMITH-BROWN"}});
    // The tree rows were added after the page had loaded the relative, so the tab must read them
    // now.
    page->AhnentafelPage->LoadListBox();

    // A group of blanks counts as empty, so the menu offers no MRCA entry.
    page->FamilyGroup->setEditText("   ");
    EXPECT_EQ(page->FamilyGroup_ConstructContextualMenu(), QStringList({"Search"}));
    page->FamilyGroup->setEditText("smith-brown");
    EXPECT_EQ(page->FamilyGroup_ConstructContextualMenu(),
              QStringList({"Search", "-", "Add MRCA to MRCA Note"}));
    EXPECT_TRUE(page->FamilyGroup_ContextualMenuAction("Add MRCA to MRCA Note"));
    EXPECT_EQ(page->Note->toPlainText(), "general\nJohn Smith m. Mary Brown thru Ann Smith");
    // The side is already in the database while the note is still only on the page, which is why
    // the page remains marked as changed.
    EXPECT_EQ(
        Read("SELECT Side FROM RelativeToProfile WHERE RelativeId = ?", {relative}).toString(),
        "M");
    EXPECT_TRUE(page->isDataChanged);

    // An unknown group makes the action return false and leaves the note as it was.
    page->FamilyGroup->setEditText("Unknown-Group");
    EXPECT_FALSE(page->FamilyGroup_ContextualMenuAction("Add MRCA to MRCA Note"));
    EXPECT_EQ(page->Note->toPlainText(), "general\nJohn Smith m. Mary Brown thru Ann Smith");
}

// The note is stored, so under privacy it names the relative's line as stored,
// whichever disguise the tree tab shows.
TEST_F(RelativeEditingTest, UnderPrivacyAddMRCANamesTheLineAsStored) {
    Add("ProfileAhnentafel",
        {{"ProfileId", profile}, {"Seq", 6}, {"GrpName", "Smith-Brown"}, {"isPaternal", 0}});
    Add("ProfileAhnentafel", {{"ProfileId", profile}, {"Seq", 12}, {"Name", "Smith, John"}});
    Add("ProfileAhnentafel", {{"ProfileId", profile}, {"Seq", 13}, {"Name", "Brown, Mary"}});
    Add("Ahnentafel", {{"RelativeId", relative}, {"Sequence", 1}, {"Name", "Ann's child"}});
    Add("Ahnentafel", {{"RelativeId", relative},
                       {"Sequence", 3},
                       {"Name", "Annabel Smithfield"},
                       {"GrpName", "SMITH-BROWN"}});
    App::Options.Privatize = true;
    // The names have two disguises, initials and scrambled text, and the stored note must come out
    // the same under both.
    for (const bool initials : {false, true}) {
        SCOPED_TRACE(initials ? "initials" : "scrambled");
        App::UseInitialsLastName = initials;
        page->AhnentafelPage->LoadListBox();
        ASSERT_EQ(page->AhnentafelPage->RelativeListBox->RowCount(), 2);
        // Makes sure the tab really shows a disguised name; otherwise the checks below would pass
        // without proving anything.
        ASSERT_NE(page->AhnentafelPage->RelativeListBox->Cell(1, AhnentafelContainer::kName),
                  "Annabel Smithfield");
        // The action appends to the note, so the second round must start again from "general" or
        // it would carry the first round's line.
        page->Note->setPlainText("general");
        page->FamilyGroup->setEditText("smith-brown");
        EXPECT_TRUE(page->FamilyGroup_ContextualMenuAction("Add MRCA to MRCA Note"));
        // The box shows the line as names are shown; the note keeps the stored names.
        const QString shown = page->Note->toPlainText();
        EXPECT_TRUE(shown.startsWith("general\n")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(" m. ") && shown.contains(" thru ")) << shown.toStdString();
        EXPECT_FALSE(shown.contains("John") || shown.contains("Mary") || shown.contains("Annabel"))
            << shown.toStdString();
        // The box held disguised names just before this save, yet the row must receive the stored
        // ones. Saving the box's text as it stands would lose them for good.
        ASSERT_TRUE(page->CheckForChange(true));
        EXPECT_EQ(StoredText(relative, "Short_Note"),
                  "general\nJohn Smith m. Mary Brown thru Annabel Smithfield");
    }
    App::UseInitialsLastName = false;
    App::Options.Privatize = false;
}

TEST_F(RelativeEditingTest, UncheckingProfileSpecificBringsBackTheGeneralNoteAsRead) {
    // Cleared first, so that the flag seen after the click was raised by the click itself.
    page->isDataChanged = false;
    page->ProfileMRCA->click();
    EXPECT_TRUE(page->isDataChanged);
    page->Note->setPlainText("edited");
    // Unchecking puts back the general note as it was read and drops the typed "edited". Checking
    // the box once more does not bring that text back.
    page->ProfileMRCA->click();
    EXPECT_EQ(page->Note->toPlainText(), "general");
    page->ProfileMRCA->click();
    EXPECT_EQ(page->Note->toPlainText(), "general");
}

TEST_F(RelativeEditingTest, DeleteIsGuardedAndClearsThePageOnlyAfterItWasCommitted) {
    // Gives the relative a row in Matches, so that the refusal set up below strikes a delete that
    // has something to remove there.
    AddSegment(relative, profile, 1, 9.0);
    // First attempt: the user declines, and both the row and the page stay.
    platform.answers.push_back(Platform::Answer::Alternate);
    page->btnDeleteRelative_MouseUp(0, 0);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().message,
              "Delete Ann Smith and all associated data from the database?");
    EXPECT_EQ(TableRows::Count("Relatives"), 1);
    EXPECT_EQ(page->RelativeId, relative);

    // Second attempt: the user agrees, but the database refuses the write to Matches. The
    // relative's own row must survive, and the page must go on showing it, since clearing earlier
    // would hide a record that still exists.
    TableRows::RefuseWrites("Matches");
    platform.answers.push_back(Platform::Answer::Action);
    page->btnDeleteRelative_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"DeleteRelative Database Error: refused"}));
    EXPECT_EQ(TableRows::Count("Relatives"), 1);
    EXPECT_EQ(page->RelativeId, relative) << "the page keeps the relative";
    EXPECT_TRUE(page->btnDeleteRelative->isEnabled());

    // RefuseWrites leaves one trigger for each kind of write, and they have to go before the third
    // attempt can succeed.
    for (const char* action : {"INSERT", "UPDATE", "DELETE"})
        App::db->Execute(QString("DROP TRIGGER refuse_Matches_%1").arg(action));
    platform.messages.clear();
    // The third attempt also has an edit pending. It is discarded with the relative, and no second
    // question about saving it appears.
    page->Phone->setText("pending");
    platform.answers.push_back(Platform::Answer::Action);
    page->btnDeleteRelative_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"Ann Smith records deleted"}));
    // Row counts cannot be negative, so a sum of 0 means that the three tables are empty.
    EXPECT_EQ(TableRows::Count("Relatives") + TableRows::Count("Matches") +
                  TableRows::Count("RelativeToProfile"),
              0);
    EXPECT_EQ(page->RelativeId, -1);
    EXPECT_FALSE(page->btnDeleteRelative->isEnabled());
    EXPECT_EQ(page->Relative_Name->text(), "");
    EXPECT_FALSE(page->isDataChanged);
    page->btnDeleteRelative_MouseUp(0, 0);
    // Three questions belong to the three attempts above; this click without a relative adds none.
    EXPECT_EQ(platform.questions.size(), 3) << "no relative: nothing asked";
}

TEST_F(RelativeEditingTest, AProfilesOwnRelativeIsNotDeleted) {
    // The profile now points at this relative. The refusal comes before the question, so no answer
    // is queued.
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {relative, profile});
    page->btnDeleteRelative_MouseUp(0, 0);
    EXPECT_EQ(platform.messages,
              QStringList({"Cannot delete a Profile relative record.  Remove Profile first."}));
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(TableRows::Count("Relatives"), 1);
    EXPECT_EQ(page->Relative_Name->text(), "Ann Smith");
}

TEST_F(RelativeEditingTest, AddSavesWithoutAskingAndOpensOneWindowForTheRelativeShown) {
    // Turns the save question on, so that the empty list of questions below shows that Add itself
    // skips it.
    App::Options.ShowRelativeSaveMsg = true;
    page->Phone->setText("555");
    QStringList seen;
    auto closeWhenShown = [&] {
        // The button's handler does not return until the window is closed, so the check has to be
        // queued beforehand: the timer fires in the event loop that runs while the window is open.
        // Without the close at the end the test would hang.
        QTimer::singleShot(0, [&] {
            // The local name hides the fixture's main window inside this lambda.
            auto* window = qobject_cast<NewRelativeAdd*>(App::AddRelativeWindow);
            ASSERT_NE(window, nullptr);
            seen +=
                {window->windowTitle(), window->RelativeId->text(), window->RelativeName->text()};
            window->close();
        });
    };
    closeWhenShown();
    page->btnAdd_MouseUp(0, 0);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(StoredText(relative, "Contact_Phone"), "555");
    EXPECT_EQ(seen,
              QStringList({"Add/Update Relative ICWs for profile Pat", QString::number(relative), "Ann Smith"}));
    EXPECT_EQ(App::AddRelativeWindow, nullptr);

    // Without a relative the window still opens, with the id shown as -1 and an empty name.
    page->ClearRelativeForm();
    page->RelativeId = -1;
    seen.clear();
    closeWhenShown();
    page->btnAdd_MouseUp(0, 0);
    EXPECT_EQ(seen, QStringList({"Add/Update Relative ICWs for profile Pat", "-1", ""}));
    EXPECT_EQ(App::AddRelativeWindow, nullptr);
}

}  // namespace
