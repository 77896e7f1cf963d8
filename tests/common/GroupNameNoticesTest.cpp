// Every writer of group names tells the pages once, after its transaction
// has ended, so that a page reading on the notice sees what was written.

#include <gtest/gtest.h>

#include <functional>

#include "app/App.h"
#include "app/MainLink.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "db/Transaction.h"
#include "options/AncestryRows.h"
#include "options/GroupChanges.h"
#include "segments/MRCAGroupRecord.h"
#include "support/AppFixture.h"
#include "support/TableRows.h"

namespace {

// A main window that notes each notice and what the database held when it came.
class NoticeRecorder : public MainLink {
  public:
    // Notices reach whichever link is installed, so the recorder hears nothing from before its
    // creation. Tests create it after their rows are in place, which keeps the setup's own writes
    // out of the count.
    NoticeRecorder() { MainLink::Install(this); }
    // Uninstalling here keeps a later notice from reaching a recorder that no longer exists.
    ~NoticeRecorder() override { MainLink::Install(nullptr); }

    void RecordsChanged(const RecordChanges& changes) override {
        told.append(changes);
        // Both this and the row count are taken inside the callback, because they must show what a
        // page would find if it queried at that very moment.
        inTransaction.append(App::db->InTransaction());
        groups.append(TableRows::Count("GroupNames"));
    }

    QVector<RecordChanges> told;
    QVector<bool> inTransaction;
    QVector<qint64> groups;  // the GroupNames rows when each notice came
};

// Starts from two groups, Old in red and Other in blue, and relative 5 with one segment in Old.
// The expected group counts in the tests build on these two rows.
class GroupNameNoticesTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenWithGroups("Test.sqlite");
    }
    // Kept apart from SetUp so that a test can move to a fresh database with the same rows in the
    // middle of its run.
    void OpenWithGroups(const QString& fileName) {
        OpenNewDatabase(fileName);
        profile = App::db->InsertRow("Profiles", {"Name"}, {"Pat"});
        oldGroup = App::db->InsertRow("GroupNames", {"GroupName", "ColorMe"},
                                      {"Old", Globals::ColorToText(Qt::red)});
        App::db->InsertRow("GroupNames", {"GroupName", "ColorMe"},
                           {"Other", Globals::ColorToText(Qt::blue)});
        App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {5, "Ray"});
        App::db->InsertRow("Matches", {"ProfileId", "RelativeId", "Chr", "Grp"},
                           {profile, 5, 1, "Old"});
        // The rows above were inserted past the colour functions, so colours remembered from a
        // previous database are dropped before a test reads one.
        Globals::ClearGroupColors();
    }
    qint64 profile = -1;
    qint64 oldGroup = -1;
};

TEST_F(GroupNameNoticesTest, EachWriterTellsOnceWhenItsWriteHasEnded) {
    const struct {
        const char* writer;
        std::function<void(qint64 profile, qint64 oldGroup)> write;
        // Rows in GroupNames when the notice comes, counted from the two at the start: a new group
        // makes 3, a recolouring leaves 2, and renaming Old to the existing Other leaves 1.
        qint64 groupsAfter;
    } writers[] = {
        {"a new group's colour", [](qint64, qint64) { Globals::GetGroupColor("New", 3); }, 3},
        {"a group's colour, couple and surnames",
         [](qint64, qint64) { Globals::UpdateGroup("Old", Qt::green, "Smith", "", ""); }, 2},
        {"a group's colour text",
         [](qint64, qint64) { Globals::UpdateGroupColor("Old", "#00FF00"); }, 2},
        {"a new name in a column",
         [](qint64, qint64) {
             Globals::ChangeDBGroupName(Globals::GroupColumn::MatchesGrp, "Old", "Renamed");
         },
         2},
        {"the group list's colour",
         [](qint64, qint64 id) { GroupChanges::StoreColor(id, "#0000FF"); }, 2},
        {"the group list's rename",
         [](qint64, qint64 id) { GroupChanges::RenameGroup(id, "Old", "Other"); }, 1},
        {"the group list's deletion",
         [](qint64, qint64 id) { GroupChanges::DeleteGroup(id, "Old"); }, 1},
        {"the group list's duplicates", [](qint64, qint64 id) { GroupChanges::DeleteGroupRows({id}); },
         1},
        {"the ancestry segments put on the map",
         [](qint64 profileId, qint64) {
             // Three segments carry two new names, since Finnish comes twice, so the count goes
             // from 2 to 4, and still one notice must cover them.
             QVector<AncestryRow> rows = {{"Finnish", "M", "7", "1.0", "2.5", -1},
                                          {"Sami", "P", "7", "3.0", "4.5", -1},
                                          {"Finnish", "P", "8", "1.0", "2.5", -1}};
             AncestryRows::Replace(profileId, rows);
         },
         4},
        {"the MRCA box's group", [](qint64, qint64) {
             MRCAGroupRecord::SaveGroupSurnames("Couple", {}, {}, "Him (2)", "Her (2)");
         },
         3},
        {"the group names of a relative's tree",
         [](qint64, qint64) { Globals::AssignGroupNames(5); }, 2},
    };
    int opened = 0;
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.writer);
        // The first writer uses the database from SetUp; the second opens Writer2.sqlite, the
        // third Writer3.sqlite and so on, so no writer sees what another one changed.
        if (opened++ > 0) OpenWithGroups(QString("Writer%1.sqlite").arg(opened));
        // Created after the database is filled and destroyed at the end of the round, so that the
        // next round's inserts are not recorded.
        const NoticeRecorder recorder;
        writer.write(profile, oldGroup);
        // This has to stop the test on failure, because the lines below take the first element of
        // the lists.
        ASSERT_EQ(recorder.told.size(), 1);
        EXPECT_TRUE(recorder.told.first().Has(RecordChanges::GroupNames));
        EXPECT_FALSE(recorder.inTransaction.first());
        EXPECT_EQ(recorder.groups.first(), writer.groupsAfter);
    }
}

