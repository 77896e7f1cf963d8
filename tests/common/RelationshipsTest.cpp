/*
 * Checks how shared DNA totals become relationship bands and how segments in Matches are summed up
 * into RelativeToProfile. The band tests call plain functions and need no database. The summary
 * tests write segments, run SummarizeSharedCMS and read the link rows back. The form for many
 * relatives is measured against the form for one, and both must leave nothing behind when a store
 * fails.
 */
#include "RecordFixture.h"
#include "common/Relationships.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"

namespace {

TEST(RelationshipBandTest, EachBoundaryBelongsToTheHigherBand) {
    const struct {
        // The lower limits are 18, 72, 144, 418 and 1139, each tested together with a value just
        // below it. Exactly 0 means no band, but a negative total such as -5 falls into the lowest
        // one.
        double cM;
        QString band;
    } cases[] = {
        {0, ""},
        {0.1, "Distant Cousin"},
        {-5, "Distant Cousin"},
        {17.99, "Distant Cousin"},
        {18, "4th Cousin"},
        {71.99, "4th Cousin"},
        {72, "3rd Cousin"},
        {143.99, "3rd Cousin"},
        {144, "2nd Cousin"},
        {417.99, "2nd Cousin"},
        {418, "1st Cousin"},
        {1138.99, "1st Cousin"},
        {1139, "Close Family"},
        {3500, "Close Family"},
    };
    for (const auto& c : cases) EXPECT_EQ(Globals::CalcRelationship(c.cM), c.band) << c.cM;
}

TEST(RelationshipBandTest, BandTextsAreTellableFromTypedRelationships) {
    for (const char* band : {"Distant Cousin", "4th Cousin", "3rd Cousin", "2nd Cousin",
                             "1st Cousin", "Close Family", "2ND COUSIN", "close family"})
        EXPECT_TRUE(Globals::IsCalculated(band)) << band;
    for (const char* other : {"2nd Cousin ", "Half Sibling", "", "Cousin"})
        EXPECT_FALSE(Globals::IsCalculated(other)) << other;
}

class SummaryTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({5, 6});
    }

    // The relative defaults to 5 because Totals reads that relative's rows.
    static void AddSegment(qint64 profile, qint64 chr, double cMs, qint64 relative = 5) {
        Add("Matches",
            {{"RelativeId", relative}, {"ProfileId", profile}, {"Chr", chr}, {"cMs", cMs}});
    }

    static QString Totals(qint64 profile) {
        const RowSet row = App::db->Query(
            "SELECT * FROM RelativeToProfile WHERE RelativeId = 5 AND ProfileId = ?", {profile});
        // "none" tells a missing link row from one whose totals are zero.
        if (row.AfterLastRow()) return "none";
        return QString("%1/%2/%3/%4")
            .arg(row.Integer("Segments"))
            .arg(row.Double("DNA_Shared"))
            .arg(row.Double("Largest_Segment"))
            .arg(row.Text("Relationship"));
    }
};

TEST_F(SummaryTest, SegmentsAreCountedPerProfile) {
    AddSegment(3, 1, 10);
    AddSegment(3, 2, 25);
    AddSegment(3, 2, 7);
    AddSegment(2, 4, 200);
    AddSegment(2, 4, 200);
    // A segment of relative 6 for profile 1 must not create a link between relative 5 and that
    // profile.
    AddSegment(1, 1, 99, 6);
    Globals::SummarizeSharedCMS(5, false);
    // For profile 3 the sum is 10 + 25 + 7 = 42 with 25 as the largest, and 42 lies between 18 and
    // 72. Two segments on one chromosome count separately.
    EXPECT_EQ(Totals(3), "3/42/25/4th Cousin");
    EXPECT_EQ(Totals(2), "2/400/200/2nd Cousin");
    EXPECT_EQ(Totals(1), "none");
    EXPECT_EQ(Count("RelativeToProfile"), 2);
}

TEST_F(SummaryTest, TheXChromosomeCountsOnlyWhenAsked) {
    // Chromosome 23 is the X here. Profile 2 has nothing else, so without the X it gets no link
    // row at all, rather than one with zeros.
    AddSegment(1, 23, 30);
    AddSegment(1, 7, 20);
    AddSegment(2, 23, 40);
    Globals::SummarizeSharedCMS(5, false);
    EXPECT_EQ(Totals(1), "1/20/20/4th Cousin");
    EXPECT_EQ(Totals(2), "none");
    // The second run updates the existing row for profile 1 and adds the one for profile 2: 20 +
    // 30 = 50, with the largest now 30.
    Globals::SummarizeSharedCMS(5, true);
    EXPECT_EQ(Totals(1), "2/50/30/4th Cousin");
    EXPECT_EQ(Totals(2), "1/40/40/4th Cousin");
}

