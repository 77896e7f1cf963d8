#include <QApplication>
#include <QMouseEvent>

#include "common/Colors.h"
#include "common/SelectBy.h"
#include "import/CsvExport.h"
#include "relatives/ui/RelativePageFixture.h"
#include "ui/CustomRadioButton.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/TypedTexts.h"

namespace {

// The relative page's DNA Comparison tab over a relative with segments of
// both profiles; the first profile's tree holds a couple on each side.
class MRCAContainerTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PA' WHERE Id = ?", {profile});
        dna = page->AssignMRCAs;
        relative = Add("Relatives", {{"Relative_Name", "Ann Smith"}, {"Surname_List", "Smith"}});
        Add("RelativeToProfile", {{"RelativeId", relative}, {"ProfileId", profile}});
        AddPerson(2, "Smith, John", "M", false, "Smith-Jones");
        AddPerson(3, "Jones, Mary", "F", false, "");
        AddPerson(4, "Brown, Bob", "M", true, "");
        AddPerson(5, "Gray, Gail", "f", true, "");
        // A person without a sex belongs in neither the male nor the female list. The lower-case f
        // of the person above still has to count as female.
        AddPerson(6, "Neuter, Pat", "", true, "");
        Add("GroupNames", {{"GroupName", "Smith-Jones"}, {"ColorMe", "#102030"}});
        // The group box is loaded from the table at this call, so the group has to be inserted
        // first.
        dna->LoadGroupNames();
    }
    // Persons with an even number are on the father's side; maternal ones also carry isMaternal.
    void AddPerson(qint64 seq, const QString& name, const QString& sex, bool maternal,
                   const QString& group) const {
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"Seq", seq},
                                  {"Name", name},
                                  {"Generation", 1 + (seq > 3)},
                                  {"Sex", sex},
                                  {"isPaternal", !maternal},
                                  {"isMaternal", maternal},
                                  {"GrpName", group}});
    }
    // The end and the cMs are chosen to need rounding when shown with one decimal: a start of 10.0
    // ends at 22.34, shown as 22.3, and 15.55 is shown as 15.6. A negative profileId stands for
    // the first profile.
    qint64 AddStored(qint64 chr, double start, const QString& side, const QString& group,
                     const QString& paternal = {}, const QString& maternal = {},
                     qint64 profileId = -1) const {
        return Add("Matches", {{"ProfileId", profileId < 0 ? profile : profileId},
                               {"RelativeId", relative},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", start + 12.34},
                               {"cMs", 15.55},
                               {"SNPs", 812},
                               {"Side", side},
                               {"Grp", group},
                               {"Paternal_MRCA", paternal},
                               {"Maternal_MRCA", maternal},
                               {"Notes", "note"},
                               {"Match_Source", 2}});
    }
    // The six fields are joined in a fixed order that the tests rely on when they cut off the last
    // one or pick the fifth. isHidden comes last and reads as empty until something writes it.
    static QString Stored(qint64 id) {
        const RowSet row = App::db->Query("SELECT * FROM Matches WHERE Id = ?", {id});
        return QStringList({row.Text("Side"), row.Text("Grp"), row.Text("Paternal_MRCA"),
                            row.Text("Maternal_MRCA"), row.Text("Notes"), row.Text("isHidden")})
            .join('|');
    }
    // Rows are found by the segment id in their tag, because sorting makes a row's position differ
    // from the order of insertion. The result is -1 for a segment that is not listed.
    int RowOf(qint64 id) const {
        for (int row = 0; row < dna->MatchList->RowCount(); ++row)
            if (dna->MatchList->RowTag(row).toLongLong() == id) return row;
        return -1;
    }
    void Show(qint64 id) { dna->MatchList->SetListIndex(RowOf(id)); }
    static QStringList Rows(const QComboBox* popup) {
        QStringList rows;
        for (int row = 0; row < popup->count(); ++row) rows.append(popup->itemText(row));
        return rows;
    }
    // A text that is not offered gives -1 from findText, which clears the selection, so a misspelt
    // name leads to a wrong stored value rather than to an error here.
    void Choose(QComboBox* popup, const QString& text) const {
        popup->setCurrentIndex(popup->findText(text));
    }
    void Answer(Platform::Answer answer) { platform.answers.push_back(answer); }
    static qint64 Count(const QString& table, const QString& where = "1",
                        const QVariantList& values = {}) {
        return TableRows::Count(table, where, values);
    }

    MRCAContainer* dna = nullptr;
    qint64 relative = -1;
};

