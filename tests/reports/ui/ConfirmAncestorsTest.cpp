/*
 * Drives the ancestors confirmation window through its own widgets and handlers and compares its
 * lists, narrative and stored reports with the database. The first fixture opens the window over
 * an ancestors page alone and covers the lists, the sections added to the report, saving, deleting
 * and privacy. The second puts it over a main window and covers the ways out: closing, going to a
 * relative, and changing the profile or database. Questions are answered in advance through
 * platform.answers, where Action agrees and Alternate is a No. Deleted windows are seen as null
 * pointers once their posted deletions have run.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ancestors/ui/AncestorContainer.h"
#include "common/Names.h"
#include "reports/ConfirmationFixture.h"
#include "reports/NarrativeDocument.h"
#include "reports/ui/ConfirmAncestors.h"
#include "reports/ui/NarrativeTextArea.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomRadioButton.h"
#include "ui/ListBox.h"
#include "ui/PagePanel.h"
#include "ui/RecordingPages.h"
#include "ui/UiEvents.h"

namespace {

using Answer = Platform::Answer;
using Action = AncestorContainer::MenuAction;

// Cells come in the order the rows are shown, so comparing them checks the sorting as well as the
// content.
QStringList Cells(const ListBox& list, int column) {
    QStringList cells;
    for (int row = 0; row < list.RowCount(); ++row) cells.append(list.Cell(row, column));
    return cells;
}

// In both lists of the window the tag is the relative's id, which stays comparable when names are
// shortened or disguised.
QVector<qint64> Tags(const ListBox& list) {
    QVector<qint64> tags;
    for (int row = 0; row < list.RowCount(); ++row) tags.append(list.RowTag(row).toLongLong());
    return tags;
}

// Clears what was selected and then adds the rows one by one, so the list reports a change after
// each: {0, 1} passes through row 0 alone before both are selected. SetListIndex is for a single
// row.
void SelectRows(ListBox& list, std::initializer_list<int> rows) {
    list.SetListIndex(-1);
    list.clearSelection();
    for (const int row : rows)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void Type(ConfirmAncestors& window, const QString& text) {
    // textCursor returns a copy, so the view's own cursor is not moved, while the insertion still
    // changes the document as typing does.
    QTextCursor cursor = window.Narrative->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// The couple 6 and 7 (group jones-smith) above the profile's mother 3, with
// relatives whose segments and family groups are in its groups.
class ConfirmAncestorsTest : public ConfirmationFixture {
  protected:
    void SetUp() override {
        ConfirmationFixture::SetUp();
        // The parents of number n are 2n and 2n + 1, so 3 has 6 and 7, 6 has 12 as its father, and
        // 7 has 15 as its mother. 2, 13 and 14 are left out, and 12 has no group.
        AddProfileRow(1, "Doe, Mary", "", "", "Doe-Jones");
        AddProfileRow(3, "Jones, Ann", "", "", "JONES-SMITH");
        AddProfileRow(6, "Jones, Tom", "", "", "Jones-Brown");
        AddProfileRow(7, "Smith, Eve", "", "", "Smith-Poe");
        AddProfileRow(12, "Jones, Old", "", "", "");
        AddProfileRow(15, "Poe, Ida", "", "", "Poe-Moe");
        // Comes after the rows are added, because the page's list is filled from them.
        page.LoadAncestors();
    }
    // The options are global and would carry over into the next test. Deleting through the
    // QPointer does nothing if the window is already gone.
    void TearDown() override {
        delete window.data();
        App::ConfirmAncestorsWindow = nullptr;
        App::Options.Privatize = false;
        ConfirmationFixture::TearDown();
    }

    // The window is neither shown nor entered in App::ConfirmAncestorsWindow, unlike one opened
    // from the menu. The page is set before AddGroups, since its list bounds the walk up the tree.
    // A window opened earlier is not deleted here.
    ConfirmAncestors& Open(qint64 seq = 3) {
        window = new ConfirmAncestors;
        window->AncestorPage = &page;
        window->AddGroups(seq);
        return *window;
    }
    // Finds the row by its number in column 0 and not by position, so it works under any sorting.
    // Without a match the selection stays as it was.
    void Select(qint64 seq) {
        for (int row = 0; row < page.AncestorList->RowCount(); ++row) {
            if (page.AncestorList->Cell(row, 0).toLongLong() == seq)
                page.AncestorList->SetListIndex(row);
        }
    }
    QString Text() { return window->Narrative->document()->toPlainText(); }

    AncestorContainer page;
    QPointer<ConfirmAncestors> window;
};

TEST_F(ConfirmAncestorsTest, OpeningSetsTheCoupleUpWithANewReportAndItsGroups) {
    Open();
    EXPECT_EQ(window->windowTitle(), "Ancestors Confirmation Information");
    EXPECT_EQ(window->size(), QSize(1280, 720));
    EXPECT_EQ(window->GrpName, "jones-smith");
    EXPECT_EQ(window->GrpTitle->text(), "Jones-Smith");
    EXPECT_EQ(window->PaternalAncestorName->text(), "Jones, Tom");
    EXPECT_EQ(window->MaternalAncestorName->text(), "Smith, Eve");
    // The groups of 3, 6, 7 and 15 in lower case. 12 has no group to add, and 15 is reached
    // although 14 is missing.
    EXPECT_EQ(window->GrpNames,
              QStringList({"jones-smith", "jones-brown", "smith-poe", "poe-moe"}));
    EXPECT_EQ(Text(), "Jones-Smith\nTom Jones and Eve Smith\nDNA Confirmation\n\n");
    // The title that a new report starts with does not count as a change.
    EXPECT_FALSE(window->hasChanged);
    EXPECT_TRUE(window->btnDNASegment->isChecked());
    EXPECT_FALSE(window->isfromArchived);
    EXPECT_TRUE(window->MRCAOnly->isChecked());
    EXPECT_TRUE(window->MRCAOnly->isHidden());
    EXPECT_EQ(window->SegTitle->text(), "DNA Segments Shared with Associated Groups");
    // The last cursor set is the ordinary pointer, whatever was shown while the window was being
    // filled.
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(ConfirmAncestorsTest, TheWalksLimitIsTheLargestListedNumberUnderAnySort) {
    // By name in ascending order Smith, Eve (7) comes last. Taking that row's number as the limit
    // would end the walk at 7 and lose poe-moe, the group of 15.
    page.AncestorList->SetSortedColumn(1);  // by name: Poe, Ida (15) is not last
    page.AncestorList->Sort();
    ASSERT_NE(page.AncestorList->Cell(page.AncestorList->RowCount() - 1, 0), "15");
    Select(3);
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::ParentalConfirmation));
    // The fixture takes over the window that the menu opened, so that TearDown deletes it.
    window = qobject_cast<ConfirmAncestors*>(App::ConfirmAncestorsWindow.data());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GrpNames.last(), "poe-moe");
    // The walk from 1 finds the same groups; doe-jones, the group of 1 itself, becomes GrpName and
    // is not in the list.
    Open(1);
    EXPECT_EQ(window->GrpName, "doe-jones");
    EXPECT_EQ(window->GrpNames,
              QStringList({"jones-smith", "jones-brown", "smith-poe", "poe-moe"}));
}

TEST_F(ConfirmAncestorsTest, ASecondOpeningAsksAboutTheFirstReportsChanges) {
    AddProfileRow(2, "Doe, John", "", "", "Doe-Roe");
    page.LoadAncestors();
    Select(3);
    page.AncestorList_ContextualMenuAction(Action::ParentalConfirmation);
    QPointer<ConfirmAncestors> first =
        qobject_cast<ConfirmAncestors*>(App::ConfirmAncestorsWindow.data());
    Type(*first, "typed");
    Select(2);
    // A No keeps the first window and its text, and the second opening does not take place.
    platform.answers = {Answer::Alternate};
    page.AncestorList_ContextualMenuAction(Action::ParentalConfirmation);
    EXPECT_EQ(App::ConfirmAncestorsWindow.data(), first.data());
    EXPECT_TRUE(first->Narrative->toPlainText().endsWith("typed"));
    platform.answers = {Answer::Action};
    page.AncestorList_ContextualMenuAction(Action::ParentalConfirmation);
    // A window closed through deleteLater goes when the deletion event is handled. No event loop
    // runs here, so the event is sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    window = qobject_cast<ConfirmAncestors*>(App::ConfirmAncestorsWindow.data());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GrpName, "doe-roe");
    // One question for the refused opening and one for the accepted one.
    EXPECT_EQ(platform.questions.size(), 2);
}

TEST_F(ConfirmAncestorsTest, TheSegmentViewListsMRCARelativesAndTheirOverlapsSorted) {
    AddRelative(1, kMRCA, {}, 1, "Ann Lee Smith");
    AddRelative(2, kMRCA, {}, 1, "Bo Roe");
    AddRelative(3, kNoMRCA);
    // Gets a segment on the same stretch as relative 1 below, so that its absence from both lists
    // is down to the missing MRCA.
    AddSegment(1, "jones-smith", 10, 5, 9);
    AddSegment(1, "Jones-Smith", 2, 5, 9);
    AddSegment(1, "Jones-Smith", 1, 5, 50, 45.96);
    // Relative 2 has a segment in poe-moe, an associated group, and none in jones-smith. It is
    // therefore missing from the upper list and can appear only as an overlap.
    AddSegment(2, "POE-MOE", 1, 12.26, 97.44, 0.42);
    AddSegment(3, "jones-smith", 1, 6, 8);
    // A line break in a note is shown as "//", which keeps the note on one row.
    App::db->Execute("UPDATE Relatives SET Short_Note = ? WHERE Id = 1", {"a\r\nb"});
    Open();
    EXPECT_EQ(Tags(*window->RelativeListBox), QVector<qint64>({1}));
    EXPECT_EQ(Cells(*window->RelativeListBox, 0), QStringList({"A L Smith"}));
    EXPECT_EQ(Cells(*window->RelativeListBox, 1), QStringList({"a//b"}));
    window->RelativeListBox->SetListIndex(0);
    // Chromosomes sort as numbers, since as text 10 would come before 2. Within chromosome 1 the
    // start decides: 5.0 before 12.3. Relative 2 is listed because 12.26 to 97.44 overlaps 5 to
    // 50.
    EXPECT_EQ(Cells(*window->SegmentListBox, 3), QStringList({"1", "1", "2", "10"}));
    EXPECT_EQ(Cells(*window->SegmentListBox, 4), QStringList({"5.0", "12.3", "5.0", "5.0"}));
    EXPECT_EQ(Cells(*window->SegmentListBox, 5), QStringList({"50.0", "97.4", "9.0", "9.0"}));
    // Values are rounded to one decimal, 45.96 to 46.0 and 0.42 to 0.4; the 10.0 is what
    // AddSegment stores when no length is given.
    EXPECT_EQ(Cells(*window->SegmentListBox, 6), QStringList({"46.0", "0.4", "10.0", "10.0"}));
    EXPECT_EQ(Cells(*window->SegmentListBox, 1),
              QStringList({"Jones-Smith", "POE-MOE", "Jones-Smith", "jones-smith"}));
    EXPECT_EQ(Tags(*window->SegmentListBox), QVector<qint64>({1, 2, 1, 1}));
    // Column 7 holds the note and is shown in the family group view.
    EXPECT_TRUE(window->SegmentListBox->isColumnHidden(7));
}

TEST_F(ConfirmAncestorsTest, TheFamilyGroupViewAndItsICWList) {
    for (qint64 id = 11; id <= 15; ++id) {
        AddRelative(id, kMRCA, "Jones-Smith");
        AddKey(id, kArchived);
    }
    AddRelative(16, kMRCA, "jones-smith");
    AddKey(16, 1);  // no archived key: upper list only
    AddRelative(17, kNoTree, "Poe-Moe");
    AddKey(17, kArchived);
    // Takes the MRCA status from 13 while its group, key and pairs stay, so whatever hides 13
    // below is the status.
    App::db->Execute("UPDATE Relatives SET Status = 0 WHERE Id = 13");
    AddPair(11, 12);
    AddPair(11, 13);
    AddPair(11, 14);
    AddPair(12, 13);
    AddPair(12, 15);
    AddPair(11, 17);
    // A pair of 11 with itself must not list 11 twice.
    AddPair(11, 11);
    Open();
    window->btnFamilyGroup->click();
    EXPECT_TRUE(window->isfromArchived);
    EXPECT_FALSE(window->MRCAOnly->isHidden());
    EXPECT_EQ(Tags(*window->RelativeListBox), QVector<qint64>({11, 12, 14, 15, 16}));
    EXPECT_EQ(window->SegmentListBox->RowCount(), 0);
    for (const int column : {2, 3, 4, 5, 6})
        EXPECT_TRUE(window->SegmentListBox->isColumnHidden(column));

    SelectRows(*window->RelativeListBox, {0});
    EXPECT_EQ(window->SegTitle->text(), "Family Group ICW Relatives");
    // 11 is paired with 12, 13, 14 and 17, and is listed along with its matches.
    EXPECT_EQ(Tags(*window->SegmentListBox), QVector<qint64>({11, 12, 14}));  // 13 is no MRCA
    // Unchecks the box, which was checked from the start, so 13 is let in. It stays unchecked for
    // the next selection.
    window->MRCAOnly->click();
    EXPECT_EQ(Tags(*window->SegmentListBox), QVector<qint64>({11, 12, 13, 14}));  // 17: No Tree
    EXPECT_EQ(Cells(*window->SegmentListBox, 1).first(), "Jones-Smith");
    EXPECT_EQ(Cells(*window->SegmentListBox, 7).first(), "Note 11");

    SelectRows(*window->RelativeListBox, {0, 1});
    EXPECT_EQ(window->SegTitle->text(), "Family Group Relatives Mutually ICW Each Other");
    // 13 is paired with both selected relatives. 14 is paired with 11 alone and 15 with 12 alone,
    // so neither is mutual.
    EXPECT_EQ(Tags(*window->SegmentListBox), QVector<qint64>({11, 12, 13}));
    SelectRows(*window->RelativeListBox, {4});
    EXPECT_EQ(window->SegmentListBox->RowCount(), 0);  // 16 has no archived key

    window->btnDNASegment->click();
    EXPECT_FALSE(window->isfromArchived);
    EXPECT_TRUE(window->MRCAOnly->isHidden());
    EXPECT_FALSE(window->SegmentListBox->isColumnHidden(3));
    EXPECT_FALSE(window->MRCAOnly->isChecked());  // as the user left it
}

TEST_F(ConfirmAncestorsTest, TheMenuAppendsSectionsAndTheSaveKeepsTheReport) {
    AddRelative(1, kMRCA);
    AddSegment(1, "Jones-Smith", 1, 5, 9);
    Open();
    // A point well below the single row of the list.
    const QPoint outside(5, 300);
    // The menu needs a selected segment and a click on a row. Here both are missing; the next two
    // checks supply one of them each, first the row and then the selection.
    EXPECT_TRUE(window->SegmentListBox_ConstructContextualMenu(outside).isEmpty());
    window->RelativeListBox->SetListIndex(0);
    const QPoint onRow(5, window->SegmentListBox->rowViewportPosition(0) + 2);
    EXPECT_TRUE(window->SegmentListBox_ConstructContextualMenu(onRow).isEmpty());
    window->SegmentListBox->SetListIndex(0);
    EXPECT_TRUE(window->SegmentListBox_ConstructContextualMenu(outside).isEmpty());
    EXPECT_EQ(
        window->SegmentListBox_ConstructContextualMenu(onRow),
        QStringList({"Add Selected Relatives to Report", "Add Selected DNA Segments to Report", "-",
                     "Add Comments Section to Report"}));
    EXPECT_TRUE(window->SegmentListBox_ContextualMenuAction("Add Selected DNA Segments to Report"));
    EXPECT_TRUE(window->hasChanged);
    EXPECT_TRUE(Text().endsWith("\nA L Doe1\tJones-Smith\tP\t1\t5.0\t9.0\t10.0\t\t\n"));

    window->btnSave_MouseUp(0, 0);
    EXPECT_EQ(window->Msg->text(), "Narrative Saved");
    EXPECT_FALSE(window->hasChanged);
    EXPECT_EQ(Count("Narratives", "GrpName = 'jones-smith'"), 1);

    // Emptying the narrative counts as a change, and the refused save leaves it counted as one.
    window->Narrative->clear();
    window->btnSave_MouseUp(0, 0);
    EXPECT_EQ(window->Msg->text(), "Add narrative before saving");
    EXPECT_TRUE(window->hasChanged);

    Type(*window, "kept");
    // SQLite runs the trigger before an update and aborts it. The report is already stored, so
    // this save is an update and fails in the database, not in the check for text.
    App::db->Execute(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Narratives BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    window->btnSave_MouseUp(0, 0);
    EXPECT_EQ(window->Msg->text(), "Narrative not saved");
    // A failed save must cost the user neither the text nor the mark that it is unsaved.
    EXPECT_EQ(Text(), "kept");
    EXPECT_TRUE(window->hasChanged);
    EXPECT_FALSE(platform.messages.isEmpty());
}

TEST_F(ConfirmAncestorsTest, DeleteNarrativeAsksFirstAndANoKeepsTheStoredReport) {
    Open();
    Type(*window, "kept");
    window->btnSave_MouseUp(0, 0);
    ASSERT_EQ(Count("Narratives", "GrpName = 'jones-smith'"), 1);
    // Forgets earlier questions, so that the count below is that of the deletion alone.
    platform.questions.clear();
    platform.answers = {Answer::Alternate};
    window->btnDelete_MouseUp(0, 0);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "Delete Narrative?");
    EXPECT_EQ(Count("Narratives", "GrpName = 'jones-smith'"), 1);
    EXPECT_TRUE(Text().endsWith("kept"));
    platform.answers = {Answer::Action};
    window->btnDelete_MouseUp(0, 0);
    EXPECT_EQ(Count("Narratives", "GrpName = 'jones-smith'"), 0);
    // The typed text goes with the stored report; the narrative starts again from a new title.
    EXPECT_FALSE(Text().contains("kept"));
}

// Under privacy the sections name the relatives, the profile person and their
// lines of descent in disguise in the shown report; the saved report names them
// as stored.
TEST_F(ConfirmAncestorsTest, UnderPrivacyTheSectionsShowDisguisesAndTheSavedReportStoredNames) {
    AddRelative(1, kMRCA, {}, 1, "Ann Lee Smithson");
    // The relative's own tree leads from 2, whose group is that of the window's couple, down to 1,
    // so the section has a line of descent with names to disguise.
    AddOwnTreeRow(1, 1, "Ann Lee Smithson", "");
    AddOwnTreeRow(1, 2, "Walter Smithson", "Jones-Smith");
    AddSegment(1, "Jones-Smith", 1, 5, 9);
    App::db->Execute("UPDATE Profiles SET Name = 'Petra Profilewoman' WHERE Id = 1");
    App::Options.Privatize = true;
    Open();
    window->RelativeListBox->SetListIndex(0);
    window->SegmentListBox->SetListIndex(0);
    EXPECT_NE(window->RelativeListBox->Cell(0, 0), "A L Smithson");
    EXPECT_NE(window->SegmentListBox->Cell(0, 0), "A L Smithson");
    window->SegmentListBox_ContextualMenuAction("Add Selected Relatives to Report");
    window->SegmentListBox_ContextualMenuAction("Add Selected DNA Segments to Report");
    // Notes are not disguised, so this line also proves that the section was added at all.
    EXPECT_TRUE(Text().contains("\tNote 1\n")) << Text().toStdString();
    // Looks for parts of names in any case, so that a name that was merely shortened or put in
    // another case would still be found.
    for (const char* stored : {"Smithson", "Walter", "Petra", "Profilewoman"})
        EXPECT_FALSE(Text().contains(stored, Qt::CaseInsensitive))
            << stored << " in " << Text().toStdString();
    window->btnSave_MouseUp(0, 0);
    // Read straight from the table, as a report opened in the window would be disguised again.
    // \tab is the tab of the shown text as RTF writes it.
    const QString saved = App::db->Query("SELECT Narrative FROM Narratives").Value(0).toString();
    for (const char* stored : {"A L Smithson\\tab Note 1", "Walter Smithson",
                               "P Profilewoman\\tab TSK Profile Person",
                               "A L Smithson\\tab Jones-Smith"})
        EXPECT_TRUE(saved.contains(stored)) << stored << " in " << saved.toStdString();
}

// Under privacy the narrative names the couple as the labels do, in either
// form, keeps the title's formatting and is read-only; a save stores the report
// as a save without privacy does, and a stored report opens disguised too.
TEST_F(ConfirmAncestorsTest, UnderPrivacyTheNarrativeShowsTheCoupleDisguisedAndSavesTheStored) {
    // Joins the text and the alignment record, so one comparison covers both columns.
    const auto StoredReport = [] {
        return App::db->Query("SELECT Narrative || '|' || ColumnAlignments FROM Narratives")
            .Value(0)
            .toString();
    };
    Open();
    window->btnSave_MouseUp(0, 0);
    // The report as saved without privacy, which each save below must reproduce exactly.
    const QString plain = StoredReport();
    ASSERT_TRUE(plain.contains("Tom Jones and Eve Smith"));
    App::Options.Privatize = true;
    for (const bool initials : {false, true}) {
        SCOPED_TRACE(initials ? "initials" : "scrambled");
        App::UseInitialsLastName = initials;
        App::db->Execute("DELETE FROM Narratives");
        // The first pass finds no row and starts a new report; its save leaves the row that the
        // second pass opens.
        for (const char* opening : {"new", "stored"}) {
            SCOPED_TRACE(opening);
            // Open overwrites the pointer, so the earlier window has to be deleted first.
            delete window.data();
            Open();
            // The expected line is built from the labels, as the disguise is not known beforehand.
            // This also requires the title to use the same disguise as the labels.
            const QString couple = Globals::ReformatName(window->PaternalAncestorName->text()) +
                                   " and " +
                                   Globals::ReformatName(window->MaternalAncestorName->text());
            EXPECT_NE(couple, "Tom Jones and Eve Smith");
            EXPECT_EQ(Text(), "Jones-Smith\n" + couple + "\nDNA Confirmation\n\n");
            const QTextBlock title = window->Narrative->document()->findBlockByNumber(1);
            EXPECT_EQ(title.blockFormat().alignment(), Qt::AlignHCenter);
            // Goes through every fragment of the line: replacing the names must not leave a part
            // of it without the title's bold.
            for (auto part = title.begin(); !part.atEnd(); ++part)
                EXPECT_EQ(part.fragment().charFormat().fontWeight(), QFont::Bold);
            EXPECT_TRUE(window->Narrative->isReadOnly());
            EXPECT_FALSE(window->btnBold->isEnabled());
            // Putting the disguise into the narrative is not a change by the user.
            EXPECT_FALSE(window->hasChanged);
            window->btnSave_MouseUp(0, 0);
            EXPECT_EQ(window->Msg->text(), "Narrative Saved");
            EXPECT_EQ(StoredReport(), plain);
        }
    }
    // TearDown resets Privatize but not this switch, so the test puts it back itself.
    App::UseInitialsLastName = false;
}

// A section added under privacy reaches the narrative and the stored report;
// deleting the report shows a new disguised title.
TEST_F(ConfirmAncestorsTest, UnderPrivacyAddedSectionsAndANewTitleReachBothReports) {
    AddRelative(1, kMRCA);
    AddSegment(1, "Jones-Smith", 1, 5, 9);
    App::Options.Privatize = true;
    Open();
    window->RelativeListBox->SetListIndex(0);
    window->SegmentListBox->SetListIndex(0);
    window->SegmentListBox_ContextualMenuAction("Add Comments Section to Report");
    EXPECT_TRUE(window->hasChanged);
    // The narrative is read-only under privacy, but sections from the menu still reach it.
    EXPECT_TRUE(Text().contains("\nComments\n")) << Text().toStdString();
    window->btnSave_MouseUp(0, 0);
    const QString stored = App::db->Query("SELECT Narrative FROM Narratives").Value(0).toString();
    EXPECT_TRUE(stored.contains("Comments"));
    EXPECT_TRUE(stored.contains("Tom Jones and Eve Smith"));
    platform.answers = {Answer::Action};
    window->btnDelete_MouseUp(0, 0);
    EXPECT_FALSE(Text().contains("Comments"));
    EXPECT_FALSE(Text().contains("Tom Jones"));
    // The new title is shown in disguise, yet saving it stores the couple's real names.
    window->btnSave_MouseUp(0, 0);
    EXPECT_TRUE(App::db->Query("SELECT Narrative FROM Narratives")
                    .Value(0)
                    .toString()
                    .contains("Tom Jones and Eve Smith"));
}

TEST_F(ConfirmAncestorsTest, AStoredReportOfNoParagraphsOpensEmptyAndIsNotSavedAgain) {
    // The stored text has an RTF header and nothing after it. The row counts as a report, so no
    // new title is put in its place, and with no text to store the save is refused.
    Add("Narratives",
        {{"GrpName", "jones-smith"}, {"Narrative", "{\\rtf1}"}, {"ColumnAlignments", "C~L"}});
    Open();
    EXPECT_TRUE(Text().isEmpty());
    EXPECT_FALSE(window->hasChanged);
    window->btnSave_MouseUp(0, 0);
    EXPECT_EQ(window->Msg->text(), "Add narrative before saving");
}

TEST_F(ConfirmAncestorsTest, AReportOfTheOlderPlainTextFormIsRebuiltUnchanged) {
    // The row is found although its group is in capitals. Each carriage return becomes a paragraph
    // break and an empty paragraph follows the last line; this rebuilding does not count as a
    // change.
    Add("Narratives", {{"GrpName", "JONES-SMITH"},
                       {"Narrative", "Jones-Smith\rTom and Eve\rDNA Confirmation\r\rComments\rok"},
                       {"ColumnAlignments", ""}});
    Open();
    EXPECT_EQ(Text(), "Jones-Smith\nTom and Eve\nDNA Confirmation\n\nComments\nok\n");
    EXPECT_FALSE(window->hasChanged);
}

// The window over a main window, for going to a relative and back and for
// the profile selector.
class ConfirmAncestorsLifecycleTest : public RecordedMainFixture {
  protected:
    void SetUp() override {
        RecordedMainFixture::SetUp();
        OpenNewDatabase();
        // Two profiles, so that the selector has a second entry to change to.
        for (const char* name : {"Ann", "Bea"})
            App::db->InsertRow("Profiles", {"Name"}, {QString(name)});
        Window().LoadProfileNames();
        App::db->InsertRow("ProfileAhnentafel", {"ProfileId", "Seq", "Name", "GrpName"},
                           {1, 3, "Jones, Ann", "Jones-Smith"});
        App::db->InsertRow("Relatives", {"Id", "Relative_Name", "Status"}, {1, "Al Doe", 5});
        App::db->InsertRow("RelativeToProfile", {"ProfileId", "RelativeId"}, {1, 1});
        App::db->InsertRow("Matches",
                           {"ProfileId", "RelativeId", "Grp", "Chr", "Start_Point", "End_Point"},
                           {1, 1, "Jones-Smith", 1, 5.0, 9.0});
        window = new ConfirmAncestors(&Window());
        window->AncestorPage = Window().AncestorPage();
        // Entered by hand, as the menu command is not used here; the main window reaches the
        // report through this pointer.
        App::ConfirmAncestorsWindow = window.data();
        window->AddGroups(3);
        window->show();
        // Opening may already have left calls and questions behind, and the tests count from this
        // point.
        Calls().clear();
        platform.questions.clear();
    }
    // The window is a child of the main window, so it is deleted before the base takes that down.
    void TearDown() override {
        delete window.data();
        App::ConfirmAncestorsWindow = nullptr;
        RecordedMainFixture::TearDown();
    }
    // Runs the posted deletions first, so true means that the window is really gone and not just
    // hidden.
    bool Closed() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull() && App::ConfirmAncestorsWindow.isNull();
    }

    QPointer<ConfirmAncestors> window;
};

// typed puts unsaved text into the report, titleBar closes the window itself instead of using the
// Close button's handler, and closed is the expected outcome.
struct CloseCase {
    bool typed;
    bool titleBar;
    Answer answer;
    bool closed;
};

class ConfirmAncestorsCloseTest : public ConfirmAncestorsLifecycleTest,
                                  public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ConfirmAncestorsCloseTest, CloseAndTheTitleBarCloseAskAboutChanges) {
    const CloseCase& c = GetParam();
    if (c.typed) Type(*window, "x");
    platform.answers = {c.answer};
    if (c.titleBar)
        window->close();
    else
        window->btnCancel_MouseUp(0, 0);
    // Without typed text no question may come. Those cases carry a No as their answer, so a
    // question asked by mistake would also keep the window open.
    EXPECT_EQ(platform.questions.size(), c.typed ? 1 : 0);
    // Ends the test on a mismatch, because the lines below use the window.
    ASSERT_EQ(Closed(), c.closed);
    // Closing the report reloads the ancestors page, recorded as this call; a refused close must
    // not.
    EXPECT_EQ(Calls().contains("4.LoadAncestors"), c.closed);
    if (!c.closed) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Narrative->toPlainText().endsWith("x"));
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, ConfirmAncestorsCloseTest,
                         ::testing::Values(CloseCase{false, false, Answer::Alternate, true},
                                           CloseCase{true, false, Answer::Alternate, false},
                                           CloseCase{true, false, Answer::Action, true},
                                           CloseCase{false, true, Answer::Alternate, true},
                                           CloseCase{true, true, Answer::Alternate, false},
                                           CloseCase{true, true, Answer::Action, true}));

TEST_F(ConfirmAncestorsLifecycleTest,
       GoingToARelativeHidesTheWindowAndTheAncestorsTabBringsItBack) {
    window->RelativeListBox->SetListIndex(0);
    ASSERT_EQ(window->SegmentListBox->RowCount(), 1);
    window->SegmentListBox->SetListIndex(0);
    Type(*window, "typed");
    // Opens the page of the relative in the selected segment row.
    window->SegmentListBox_DoubleClick();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Window().myPagePanel()->SelectedPanelIndex(), int(Main::kRelativeDetailPage));
    EXPECT_EQ(Window().RelativePage()->RelativeId, 1);
    UiEvents::Click(Window().TabCaption(Main::kAncestorsPage));
    EXPECT_TRUE(window->isVisible());
    // The tab brings the window back but does not change the page beneath it, which is still the
    // relative's.
    EXPECT_EQ(Window().myPagePanel()->SelectedPanelIndex(), int(Main::kRelativeDetailPage));
    // The window was hidden and not closed, so its lists, selection and unsaved text are as they
    // were left.
    EXPECT_EQ(window->SegmentListBox->RowCount(), 1);
    EXPECT_EQ(window->RelativeListBox->ListIndex(), 0);
    EXPECT_TRUE(window->Narrative->toPlainText().endsWith("typed"));
}

TEST_F(ConfirmAncestorsLifecycleTest, QuittingAsksAboutUnsavedTextAndANoKeepsTheProgram) {
    Type(*window, "typed");
    platform.answers = {Answer::Alternate};
    EXPECT_FALSE(Window().close());
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(platform.quitCount, 0);
}

// saved is the number of reports stored afterwards.
struct ProfileChangeCase {
    bool typed;
    Answer answer;
    qint64 saved;
};

class ConfirmAncestorsProfileChangeTest : public ConfirmAncestorsLifecycleTest,
                                          public ::testing::WithParamInterface<ProfileChangeCase> {
};

// A No to closing without saving saves the report, which its group keys in
// every profile, before the window closes.
TEST_P(ConfirmAncestorsProfileChangeTest, AProfileChangeClosesTheHiddenWindow) {
    const ProfileChangeCase& c = GetParam();
    // The state the window is in after going to a relative: the question has to come although the
    // window cannot be seen.
    window->hide();
    if (c.typed) Type(*window, "typed");
    platform.answers = {c.answer};
    // Entry 1 is Bea, the second profile; the report was opened under the first.
    Window().myProfile()->setCurrentIndex(1);
    EXPECT_EQ(platform.questions.size(), c.typed ? 1 : 0);
    // Either answer closes the window, since its lists belong to the profile being left. The
    // answer decides just whether the text is saved first.
    EXPECT_TRUE(Closed());
    EXPECT_EQ(TableRows::Count("Narratives"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Changes, ConfirmAncestorsProfileChangeTest,
                         ::testing::Values(ProfileChangeCase{false, Answer::Alternate, 0},
                                           ProfileChangeCase{true, Answer::Action, 0},
                                           ProfileChangeCase{true, Answer::Alternate, 1}));

// The other ways out of the report. Escape closes nothing; a database switch
// closes it as a profile change does, a No saving the report first; a quit
// asks as Close does and a No keeps the program and the text.
enum class ReportWayOut { Escape, DatabaseSwitch, Quit };

// Holds no expected values: the test works them out from the way taken, the typed text and the
// answer.
struct ReportWayOutCase {
    ReportWayOut way;
    bool typed;
    Answer answer;
};

class ConfirmAncestorsWayOutTest : public ConfirmAncestorsLifecycleTest,
                                   public ::testing::WithParamInterface<ReportWayOutCase> {};

TEST_P(ConfirmAncestorsWayOutTest, TheQuestionComesAndTheTextIsKeptOrSaved) {
    const ReportWayOutCase& c = GetParam();
    if (c.typed) Type(*window, "typed");
    platform.answers = {c.answer};
    switch (c.way) {
        case ReportWayOut::Escape: UiEvents::Key(window, Qt::Key_Escape); break;
        case ReportWayOut::DatabaseSwitch: Window().OpenMenu_Action(); break;  // no file chosen
        case ReportWayOut::Quit: Window().close(); break;
    }
    // A question needs unsaved text and a way out that closes something, which Escape does not.
    const bool asked = c.typed && c.way != ReportWayOut::Escape;
    EXPECT_EQ(platform.questions.size(), asked ? 1 : 0);
    const bool no = c.answer == Answer::Alternate;
    // Escape leaves the window open whatever the answer, and a quit does so after a No. With typed
    // text and a No, a database switch still closes it.
    const bool open = c.way == ReportWayOut::Escape || (c.way == ReportWayOut::Quit && asked && no);
    ASSERT_EQ(Closed(), !open);
    if (open && c.typed) {
        EXPECT_TRUE(window->Narrative->toPlainText().endsWith("typed"));
    }
    // The same No saves the report on a database switch, where the window has to go, and saves
    // nothing on a quit, where the text stays in the window.
    const bool saved = asked && no && c.way == ReportWayOut::DatabaseSwitch;
    EXPECT_EQ(TableRows::Count("Narratives"), saved ? 1 : 0);
    EXPECT_EQ(platform.quitCount, c.way == ReportWayOut::Quit && !open ? 1 : 0);
}

// Three cases for each way: nothing typed, then typed text with a No and with a Yes. Without typed
// text no question is asked, so a second answer would add nothing.
std::vector<ReportWayOutCase> ReportWayOutCases() {
    std::vector<ReportWayOutCase> cases;
    for (const ReportWayOut way :
         {ReportWayOut::Escape, ReportWayOut::DatabaseSwitch, ReportWayOut::Quit}) {
        cases.push_back({way, false, Answer::Alternate});
        cases.push_back({way, true, Answer::Alternate});
        cases.push_back({way, true, Answer::Action});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, ConfirmAncestorsWayOutTest, ::testing::ValuesIn(ReportWayOutCases()));

}  // namespace