// Having no segments to count is not the same as a total of zero. Totals entered without segments
// must survive a recount.
TEST_F(SummaryTest, ARelativeWithoutSegmentsKeepsItsTotals) {
    Add("RelativeToProfile",
        {{"RelativeId", 5}, {"ProfileId", 1}, {"Segments", 4}, {"DNA_Shared", 60.0}});
    Globals::SummarizeSharedCMS(5, true);
    EXPECT_EQ(Totals(1), "4/60/0/");
    AddSegment(1, 23, 30);
    // The one segment is on the X and is left out, so the relative again counts as having none and
    // its 4 and 60 stay.
    Globals::SummarizeSharedCMS(5, false);
    EXPECT_EQ(Totals(1), "4/60/0/");
}

TEST_F(SummaryTest, AFailedStoreUndoesTheWholeSummary) {
    AddSegment(1, 1, 20);
    AddSegment(2, 1, 30);
    // The store for profile 1 can succeed and the one for profile 2 fails. A count of 0 afterwards
    // shows that both belong to one transaction, and the error still reaches the caller.
    App::db->Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON RelativeToProfile WHEN NEW.ProfileId = 2 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(Globals::SummarizeSharedCMS(5, false), DatabaseError);
    EXPECT_EQ(Count("RelativeToProfile"), 0);
}

// Every link row in Id order, each value with its type, so that NULL and '' differ.
QStringList LinkRows() {
    QStringList rows;
    RowSet row = App::db->Query(
        "SELECT RelativeId, ProfileId, quote(Segments), quote(DNA_Shared), "
        "quote(Largest_Segment), quote(Relationship) FROM RelativeToProfile ORDER BY Id");
    for (; !row.AfterLastRow(); row.MoveToNextRow()) {
        QStringList values;
        for (int column = 0; column < 6; ++column) values.append(row.Value(column).toString());
        rows.append(values.join('/'));
    }
    return rows;
}

TEST_F(SummaryTest, ManyRelativesAtOnceAreRecountedAsOneAfterAnother) {
    AddRelatives({7, 8, 9});
    AddSegment(1, 23, 30, 7);
    AddSegment(1, 7, 20, 7);
    AddSegment(2, 23, 40, 7);
    // 700 cM would give the band "1st Cousin", but the link row for this pair has the typed
    // "Uncle".
    AddSegment(2, 3, 700, 5);
    AddSegment(1, 3, 0, 8);
    // The sum is 102 cM, which is the 3rd Cousin band, while the two link rows of this pair say
    // "2nd Cousin" and "Sister". This exercises a stale band beside a typed text.
    AddSegment(1, 5, 12, 6);
    AddSegment(1, 5, 90, 6);
    // Typed, band, empty and missing relationships; a pair with two rows.
    Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 2}, {"Relationship", "Uncle"}});
    Add("RelativeToProfile", {{"RelativeId", 6}, {"ProfileId", 1}, {"DNA_Shared", 200.0},
                              {"Relationship", "2nd Cousin"}});
    Add("RelativeToProfile", {{"RelativeId", 6}, {"ProfileId", 1}, {"Relationship", "Sister"}});
    Add("RelativeToProfile", {{"RelativeId", 8}, {"ProfileId", 1}, {"Segments", 2}});
    // Relative 9 has neither segments nor links, and the list is unsorted, so the result may not
    // depend on the order of the ids.
    const QVector<qint64> relatives = {9, 8, 5, 7, 6};
    for (const bool includeX : {false, true}) {
        QStringList oneByOne;
        {
            // The block ends without a commit so that the single recounts are undone and the call
            // for many starts from the same rows. It must close before the next transaction opens.
            Transaction undone(*App::db);
            for (const qint64 id : relatives) Globals::SummarizeSharedCMS(id, includeX);
            oneByOne = LinkRows();
        }
        Transaction undone(*App::db);
        Globals::SummarizeSharedCMS(relatives, includeX);
        // Row order counts as well: LinkRows sorts by Id, so new links have to be inserted in the
        // order in which the single calls would insert them.
        EXPECT_EQ(LinkRows(), oneByOne) << includeX;
    }
}

TEST_F(SummaryTest, AFailedStoreOfManyRelativesWritesNothing) {
    AddRelatives({7});
    AddSegment(1, 1, 20, 7);
    AddSegment(2, 1, 30);
    App::db->Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON RelativeToProfile WHEN NEW.ProfileId = 2 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    // Relative 7 comes first and its link alone could be stored. The refused one for relative 5
    // must take it down too.
    EXPECT_THROW(Globals::SummarizeSharedCMS(QVector<qint64>{7, 5}, false), DatabaseError);
    EXPECT_EQ(Count("RelativeToProfile"), 0);
}

}  // namespace