TEST_F(MRCAContainerTest, TheListShowsTheSegmentsSortedAndTheAskedOneInTheBox) {
    const qint64 x = AddStored(23, 5.0, "M", "");
    const qint64 later = AddStored(2, 30.0, "P", "Smith-Jones");
    const qint64 earlier = AddStored(2, 12.34, "?", "", {}, {}, otherProfile);
    // The asked segment is the last of the three after sorting, so selecting it cannot be confused
    // with falling back to the first row.
    page->LoadRelativeRecord(relative, x);
    ListBox* list = dna->MatchList;
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(RowOf(earlier), 0);
    EXPECT_EQ(RowOf(later), 1);
    EXPECT_EQ(RowOf(x), 2);  // the X chromosome sorts after 22
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(dna->SelectedMatch, 2);
    QStringList cells;
    for (int column = 0; column < MRCAContainer::kColumnCount; ++column)
        cells.append(list->Cell(1, column));
    // The stored end 42.34 and the 15.55 cMs appear rounded, and the profile's id follows as the
    // last cell.
    EXPECT_EQ(cells, QStringList({"PA", "2", "30.0", "42.3", "15.6", "P", "Smith-Jones", "2",
                                  QString::number(profile)}));
    EXPECT_EQ(list->Cell(0, 0), "");  // a profile without initials
    EXPECT_EQ(list->CellToolTip(1, 0), "Pat");
    EXPECT_EQ(dna->DNAComparison->text(),
              "Matches PA on Chr X from 5.0 to 17.3 (15.6 cMs 812 SNPs)");
    EXPECT_TRUE(dna->btnM->isChecked());
    EXPECT_TRUE(dna->btnSaveMatch->isEnabled());

    // No segment has the id 999, so the list falls back to its first row.
    page->LoadRelativeRecord(relative, 999);
    EXPECT_EQ(list->ListIndex(), 0);
    // Without a selected row there is no segment to write to, so Save has to be disabled and
    // SelectedMatch must not keep the old row.
    list->SetListIndex(-1);
    EXPECT_FALSE(dna->btnSaveMatch->isEnabled());
    EXPECT_EQ(dna->SelectedMatch, -1);

    // Sorting by profile orders by initials, then chromosome and start.
    list->SetSortedColumn(MRCAContainer::kProfileColumn);
    list->Sort();
    // Empty initials sort before PA, so the other profile's segment stays first. Of the two PA
    // segments, chromosome 2 comes before 23.
    EXPECT_EQ(RowOf(earlier), 0);
    EXPECT_EQ(RowOf(later), 1);
    EXPECT_EQ(RowOf(x), 2);
}

TEST_F(MRCAContainerTest, EachSideOffersItsAncestorsByName) {
    // The profile person is on both sides, and is no ancestor of her own.
    Add("ProfileAhnentafel", {{"ProfileId", profile},
                              {"Seq", 1},
                              {"Name", "Lee, Anna"},
                              {"Generation", 0},
                              {"Sex", "F"},
                              {"isPaternal", true},
                              {"isMaternal", true}});
    const struct {
        const char* side;
        QStringList men;
        QStringList women;
    } cases[] = {
        {"P", {"Select Male MRCA", "Smith, John (1)"}, {"Select Female MRCA", "Jones, Mary (1)"}},
        {"M", {"Select Male MRCA", "Brown, Bob (2)"}, {"Select Female MRCA", "Gray, Gail (2)"}},
        {"B",
         {"Select Male MRCA", "Brown, Bob (2)", "Smith, John (1)"},
         {"Select Female MRCA", "Gray, Gail (2)", "Jones, Mary (1)"}},
        {"I", {"Select Male MRCA"}, {"Select Female MRCA"}},
        {"?", {"Select Male MRCA"}, {"Select Female MRCA"}},
    };
    for (const auto& test : cases) {
        // With a single segment left in the table, loading with -1 selects it, and the side under
        // test is the one that fills both lists.
        App::db->Execute("DELETE FROM Matches");
        AddStored(1, 10.0, test.side, "");
        page->LoadRelativeRecord(relative, -1);
        EXPECT_EQ(dna->SideSet, test.side);
        EXPECT_EQ(Rows(dna->PaternalMRCA), test.men) << test.side;
        EXPECT_EQ(Rows(dna->MaternalMRCA), test.women) << test.side;
    }
    // A side outside the codes turns every button off and offers no one.
    App::db->Execute("UPDATE Matches SET Side = 'x'");
    page->LoadRelativeRecord(relative, -1);
    for (const CustomRadioButton* button :
         {dna->btnP, dna->btnM, dna->btnBoth, dna->btnIBS, dna->btnUnknown})
        EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(Rows(dna->PaternalMRCA), QStringList({"Select Male MRCA"}));
}

