/*
 * Exercises the lookups that hand back whole rows as an optional RowSet. The tests rely on one
 * convention: nothing found gives an empty optional, so a set that is present has a row to read at
 * once. They cover how the arguments select rows, the order of rows, and the behaviour without a
 * database.
 */
#include "RecordFixture.h"
#include "common/RecordLookups.h"

namespace {

class RecordLookupsTest : public RecordFixture {};

TEST_F(RecordLookupsTest, ARelativeIsFoundByItsIdOnly) {
    const qint64 id = Add("Relatives", {{"Relative_Name", "Ann Smith"}});
    const std::optional<RowSet> row = Globals::ToRelative(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text("Relative_Name"), "Ann Smith");
    EXPECT_TRUE(row->HasColumn("Family_Tree_URL"));  // every column comes back
    EXPECT_FALSE(Globals::ToRelative(id + 1));
    EXPECT_FALSE(Globals::ToRelative(-1));
}

// A negative profile id drops the profile condition, while 0 is an ordinary id. A test for
// "greater than zero" in the lookup would turn the question about profile 0 into one about all
// profiles.
TEST_F(RecordLookupsTest, PairLookupTakesZeroAsAProfileAndANegativeIdAsEvery) {
    AddRelatives({5, 6});
    Add("Profiles", {{"Id", 0}, {"Name", "Profile 0"}});
    for (const qint64 profile : {0, 1, 2})
        Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", profile}});
    // This row belongs to another relative and must stay out of the counts, so -1 gives 3 rows for
    // relative 5 and not 4.
    Add("RelativeToProfile", {{"RelativeId", 6}, {"ProfileId", 1}});
    const struct {
        qint64 profile;
        int rows;
    } cases[] = {{-1, 3}, {0, 1}, {1, 1}, {2, 1}, {3, 0}};
    for (const auto& c : cases) {
        const std::optional<RowSet> rows = Globals::ToProfileToRelative(5, c.profile);
        // No match comes as an empty optional, which counts as 0 rows here, as for profile 3.
        EXPECT_EQ(rows ? rows->RowCount() : 0, c.rows) << "profile " << c.profile;
        if (rows && c.profile >= 0) {
            EXPECT_EQ(rows->Integer("ProfileId"), c.profile);
        }
    }
}

// The second argument selects what the text means: 0 takes it as a name, 5 as an id. Both are
// trimmed first, but names keep their case.
TEST_F(RecordLookupsTest, ProfilesByTrimmedExactNameOrByDecimalId) {
    const qint64 id = Add("Profiles", {{"Name", "Ann Smith"}});
    EXPECT_TRUE(Globals::ToProfile("  Ann Smith\t", 0));
    EXPECT_FALSE(Globals::ToProfile("ann smith", 0));
    const std::optional<RowSet> byId = Globals::ToProfile(QString(" %1 ").arg(id), 5);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->Text("Name"), "Ann Smith");
    // A text that is no number finds nothing as an id.
    EXPECT_FALSE(Globals::ToProfile("one", 5));
    // With 1 as the second argument even an existing id finds nothing.
    EXPECT_FALSE(Globals::ToProfile(QString::number(id), 1));
    EXPECT_FALSE(Globals::ToProfile("Ann Smith", 5));
}

TEST_F(RecordLookupsTest, StagedPersonsBelongToTheCurrentProfile) {
    // The same GedcomId is stored under two profiles, so it identifies a person only together with
    // the current profile. The flag chooses the key: false searches by GedcomId, true by the row's
    // own Id.
    const qint64 first = Add("Ancestors", {{"ProfileId", 1}, {"GedcomId", 7}});
    const qint64 second = Add("Ancestors", {{"ProfileId", 2}, {"GedcomId", 7}});
    EXPECT_EQ(Globals::ToAncestor(7, false)->Integer("Id"), first);
    main.currentProfile = 2;
    EXPECT_EQ(Globals::ToAncestor(7, false)->Integer("Id"), second);
    EXPECT_EQ(Globals::ToAncestor(first, true)->Integer("Id"), first);
    main.currentProfile.reset();
    // Even the lookup by row Id gives nothing while no profile is current.
    EXPECT_FALSE(Globals::ToAncestor(first, true));
    EXPECT_FALSE(Globals::ToAncestor(7, false));
}

