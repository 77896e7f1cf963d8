/*
 * Checks when two segments count as overlapping, which stored segments reach into a range, and how
 * positions are rounded or converted to megabases. The plain rule is tested with numbers alone,
 * and a second form of it takes its minimum length from App::Options. The search runs against rows
 * in a test database and rounds its range to a tenth before comparing. A further test asks SQLite
 * whether such a search can use its index.
 */
#include "RecordFixture.h"
#include "common/Overlap.h"

namespace {

struct Segments {
    double start1, end1, start2, end2;
};

TEST(OverlapRuleTest, ContainedSegmentsOrASharedStretchOfTheMinimum) {
    // The shared stretch is the smaller end minus the larger start: 10-20 and 15-30 share 20 - 15
    // = 5, which just meets the minimum. Touching segments share 0 and pass only with a minimum of
    // 0, while a gap gives a negative length and fails even then. Containment counts whatever the
    // length.
    const struct {
        Segments segments;
        double minimum;
        bool overlap;
    } cases[] = {
        {{10, 20, 12, 18}, 5, true},  // contained, either way round
        {{12, 18, 10, 20}, 5, true},
        {{10, 20, 12, 14}, 5, true},  // shorter than the minimum but contained
        {{10, 20, 10, 20}, 5, true},
        {{10, 20, 15, 30}, 5, true},   // shares exactly 5
        {{10, 20, 16, 30}, 5, false},  // shares 4
        {{10, 20, 5, 15}, 5, true},
        {{10, 20, 4, 14}, 5, false},
        {{10, 20, 20, 30}, 5, false},  // touching
        {{10, 20, 20, 30}, 0, true},
        {{10, 20, 21, 30}, 0, false},
        {{10, 20, 21, 30}, 5, false},
    };
    for (const auto& c : cases) {
        const Segments& s = c.segments;
        EXPECT_EQ(Globals::OverlapsByAtLeast(s.start1, s.end1, s.start2, s.end2, c.minimum),
                  c.overlap)
            << s.start1 << "-" << s.end1 << " / " << s.start2 << "-" << s.end2 << " L" << c.minimum;
        // Swapping the segments must not change the answer.
        EXPECT_EQ(Globals::OverlapsByAtLeast(s.start2, s.end2, s.start1, s.end1, c.minimum),
                  c.overlap)
            << "reversed";
    }
}

TEST(OverlapRuleTest, TheOptionGivesTheMinimumAndTheChromosomeTakesNoPart) {
    App::Options.OverlappingLength = 5;
    EXPECT_FALSE(Globals::isOverlap(1, 10, 20, 20, 30));
    EXPECT_TRUE(Globals::isOverlap(99, 10, 20, 15, 30));
    App::Options.OverlappingLength = 0;
    EXPECT_TRUE(Globals::isOverlap(-4, 10, 20, 20, 30));
    // The options are global and this test has no fixture to restore them, so the minimum is set
    // back to 5 by hand.
    App::Options.OverlappingLength = 5;
}

TEST(OverlapRuleTest, RangesAreRoundedToATenth) {
    const struct {
        double value;
        double rounded;
    } cases[] = {{20.04, 20.0}, {50.06, 50.1}, {10.25, 10.3}, {0.04, 0.0}, {72.35, 72.4}};
    // Halves go up, so 10.25 gives 10.3. Tenths have no exact binary form, hence the comparison
    // with a small tolerance.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Globals::RoundToTenth(c.value), c.rounded);
}

class OverlappingSegmentsTest : public RecordFixture {
  protected:
    void SetUp() override {
        // The base fixture has to run first, because the relatives are stored in the database it
        // prepares.
        RecordFixture::SetUp();
        AddRelatives({7, 8});
    }

