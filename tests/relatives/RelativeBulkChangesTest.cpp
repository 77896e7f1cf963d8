/*
 * Covers changes made to many relatives at once. The first three tests check plain rules without a
 * database: one side from many segments, cleaned names, and lists drawn from a tree. The others
 * store segments in Matches, run a recount and read back the totals in RelativeToProfile. The two
 * flags met there decide whether chromosome 23 counts and, in the full recount, whether typed
 * relationships are overwritten.
 */
#include "common/RecordFixture.h"
#include "relatives/RelativeBulkChanges.h"

namespace {

using namespace RelativeList;

TEST(RelativeBulkRulesTest, SegmentSidesGiveOneSide) {
    const struct {
        QStringList sides;
        const char* side;
    } cases[] = {
        {{"M", "P"}, "B"},     {{"P", "M"}, "B"}, {{"I", "M"}, "I"},      {{"M", "I"}, "M"},
        {{"?", "p", ""}, "P"}, {{"m", "M"}, "M"}, {{"I", "M", "B"}, "B"}, {{"B", "M"}, "B"},
        {{"?", "", "X"}, "?"}, {{}, "?"},         {{"I", "P", "M"}, "I"}, {{"MGM", "P"}, "P"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SideFromSegments(c.sides), c.side) << c.sides.join(',').toStdString();
}

// The marks variant drops the characters and trims nothing, so "* John Smith" keeps its leading
// blank. The titles variant takes out one occurrence of a title: "Dr. Mr. Smith" loses two
// different ones, "Mr. Mr. Smith" keeps one. A title is also found inside a word, so "Adams. Jo"
// loses "ms. " and becomes "AdaJo".
TEST(RelativeBulkRulesTest, NamesAreCleanedByTheItemsVariant) {
    const QString marks = "Remove * and () from Relative Names";
    const QString titles = "Remove Titles from Relative Names";
    const struct {
        const QString& item;
        const char* name;
        const char* cleaned;
    } cases[] = {
        {marks, "Jane Doe (Smith)*", "Jane Doe Smith"},
        {marks, "* John Smith", " John Smith"},
        {marks, "Mr. (Jo)", "Mr. Jo"},
        {titles, "Mr. John Smith", "John Smith"},
        {titles, "MR. John Smith", "John Smith"},
        {titles, "Dr. Mr. Smith", "Smith"},
        {titles, "Mr. Mr. Smith", "Mr. Smith"},
        {titles, "Mrs. Jane Doe", "Jane Doe"},
        {titles, "Adams. Jo", "AdaJo"},
        {titles, "Jane (Doe)*", "Jane (Doe)*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanedName(c.name, NameCleanUpFor(c.item)), c.cleaned) << c.name;
}

// Year 0 means unknown and leaves out its b. or d. part. Entries are trimmed before they are
// compared, so "Leeds " and "Leeds" are one place. Places are joined with colons, the other lists
// with semicolons. Two blanks are expected before the first year where a surname was taken out of
// the name; Ann has no surname and gets one.
TEST(RelativeBulkRulesTest, ATreeGivesSortedDistinctListsWithoutEmptyEntries) {
    const TreeLists lists = ListsFromTree({
        {"John Smith", "Smith", 1850, 1910, "Leeds ", "York"},
        {"Mary Brown", " Brown", 0, 1920, "", "Leeds"},
        {"", "", 0, 0, "", ""},
        {"Ann", "", 1800, 0, "", ""},
    });
    EXPECT_EQ(lists.surnames, "Brown;Smith");
    EXPECT_EQ(lists.ancestors, ", Ann b. 1800;Brown, Mary  d. 1920;Smith, John  b. 1850 d. 1910");
    EXPECT_EQ(lists.places, "Leeds:York");
    // A person without name, years or places must add nothing, not even the bare comma that
    // separates surname and first name.
    const TreeLists empty = ListsFromTree({{"", "", 0, 0, "", ""}});
    EXPECT_TRUE(empty.surnames.isEmpty() && empty.ancestors.isEmpty() && empty.places.isEmpty());
}

class RelativeRecountTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1, 2, 3});
    }
    static void Segment(qint64 relative, qint64 profile, qint64 chr, double cMs) {
        Add("Matches",
            {{"RelativeId", relative}, {"ProfileId", profile}, {"Chr", chr}, {"cMs", cMs}});
    }
    // Reads the totals of one pair. Columns that were never set read as 0 or empty text here, as
    // the row of relative 3 shows.
    static QVariantList Pair(qint64 relative, qint64 profile) {
        const RowSet row = App::db->Query(
            "SELECT Segments, DNA_Shared, Largest_Segment, Relationship FROM RelativeToProfile "
            "WHERE RelativeId = ? AND ProfileId = ?",
            {relative, profile});
        // A missing row gives an empty list, which differs from a row whose totals are all zero.
        if (row.AfterLastRow()) return {};
        return {row.Integer("Segments"), row.Double("DNA_Shared"), row.Double("Largest_Segment"),
                row.Text("Relationship")};
    }
};