TEST_F(MRCAContainerTest, SavingAfterLoadingWritesOnlyWhatTheUserChanged) {
    const qint64 listed =
        AddStored(1, 10.0, "P", "Smith-Jones", "Smith, John (1)", "Jones, Mary (1)");
    // Both MRCAs are set but the group is empty. Saving must leave it empty: a group name is
    // formed from a newly chosen MRCA, not from values that were merely loaded.
    const qint64 empty = AddStored(2, 10.0, "M", "", "Brown, Bob (2)", "Gray, Gail (2)");
    // Neither the group "Gone" nor "Old, Name (4)" is in the tables that fill the boxes. The box
    // has to hold such values all the same, or the next save would erase them.
    const qint64 unlisted = AddStored(3, 10.0, "P", "Gone", "Smith, John (1)", "Old, Name (4)");
    const qint64 oddSide = AddStored(4, 10.0, "x", "", "Smith, John (1)", "");
    page->LoadRelativeRecord(relative, listed);
    for (const qint64 id : {empty, unlisted, oddSide, listed}) {
        Show(id);
        const QString before = Stored(id);
        // Flipping the hidden flag gives each save one real change, so the other five fields can
        // be compared with what was there before.
        dna->Hidden->setChecked(!dna->Hidden->isChecked());
        dna->btnSaveMatch_MouseUp(0, 0);
        // Cutting at the last separator removes the old hidden flag, and the new value 1 is put in
        // its place.
        EXPECT_EQ(Stored(id), before.left(before.lastIndexOf('|')) + "|1") << id;
    }
    EXPECT_EQ(platform.messages, QStringList());
    EXPECT_EQ(window->Status()->text(), "DNA Segment updated");

    // The box shows every stored value, whatever the segment before it held.
    Show(unlisted);
    EXPECT_EQ(dna->GroupName->currentText(), "Gone");
    EXPECT_EQ(dna->PaternalMRCA->currentText(), "Smith, John (1)");
    Show(empty);
    EXPECT_EQ(dna->GroupName->currentText(), "");
    EXPECT_EQ(dna->MaternalMRCA->currentText(), "Gray, Gail (2)");

    // A changed choice is written; its group keeps the couple's names.
    Show(listed);
    // The first entry is a prompt and not a person, so choosing it stores an empty MRCA. The group
    // table takes the name without its generation: "Jones, Mary (1)" becomes "Jones, Mary".
    Choose(dna->PaternalMRCA, "Select Male MRCA");
    dna->MatchNote->setText("new");
    dna->btnSaveMatch_MouseUp(0, 0);
    EXPECT_EQ(Stored(listed), "P|Smith-Jones||Jones, Mary (1)|new|1");
    EXPECT_EQ(Read("SELECT Maternal_MRCA FROM GroupNames WHERE GroupName = 'Smith-Jones'"),
              "Jones, Mary");
}

