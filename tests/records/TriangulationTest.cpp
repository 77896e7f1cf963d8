/*
 * Tests how a pair of relatives who match each other is stored. AddToDatabase first turns match
 * keys into relative Ids, then looks for rows of the same pair, and either widens an overlapping
 * row, adds a new one or refuses. Chromosome 0 marks a plain ICW link, which has no segment; other
 * chromosomes here carry a triangulated segment. The outcome is told by the return value together
 * with ErrorMsg, so the tests check both along with the stored rows.
 */
#include "WriterFixture.h"
#include "records/Triangulation.h"

namespace {

class TriangulationTest : public WriterFixture {
  protected:
    // A and B are known at source 3 and C at source 2. A pair that asks at source 3 therefore
    // finds relatives 5 and 6, but not 7.
    void SetUp() override {
        WriterFixture::SetUp();
        AddKeyedRelative(5, "A", 3);
        AddKeyedRelative(6, "B", 3);
        AddKeyedRelative(7, "C", 2);
    }

    // Builds a pair that is not stored yet. It carries keys but no relative Ids, so AddToDatabase
    // has to resolve them, and without further arguments it is an ICW link.
    static Triangulation Pair(const QString& key1, const QString& key2, qint64 chr = 0,
                              double start = 0, double end = 0, double cM = 0) {
        Triangulation pair;
        pair.r1MatchKey = key1;
        pair.r2MatchKey = key2;
        pair.MatchSource = 3;
        pair.Chr = chr;
        pair.StartPoint = start;
        pair.EndPoint = end;
        pair.cMs = cM;
        return pair;
    }

    // Writes the row without going through the record class, so a test can choose the order of the
    // relatives and another source. Returns the new row's Id.
    static qint64 StoreRow(qint64 first, qint64 second, qint64 chr, double start, double end,
                           double cM, qint64 source = 3) {
        return Add("Triangulations", {{"RelativeId1", first},
                                      {"RelativeId2", second},
                                      {"MatchSource", source},
                                      {"Chr", chr},
                                      {"Start_Point", start},
                                      {"End_Point", end},
                                      {"cMs", cM}});
    }