// Relative 1 has 100 cM on chromosome 1 and 60 on chromosome 23 with profile 1. The first recount
// leaves out chromosome 23 and stores one segment of 100; the second counts it and stores two
// segments and 160. The calculated relationship follows the total, while the typed "Aunt" stays.
TEST_F(RelativeRecountTest, TotalsFollowTheSegmentsOfEveryProfileOfTheListedRelatives) {
    Add("RelativeToProfile", {{"RelativeId", 1},
                              {"ProfileId", 1},
                              {"Segments", 9},
                              {"DNA_Shared", 10.0},
                              {"Relationship", "Distant Cousin"}});
    Add("RelativeToProfile", {{"RelativeId", 2},
                              {"ProfileId", 1},
                              {"Segments", 1},
                              {"DNA_Shared", 5.0},
                              {"Relationship", "Aunt"}});
    // These totals have no segments behind them, so a recount that reached relative 3 by mistake
    // would be noticed.
    Add("RelativeToProfile",
        {{"RelativeId", 3}, {"ProfileId", 1}, {"Segments", 4}, {"DNA_Shared", 44.0}});
    Segment(1, 1, 1, 100);
    Segment(1, 1, 23, 60);
    Segment(1, 2, 5, 20);  // no link row yet
    Segment(2, 1, 2, 30);
    Segment(3, 1, 2, 30);  // not listed

    RecountSharedCM({1, 2}, false);
    EXPECT_EQ(Pair(1, 1), QVariantList({1, 100.0, 100.0, "3rd Cousin"}));
    EXPECT_EQ(Pair(1, 2), QVariantList({1, 20.0, 20.0, "4th Cousin"}));
    EXPECT_EQ(Pair(2, 1), QVariantList({1, 30.0, 30.0, "Aunt"})) << "a typed relationship stays";
    EXPECT_EQ(Pair(3, 1), QVariantList({4, 44.0, 0.0, ""})) << "not listed";

    RecountSharedCM({1}, true);
    EXPECT_EQ(Pair(1, 1), QVariantList({2, 160.0, 100.0, "2nd Cousin"}));
}


// Every pair row in Id order with its stored types, for comparing whole
// recounts row by row.
QString PairRows() {
    // One NULL joined with || would turn the whole text of a row into NULL, and group_concat would
    // skip that row; quote() writes the word NULL instead. typeof() tells a stored real from a
    // NULL or an integer, which the printed value alone might hide.
    return App::db
        ->Query("SELECT group_concat(Row, ' ') AS Rows FROM (SELECT Id || ':' || RelativeId || "
                "':' || ProfileId || ':' || quote(Segments) || ':' || quote(DNA_Shared) || ':' || "
                "quote(Largest_Segment) || ':' || typeof(DNA_Shared) || ':' || "
                "quote(Relationship) AS Row FROM RelativeToProfile ORDER BY Id)")
        .Text("Rows");
}