TEST_F(MRCAContainerTest, ANewGroupIsFormedFromTheChosenMRCAs) {
    const qint64 id = AddStored(1, 10.0, "P", "");
    page->LoadRelativeRecord(relative, id);
    Choose(dna->MaternalMRCA, "Jones, Mary (1)");
    dna->btnSaveMatch_MouseUp(0, 0);
    // The group name is the male surname, a hyphen and the female surname, each taken from before
    // the comma. No man is chosen here, so the first part is empty and the name is "-Jones".
    EXPECT_EQ(Stored(id), "P|-Jones||Jones, Mary (1)|note|");
    EXPECT_EQ(Read("SELECT ColorMe FROM GroupNames WHERE GroupName = '-Jones'"),
              Globals::ColorToText(App::GetColor(1)));
    // The new group must be offered in the box right after the save, where it stands ahead of
    // Smith-Jones.
    EXPECT_EQ(dna->GroupName->findText("-Jones"), 0);

    // A typed group keeps its own name in its clean form, in the segment and the table.
    dna->GroupName->setEditText(" Smith, Jones ");
    dna->btnSaveMatch_MouseUp(0, 0);
    EXPECT_EQ(Stored(id), "P|Smith Jones||Jones, Mary (1)|note|");
    EXPECT_EQ(Count("GroupNames", "GroupName = 'Smith Jones'"), 1);
}

TEST_F(MRCAContainerTest, AnMRCAWithoutASurnameAsksForAGroupAndWritesNothing) {
    AddPerson(8, "X, Jo", "M", false, "");
    const qint64 id = AddStored(1, 10.0, "P", "");
    page->LoadRelativeRecord(relative, id);
    const QString before = Stored(id);
    // The text before the comma is "X", which does not count as a surname, so no group name can be
    // formed. The choice stays in the box for the user to complete after the message.
    Choose(dna->PaternalMRCA, "X, Jo (2)");
    dna->btnSaveMatch_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"Add group before saving"}));
    EXPECT_EQ(Stored(id), before);
    EXPECT_EQ(dna->PaternalMRCA->currentText(), "X, Jo (2)");
}

TEST_F(MRCAContainerTest, CellEditsStoreAndMoveTheBoxOnlyForTheShownSegment) {
    const qint64 shown = AddStored(1, 10.0, "P", "Smith-Jones", "Smith, John (1)");
    const qint64 other = AddStored(2, 10.0, "M", "");
    page->LoadRelativeRecord(relative, shown);
    ListBox* list = dna->MatchList;
    // A side typed in lower case is stored in upper case, and an entry that is no side code
    // becomes "?". In the group, the double quotes, the comma and the apostrophe are dropped, so
    // "Mc,Gee's" is stored as McGees.
    const struct {
        int column;
        const char* typed;
        const char* stored;
    } cases[] = {{MRCAContainer::kSideColumn, "p", "P"},
                 {MRCAContainer::kSideColumn, "pm", "?"},
                 {MRCAContainer::kGroupColumn, "\"Mc,Gee's\"", "McGees"}};
    for (const auto& test : cases) {
        // SetCell alone changes the text in the list; the CellAction that follows is what cleans
        // the value and stores it, so both calls are needed to act like a finished edit.
        list->SetCell(RowOf(other), test.column, test.typed);
        dna->MatchList_CellAction(RowOf(other), test.column);
        EXPECT_EQ(list->Cell(RowOf(other), test.column), test.stored);
        EXPECT_TRUE(Stored(other).contains(test.stored)) << test.typed;
    }
    // The edits went to a row other than the selected one, so the box must still hold the first
    // segment. Otherwise a later save would write the values of one segment into another.
    EXPECT_TRUE(dna->btnP->isChecked());
    EXPECT_EQ(dna->GroupName->currentText(), "Smith-Jones");
    EXPECT_EQ(dna->PaternalMRCA->currentText(), "Smith, John (1)");

    // Editing the selected row has to move the box along. The save that follows writes what the
    // box holds, so a button left on P would undo the edit. The chosen man must also survive the
    // refilled MRCA list.
    list->SetCell(RowOf(shown), MRCAContainer::kSideColumn, "b");
    dna->MatchList_CellAction(RowOf(shown), MRCAContainer::kSideColumn);
    EXPECT_TRUE(dna->btnBoth->isChecked());
    EXPECT_EQ(dna->PaternalMRCA->currentText(), "Smith, John (1)");
    dna->btnSaveMatch_MouseUp(0, 0);
    EXPECT_EQ(Stored(shown), "B|Smith-Jones|Smith, John (1)||note|");

    // The return value tells whether the cell opens for editing, which the group allows and the
    // start point does not.
    EXPECT_FALSE(dna->MatchList_CellClick(0, MRCAContainer::kStartColumn));
    EXPECT_TRUE(dna->MatchList_CellClick(0, MRCAContainer::kGroupColumn));
}

