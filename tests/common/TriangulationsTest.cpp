/*
 * Checks how relatives are paired through rows of the Triangulations table, where a relative may
 * stand in either column. The fixture stores three rows and a minimum overlap, and the tests ask
 * for partners, rows, relationship bands and coverage of a segment. Some functions answer for many
 * relatives or segments at once; these are compared with their single forms and must not need more
 * statements as the input grows. Row Ids follow the order of the AddRow calls, so that order
 * matters.
 */
#include "RecordFixture.h"
#include "common/Triangulations.h"
#include "support/StatementCounter.h"

namespace {

using IdList = QVector<qint64>;

// The rows (Id, RelativeId1, RelativeId2, Chr, Start_Point, End_Point, cMs):
// (1, 7, 9, 3, 10, 30, 10), (2, 7, 9, 5, 40, 60, 12) and the ICW (3, 4, 7, 0, 0, 0, 0).
class TriangulationsTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // App::Options is shared by the whole program, and one test below raises this value to 20,
        // so it is set again before each test.
        App::Options.OverlappingLength = 5;
        AddRow(7, 9, 3, 10, 30, 10);
        AddRow(7, 9, 5, 40, 60, 12);
        AddRow(4, 7, 0, 0, 0, 0);
    }

    static void AddRow(qint64 first, qint64 second, qint64 chr, double start, double end,
                       double cMs) {
        Add("Triangulations", {{"RelativeId1", first},
                               {"RelativeId2", second},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", end},
                               {"cMs", cMs}});
    }
};

TEST_F(TriangulationsTest, PartnersPerChromosomeKeepRepeats) {
    // The relative himself comes first, then one partner for each row, so 9 appears twice.
    // Chromosome -1 and 0 both mean every row, the ICW included; a real chromosome leaves the ICW
    // out.
    EXPECT_EQ(Globals::toTriangulations(7, -1), IdList({7, 9, 9, 4}));
    EXPECT_EQ(Globals::toTriangulations(7, 0), IdList({7, 9, 9, 4}));
    EXPECT_EQ(Globals::toTriangulations(7, 5), IdList({7, 9}));
    EXPECT_EQ(Globals::toTriangulations(7, 8), IdList({7}));
    EXPECT_EQ(Globals::toTriangulations(9, 3), IdList({9, 7}));
}

TEST_F(TriangulationsTest, ICWsAreEveryPartnerOnce) {
    EXPECT_EQ(Globals::ToICW(7), IdList({7, 9, 4}));
    EXPECT_EQ(Globals::ToICW(9), IdList({9, 7}));
    // A relative without rows still gets a list holding himself, so callers that want partners
    // have to skip the first entry.
    EXPECT_EQ(Globals::ToICW(12), IdList({12}));
}

TEST_F(TriangulationsTest, RowsOfARelativeComeByPosition) {
    std::optional<RowSet> rows = Globals::ToTriangulation(7);
    // Without rows the result is no value at all and not an empty RowSet, so it has to be tested
    // before it is used.
    ASSERT_TRUE(rows);
    IdList ids;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) ids.append(rows->Integer("Id"));
    // The ICW with chromosome 0 comes first although it was added last, followed by chromosomes 3
    // and 5.
    EXPECT_EQ(ids, IdList({3, 1, 2}));
    EXPECT_FALSE(Globals::ToTriangulation(12));
}

TEST_F(TriangulationsTest, ThePairsSummedCMGiveTheBand) {
    using Bands = QHash<qint64, QString>;
    // The two rows of 7 and 9 add up to 10 + 12 = 22 cM, which gives the band. Partner 4 shares 0
    // cM and 12 has no row; both still get an entry, with an empty text.
    EXPECT_EQ(Globals::TriangulationRelationships(7, {9, 4, 12}),
              Bands({{9, "4th Cousin"}, {4, ""}, {12, ""}}));
    EXPECT_EQ(Globals::TriangulationRelationships(9, {7, 4}), Bands({{7, "4th Cousin"}, {4, ""}}));
    EXPECT_TRUE(Globals::TriangulationRelationships(9, {}).isEmpty());
}

TEST_F(TriangulationsTest, TheBandsOfAnyNumberOfPartnersTakeOneRead) {
    QVector<int> counts;
    for (const int partners : {2, 60}) {
        QVector<qint64> others;
        for (int i = 0; i < partners; ++i) {
            others.append(100 + i);
            AddRow(7, 100 + i, 2, 0, 10, 30);
        }
        // The counter is created after the rows are in, so the inserts do not count. One query for
        // each partner would make the results for 2 and 60 partners differ.
        const StatementCounter counter(*App::db);
        EXPECT_EQ(Globals::TriangulationRelationships(7, others).value(101), "4th Cousin");
        counts.append(counter.CountBesidesListedIds());
        // Without this the second round would add partners 100 and 101 again, and their sum would
        // rise from 30 to 60 cM.
        App::db->Execute("DELETE FROM Triangulations WHERE RelativeId2 >= 100");
    }
    EXPECT_EQ(counts[0], counts[1]);
}

