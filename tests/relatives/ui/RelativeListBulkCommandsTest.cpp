/*
 * Checks the relative list's bulk commands from end to end: a test writes rows to the database,
 * loads them into the list, runs a command by its menu text, then compares the stored rows, the
 * cells shown and the messages. The order matters, because the list shows what was stored when it
 * was loaded, and a selection needs rows that are already listed. The platform object stands
 * between test and user: it hands out scripted answers and records the questions, messages and
 * cursors. A parameterized suite at the end runs the whole command table over one set of relatives
 * and compares the closing message of each command.
 */
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <cctype>
#include <string>
#include <vector>

#include "db/DatabaseError.h"
#include "options/OptionRows.h"
#include "relatives/ui/RelativeListCommand.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/StatementCounter.h"
#include "support/TableRows.h"

namespace {

using namespace RelativeList;
using Answer = Platform::Answer;

// Relatives of profile Pat (current) listed through "All Sources"; Quinn
// shares some. Each test adds what it needs before the list is loaded.
class RelativeListBulkCommandsTest : public RelativePageFixture {
  protected:
    // The base fixture goes first because the list is taken from its window. A minimum total of 0
    // keeps relatives with small totals in the list, even one with 0 cM; BulkOutcomeTest raises it
    // to hide some.
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::AppLoaded = true;
        App::Options.MinimumTotalCMS = 0;
        list = window->DetailedList();
    }
    // AppLoaded is global, so it is put back before the window goes and does not carry over into
    // the next test.
    void TearDown() override {
        App::AppLoaded = false;
        RelativePageFixture::TearDown();
    }
    // Stores the relative together with its link to the current profile, whose cM total also
    // decides its place in the list: higher totals come first. Rows added directly to Relatives,
    // without this helper, have no link.
    qint64 Relative(const QString& name, double cm, qint64 source = 2) {
        const qint64 id = Add(
            "Relatives", {{"Relative_Name", name}, {"Data_Source", source}, {"FamilyGroup", ""}});
        Link(id, profile, cm);
        return id;
    }
    // A second call for the same relative with the other profile makes it a shared one, which some
    // commands detach from the current profile instead of deleting.
    static void Link(qint64 id, qint64 profileId, double cm) {
        Add("RelativeToProfile",
            {{"RelativeId", id}, {"ProfileId", profileId}, {"DNA_Shared", cm}, {"Side", "?"}});
    }
    // Each segment is worth 10 cM, so a recounted total is ten times the number of segments
    // counted. The name "copy" differs from the relative's own name, which makes it visible when a
    // renaming reaches the segments. Returns the new segment's Id.
    static qint64 Segment(qint64 id, qint64 profileId, qint64 chr, const QString& side = {},
                          const QString& group = {}) {
        return Add("Matches", {{"RelativeId", id},
                               {"ProfileId", profileId},
                               {"Chr", chr},
                               {"Start_Point", 1.0},
                               {"End_Point", 2.0},
                               {"cMs", 10.0},
                               {"Side", side},
                               {"Grp", group},
                               {"Relative_Name", "copy"}});
    }
    // Clearing first drops the source shown as well as the rows. Without that, choosing "All
    // Sources" a second time would not change the combo box's index, and Qt signals only a change.
    void ListAll() {
        list->ClearList();
        list->SourceList->setCurrentIndex(list->SourceList->findText("All Sources"));
    }
    // Index -1 drops the earlier selection; the rows are then added one by one, since Select
    // without Clear keeps those already chosen. The ids must be listed, as RowOf finds their rows.
    void Select(std::initializer_list<qint64> ids) {
        ListBox* box = list->RelativeListBox;
        box->SetListIndex(-1);
        for (const qint64 id : ids)
            box->selectionModel()->select(box->Model().index(RowOf(id), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Runs the command of the table with that text, as the menu's dispatcher does.
    bool Run(const QString& text, std::initializer_list<Answer> answers = {Answer::Action}) {
        // Replaces the whole script, so answers left over from an earlier run cannot reach this
        // one. The answers are listed in the order in which the command asks its questions.
        platform.answers.assign(answers);
        for (const RelativeListCommand& command : RelativeListBulkCommands())
            if (command.text.compare(text, Qt::CaseInsensitive) == 0)
                return command.run(*list, text);
        // ADD_FAILURE does not stop the test, so a mistyped text is reported here and the false
        // returned may cause further failures in the caller.
        ADD_FAILURE() << "no command " << text.toStdString();
        return false;
    }
    // Rows move whenever the list is sorted or reloaded, so the row is looked up afresh through
    // its tag each time. Gives -1 for a relative that is not listed.
    int RowOf(qint64 id) const {
        for (int row = 0; row < list->RelativeListBox->RowCount(); ++row)
            if (list->RelativeListBox->RowTag(row).toLongLong() == id) return row;
        return -1;
    }
    QString CellOf(qint64 id, int column) const {
        return list->RelativeListBox->Cell(RowOf(id), column);
    }
    // Reads as an empty string when the relative has no link to that profile, which tells a
    // missing link apart from a side of "?".
    static QString SideOf(qint64 id, qint64 profileId) {
        return Read("SELECT Side FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = ?",
                    {id, profileId})
            .toString();
    }
    static bool Exists(qint64 id) { return TableRows::Count("Relatives", "Id = ?", {id}) == 1; }
    // Counts the links to all profiles together: 2 for a shared relative, 1 once it has been
    // detached from one of them.
    static qint64 Links(qint64 id) {
        return TableRows::Count("RelativeToProfile", "RelativeId = ?", {id});
    }
    // Names in the order shown, so comparing them checks sorting as well as membership.
    QStringList Names() const { return Column(list->RelativeListBox, kName); }

    // Belongs to the window; set anew in SetUp, because GoogleTest builds a fresh fixture for each
    // test.
    RelativeListContainer* list = nullptr;
};

// The lists are compared as a whole, so a changed order fails just as a missing, added or repeated
// item does.
TEST_F(RelativeListBulkCommandsTest, TheTableHoldsEachBulkItemOnce) {
    const QStringList items = {"Set the Side Values",
                               "Mark Family Group for Selected Relatives",
                               "Mark Family Group from DNA Segments",
                               "Remove * and () from Relative Names",
                               "Remove Titles from Relative Names",
                               "Compute Shared cMs",
                               "Set Relative Lists to Ahnentafel Values",
                               "Remove Relative to Profile Association",
                               "Remove Ahnentafel for Displayed Relatives",
                               "Delete Selected Relatives",
                               "Remove Relatives < Minimum cMs",
                               "Delete Relatives without Chromosome Data"};
    QStringList texts;
    for (const RelativeListCommand& command : RelativeListBulkCommands())
        texts.append(command.text);
    EXPECT_EQ(texts, items);
}

TEST_F(RelativeListBulkCommandsTest, SideValuesComeFromTheProfilesSegments) {
    // One paternal and one maternal segment give "B"; the lower-case "m" counts like "M".
    const qint64 both = Relative("Both", 50);
    Segment(both, profile, 5, "P");
    Segment(both, profile, 1, "m");
    // The "I" of the first segment must win over the "M" on the next chromosome.
    const qint64 ibsFirst = Relative("IbsFirst", 50);
    Segment(ibsFirst, profile, 1, "I");
    Segment(ibsFirst, profile, 2, "M");
    const qint64 otherOnly = Relative("OtherOnly", 50);
    Segment(otherOnly, otherProfile, 1, "M");
    // Without segments there is nothing to derive a side from, so a side stored earlier, here
    // "PGF", has to survive.
    const qint64 none = Relative("None", 50);
    App::db->Execute("UPDATE RelativeToProfile SET Side = 'PGF' WHERE RelativeId = ?", {none});
    const qint64 unlinked = Add("Relatives", {{"Relative_Name", "Unlinked"}});
    Segment(unlinked, profile, 1, "P");
    ListAll();
    list->AddRelativeListRow(*App::GetData("SELECT * FROM Relatives WHERE Id = ?", {unlinked}));
    // Listing it linked it through the recount; a link can also be gone since.
    App::db->Execute("DELETE FROM RelativeToProfile WHERE RelativeId = ?", {unlinked});

    // Declining the question must end the command before it writes.
    EXPECT_FALSE(Run("Set the Side Values", {Answer::Alternate}));
    EXPECT_EQ(SideOf(both, profile), "?");

    // The lower-case text shows that a command is found whatever the case of its menu text.
    EXPECT_TRUE(Run("set the side values"));
    // What the link row holds and what the cell shows are checked separately because they can
    // differ: Unlinked has no link row left to update, so its stored side reads empty, yet its
    // cell shows the "P" of its segment.
    const struct {
        qint64 id;
        const char* stored;
        const char* shown;
    } cases[] = {{both, "B", "B"},
                 {ibsFirst, "I", "I"},
                 {otherOnly, "?", "?"},
                 {none, "PGF", "PGF"},
                 {unlinked, "", "P"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SideOf(c.id, profile), c.stored) << c.id;
        EXPECT_EQ(CellOf(c.id, kSide), c.shown) << c.id;
    }
    // OtherOnly's segment lies with the other profile, to which it has no link; the command must
    // not add one.
    EXPECT_EQ(SideOf(otherOnly, otherProfile), "") << "only the current profile's side";
}

TEST_F(RelativeListBulkCommandsTest, FamilyGroupsGoToTheSelectedRelativesOnly) {
    const qint64 first = Relative("First", 90);
    const qint64 second = Relative("Second", 80);
    const qint64 third = Relative("Third", 70);
    App::db->Execute("UPDATE Relatives SET FamilyGroup = 'North' WHERE Id = ?", {first});
    App::db->Execute("UPDATE RelativeToProfile SET Side = 'm' WHERE RelativeId = ?", {first});
    ListAll();
    // Third is selected before First, but First stands higher in the list with 90 cM against 70,
    // and the question offers First's values.
    Select({third, first});

    // False does not mean that the command was declined: the checks below find its changes both
    // stored and shown.
    EXPECT_FALSE(Run("Mark Family Group for Selected Relatives"));
    EXPECT_EQ(platform.questions.last().message, "Set Family Group to North and Side to m?");
    // The question quotes the side as stored, "m", while the value written to both relatives is
    // the capital "M".
    for (const qint64 id : {first, third}) {
        EXPECT_EQ(StoredText(id, "FamilyGroup"), "North");
        EXPECT_EQ(SideOf(id, profile), "M");
        EXPECT_EQ(CellOf(id, kSide), "M");
        EXPECT_EQ(CellOf(id, kFamilyGroup), "North");
    }
    EXPECT_EQ(StoredText(second, "FamilyGroup"), "");
    EXPECT_EQ(CellOf(second, kSide), "?");
    // The command must leave the normal pointer behind when it ends.
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(RelativeListBulkCommandsTest, FamilyGroupsComeFromTheFirstGroupedSegmentWithTheProfile) {
    const qint64 grouped = Relative("Grouped", 90);
    // The first segment has a side but no group, so it is passed over. Chromosome 2 then gives
    // "Smith", and "Jones" on chromosome 3 comes too late.
    Segment(grouped, profile, 1, "P", "");
    Segment(grouped, profile, 2, "", "Smith");
    Segment(grouped, profile, 3, "M", "Jones");
    const qint64 otherGroups = Relative("OtherGroups", 80);
    // Has a group, but in a segment with the other profile, so it must not count although the
    // relative is selected.
    Segment(otherGroups, otherProfile, 1, "M", "Brown");
    const qint64 unselected = Relative("Unselected", 70);
    Segment(unselected, profile, 1, "M", "Green");
    ListAll();
    Select({grouped, otherGroups});

    EXPECT_FALSE(Run("Mark Family Group from DNA Segments"));
    EXPECT_EQ(StoredText(grouped, "FamilyGroup"), "Smith");
    // This command sets the group alone: the "P" and "M" of the segments leave the side as it was.
    EXPECT_EQ(SideOf(grouped, profile), "?");
    EXPECT_EQ(CellOf(grouped, kFamilyGroup), "Smith");
    for (const qint64 id : {otherGroups, unselected}) {
        EXPECT_EQ(StoredText(id, "FamilyGroup"), "");
        EXPECT_EQ(CellOf(id, kFamilyGroup), "");
    }
}

TEST_F(RelativeListBulkCommandsTest, SharedCMsAreRecountedAndTheSameRelativesListedAgain) {
    // The stored totals are deliberately wrong. Ann's 5 becomes 10 from chromosome 1 alone, or 20
    // with the X segment on chromosome 23; her segment with the other profile never enters this
    // total. Bob's 500 falls to 10. Cy has no segments and keeps his 100, which puts him first
    // after the recount.
    const qint64 ann = Relative("Ann", 5);
    Segment(ann, profile, 1);
    Segment(ann, profile, 23);
    Segment(ann, otherProfile, 2);
    const qint64 bob = Relative("Bob", 500);
    Segment(bob, profile, 1);
    Relative("Cy", 100);
    ListAll();
    EXPECT_EQ(Names(), QStringList({"Bob", "Cy", "Ann"}));

    EXPECT_TRUE(Run("Compute Shared cMs", {Answer::Alternate}));
    EXPECT_EQ(platform.questions.last().message,
              "Do you want to include X chromosome cMs in the calculation?");
    EXPECT_EQ(Read("SELECT DNA_Shared FROM RelativeToProfile WHERE RelativeId = ? AND "
                   "ProfileId = ?",
                   {ann, profile}),
              10.0);
    // Ann had no link to the other profile; the recount creates one from her segment there.
    EXPECT_EQ(Read("SELECT DNA_Shared FROM RelativeToProfile WHERE RelativeId = ? AND "
                   "ProfileId = ?",
                   {ann, otherProfile}),
              10.0)
        << "a link row is added";
    EXPECT_EQ(Names(), QStringList({"Cy", "Ann", "Bob"})) << "reloaded in the new order";

    EXPECT_TRUE(Run("Compute Shared cMs", {Answer::Action}));
    EXPECT_EQ(CellOf(ann, kSharedCM), "20.0");

    // A list with no source: its relatives come back, not an empty list.
    list->ClearList();
    // Bob is added before Ann, and the same order is expected after the recount.
    list->AddRelativeListRow(*App::GetData("SELECT * FROM Relatives WHERE Id = ?", {bob}));
    list->AddRelativeListRow(*App::GetData("SELECT * FROM Relatives WHERE Id = ?", {ann}));
    EXPECT_TRUE(Run("Compute Shared cMs", {Answer::Alternate}));
    EXPECT_EQ(Names(), QStringList({"Bob", "Ann"}));
    EXPECT_EQ(CellOf(ann, kSharedCM), "10.0");

    // An ICW or e-mail list keeps the source shown: it keeps its own relatives too.
    ListAll();
    // All three relatives belong to the source, so reloading by source would bring Bob and Cy back
    // into a list that showed Ann alone.
    list->ShowRelatives({ann});
    EXPECT_TRUE(Run("Compute Shared cMs", {Answer::Action}));
    EXPECT_EQ(Names(), QStringList({"Ann"}));
    EXPECT_EQ(CellOf(ann, kSharedCM), "20.0");
}

TEST_F(RelativeListBulkCommandsTest, NamesAreCleanedInTheRecordTheSegmentsAndTheCells) {
    const qint64 jane = Relative("Jane (Doe)*", 90);
    Segment(jane, profile, 1);
    Segment(jane, otherProfile, 2);
    const qint64 mr = Relative("Mr. Smith", 80);
    ListAll();
    // An empty script is enough because neither name command asks anything, which the last check
    // of this test confirms.
    EXPECT_TRUE(Run("Remove * and () from Relative Names", {}));
    EXPECT_EQ(StoredText(jane, "Relative_Name"), "Jane Doe");
    // Both of Jane's segments, one for each profile, change from "copy" to the cleaned name.
    EXPECT_EQ(TableRows::Count("Matches", "Relative_Name = 'Jane Doe'"), 2);
    EXPECT_EQ(CellOf(jane, kName), "Jane Doe");
    // Titles are left to the other command: "Mr. Smith" becomes "Smith" only after the second run.
    EXPECT_EQ(StoredText(mr, "Relative_Name"), "Mr. Smith");
    EXPECT_TRUE(Run("Remove Titles from Relative Names", {}));
    EXPECT_EQ(CellOf(mr, kName), "Smith");
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(RelativeListBulkCommandsTest, AFailingStatementLeavesEveryRelativeAsItWas) {
    const qint64 ann = Relative("Ann*", 3);
    Segment(ann, profile, 1);
    const qint64 bob = Relative("Bob*", 4);
    ListAll();
    // The segments' statement fails after the relatives' rows have been written.
    TableRows::RefuseWrites("Matches");
    // The error has to reach the caller, and the names already written to Relatives have to be
    // rolled back with the rest.
    EXPECT_THROW(Run("Remove * and () from Relative Names"), DatabaseError);
    EXPECT_EQ(StoredText(ann, "Relative_Name"), "Ann*");
    // The cells keep the old names too; showing the new ones before the writes had succeeded would
    // leave the list at odds with the database.
    EXPECT_EQ(CellOf(bob, kName), "Bob*");
    Select({ann, bob});
    EXPECT_THROW(Run("Delete Selected Relatives"), DatabaseError);
    EXPECT_TRUE(Exists(ann) && Exists(bob));
    EXPECT_EQ(Links(ann) + Links(bob), 2) << "the link rows went first and came back";
    EXPECT_EQ(list->RelativeListBox->RowCount(), 2);
}

TEST_F(RelativeListBulkCommandsTest, DeletingSelectedRelativesKeepsTheOthersAndProfilePersons) {
    QVector<qint64> ids;
    // Totals run from 100 down to 95, so the list order is R0 to R5.
    for (int i = 0; i < 6; ++i) ids.append(Relative(QString("R%1").arg(i), 100 - i));
    // Makes R4 the person of the other profile. Such a relative must not be deleted, even when
    // selected.
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {ids[4], otherProfile});
    Segment(ids[1], profile, 1);
    ListAll();
    // The page shows R1, which is about to be deleted, so the command has to empty the page as
    // well as the list.
    page->LoadRelativeRecord(ids[1], -1);
    Select({ids[1], ids[3], ids[4]});

    EXPECT_FALSE(Run("Delete Selected Relatives", {Answer::Alternate}));
    EXPECT_TRUE(Exists(ids[1]));
    EXPECT_TRUE(Run("Delete Selected Relatives"));
    EXPECT_FALSE(Exists(ids[1]) || Exists(ids[3]));
    EXPECT_EQ(TableRows::Count("Matches"), 0);
    EXPECT_TRUE(Exists(ids[4]));
    // Three relatives were selected, one was refused: the refusal is reported first, then a count
    // of the 2 that really went. Only the last two messages are taken, so earlier ones do not
    // matter.
    EXPECT_EQ(platform.messages.mid(platform.messages.size() - 2),
              QStringList({"Cannot delete a Profile relative record.  Remove Profile first.",
                           "Deleted 2 Relatives"}));
    EXPECT_EQ(Names(), QStringList({"R0", "R2", "R4", "R5"}));
    // R4 moved up from row 4 to row 2 when R1 and R3 left, and stays selected there.
    EXPECT_TRUE(list->RelativeListBox->Selected(RowOf(ids[4])));
    EXPECT_EQ(page->RelativeId, -1) << "the relative page no longer shows a deleted relative";
    EXPECT_TRUE(page->Relative_Name->text().isEmpty());
}

TEST_F(RelativeListBulkCommandsTest, RelativesBelowTheImportMinimumGoOrLeaveTheProfile) {
    App::Options.ImportCMS = 7;
    // The limit is strict: 7.0 is not below 7 and stays, while 6.9 goes.
    const qint64 exact = Relative("Exact", 7.0);
    const qint64 below = Relative("Below", 6.9);
    const qint64 zero = Relative("Zero", 0);
    // Below the limit with the current profile but at 50 cM with the other one. The second
    // question decides whether such a relative is detached; in neither case is its record deleted.
    const qint64 shared = Relative("Shared", 3);
    Link(shared, otherProfile, 50);
    Segment(shared, profile, 1);
    Segment(shared, otherProfile, 2);
    const qint64 person = Relative("Person", 1);
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {person, otherProfile});
    const qint64 unlinked = Add("Relatives", {{"Relative_Name", "Unlinked"}});

    // The cases share one database and depend on their order. The first leaves Shared with both
    // links, so that the second still has one to remove; the other way round, the expected count
    // of 2 could not be met.
    const struct {
        Answer multiple;
        bool sharedKept;
    } cases[] = {{Answer::Alternate, true}, {Answer::Action, false}};
    for (const auto& c : cases) {
        ListAll();
        list->AddRelativeListRow(*App::GetData("SELECT * FROM Relatives WHERE Id = ?", {unlinked}));
        // The answers are, in turn, to go ahead, what to do with relatives shared with other
        // profiles, and no to the defragmenting offer.
        EXPECT_TRUE(
            Run("Remove Relatives < Minimum cMs", {Answer::Action, c.multiple, Answer::Alternate}));
        // Each run asks three questions and the record keeps growing, so the first question of
        // this run is the third from the end.
        EXPECT_EQ(platform.questions.at(platform.questions.size() - 3).message,
                  "Remove Relatives for this Profile with Total cMs < 7?");
        EXPECT_EQ(platform.questions.last().title, "Defrag Database");
        EXPECT_TRUE(Exists(exact) && Exists(person) && Exists(unlinked) && Exists(shared));
        EXPECT_FALSE(Exists(below) || Exists(zero));
        // Detaching takes away the link and the segment with the current profile; those with the
        // other profile stay, leaving 1 of each.
        EXPECT_EQ(Links(shared), c.sharedKept ? 2 : 1);
        EXPECT_EQ(TableRows::Count("Matches", "RelativeId = ?", {shared}), c.sharedKept ? 2 : 1);
        EXPECT_EQ(Names().contains("Shared"), c.sharedKept) << "the list is loaded again";
        // It was added to the list by hand and does not belong to the source, so the reload leaves
        // it out although its record still exists.
        EXPECT_FALSE(Names().contains("Unlinked"));
    }
}

// A long list's totals took the window for a while: they are read, and the
// profile persons among them looked up, with the writes on the worker.
TEST_F(RelativeListBulkCommandsTest, RelativesBelowTheMinimumAreFoundOffTheWindowThread) {
    App::Options.ImportCMS = 7;
    const qint64 below = Relative("Below", 3);
    const qint64 person = Relative("Person", 1);
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {person, otherProfile});
    Relative("Above", 30);
    ListAll();
    platform.messages.clear();
    QStringList onWindowThread;
    {
        // The counter lives in its own block around the command, so the statements of the checks
        // below are not recorded; its findings are copied out before it goes.
        const StatementCounter counter(*App::db);
        EXPECT_TRUE(Run("Remove Relatives < Minimum cMs",
                        {Answer::Action, Answer::Action, Answer::Alternate}));
        onWindowThread = counter.onOwnThread;
    }
    // Statements naming ListedIds are the ones that deal with the listed relatives. None may
    // appear among those run on the window's thread.
    EXPECT_EQ(onWindowThread.filter("ListedIds"), QStringList())
        << "the listed relatives are read on the window thread";
    EXPECT_FALSE(Exists(below));
    EXPECT_TRUE(Exists(person));
    EXPECT_EQ(platform.messages,
              QStringList({"Cannot delete a Profile relative record.  Remove Profile first.",
                           "Deleted 1 Relatives and removed profile association for 0 Relatives"}));
    EXPECT_EQ(Names(), QStringList({"Above", "Person"}));
}

TEST_F(RelativeListBulkCommandsTest, RelativesWithoutSegmentsAreDeletedOrDetachedAndCounted) {
    // Has no segment with any profile, so it is deleted outright in spite of its two links.
    const qint64 bare = Relative("Bare", 50);
    Link(bare, otherProfile, 20);
    // Its only segment is with the other profile, so it loses the link to the current one and
    // keeps its record, its other link and that segment.
    const qint64 elsewhere = Relative("Elsewhere", 40);
    Link(elsewhere, otherProfile, 20);
    Segment(elsewhere, otherProfile, 1);
    const qint64 own = Relative("Own", 30);
    Segment(own, profile, 1);
    // Relatives of source 5 are kept even though they have no segments; the two below show that
    // the stored form of the source makes no difference.
    const qint64 archived = Relative("Archived", 20, 5);
    // Stored as a real and as text, both shown as source "5" in the list.
    const qint64 archivedReal = Relative("ArchivedReal", 19);
    const qint64 archivedText = Relative("ArchivedText", 18);
    App::db->Execute("UPDATE Relatives SET Data_Source = 5.5 WHERE Id = ?", {archivedReal});
    App::db->Execute("UPDATE Relatives SET Data_Source = '5x' WHERE Id = ?", {archivedText});
    const qint64 person = Relative("Person", 10);
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {person, profile});
    ListAll();

    EXPECT_TRUE(
        Run("Delete Relatives without Chromosome Data", {Answer::Action, Answer::Alternate}));
    EXPECT_FALSE(Exists(bare));
    EXPECT_TRUE(Exists(elsewhere) && Exists(own) && Exists(archived) && Exists(person));
    EXPECT_TRUE(Exists(archivedReal) && Exists(archivedText));
    EXPECT_EQ(Links(elsewhere), 1);
    EXPECT_EQ(TableRows::Count("Matches", "RelativeId = ?", {elsewhere}), 1);
    EXPECT_TRUE(platform.messages.contains(
        "Deleted 1 Relatives and removed profile association for 1 Relatives"));
    EXPECT_TRUE(platform.messages.contains(
        "Cannot delete a Profile relative record.  Remove Profile first."));
    EXPECT_EQ(Names(), QStringList({"Own", "Archived", "ArchivedReal", "ArchivedText", "Person"}));

    // No profile refers to Person any more. The second run therefore finds exactly one relative to
    // delete, and Elsewhere, already detached, is not counted again.
    App::db->Execute("UPDATE Profiles SET RelativeId = -1");
    platform.messages.clear();
    EXPECT_TRUE(
        Run("Delete Relatives without Chromosome Data", {Answer::Action, Answer::Alternate}));
    EXPECT_EQ(platform.messages,
              QStringList({"Deleted 1 Relatives and removed profile association for 0 Relatives"}))
        << "the person, free now; nothing else to do";
    EXPECT_EQ(Names(), QStringList({"Own", "Archived", "ArchivedReal", "ArchivedText"}));
}

TEST_F(RelativeListBulkCommandsTest, RemovingTheProfileAssociationAsksThenDetachesOneRelative) {
    const qint64 shared = Relative("Shared", 50);
    Link(shared, otherProfile, 20);
    Segment(shared, profile, 1);
    const qint64 otherSegment = Segment(shared, otherProfile, 2);
    Relative("Stays", 40);
    ListAll();
    page->LoadRelativeRecord(shared, -1);
    // The command works on the list's current relative, so one row is chosen here.
    list->RelativeListBox->SetListIndex(RowOf(shared));
    EXPECT_FALSE(Run("Remove Relative to Profile Association", {Answer::Alternate}));
    EXPECT_EQ(Links(shared), 2);
    EXPECT_EQ(TableRows::Count("Matches", "RelativeId = ?", {shared}), 2);
    EXPECT_EQ(Names(), QStringList({"Shared", "Stays"}));

    EXPECT_TRUE(Run("Remove Relative to Profile Association"));
    // Each run asks once. ASSERT stops the test here if nothing was asked, since last() needs a
    // list that is not empty.
    ASSERT_EQ(platform.questions.size(), 2);
    EXPECT_EQ(platform.questions.last().title, "Remove Profile Association?");
    EXPECT_EQ(Links(shared), 1);
    EXPECT_EQ(TableRows::Count("Matches", "RelativeId = ?", {shared}), 1);
    // A count of 1 would not show which segment survived; it has to be the one with the other
    // profile.
    EXPECT_EQ(Read("SELECT Id FROM Matches WHERE RelativeId = ?", {shared}), otherSegment);
    EXPECT_EQ(Names(), QStringList({"Stays"}));
    EXPECT_TRUE(list->ProfileRelatives.isEmpty());
    // The relative still exists, so its page stays open, unlike after a deletion, which sets the
    // page's RelativeId to -1.
    EXPECT_EQ(page->RelativeId, shared);
}

TEST_F(RelativeListBulkCommandsTest, TreesOfListedRelativesGiveTheirListsOrGo) {
    // "Old" is replaced by the tree's surname, although the locked mark is set. The tree holds no
    // places, so "Kept" must not be overwritten with an empty list.
    const qint64 withTree = Relative("WithTree", 50);
    App::db->Execute(
        "UPDATE Relatives SET Surname_List = 'Old', Family_Locations = 'Kept', "
        "Ahnentafel_is_Locked = 1 WHERE Id = ?",
        {withTree});
    Add("Ahnentafel", {{"RelativeId", withTree},
                       {"Sequence", 1},
                       {"Name", "Jo Smith"},
                       {"Surname", "Smith"},
                       {"BirthYear", 1900}});
    const qint64 noTree = Relative("NoTree", 40);
    App::db->Execute("UPDATE Relatives SET Surname_List = 'Own' WHERE Id = ?", {noTree});
    // Has a tree but no link to the profile, so it is not in the list, and neither command may
    // touch it.
    const qint64 unlisted = Add("Relatives", {{"Relative_Name", "Unlisted"}});
    Add("Ahnentafel",
        {{"RelativeId", unlisted}, {"Sequence", 1}, {"Name", "X Y"}, {"Surname", "Y"}});
    ListAll();

    EXPECT_TRUE(Run("Set Relative Lists to Ahnentafel Values"));
    EXPECT_EQ(StoredText(withTree, "Surname_List"), "Smith");
    EXPECT_EQ(StoredText(withTree, "Ancestor_List"), "Smith, Jo  b. 1900");
    EXPECT_EQ(StoredText(withTree, "Family_Locations"), "Kept");
    EXPECT_EQ(StoredText(noTree, "Surname_List"), "Own");
    EXPECT_EQ(StoredText(unlisted, "Surname_List"), "");

    EXPECT_TRUE(
        Run("Remove Ahnentafel for Displayed Relatives", {Answer::Action, Answer::Alternate}));
    EXPECT_EQ(TableRows::Count("Ahnentafel", "RelativeId = ?", {withTree}), 0);
    EXPECT_EQ(TableRows::Count("Ahnentafel", "RelativeId = ?", {unlisted}), 1);
    // Removing the tree keeps the lists that were taken from it.
    EXPECT_EQ(StoredText(withTree, "Surname_List"), "Smith");
    EXPECT_EQ(platform.questions.last().title, "Defrag Database");
}

// What each bulk command says when it ends, over the same relatives: the list
// shows Ann and Dee, and the display minimum of 20 cM keeps Bob, Cy and Eli off it.
struct Outcome {
    // Must equal the command's text exactly, case included, and the entries must follow the order
    // of the command table.
    const char* command;
    // One answer for each question, in the order asked. A final Alternate declines the offer to
    // defragment.
    std::vector<Answer> answers;
    // Compared with the last message only, so refusals or notes before it are allowed.
    const char* message;
};

// The counts follow from the rows in BulkOutcomeTest::SetUp. Only Ann has a segment among the two
// listed, hence 1 for the side and for the group from segments, and Dee is the 1 deleted for lack
// of chromosome data. Removing relatives below the minimum is the exception that reaches past the
// list, to Bob, Cy and Eli.
const Outcome kOutcomes[] = {
    {"Set the Side Values", {Answer::Action}, "Set the side of 1 Relatives"},
    {"Mark Family Group for Selected Relatives",
     {Answer::Action},
     "Set the Family Group and Side of 2 Relatives"},
    {"Mark Family Group from DNA Segments",
     {Answer::Action},
     "Set the Family Group of 1 Relatives from their DNA Segments"},
    {"Remove * and () from Relative Names", {}, "Changed the names of 1 of 2 Relatives"},
    {"Remove Titles from Relative Names", {}, "Changed the names of 1 of 2 Relatives"},
    {"Compute Shared cMs", {Answer::Action}, "Computed the shared cMs of 2 Relatives"},
    {"Set Relative Lists to Ahnentafel Values",
     {Answer::Action},
     "Set the lists of 2 Relatives to their Ahnentafel values"},
    {"Remove Relative to Profile Association",
     {Answer::Action},
     "Removed profile association for 1 Relative"},
    {"Remove Ahnentafel for Displayed Relatives",
     {Answer::Action, Answer::Alternate},
     "Removed the Ahnentafels of 2 Relatives"},
    {"Delete Selected Relatives", {Answer::Action}, "Deleted 2 Relatives"},
    // Below the 9 cM in force, Bob and Eli alone with the profile go; Cy, shared
    // with Quinn, leaves the profile.
    {"Remove Relatives < Minimum cMs",
     {Answer::Action, Answer::Action, Answer::Alternate},
     "Deleted 2 Relatives and removed profile association for 1 Relatives"},
    {"Delete Relatives without Chromosome Data",
     {Answer::Action, Answer::Alternate},
     "Deleted 1 Relatives and removed profile association for 0 Relatives"},
};

// Ties the outcomes to the command table: a command added there without an entry here fails this
// test, rather than going untested.
TEST_F(RelativeListBulkCommandsTest, EveryBulkCommandHasItsOutcome) {
    QStringList commands;
    for (const RelativeListCommand& command : RelativeListBulkCommands())
        commands.append(command.text);
    QStringList listed;
    for (const Outcome& outcome : kOutcomes) listed.append(outcome.command);
    EXPECT_EQ(commands, listed);
}

class BulkOutcomeTest : public RelativeListBulkCommandsTest,
                        public ::testing::WithParamInterface<Outcome> {
  protected:
    // Runs anew for each outcome, so no command sees the changes of another. The minimum is raised
    // before ListAll, which would otherwise show all five relatives.
    void SetUp() override {
        RelativeListBulkCommandsTest::SetUp();
        App::Options.MinimumTotalCMS = 20;
        // Carries a title, brackets and an asterisk, so each of the two name commands changes Ann
        // and leaves Dee Fox alone: 1 of 2.
        const qint64 ann = Relative("Mr. Ann (Lee)*", 50);
        Segment(ann, profile, 1, "M", "Lee");
        Tree(ann, "Lee");
        const qint64 dee = Relative("Dee Fox", 60);
        Tree(dee, "Fox");
        const qint64 bob = Relative("Bob Roe", 3);
        Segment(bob, profile, 2, "P");
        const qint64 cy = Relative("Cy Poe", 5);
        Link(cy, otherProfile, 40);
        Segment(cy, profile, 3);
        Segment(cy, otherProfile, 3);
        Relative("Eli Day", 8);
        ListAll();
        Select({ann, dee});
    }
    // A tree of a single person is enough to give the relative a surname list and something to
    // remove.
    static void Tree(qint64 id, const QString& surname) {
        Add("Ahnentafel",
            {{"RelativeId", id}, {"Sequence", 1}, {"Name", "Jo " + surname}, {"Surname", surname}});
    }
};

TEST_P(BulkOutcomeTest, TheCommandEndsSayingWhatItDidWithCounts) {
    const Outcome& outcome = GetParam();
    // Dee's 60 cM come before Ann's 50. If the list were wrong, the counts in the messages would
    // mean nothing, so the test stops here.
    ASSERT_EQ(Names(), QStringList({"Dee Fox", "Mr. Ann (Lee)*"}));
    // The option as the Options page sets it.
    OptionRows::SetNumber(6, "9");
    platform.answers.assign(outcome.answers.cbegin(), outcome.answers.cend());
    for (const RelativeListCommand& command : RelativeListBulkCommands())
        if (command.text == outcome.command) command.run(*list, command.text);
    // Also catches an outcome whose text matches no command, as the loop then runs nothing, and
    // guards the call to last() below.
    ASSERT_FALSE(platform.messages.isEmpty()) << "nothing said";
    EXPECT_EQ(platform.messages.last(), outcome.message);
}

// The command's letters and digits name its case.
std::string CaseName(const ::testing::TestParamInfo<Outcome>& info) {
    // GoogleTest accepts only letters, digits and underscores in such names, and they must be
    // unique. "Remove Relatives < Minimum cMs" becomes "RemoveRelativesMinimumcMs".
    std::string name;
    for (const char c : std::string(info.param.command))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Commands, BulkOutcomeTest, ::testing::ValuesIn(kOutcomes), CaseName);

TEST_F(RelativeListBulkCommandsTest, ReloadsWaitWhileACommandRuns) {
    Relative("Ann", 50);
    ListAll();
    {
        // The hold lasts as long as this variable, so it needs a name; a discarded temporary would
        // release it at once.
        const auto hold = list->HoldReloads();
        // Both calls would normally change the rows. While the hold lasts, Ann has to stay listed.
        list->ClearList();
        list->LoadRelatives();
        EXPECT_EQ(Names(), QStringList({"Ann"}));
    }
    // With the hold gone, the same call empties the list again.
    list->ClearList();
    EXPECT_TRUE(Names().isEmpty());
}

}  // namespace