TEST_F(MRCAContainerTest, ACellOpenedAndLeftUnchangedStoresNothing) {
    const qint64 id = AddStored(1, 10.0, "", "");
    page->LoadRelativeRecord(relative, id);
    const QString before = Stored(id);
    for (const int column : {MRCAContainer::kSideColumn, MRCAContainer::kGroupColumn}) {
        // This goes through the real editor, opened and committed without typing. An invalid typed
        // side turns into "?", so an unchanged empty one has to be recognised before that
        // conversion, or merely looking at the cell would alter the segment.
        ASSERT_TRUE(dna->MatchList_CellClick(RowOf(id), column));
        ASSERT_TRUE(dna->MatchList->OpenEditor());
        ListBox::CommitOpenEdits();
        EXPECT_EQ(Stored(id), before) << "an empty side does not become ?";
        EXPECT_EQ(dna->MatchList->Cell(RowOf(id), column), "");
    }
}

TEST_F(MRCAContainerTest, ADoubleClickShowsTheOverlappingSegmentsOnTheBrowser) {
    // The selector lists the profiles, so that the other one's row is chosen.
    window->LoadProfileNames();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    const qint64 id = AddStored(23, 12.34, "?", "", {}, {}, otherProfile);
    page->LoadRelativeRecord(relative, id);
    MatchGridContainer* browser = window->MatchPage();
    // Turning one filter off beforehand makes the later check meaningful: the double click must
    // switch it on itself, because this segment's side is "?".
    browser->btnUnknown->setChecked(false);
    dna->MatchList_DoubleClick();
    EXPECT_EQ(window->CurrentProfileId(), otherProfile);
    // The chromosome choices count from 0, so 23 is at index 22.
    EXPECT_EQ(browser->btnChr->currentIndex(), 22);
    EXPECT_EQ(browser->Chr, 23);
    // The browser gets the limits rounded to one decimal as in the list: 12.34 becomes 12.3, and
    // the end 24.68 becomes 24.7.
    EXPECT_DOUBLE_EQ(browser->StartPoint, 12.3);
    EXPECT_DOUBLE_EQ(browser->EndPoint, 24.7);
    EXPECT_EQ(browser->RelativeId, relative);
    EXPECT_EQ(browser->DisplayOption, Globals::eSelectBy::Overlapping);
    for (const CustomCheckBox* box :
         {browser->btnMaternal, browser->btnPaternal, browser->btnUnknown})
        EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kChromosomesPage);
    EXPECT_EQ(
        window->Status()->text(),
        "Displaying matches that overlap with Ann Smith (Use ESC to return to full display).");
}

TEST_F(MRCAContainerTest, BulkMarkingTakesTheBoxAsItWasAndReloadsTheList) {
    const qint64 shown = AddStored(1, 10.0, "P", "Smith-Jones", "Smith, John (1)");
    const qint64 same = AddStored(2, 10.0, "?", "");
    const qint64 other = AddStored(3, 10.0, "M", "", {}, {}, otherProfile);
    page->LoadRelativeRecord(relative, shown);
    Answer(Platform::Answer::Action);
    EXPECT_TRUE(dna->MatchList_ContextualMenuAction("mark side, mrca and group for profile"));
    EXPECT_EQ(platform.questions.last().message,
              "Set all of Ann Smith's DNA segments with PA to the selected MRCAs and Side?");
    // The group names the parents of person 2: generation 2 in that tree.
    EXPECT_EQ(Stored(same), "P|Smith-Jones|Smith, John (2)||note|0");
    // The first action is limited to the shown segment's profile, so the other profile's segment
    // keeps its side and stays without a group.
    EXPECT_EQ(Stored(other), "M||||note|");
    // The reload rebuilds the rows, so the segment that was shown has to be selected again by its
    // id.
    EXPECT_EQ(dna->MatchList->RowTag(dna->MatchList->ListIndex()).toLongLong(), shown);
    EXPECT_TRUE(dna->isEnabled());

    Answer(Platform::Answer::Action);
    dna->MatchList_ContextualMenuAction("Mark Group Names");
    // Unlike the action before, this one covers the relative's segments with both profiles, which
    // makes three.
    EXPECT_EQ(Count("Matches", "Grp = 'Smith-Jones'"), 3);
    EXPECT_EQ(window->Status()->text(), "Ann Smith's group names updated");
}

