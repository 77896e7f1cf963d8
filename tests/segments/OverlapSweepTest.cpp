/*
 * Holds the sweep, which reports the stored rows overlapping a whole set of segments, to the
 * answer of Globals::ToOverlappingSegments asked once per segment. SingleQueries and Swept bring
 * both into the same shape, a sorted id list per segment, so a plain comparison decides and the
 * order of reporting does not count. One test does this over random rows, with and without a list
 * of relatives; the other fixes the edges of the bounds by hand.
 */
#include <QRandomGenerator>
#include <algorithm>

#include "common/Overlap.h"
#include "common/RecordFixture.h"
#include "db/ListedIds.h"
#include "db/Transaction.h"
#include "segments/OverlapSweep.h"

namespace {

using OverlapSweep::Segment;
using OverlapSweep::Stored;

class OverlapSweepTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        for (qint64 id = 1; id <= 40; ++id) AddRelatives({id});
    }
};

// What one query per segment gives: the Matches ids of each segment, sorted.
QVector<QVector<qint64>> SingleQueries(const QVector<Segment>& segments) {
    QVector<QVector<qint64>> found;
    for (const Segment& segment : segments) {
        QVector<qint64> ids;
        // The query may give no row set at all; the segment then keeps an empty list, so places in
        // the result still match those in segments.
        std::optional<RowSet> rows = Globals::ToOverlappingSegments(segment.profileId, segment.chr,
                                                                    segment.start, segment.end);
        for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
            ids.append(rows->Integer("Id"));
        std::sort(ids.begin(), ids.end());
        found.append(ids);
    }
    return found;
}

// The callback's index is the place in segments. A row reported twice stays twice in its list and
// so fails the comparison.
QVector<QVector<qint64>> Swept(const QVector<Segment>& segments) {
    QVector<QVector<qint64>> found(segments.size());
    OverlapSweep::ForEachOverlap(
        segments, [&](int index, const Stored& row) { found[index].append(row.id); });
    for (QVector<qint64>& ids : found) std::sort(ids.begin(), ids.end());
    return found;
}

// Random segments of two profiles on three chromosomes, among them long ones,
// ends at hundredths (so the tenth rounding of the bounds matters) and
// segments that only touch; the sweep must find what the single queries find.
TEST_F(OverlapSweepTest, FindsWhatOneQueryPerSegmentFinds) {
    QRandomGenerator random(20240611);
    const auto position = [&random] { return random.bounded(20000) / 100.0; };
    Transaction work(*App::db);
    for (int i = 0; i < 600; ++i) {
        const double start = position();
        // Twelve of the 600 rows, i = 0, 50, 100 and so on, are 120 long and the rest under 30. As
        // those i are even, the long rows all fall to profile 1.
        const double length = i % 50 == 0 ? 120.0 : random.bounded(3000) / 100.0;
        Add("Matches", {{"ProfileId", 1 + i % 2},
                        {"RelativeId", 1 + random.bounded(40)},
                        {"Chr", 1 + random.bounded(3)},
                        {"Start_Point", start},
                        {"End_Point", start + length},
                        {"cMs", 10.0}});
    }
    work.Commit();
    QVector<Segment> segments;
    RowSet rows = App::db->Query("SELECT * FROM Matches WHERE RelativeId <= 5", {});
    for (; !rows.AfterLastRow(); rows.MoveToNextRow())
        segments.append({rows.Integer("ProfileId"), rows.Integer("Chr"), rows.Double("Start_Point"),
                         rows.Double("End_Point")});
    segments.append({1, 2, 50.04, 50.06});  // shorter than the rounding
    segments.append({1, 9, 1.0, 200.0});    // a chromosome without rows
    segments.append({3, 1, 1.0, 200.0});    // a profile without rows
    // Five of 40 relatives make about 600 * 5 / 40 = 75 segments; the check keeps the comparison
    // from passing on a nearly empty set.
    ASSERT_GT(segments.size(), 50);
    EXPECT_EQ(Swept(segments), SingleQueries(segments));

    // Listed relatives only: the same rows less those of other relatives.
    const QVector<qint64> listed{3, 7, 11, 40};
    QVector<QVector<qint64>> expected = SingleQueries(segments);
    for (QVector<qint64>& ids : expected) {
        ids.removeIf([&](qint64 id) {
            return !listed.contains(
                Read("SELECT RelativeId FROM Matches WHERE Id = ?", {id}).toLongLong());
        });
    }
    // The sweep is not handed the list; the relatives reach it through this object, so it is
    // constructed before the call and outlives it.
    const ListedIds relatives(*App::db, listed);
    QVector<QVector<qint64>> found(segments.size());
    OverlapSweep::ForEachOverlapOfListed(
        segments, [&](int index, const Stored& row) { found[index].append(row.id); });
    for (QVector<qint64>& ids : found) std::sort(ids.begin(), ids.end());
    EXPECT_EQ(found, expected);
}

// The segment starts at 10.04, which rounds to 10.0. A row ending at 10.02 is past that and is
// found, though it ends before 10.04; one ending at 10.0 merely touches and is not.
TEST_F(OverlapSweepTest, BoundsAreStrictAndRoundedToATenth) {
    const struct {
        const char* name;
        double start, end;
        bool found;
    } cases[] = {
        {"ends where the segment starts", 5.0, 10.0, false},
        {"starts where the segment ends", 20.0, 30.0, false},
        {"ends past the rounded start", 5.0, 10.02, true},
        {"inside", 12.0, 13.0, true},
        {"around", 1.0, 40.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App::db->Execute("DELETE FROM Matches");
        Add("Matches", {{"ProfileId", 1},
                        {"RelativeId", 2},
                        {"Chr", 4},
                        {"Start_Point", c.start},
                        {"End_Point", c.end}});
        const QVector<Segment> segment{{1, 4, 10.04, 20.0}};
        EXPECT_EQ(Swept(segment).first().size(), c.found ? 1 : 0);
        EXPECT_EQ(Swept(segment), SingleQueries(segment));
    }
}

}  // namespace