TEST(TriangulationRuleTest, AStoredStretchCoversOrOverlapsByTheMinimum) {
    // With a minimum of 5, the stored stretch 10-30 and the segment 5-15 share 10-15, exactly
    // enough, while 5-14 shares only 4. The far end works alike: 25-40 passes and 26-40 fails. The
    // stored stretch 16-18 passes although it is only 2 long, because it ends 8 after the start of
    // 10-30 and begins 14 before its end; 12-14 ends only 4 after the start.
    const struct {
        double storedStart, storedEnd, start, end;
        bool covered;
    } cases[] = {
        {10, 30, 12, 18, true},
        {10, 30, 5, 15, true},
        {10, 30, 5, 14, false},
        {10, 30, 25, 40, true},
        {10, 30, 26, 40, false},
        {10, 30, 10, 30, true},
        // A stretch within the segment counts only when it ends at least the minimum after
        // the segment's start and begins at least the minimum before its end.
        {12, 14, 10, 30, false},
        {16, 18, 10, 30, true},
        {10, 30, 30, 40, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Globals::TriangulationCovers(c.storedStart, c.storedEnd, c.start, c.end, 5),
                  c.covered)
            << c.storedStart << "-" << c.storedEnd << " / " << c.start << "-" << c.end;
}

TEST_F(TriangulationsTest, APairIsTriangulatedWhenARowOfItCoversTheSegment) {
    EXPECT_TRUE(Globals::isTriangulated(7, 9, 3, 12, 18));
    EXPECT_TRUE(Globals::isTriangulated(9, 7, 3, 12, 18));  // found the other way round
    EXPECT_FALSE(Globals::isTriangulated(7, 9, 3, 5, 14));
    EXPECT_FALSE(Globals::isTriangulated(7, 9, 4, 12, 18));
    // A relative always counts as triangulated with himself, here on chromosome 11, where no row
    // exists.
    EXPECT_TRUE(Globals::isTriangulated(7, 7, 11, 1, 2));
    // The option is read at each call: 5-15 overlaps the stored 10-30 by 5, which the earlier
    // minimum would have accepted.
    App::Options.OverlappingLength = 20;
    EXPECT_FALSE(Globals::isTriangulated(7, 9, 3, 5, 15));
}

TEST_F(TriangulationsTest, ManyStretchesGetTheirPartnersFromOneRead) {
    AddRow(7, 7, 3, 10, 30, 10);  // a row pairing the relative with itself
    AddRow(2, 7, 3, 11, 20, 8);
    const QVector<Globals::RelativeStretch> stretches = {{7, 3, 12, 18}, {9, 3, 12, 18},
                                                         {7, 3, 5, 14},  {7, 5, 41, 59},
                                                         {7, 4, 12, 18}, {12, 3, 12, 18}};
    // Counts the statements of one call, so that six stretches can be compared with a single one.
    const auto statementsFor = [](const QVector<Globals::RelativeStretch>& some) {
        const StatementCounter counter(*App::db);
        Globals::TriangulatedPartners(some);
        return counter.CountBesidesListedIds();
    };
    EXPECT_EQ(statementsFor(stretches), statementsFor(stretches.mid(0, 1)));
    const QVector<QSet<qint64>> partners = Globals::TriangulatedPartners(stretches);
    ASSERT_EQ(partners.size(), stretches.size());
    for (int index = 0; index < stretches.size(); ++index) {
        const Globals::RelativeStretch& s = stretches.at(index);
        // Results stand in the order of the input, with an empty set where nothing matches, and
        // must equal what the overload for a single stretch gives.
        EXPECT_EQ(partners.at(index),
                  Globals::TriangulatedPartners(s.relativeId, s.chr, s.start, s.end))
            << index;
        EXPECT_FALSE(partners.at(index).contains(s.relativeId)) << index;
    }
    // Both 10-30 with 9 and 11-20 with 2 cover 12-18. The row of 7 with itself covers it too but
    // must not make 7 its own partner.
    EXPECT_EQ(partners.at(0), QSet<qint64>({9, 2}));
}

TEST_F(TriangulationsTest, ICWPartnersAreToICWWithoutTheRelativeItself) {
    AddRow(7, 7, 0, 0, 0, 0);
    // The repeated 7 must neither fail nor change the result.
    const QHash<qint64, QSet<qint64>> partners = Globals::ICWPartners({7, 9, 12, 7});
    for (const qint64 relative : {7, 9, 12}) {
        const QVector<qint64> icw = Globals::ToICW(relative).mid(1);
        EXPECT_EQ(partners.value(relative), QSet<qint64>(icw.cbegin(), icw.cend())) << relative;
    }
    EXPECT_EQ(partners.value(7), QSet<qint64>({9, 4}));
    // A relative without partners has no key at all. The loop above still passes for 12, because
    // value() gives an empty set for a missing key.
    EXPECT_FALSE(partners.contains(12));
}

}  // namespace