    // Packs what a widening may change into one text, such as "15-30 12cM src 3". QString::arg
    // drops trailing zeros, so 15.0 reads as 15.
    static QString Stored(qint64 id) {
        const RowSet row = WriterFixture::Row("Triangulations", id);
        return QString("%1-%2 %3cM src %4")
            .arg(row.Double("Start_Point"))
            .arg(row.Double("End_Point"))
            .arg(row.Double("cMs"))
            .arg(row.Integer("MatchSource"));
    }
};

TEST_F(TriangulationTest, KeysAreResolvedBeforeThePairIsTested) {
    const struct {
        const char* key1;
        const char* key2;
        qint64 source;
        // The Ids expected after the call. One key that is found is kept even when the other is
        // not: A and C at source 3 give 5 and -1.
        qint64 r1;
        qint64 r2;
    } cases[] = {
        {"X", "Y", 3, -1, -1},
        {"X", "B", 3, -1, 6},
        {"A", "C", 3, 5, -1},
        {"A", "A", 3, 5, 5},  // one and the same relative
    };
    for (const auto& c : cases) {
        Triangulation pair = Pair(c.key1, c.key2);
        pair.MatchSource = c.source;
        // A word set beforehand shows that a refused pair leaves ErrorMsg alone instead of
        // clearing it.
        pair.ErrorMsg = "builder's word";
        EXPECT_FALSE(pair.AddToDatabase()) << c.key1 << c.key2;
        EXPECT_EQ(pair.r1, c.r1);
        EXPECT_EQ(pair.r2, c.r2);
        EXPECT_EQ(pair.ErrorMsg, "builder's word");
    }
    Triangulation anySource = Pair("A", "C");
    anySource.MatchSource = -1;
    EXPECT_TRUE(anySource.AddToDatabase()) << "source -1 finds keys at every source";
    EXPECT_EQ(Count("Triangulations"), 1);
}

TEST_F(TriangulationTest, AnICWLinkIsStoredOncePerPairInEitherOrder) {
    // The stored row has chromosome 4, so it must not block the ICW link of the same two
    // relatives.
    StoreRow(5, 6, 4, 10, 20, 8);
    Triangulation first = Pair("A", "B");
    EXPECT_TRUE(first.AddToDatabase()) << "a triangulation of the pair is no ICW link";
    EXPECT_EQ(first.ErrorMsg, "Triangulation/ICW Added");
    Triangulation reversed = Pair("B", "A");
    reversed.ErrorMsg = "earlier";
    EXPECT_FALSE(reversed.AddToDatabase());
    EXPECT_EQ(reversed.ErrorMsg, "earlier");
    // Here the relative Ids are set and the keys left out, and the link added above is still
    // recognised.
    Triangulation given;
    given.r1 = 5;
    given.r2 = 6;
    EXPECT_FALSE(given.AddToDatabase());
    EXPECT_EQ(Count("Triangulations", "Chr = 0"), 1);
}

TEST_F(TriangulationTest, AnOverlappingTriangulationWidensTheFirstRowOfThePair) {
    // The stored row spans 15 to 30. A segment of 10-20 makes it 10-30 and one of 30-40 makes it
    // 15-40, while 31-40 and 1-14.9 miss it and get a row of their own.
    const struct {
        double start;
        double end;
        bool widened;
    } cases[] = {
        {10, 20, true},  {30, 40, true},  // touching ends count
        {18, 22, true},  {5, 50, true},   // lying within or around
        {31, 40, false}, {1, 14.9, false},
    };
    for (const auto& c : cases) {
        // Rows of the case before would overlap this one and spoil the count.
        App::db->Execute("DELETE FROM Triangulations");
        // Stored as 6-5 while the pair resolves to 5-6, so a match shows that the order of the
        // relatives does not matter.
        const qint64 row = StoreRow(6, 5, 5, 15, 30, 12);
        Triangulation pair = Pair("A", "B", 5, c.start, c.end, 9);
        EXPECT_TRUE(pair.AddToDatabase());
        EXPECT_EQ(pair.ErrorMsg,
                  c.widened ? "Triangulation/ICW Updated" : "Triangulation/ICW Added");
        EXPECT_EQ(Count("Triangulations"), c.widened ? 1 : 2) << c.start << "-" << c.end;
        if (c.widened) {
            // The span grows to the outer ends of both segments, and 12 cM stays because the new 9
            // is smaller.
            EXPECT_EQ(Stored(row), QString("%1-%2 12cM src 3")
                                       .arg(std::min(15.0, c.start))
                                       .arg(std::max(30.0, c.end)));
        }
    }
}

TEST_F(TriangulationTest, OnlyTheSamePairAndChromosomeAreWidened) {
    // Both this row and the next overlap 10-20. The first takes the lower start and the larger cM,
    // 15-30 with 12 becoming 10-30 with 20, and the second is left as it was.
    const qint64 first = StoreRow(5, 6, 5, 15, 30, 12, 2);
    const qint64 second = StoreRow(5, 6, 5, 12, 18, 7);
    // Another partner and, below, another chromosome: the same span, but neither may be touched.
    StoreRow(5, 7, 5, 10, 20, 7);
    StoreRow(5, 6, 6, 10, 20, 7);
    Triangulation pair = Pair("A", "B", 5, 10, 20, 20);
    EXPECT_TRUE(pair.AddToDatabase());
    EXPECT_EQ(Stored(first), "10-30 20cM src 2") << "the first report's source stays";
    EXPECT_EQ(Stored(second), "12-18 7cM src 3");
    EXPECT_EQ(Count("Triangulations"), 4);

    Triangulation elsewhere = Pair("A", "B", 7, 10, 20, 9);
    EXPECT_TRUE(elsewhere.AddToDatabase());
    EXPECT_EQ(elsewhere.ErrorMsg, "Triangulation/ICW Added");
}

TEST_F(TriangulationTest, UpdateDatabaseWithoutRowsWidensNothing) {
    Triangulation pair = Pair("A", "B", 5, 10, 20);
    // Having no row set and having an empty one mean the same: false, with no outcome word, which
    // leaves the caller to insert.
    EXPECT_FALSE(pair.UpdateDatabase(std::nullopt));
    EXPECT_FALSE(pair.UpdateDatabase(App::db->Query("SELECT * FROM Triangulations")));
    EXPECT_TRUE(pair.ErrorMsg.isEmpty());
}

TEST_F(TriangulationTest, AFailedInsertGivesAFailureWord) {
    RefuseWrites("Triangulations");
    Triangulation pair = Pair("A", "B");
    EXPECT_FALSE(pair.AddToDatabase());
    EXPECT_EQ(pair.ErrorMsg, "Database Error: refused");
    // No import is running in this test, so the failure is also shown to the user, and just once.
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("Triangulation/AddToDatabase"));
}

TEST_F(TriangulationTest, AFailedWideningStoresNoNewRow) {
    const qint64 row = StoreRow(6, 5, 5, 15, 30, 12);
    // This trigger refuses updates alone, so an insert would still succeed. The unchanged count
    // thus proves that a failed widening does not fall back to adding a row.
    App::db->Execute(
        "CREATE TRIGGER refuse_widen BEFORE UPDATE ON Triangulations BEGIN SELECT "
        "RAISE(ABORT, 'refused'); END");
    // TearDown of the fixture sets the state back, so it does not leak into later tests.
    App::ImportState = App::ImportThreadState::Running;
    Triangulation pair = Pair("A", "B", 5, 20, 40, 9);
    EXPECT_FALSE(pair.AddToDatabase());
    EXPECT_EQ(pair.ErrorMsg, "Database Error: refused");
    EXPECT_EQ(Count("Triangulations"), 1);
    EXPECT_EQ(Stored(row), "15-30 12cM src 3");
    EXPECT_TRUE(platform.messages.isEmpty()) << "no message while an import runs";
}

TEST_F(TriangulationTest, ARecordAsACsvLine) {
    EXPECT_EQ(Triangulation().toLine(), "\"\",\"\",\"-1\",\"0\",\"0.0\",\"0.0\",\"0.0\",\n");
    // Quotes inside a key are doubled, and positions and cM are rounded to one decimal: 10.26
    // becomes 10.3 and 9.04 becomes 9.0. The line ends with a comma before its line break.
    Triangulation pair = Pair("A \"x\"", "B", 7, 10.26, 20, 9.04);
    EXPECT_EQ(pair.toLine(), "\"A \"\"x\"\"\",\"B\",\"3\",\"7\",\"10.3\",\"20.0\",\"9.0\",\n");
}

}  // namespace
