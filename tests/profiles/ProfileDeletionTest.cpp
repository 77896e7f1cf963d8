/*
 * Tests Globals::DeleteProfile against a test database: a deletion must empty each place listed in
 * kProfileRows for one profile and leave the rest alone, or change nothing when a write is refused
 * or no database is connected. SetUp fills the tables for two profiles alike, so that rows lost
 * from the wrong profile show. RowsOf counts what should go and SharedCounts what should stay,
 * before and after the call.
 */
#include "common/RecordFixture.h"
#include "profiles/ProfileDeletion.h"
#include "profiles/ProfileRows.h"

namespace {

// Profiles 1 and 2 with a row in every table of their own; relative 7 matches
// both, relative 8 only profile 1, and relative 9 is profile 1's own person.
class ProfileDeletionTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({7, 8, 9});
        App::db->Execute("UPDATE Profiles SET RelativeId = 9 WHERE Id = 1");
        for (const qint64 profile : {1, 2}) {
            for (const QString place : kProfileRows) {
                const QStringList parts = place.split('.');
                // The profiles exist before this loop, so "Profiles.Id" adds no row;
                // "Ancestors.ProfileId" splits into a table and a column and adds one.
                if (parts.at(0) == "Profiles") continue;
                Add(parts.at(0), {{parts.at(1), profile}});
            }
            Add("RelativeToProfile", {{"RelativeId", 7}, {"ProfileId", profile}});
            Add("Matches", {{"RelativeId", 7}, {"ProfileId", profile}, {"Chr", 1}});
        }
        Add("RelativeToProfile", {{"RelativeId", 8}, {"ProfileId", 1}});
        Add("RelativeToProfile", {{"RelativeId", 9}, {"ProfileId", 2}});
        Add("MatchKeys", {{"RelativeId", 8}, {"MatchSource", 1}, {"MatchKey", "k8"}});
        Add("MatchKeys", {{"RelativeId", 9}, {"MatchSource", 2}, {"MatchKey", "k9"}});
        Add("Triangulations", {{"RelativeId1", 7}, {"RelativeId2", 8}, {"Chr", 1}});
        Add("Ahnentafel", {{"RelativeId", 8}, {"Sequence", 1}});
        Add("RelativeNotes", {{"RelativeId", 8}, {"Research_Notes", "n"}});
    }

    static qint64 RowsOf(qint64 profileId) {
        return TableRows::CountNaming(kProfileRows, profileId);
    }

    // Everything outside profile 1's own rows, table by table.
    static QStringList SharedCounts() {
        QStringList counts;
        for (const char* table : {"Relatives", "MatchKeys", "Triangulations", "Ahnentafel",
                                  "RelativeNotes", "GroupNames"})
            counts.append(QString("%1=%2").arg(table).arg(Count(table)));
        return counts;
    }
};

TEST_F(ProfileDeletionTest, EveryRowOfTheProfileGoesAndNothingElse) {
    const qint64 otherProfile = RowsOf(2);
    const QStringList shared = SharedCounts();
    EXPECT_TRUE(Globals::DeleteProfile(1));
    EXPECT_EQ(RowsOf(1), 0);
    EXPECT_EQ(RowsOf(2), otherProfile);
    // One row fewer than the three profiles that were there before.
    EXPECT_EQ(Count("Profiles"), 2);
    EXPECT_EQ(SharedCounts(), shared);
    // The profile's own person stays, with its links to the other profiles.
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = 9 AND ProfileId = 2"), 1);
    EXPECT_EQ(Count("MatchKeys", "RelativeId = 9"), 1);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(ProfileDeletionTest, AFailureInAnyTableLeavesEveryRowInPlace) {
    for (const char* table : {"Ancestors", "Segments", "Profiles", "WorkingDocuments"}) {
        const qint64 before = RowsOf(1);
        RefuseWrites(table);
        platform.messages.clear();
        EXPECT_FALSE(Globals::DeleteProfile(1)) << table;
        EXPECT_EQ(RowsOf(1), before) << table;
        EXPECT_EQ(platform.messages, QStringList({"DeleteProfile Database Error: refused"}))
            << table;
        // The triggers carry the table and the action in their names, as in
        // refuse_Ancestors_INSERT. Left in place, they would refuse the next round's deletion as
        // well, and the failure would no longer come from the table under test.
        for (const char* action : {"INSERT", "UPDATE", "DELETE"})
            App::db->Execute(QString("DROP TRIGGER refuse_%1_%2").arg(table, action));
    }
}

TEST_F(ProfileDeletionTest, WithoutADatabaseNothingHappens) {
    // The flag is shared state, so it is set back before the count reads the database.
    App::isConnected = false;
    EXPECT_FALSE(Globals::DeleteProfile(1));
    App::isConnected = true;
    EXPECT_EQ(Count("Profiles", "Id = 1"), 1);
}

}  // namespace