TEST_F(RelativeRecountTest, AwkwardPairsGetTheTotalsOfTheRecountByPair) {
    AddRelatives({4, 5, 6, 7});
    // Segments 3 and Largest_Segment 2.5 are starting values that match none of the segments added
    // below, so a column that a recount left alone can be recognised.
    const auto pair = [](qint64 relative, qint64 profile, QVariant shared, QVariant relationship) {
        Add("RelativeToProfile", {{"RelativeId", relative},
                                  {"ProfileId", profile},
                                  {"Segments", 3},
                                  {"DNA_Shared", shared},
                                  {"Largest_Segment", 2.5},
                                  {"Relationship", relationship}});
    };
    pair(1, 1, 10.0, "Distant Cousin");
    pair(1, 1, QVariant(), "");  // a second row of the same pair
    pair(2, 1, 5.0, "Tía O'Brien");
    pair(2, 2, 500.0, "2nd Cousin");
    pair(3, 1, 44.0, "Aunt");  // no segments: stays
    pair(4, 1, QVariant(), QVariant());
    // In floating point 7.1 + 0.2 + 0.1 comes to slightly less than 7.4, and the expected text
    // holds that exact sum. Rounding the total, or adding in another order, can change the last
    // digits.
    for (const double cMs : {7.1, 0.2, 0.1}) Segment(1, 1, 1, cMs);
    Segment(1, 1, 23, 60.25);
    Segment(1, 3, 23, 12.5);  // only X, no row yet
    Segment(2, 1, 5, 20.0);
    Segment(2, 2, 6, 30.5);
    // It counts as one segment, but its total is NULL and the old largest segment of 2.5 stays.
    Add("Matches", {{"RelativeId", 4}, {"ProfileId", 1}});  // no cMs, no chromosome
    // Relative 5 gets its profile 2 segment before the one for profile 1, yet the new rows appear
    // in order of relative and profile. A total of 0.0 still creates a row, with an empty
    // relationship.
    Segment(5, 2, 2, 0.0);
    Segment(5, 1, 2, 9.75);
    // A match without a profile belongs to no pair: its 40 cM appears in none of the totals.
    Add("Matches", {{"RelativeId", 7}, {"Chr", 2}, {"cMs", 40.0}});
    Segment(7, 2, 7, 15.0);

    // The rows that a recount writing one pair at a time left.
    RecountSharedCM({1, 2, 3, 4, 6}, false);
    // No new rows appear: relative 6 has no segments, relatives 5 and 7 are not listed, and the
    // pair of relative 1 and profile 3 has only a segment on chromosome 23. Both rows of the
    // doubled pair get the same totals.
    EXPECT_EQ(PairRows(),
              "1:1:1:3:7.39999999999999946709e+00:7.1:real:'Distant Cousin' "
              "2:1:1:3:7.39999999999999946709e+00:7.1:real:'Distant Cousin' "
              "3:2:1:1:20.0:20.0:real:'Tía O''Brien' 4:2:2:1:30.5:30.5:real:'2nd Cousin' "
              "5:3:1:3:44.0:2.5:real:'Aunt' 6:4:1:1:NULL:2.5:null:''");
    // Now chromosome 23 counts, so relative 1 gets 7.4 + 60.25 = 67.65 in four segments, and its
    // pair with profile 3 gets a row.
    RecountEverySharedCM(true, false);
    EXPECT_EQ(PairRows(),
              "1:1:1:4:67.65:60.25:real:'4th Cousin' 2:1:1:4:67.65:60.25:real:'4th Cousin' "
              "3:2:1:1:20.0:20.0:real:'Tía O''Brien' 4:2:2:1:30.5:30.5:real:'2nd Cousin' "
              "5:3:1:3:44.0:2.5:real:'Aunt' 6:4:1:1:NULL:2.5:null:'' "
              "7:1:3:1:12.5:12.5:real:'Distant Cousin' 8:5:1:1:9.75:9.75:real:'Distant Cousin' "
              "9:5:2:1:0.0:0.0:real:'' 10:7:2:1:15.0:15.0:real:'Distant Cousin'");
    // With the second flag set, the typed "Tía O'Brien" and the stored "2nd Cousin" give way to
    // the relationship calculated from 20 and 30.5 cM. "Aunt" stays, because that pair has no
    // segments to recount.
    RecountEverySharedCM(true, true);
    EXPECT_EQ(PairRows(),
              "1:1:1:4:67.65:60.25:real:'4th Cousin' 2:1:1:4:67.65:60.25:real:'4th Cousin' "
              "3:2:1:1:20.0:20.0:real:'4th Cousin' 4:2:2:1:30.5:30.5:real:'4th Cousin' "
              "5:3:1:3:44.0:2.5:real:'Aunt' 6:4:1:1:NULL:2.5:null:'' "
              "7:1:3:1:12.5:12.5:real:'Distant Cousin' 8:5:1:1:9.75:9.75:real:'Distant Cousin' "
              "9:5:2:1:0.0:0.0:real:'' 10:7:2:1:15.0:15.0:real:'Distant Cousin'");
}

}  // namespace