TEST_F(MRCAContainerTest, GroupSurnamesAreFoundWhateverTheLetterCaseOfTheGroup) {
    App::db->Execute("UPDATE GroupNames SET SurnameList = 'Smith,Jones'");
    // A comparison that folds only ASCII letters would handle Smith-Jones and still miss this
    // group, so these names require full Unicode case folding.
    Add("GroupNames", {{"GroupName", "Öberg-Åsa"}, {"SurnameList", "Öberg,Åsa"}});
    const struct {
        const char* group;
        const char* copied;
    } cases[] = {{"Smith-Jones", "Smith , Jones"},
                 {"smith-JONES", "Smith , Jones"},
                 {"öberg-åsa", "Öberg , Åsa"}};
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM Matches");
        const qint64 segment = AddStored(1, 10.0, "P", c.group);
        page->LoadRelativeRecord(relative, segment);
        // Clearing the clipboard and the messages keeps a case from passing on the text that the
        // previous one left behind.
        platform.clipboardText.clear();
        platform.messages.clear();
        dna->MatchList_ContextualMenuAction("Copy Group Surnames to Clipboard");
        EXPECT_EQ(platform.clipboardText, c.copied) << c.group;
        EXPECT_TRUE(platform.messages.isEmpty()) << c.group;
    }
}