TEST_F(GroupNameNoticesTest, NoticesWithinATransactionAreToldAsOneAtItsEnd) {
    const NoticeRecorder recorder;
    {
        // The writers below run within this outer transaction, so their notices have to wait for
        // its end and be merged.
        Transaction transaction(*App::db);
        Globals::GetGroupColor("First", 3);
        Globals::GetGroupColor("Second", 4);
        Globals::StoreDBGroupName(Globals::GroupColumn::MatchesGrp, "Old", "Renamed");
        Globals::StoreDBGroupName(Globals::GroupColumn::RelativesFamilyGroup, "Old", "Renamed");
        // A notice at this point would send a page to read rows that could still be rolled back.
        EXPECT_TRUE(recorder.told.isEmpty());
        transaction.Commit();
    }
    ASSERT_EQ(recorder.told.size(), 1);
    const RecordChanges& told = recorder.told.first();
    EXPECT_TRUE(told.Has(RecordChanges::GroupNames));
    // The names moved in the DNA segments and the relatives' own columns too.
    EXPECT_TRUE(told.Has(RecordChanges::Segments));
    EXPECT_TRUE(told.Has(RecordChanges::Fields));
    // A rename by group name is not tied to one relative, so the merged notice speaks for all of
    // them.
    EXPECT_TRUE(told.allRelatives);
    // Old and Other plus First and Second; the two stored renames add no row to GroupNames.
    EXPECT_EQ(recorder.groups.first(), 4);
}

// A cancelled work's deferred notices are dropped unheard; the next
// transaction's notice is told all the same.
TEST_F(GroupNameNoticesTest, ANoticeNeverToldKeepsNoLaterOneBack) {
    const NoticeRecorder recorder;
    {
        Transaction dropped(*App::db);
        Globals::GetGroupColor("First", 3);
        // Takes the waiting notice off the transaction and discards it. The block then ends
        // without Commit, so the row for First is rolled back too.
        dropped.TakeDeferredWork();
    }
    EXPECT_TRUE(recorder.told.isEmpty());
    {
        Transaction transaction(*App::db);
        Globals::GetGroupColor("Second", 4);
        transaction.Commit();
    }
    ASSERT_EQ(recorder.told.size(), 1);
    // Old, Other and Second: the row for First did not survive its transaction.
    EXPECT_EQ(recorder.groups.first(), 3);
}

// Covers the three ways of reading: a stored colour, which wins over palette index 3; an unknown
// group painted in the palette colour without being stored; and the list of names.
TEST_F(GroupNameNoticesTest, ReadingAStoredGroupTellsNothing) {
    const NoticeRecorder recorder;
    EXPECT_EQ(Globals::GetGroupColor("Old", 3), QColor(Qt::red));
    EXPECT_EQ(Globals::GroupColorForPainting("Unknown", 3), App::GetColor(3));
    EXPECT_EQ(Globals::GroupNameList(), QStringList({"Old", "Other"}));
    EXPECT_TRUE(recorder.told.isEmpty());
}

}  // namespace
