#include <QRandomGenerator>
#include <algorithm>

#include "db/Transaction.h"
#include "import/SegmentImport.h"
#include "records/WriterFixture.h"
#include "records/WriterSession.h"

namespace {

using SegmentImport::ChromosomeCounts;
using SegmentImport::UpdateMatches;

// Segments stored for profile 1 as the import stores them: in a writer session
// inside one transaction, where the relatives made by the import have their
// overlaps checked from what it stored for them, and without either, where
// every check asks the table.
class SegmentOverlapCheckTest : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        App::InitializeStaticArrays();
        App::ImportState = App::ImportThreadState::Running;
    }

    static Match Segment(const QString& key, qint64 chr, double start, double end) {
        Match segment;
        segment.ProfileId = 1;
        segment.ProfileName = "Profile 1";
        segment.MatchKey = key;
        segment.MatchSource = 2;
        segment.RelativeName = "Name of " + key;
        segment.RelativeData.Relative_Name = segment.RelativeName;
        segment.RelativeData.DataSource = 2;
        segment.RelativeData.ProfileId = 1;
        segment.Chr = chr;
        segment.Start_Point = start;
        segment.End_Point = end;
        // Many digits, so that a sum in another order differs in the last ones.
        segment.cMS = 7 + (qint64(start * 100) % 13) + end / 7;
        segment.SNPs = 500 + qint64(end * 10) % 700;
        return segment;
    }

    QString Store(Match segment) {
        UpdateMatches(segment, "the~line", App::Options, counts);
        return segment.ErrorMsg;
    }

    // Random segments of the relatives on chromosomes 1, 2 and X, a relative's
    // lines in random order; the positions are close, at hundredths, so that
    // many overlap, touch or round to a tenth on either side.
    static QVector<Match> RandomSegments(quint32 seed, const QStringList& keys, int perRelative) {
        QRandomGenerator random(seed);
        QVector<Match> segments;
        for (const QString& key : keys) {
            QVector<Match> own;
            for (int i = 0; i < perRelative; ++i) {
                const double start = random.bounded(3000) / 100.0;
                const double end = start + random.bounded(5, 800) / 100.0;
                const qint64 chr = 1 + random.bounded(3);
                own.append(Segment(key, chr == 3 ? 23 : chr, start, end));
            }
            std::shuffle(own.begin(), own.end(), random);
            segments += own;
        }
        return segments;
    }

    // Every stored segment with its relative's key, in the order stored.
    static QStringList StoredRows() {
        RowSet rows = App::db->Query(
            "SELECT k.MatchKey, m.* FROM Matches m JOIN MatchKeys k ON k.RelativeId = m.RelativeId "
            "ORDER BY m.Id");
        QStringList stored;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            stored.append(QString("%1 chr%2 %3-%4 %5cM %6 src%7")
                              .arg(rows.Text("MatchKey"))
                              .arg(rows.Integer("Chr"))
                              .arg(rows.Double("Start_Point"), 0, 'g', 17)
                              .arg(rows.Double("End_Point"), 0, 'g', 17)
                              .arg(rows.Double("cMs"))
                              .arg(rows.Integer("SNPs"))
                              .arg(rows.Integer("Match_Source")));
        }
        return stored;
    }

    static void ClearSegmentsAndNewRelatives() {
        App::db->Execute("DELETE FROM Matches");
        App::db->Execute("DELETE FROM MatchKeys WHERE RelativeId > 5");
        App::db->Execute("DELETE FROM RelativeToProfile WHERE RelativeId > 5");
        App::db->Execute("DELETE FROM Relatives WHERE Id > 5");
    }

    // Every relative's totals with the profile, by its key, each number with
    // all its digits.
    static QStringList StoredTotals() {
        RowSet rows = App::db->Query(
            "SELECT k.MatchKey, p.* FROM RelativeToProfile p JOIN MatchKeys k ON k.RelativeId = "
            "p.RelativeId ORDER BY k.MatchKey, p.ProfileId");
        QStringList stored;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            stored.append(QString("%1 profile%2 %3 segments %4 cM largest %5 %6")
                              .arg(rows.Text("MatchKey"))
                              .arg(rows.Integer("ProfileId"))
                              .arg(rows.Integer("Segments"))
                              .arg(rows.Double("DNA_Shared"), 0, 'g', 17)
                              .arg(rows.Double("Largest_Segment"), 0, 'g', 17)
                              .arg(rows.Text("Relationship")));
        }
        return stored;
    }

    struct Outcome {
        QStringList words;
        QStringList rows;
        QStringList totals;
    };

    // Stores the segments after the rows stored before, each line's word kept.
    Outcome StoreAll(const QVector<Match>& segments, const QVector<Match>& before) {
        ClearSegmentsAndNewRelatives();
        for (const Match& segment : before) Store(segment);
        Outcome outcome;
        for (const Match& segment : segments) outcome.words.append(Store(segment));
        outcome.rows = StoredRows();
        return outcome;
    }

    Outcome StoreAllInSession(const QVector<Match>& segments, const QVector<Match>& before) {
        Transaction work(*App::db);
        WriterSession session;
        Outcome outcome = StoreAll(segments, before);
        session.Finish();
        work.Commit();
        outcome.totals = StoredTotals();
        return outcome;
    }

    ChromosomeCounts counts = ChromosomeCounts(SegmentImport::kChromosomes, 0);
};