TEST_F(MRCAContainerTest, TheMenuCopiesDeletesAndSummarises) {
    const qint64 first = AddStored(1, 10.0, "P", "Smith-Jones");
    const qint64 second = AddStored(23, 10.0, "M", "");
    AddStored(5, 20.0, "M", "", {}, {}, otherProfile);
    page->LoadRelativeRecord(relative, first);
    EXPECT_TRUE(dna->MatchList_ConstructContextualMenu({1, 1}).size() == 5);
    // This point lies below the last row, where there is no segment for the menu to act on.
    EXPECT_TRUE(dna->MatchList_ConstructContextualMenu({1, 5000}).isEmpty());

    // A right press on another row opens the menu over the selection and keeps
    // what the user typed into the MRCA box.
    dna->MatchNote->setText("typed");
    ListBox* list = dna->MatchList;
    // A fixed size gives the rows real positions, so that the centre of the second segment's cell
    // can be computed and pressed.
    list->resize(400, 480);
    const QPoint onSecond = list->visualRect(list->Model().index(RowOf(second), 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, onSecond, list->viewport()->mapToGlobal(onSecond),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // Item views receive mouse events through their viewport, so the press is sent there. If it
    // moved the selection, the box would be refilled and the typed note would be at risk.
    QApplication::sendEvent(list->viewport(), &press);
    EXPECT_EQ(list->RowTag(list->ListIndex()).toLongLong(), first);
    EXPECT_EQ(dna->MatchNote->text(), "typed");

    // The lines follow the list's order of chromosomes 1, 5 and 23, not the order of insertion.
    // The other profile has no initials, so its line begins with the two separating blanks. The
    // copy writes 23 where the labels and questions say X.
    dna->MatchList_ContextualMenuAction("Copy Matches to Clipboard");
    const QString end = Globals::EndOfLine();
    EXPECT_EQ(platform.clipboardText,
              "Ann Smith" + end + end + "Profile  Chr  Start-End  cMs  Side  Group" + end +
                  "PA  1  10.0-22.3  15.6 cMs  P  Smith-Jones" + end +
                  "  5  20.0-32.3  15.6 cMs  M  " + end + "PA  23  10.0-22.3  15.6 cMs  M  " + end);

    // Without chromosome 23: one segment of 15.55 cM for each profile. The
    // reload drops the typed note once the user agrees.
    Answer(Platform::Answer::Action);
    // Two questions are expected here, so two answers are queued: the first lets the typed note go
    // and the second leaves out chromosome 23.
    Answer(Platform::Answer::Alternate);
    dna->MatchList_ContextualMenuAction("Summarize Shared cMs by Profile");
    // The first profile also has 15.55 cM on chromosome 23, so including it would give 31.1 here.
    EXPECT_DOUBLE_EQ(Read("SELECT DNA_Shared FROM RelativeToProfile WHERE RelativeId = ? AND "
                          "ProfileId = ?",
                          {relative, profile})
                         .toDouble(),
                     15.55);
    // SetUp adds no RelativeToProfile row for the other profile, so this count also needs such a
    // row to have been created.
    EXPECT_EQ(Read("SELECT Segments FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = ?",
                   {relative, otherProfile}),
              1);
    EXPECT_EQ(platform.messages.last(), "Complete.  See About page.");

    // Every line of the copy is a cell once pasted: a profile's initials that
    // open a formula are guarded on each line.
    App::db->Execute("UPDATE Profiles SET Profile_Initials = '=PA' WHERE Id = ?", {profile});
    page->LoadRelativeRecord(relative, first);
    dna->MatchList_ContextualMenuAction("Copy Matches to Clipboard");
    EXPECT_TRUE(platform.clipboardText.contains(end + "'=PA  1  10.0-22.3"))
        << platform.clipboardText.toStdString();
    // The delete question below names the profile by its initials, so they are put back and the
    // page is loaded again to pick them up.
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PA' WHERE Id = ?", {profile});
    page->LoadRelativeRecord(relative, first);

    Show(second);
    Answer(Platform::Answer::Action);
    EXPECT_TRUE(dna->MatchList_ContextualMenuAction("Delete Segment"));
    EXPECT_EQ(platform.questions.last().message,
              "Delete Ann Smith's segment with PA on Chr X from 10.0 to 22.3 (15.6 cMs 812 SNPs)?");
    EXPECT_EQ(Count("Matches", "Id = ?", {second}), 0);
    EXPECT_EQ(dna->MatchList->RowCount(), 2);

    // Two segments are left, one of each profile, and a single answer has to cover the whole
    // selection.
    dna->MatchList->selectAll();
    Answer(Platform::Answer::Action);
    dna->MatchList_ContextualMenuAction("Delete Selected Segments");
    EXPECT_EQ(Count("Matches"), 0);
}

}  // namespace

namespace {

enum class WayOut { OtherSegment, PageChange, SecondOpening, ProfileChange, DatabaseSwitch, Quit };

// Every way out of the tab with text typed into any of its fields, found in
// the tab, asks first; a No keeps the text, the segment and the page.
TEST_F(MRCAContainerTest, EveryWayOutOfATypedSegmentAsksAndANoKeepsIt) {
    App::AppLoaded = true;
    App::Options.ShowRelativeSaveMsg = true;
    window->LoadProfileNames();
    const qint64 first = AddStored(2, 10.0, "P", "Smith-Jones");
    AddStored(3, 10.0, "P", "Smith-Jones");
    const qint64 other = Add("Relatives", {{"Relative_Name", "Bea"}});
    // Each case starts from the same place: the first segment selected, the relative page in front
    // and the DNA tab open. Chromosome 2 sorts before 3, so that segment is row 0 and row 1 is the
    // other one to move to.
    const auto open = [&] {
        page->LoadRelativeRecord(relative, first);
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
        page->SetTabs(RelativeContainer::kDNATab);
    };
    open();
    // The fields are searched for instead of listed, so a text field added to the tab later is
    // covered without a change here. The lower bound keeps the test from passing when the search
    // finds nothing.
    const int typedCount = int(TypedTexts::Find(dna).size());
    ASSERT_GE(typedCount, 2) << "the note and the group";
    for (const WayOut way : {WayOut::OtherSegment, WayOut::PageChange, WayOut::SecondOpening,
                             WayOut::ProfileChange, WayOut::DatabaseSwitch, WayOut::Quit})
        for (int typed = -1; typed < typedCount; ++typed)  // -1: nothing typed
            for (const Platform::Answer answer :
                 {Platform::Answer::Alternate, Platform::Answer::Action}) {
                // A database switch or a quit that goes on leaves no page to test.
                const bool ends = way == WayOut::DatabaseSwitch || way == WayOut::Quit;
                // With two fields, the four other routes give 4 * 3 * 2 = 24 cases. The two that
                // end the page are run only with typed text and a No, which adds 2 * 2 = 4.
                if (ends && (typed < 0 || answer == Platform::Answer::Action)) continue;
                // The form has to be cleared before the profile is reset and the page opened
                // again. Text left from the last case would make those steps ask a question of
                // their own.
                dna->ClearMatchForm();  // what the last case left typed
                window->myProfile()->setCurrentIndex(window->myProfile()->findData(profile));
                open();
                const QList<QWidget*> found = TypedTexts::Find(dna);
                ASSERT_EQ(found.size(), typedCount);
                const TypedTexts::TypedCase typedCase =
                    TypedTexts::TypeInto(found, typed, int(way));
                SCOPED_TRACE(typedCase.name);
                QWidget* const widget = typedCase.widget;
                const QString& typedText = typedCase.text;
                // The preparation above may have left entries behind, so the records are emptied
                // last. Assigning the answers, rather than adding one, also drops an answer that
                // an earlier case did not use.
                platform.questions.clear();
                platform.fileDialogs.clear();
                platform.answers = {answer};
                switch (way) {
                    case WayOut::OtherSegment:
                        // Row 1 is the same relative's segment on chromosome 3, so this route
                        // stays on the page and changes only the segment.
                        dna->MatchList->SetListIndex(1);
                        break;
                    case WayOut::PageChange:
                        window->myPagePanel()->SetSelectedPanelIndex(Main::kHelpPage);
                        break;
                    case WayOut::SecondOpening:
                        page->LoadRelativeRecord(other, -1);
                        break;
                    case WayOut::ProfileChange:
                        window->myProfile()->setCurrentIndex(
                            window->myProfile()->findData(otherProfile));
                        break;
                    case WayOut::DatabaseSwitch:
                        window->OpenMenu_Action();
                        break;
                    case WayOut::Quit:
                        window->close();
                        break;
                }
                // The count must be exactly one: a route that passes through several steps may not
                // ask again at each of them. Without typed text there is nothing to lose, so no
                // question may appear.
                ASSERT_EQ(platform.questions.size(), widget ? 1 : 0);
                if (!widget) continue;
                EXPECT_EQ(platform.questions.first().message,
                          "The DNA segment has changed.  Do you want to go on without saving?");
                if (answer == Platform::Answer::Alternate) {
                    EXPECT_EQ(TypedTexts::Text(widget), typedText);
                    // The list's current row and SelectedMatch are checked separately, since a
                    // click can move the row before the question is answered. After a No both have
                    // to point at the first segment, or a save would write the kept text
                    // elsewhere.
                    EXPECT_EQ(dna->MatchList->RowTag(int(dna->SelectedMatch)).toLongLong(), first);
                    EXPECT_EQ(dna->MatchList->ListIndex(), int(dna->SelectedMatch));
                    EXPECT_EQ(page->RelativeId, relative);
                    EXPECT_EQ(window->CurrentProfileId().value_or(-1), profile);
                    // For a database switch the question must come before the file dialog, so a No
                    // means that no dialog was opened.
                    EXPECT_TRUE(platform.fileDialogs.isEmpty());
                    EXPECT_EQ(platform.quitCount, 0);
                }
                // The note is the fifth field, which is index 4. It is checked after both answers,
                // because agreeing to go on discards the typed text and does not save it.
                EXPECT_EQ(Stored(first).section('|', 4, 4), "note") << "nothing was saved";
            }
}

}  // namespace