    static qint64 AddSegment(qint64 profile, qint64 chr, double start, double end) {
        return Add("Matches", {{"ProfileId", profile},
                               {"RelativeId", 7},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", end}});
    }

    static QVector<qint64> Found(double start, double end) {
        QVector<qint64> ids;
        // The result is an empty optional when no row matches, so it is tested before the row set
        // is used.
        std::optional<RowSet> rows = Globals::ToOverlappingSegments(1, 5, start, end);
        for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
            ids.append(rows->Integer("Id"));
        // Sorting by id makes the comparison independent of the order in which the search returns
        // rows.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(OverlappingSegmentsTest, RowsReachingStrictlyIntoTheRoundedRange) {
    const qint64 endsAtStart = AddSegment(1, 5, 10.0, 20.0);
    const qint64 startsAtEnd = AddSegment(1, 5, 50.0, 60.0);
    const qint64 crossesStart = AddSegment(1, 5, 19.0, 20.1);
    const qint64 nearStart = AddSegment(1, 5, 15.0, 20.02);
    const qint64 nearEnd = AddSegment(1, 5, 50.08, 55.0);
    const qint64 inside = AddSegment(1, 5, 30.0, 31.0);
    // This row and the next lie inside the range but belong to another profile or chromosome, so
    // they must not be found.
    AddSegment(2, 5, 30.0, 31.0);
    AddSegment(1, 6, 30.0, 31.0);
    // A row matches if it starts before 50 and ends after 20. Ending at exactly 20.0 or starting
    // at exactly 50.0 is not enough, while ending at 20.02 is.
    EXPECT_EQ(Found(20.0, 50.0), QVector<qint64>({crossesStart, nearStart, inside}));
    // 20.04 counts as 20.0, so a row ending at 20.02 reaches into the range.
    EXPECT_EQ(Found(20.04, 49.0), QVector<qint64>({crossesStart, nearStart, inside}));
    // 20.06 counts as 20.1, so the row ending at exactly 20.1 now drops out too.
    EXPECT_EQ(Found(20.06, 49.0), QVector<qint64>({inside}));
    // 50.06 counts as 50.1, so rows starting at 50.0 and 50.08 reach into it.
    EXPECT_EQ(Found(30.5, 50.06), QVector<qint64>({startsAtEnd, nearEnd, inside}));
    EXPECT_EQ(Count("Matches", "Id = ?", {endsAtStart}), 1);
    EXPECT_FALSE(Globals::ToOverlappingSegments(1, 5, 70.0, 80.0));
}

TEST_F(OverlappingSegmentsTest, TheQueryUsesThePositionIndex) {
    // EXPLAIN QUERY PLAN returns the planned steps without running the search, and its detail
    // column names the index.
    const RowSet plan = App::db->Query(
        "EXPLAIN QUERY PLAN SELECT * FROM Matches WHERE ProfileId = ? AND Chr = ? AND "
        "Start_Point < ? AND End_Point > ?",
        {1, 5, 50.0, 20.0});
    EXPECT_TRUE(plan.Text("detail").contains("overlapIndex")) << plan.Text("detail").toStdString();
}

class BasePairTest : public RecordFixture {};

TEST_F(BasePairTest, BasePairsBecomeMegabasesCutToATenthForSourcesThatGiveThem) {
    App::SourceList.append(
        Sources(20, "Positions", "P", App::ColorBlack, "", "", "", false, false, false));
    // For FTDNA, in any case, the value is divided by a million and cut, not rounded: 150000 is
    // 0.15 and gives 0.1, and 99999 gives 0. Even 72.35 is taken as base pairs and becomes 0. The
    // other sources return their values unchanged.
    const struct {
        QString source;
        double value;
        double megabases;
    } cases[] = {
        {"FTDNA", 72345678, 72.3},
        {"ftdna", 72345678, 72.3},
        {"FTDNA", 150000, 0.1},
        {"FTDNA", 99999, 0},
        {"FTDNA", 72.35, 0},
        {"Positions", 72.35, 72.35},
        {"Positions", 72345678, 72345678},
        {"Nowhere", 72.35, 72.35},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Globals::BasePairValue(c.source, c.value), c.megabases)
            << c.source.toStdString() << " " << c.value;
}

}  // namespace