TEST_F(RecordLookupsTest, SegmentsComeInChromosomeNumberOrderThenByPositions) {
    AddRelatives({3, 4});
    // Chromosome 10 is added first and would also sort before 2 as text, so neither insertion
    // order nor text order can pass.
    Add("Matches", {{"RelativeId", 3}, {"Chr", 10}, {"Start_Point", 1.0}, {"End_Point", 2.0}});
    Add("Matches", {{"RelativeId", 3}, {"Chr", 2}, {"Start_Point", 5.0}, {"End_Point", 9.0}});
    // Equal chromosome and start leave the end to decide: 5-7 comes before 5-9, although it was
    // added later.
    Add("Matches", {{"RelativeId", 3}, {"Chr", 2}, {"Start_Point", 5.0}, {"End_Point", 7.0}});
    Add("Matches", {{"RelativeId", 3}, {"Chr", 2}, {"Start_Point", 1.0}, {"End_Point", 3.0}});
    Add("Matches", {{"RelativeId", 4}, {"Chr", 1}, {"Start_Point", 1.0}, {"End_Point", 3.0}});
    std::optional<RowSet> rows = Globals::ToMatches(3);
    ASSERT_TRUE(rows);
    QStringList order;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow())
        order.append(QString("%1:%2-%3")
                         .arg(rows->Integer("Chr"))
                         .arg(rows->Double("Start_Point"))
                         .arg(rows->Double("End_Point")));
    EXPECT_EQ(order, QStringList({"2:1-3", "2:5-7", "2:5-9", "10:1-2"}));
}

TEST_F(RecordLookupsTest, KeysSegmentsAndTreesOfOneRecord) {
    AddRelatives({3});
    Add("MatchKeys", {{"RelativeId", 3}, {"MatchSource", 1}, {"MatchKey", "a"}});
    Add("MatchKeys", {{"RelativeId", 3}, {"MatchSource", 2}, {"MatchKey", "b"}});
    const qint64 segment = Add("Matches", {{"RelativeId", 3}, {"Grp", "Smith-Jones"}});
    const qint64 person = Add("Ahnentafel", {{"RelativeId", 3}, {"Sequence", 1}, {"Name", "Al"}});
    EXPECT_EQ(Globals::ToMatchKeyRecords(3)->RowCount(), 2);
    EXPECT_FALSE(Globals::ToMatchKeyRecords(4));
    EXPECT_EQ(Globals::GetMatch(segment)->Text("Grp"), "Smith-Jones");
    EXPECT_FALSE(Globals::GetMatch(segment + 1));

    // The caller edits the tree through the row set it was given.
    std::optional<RowSet> tree = Globals::ToRelativeAhnentafel(3);
    ASSERT_TRUE(tree);
    tree->SetValue("Name", "Albert");
    // Saving works only if the row set carries the row's key, so the lookup has to select it along
    // with the columns shown to the user.
    tree->SaveRow("Ahnentafel");
    EXPECT_EQ(Read("SELECT Name FROM Ahnentafel WHERE Id = ?", {person}).toString(), "Albert");
}

TEST_F(RecordLookupsTest, WithoutADatabaseEveryLookupGivesNothingSilently) {
    Add("Relatives", {{"Relative_Name", "Ann"}});
    // The database object still exists and holds the row, so these empty results must come from
    // the flag.
    App::isConnected = false;
    EXPECT_FALSE(Globals::ToRelative(1));
    EXPECT_FALSE(Globals::ToProfileToRelative(1, -1));
    EXPECT_FALSE(Globals::ToProfile("Ann", 0));
    EXPECT_FALSE(Globals::ToMatches(1));
    // Now the object itself is gone, and a lookup has to check before it uses App::db.
    App::db.reset();
    EXPECT_FALSE(Globals::ToRelative(1));
    EXPECT_FALSE(Globals::ToAncestor(1, true));
    // Being unconnected is no error here, so no message may appear.
    EXPECT_TRUE(platform.messages.isEmpty());
}

}  // namespace