// Without a session each segment's relative is recounted from the table at
// once; in one, the totals of the relatives it made are summed from what it
// stored, and must come out the same to the last digit.
TEST_F(SegmentOverlapCheckTest, NewAndStoredRelativesGetTheWordsRowsAndTotalsOfTheQuery) {
    AddKeyedRelative(5, "OLD", 2, {{"Data_Source", 2}});
    const QStringList keys = {"OLD", "N1", "N2", "N3"};
    const struct {
        const char* arrangement;
        bool interleaved;  // the lines of all relatives mixed
        int perRelative;
        int relatives;
    } cases[] = {{"together", false, 60, 4}, {"mixed", true, 8, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrangement);
        QStringList many = keys;
        for (int i = int(keys.size()); i < c.relatives; ++i) many.append(QString("M%1").arg(i));
        for (const quint32 seed : {1u, 2u}) {
            QVector<Match> segments = RandomSegments(seed, many, c.perRelative);
            if (c.interleaved) {
                QRandomGenerator random(seed + 100);
                std::shuffle(segments.begin(), segments.end(), random);
            }
            // The stored relative also has rows from before the import.
            const QVector<Match> before = RandomSegments(seed + 50, {"OLD"}, 10);
            Outcome asked = StoreAll(segments, before);
            asked.totals = StoredTotals();
            const Outcome known = StoreAllInSession(segments, before);
            ASSERT_TRUE(asked.words.contains("Match Merged")) << "the fixture merges";
            ASSERT_TRUE(asked.words.contains(""));
            EXPECT_EQ(known.words, asked.words) << seed;
            EXPECT_EQ(known.rows, asked.rows) << seed;
            ASSERT_EQ(asked.totals.size(), c.relatives) << "one row per relative";
            EXPECT_EQ(known.totals, asked.totals) << seed;
        }
    }
}

// What another writer does between two transactions, or what a rollback takes
// back, is seen by the next check.
TEST_F(SegmentOverlapCheckTest, RowsWrittenOrRolledBackOutsideTheImportAreSeen) {
    WriterSession session;
    {
        Transaction first(*App::db);
        ASSERT_EQ(Store(Segment("NEW", 1, 10, 20)), "");
        first.Commit();
    }
    const qint64 relative =
        Read("SELECT RelativeId FROM MatchKeys WHERE MatchKey = 'NEW'").toLongLong();
    Add("Matches", {{"ProfileId", 1}, {"RelativeId", relative}, {"Chr", 1}, {"Start_Point", 30.0},
                    {"End_Point", 40.0}, {"Match_Source", 2}, {"Side", "?"}});
    {
        Transaction second(*App::db);
        EXPECT_EQ(Store(Segment("NEW", 1, 35, 45)), "Match Merged");
        EXPECT_EQ(Store(Segment("NEWER", 1, 10, 20)), "");
        {
            Transaction inner(*App::db);
            EXPECT_EQ(Store(Segment("NEWER", 1, 50, 60)), "");
        }
        EXPECT_EQ(Store(Segment("NEWER", 1, 55, 65)), "");
        second.Commit();
    }
    EXPECT_EQ(Count("Matches", "RelativeId = ?", {relative}), 2);
    EXPECT_EQ(Count("Matches", "RelativeId = ? AND Start_Point = 30 AND End_Point = 45", {relative}),
              1);
    const qint64 newer =
        Read("SELECT RelativeId FROM MatchKeys WHERE MatchKey = 'NEWER'").toLongLong();
    EXPECT_EQ(Read("SELECT group_concat(Start_Point || '-' || End_Point, ' ') FROM Matches WHERE "
                   "RelativeId = ? ORDER BY Id",
                   {newer})
                  .toString(),
              "10.0-20.0 55.0-65.0");
}

// A relative made by the import whose id already has rows (left by an older
// program) is checked against them.
TEST_F(SegmentOverlapCheckTest, RowsLeftUnderTheIdOfANewRelativeAreSeen) {
    App::db->Execute("PRAGMA foreign_keys = OFF");
    Add("Matches", {{"ProfileId", 1}, {"RelativeId", 6}, {"Chr", 1}, {"Start_Point", 10.0},
                    {"End_Point", 20.0}, {"Match_Source", 2}, {"Side", "?"}});
    App::db->Execute("PRAGMA foreign_keys = ON");
    AddKeyedRelative(5, "OLD", 2);
    Transaction work(*App::db);
    WriterSession session;
    ASSERT_EQ(Store(Segment("NEW", 2, 10, 20)), "");
    ASSERT_EQ(Read("SELECT RelativeId FROM MatchKeys WHERE MatchKey = 'NEW'").toLongLong(), 6);
    EXPECT_EQ(Store(Segment("NEW", 1, 15, 25)), "Match Merged");
    session.Finish();
    work.Commit();
}

}  // namespace
