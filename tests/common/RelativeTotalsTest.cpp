/*
 * Exercises the update that records what a relative shares with a profile: segment count, total,
 * largest segment and relationship. The tests work on the pair of relative 5 and profile 1, change
 * it through UpdateProfileToRelative and read the table back. The outcome depends on what is
 * stored already: a missing pair is inserted, zeros leave stored numbers alone, and the
 * relationship is either a band derived from the total or a typed text that totals do not touch.
 */
#include "RecordFixture.h"
#include "common/RelativeTotals.h"
#include "db/DatabaseError.h"
#include "support/TableReadBlocker.h"

namespace {

class RelativeTotalsTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // The pair rows below refer to relative 5, so it is added before any of them.
        AddRelatives({5});
    }

    struct Pair {
        qint64 segments;
        double shared;
        double largest;
        QString relationship;
    };

    static Pair Stored() {
        const RowSet row = App::db->Query(
            "SELECT * FROM RelativeToProfile WHERE RelativeId = 5 AND ProfileId = 1");
        // The values fill Pair by position, so their order must follow the order of its fields.
        return {row.Integer("Segments"), row.Double("DNA_Shared"), row.Double("Largest_Segment"),
                row.Text("Relationship")};
    }
};

TEST_F(RelativeTotalsTest, ANewPairTakesTheNumbersAndTheBandOrTheGivenText) {
    const struct {
        qint64 segments;
        double shared;
        QString text;
        QString relationship;
    } cases[] = {
        {4, 250, "", "2nd Cousin"}, {4, 250, "Half Sibling", "Half Sibling"}, {0, 0, "", ""}};
    for (const auto& c : cases) {
        // Without the pair's row the call has to insert one; a row left from the previous case
        // would turn this into an update.
        App::db->Execute("DELETE FROM RelativeToProfile");
        Globals::UpdateProfileToRelative(5, 1, c.segments, c.shared, 30, c.text);
        const Pair pair = Stored();
        EXPECT_EQ(pair.segments, c.segments);
        EXPECT_EQ(pair.shared, c.shared);
        EXPECT_EQ(pair.largest, 30);
        EXPECT_EQ(pair.relationship, c.relationship);
    }
}

TEST_F(RelativeTotalsTest, BandsFollowTheTotalsWhileTypedRelationshipsStay) {
    // A stored text that names a band, in any case, may be replaced by the band of the new total:
    // "close family" at 1300 is rewritten as "Close Family". "Half Sibling" is no band, so it
    // survives a rise from 100 to 2000. A text given with the call wins over both.
    const struct {
        QVariant stored;
        double storedCM;
        double shared;
        QString text;
        QString relationship;
    } cases[] = {
        {"3rd Cousin", 100, 150, "", "2nd Cousin"},  // a band rises with the total
        {"3rd Cousin", 200, 100, "", "3rd Cousin"},  // and does not fall
        {"close family", 1200, 1300, "", "Close Family"},
        {"Distant Cousin", 30, 25, "", "4th Cousin"},  // "Distant Cousin" follows either way
        {"Half Sibling", 100, 2000, "", "Half Sibling"},
        {"Half Sibling", 100, 2000, "Close Family", "Close Family"},
        {"2nd Cousin", 300, 100, "Uncle", "Uncle"},
        {"", 0, 80, "", "3rd Cousin"},  // an empty relationship gets the band
        {QVariant(), 0, 80, "", "3rd Cousin"},
        // An update without a total keeps the relationship with the stored totals.
        {"Distant Cousin", 30, 0, "", "Distant Cousin"},
        {"", 30, 0, "", ""},
    };
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM RelativeToProfile");
        Add("RelativeToProfile", {{"RelativeId", 5},
                                  {"ProfileId", 1},
                                  {"Relationship", c.stored},
                                  {"DNA_Shared", c.storedCM}});
        // Segments and largest segment are passed as 0, which leaves the total and the text as the
        // inputs that decide the relationship.
        Globals::UpdateProfileToRelative(5, 1, 0, c.shared, 0, c.text);
        EXPECT_EQ(Stored().relationship, c.relationship)
            << c.stored.toString().toStdString() << " " << c.storedCM << " -> " << c.shared;
    }
}

TEST_F(RelativeTotalsTest, AnUpdateNeverResetsACountOrTotalToZero) {
    Add("RelativeToProfile", {{"RelativeId", 5},
                              {"ProfileId", 1},
                              {"Segments", 3},
                              {"DNA_Shared", 40.0},
                              {"Largest_Segment", 20.0},
                              {"Relationship", "4th Cousin"}});
    Globals::UpdateProfileToRelative(5, 1, 0, 0, 0, "");
    Pair pair = Stored();
    EXPECT_EQ(pair.segments, 3);
    EXPECT_EQ(pair.shared, 40);
    EXPECT_EQ(pair.largest, 20);
    // Numbers above zero replace the stored ones even when they are lower, so the total drops from
    // 40 to 15. The relationship stays, because a band does not fall with the total.
    Globals::UpdateProfileToRelative(5, 1, 1, 15, 15, "");
    pair = Stored();
    EXPECT_EQ(pair.segments, 1);
    EXPECT_EQ(pair.shared, 15);
    EXPECT_EQ(pair.largest, 15);
    EXPECT_EQ(pair.relationship, "4th Cousin");
    EXPECT_EQ(Count("RelativeToProfile"), 1);
}

TEST_F(RelativeTotalsTest, OnlyThePairsFirstRowChanges) {
    const qint64 first = Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 1}});
    Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 1}});
    Globals::UpdateProfileToRelative(5, 1, 2, 50, 30, "");
    EXPECT_EQ(Count("RelativeToProfile", "DNA_Shared = 50"), 1);
    // The count shows that a single row changed; reading by Id shows that it is the one inserted
    // first.
    EXPECT_EQ(Read("SELECT DNA_Shared FROM RelativeToProfile WHERE Id = ?", {first}).toDouble(),
              50);
}

TEST_F(RelativeTotalsTest, FailuresPassToTheCallerAndAFailedLookupAddsNoRow) {
    Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 1}, {"DNA_Shared", 10.0}});
    {
        // The block ends the blocker's life before the later calls need to read the table. A
        // lookup failure mistaken for a missing pair would insert a second row, which the final
        // count of 1 rules out.
        TableReadBlocker blocker(*App::db, "RelativeToProfile");
        EXPECT_THROW(Globals::UpdateProfileToRelative(5, 1, 1, 50, 30, ""), DatabaseError);
    }
    // Reads work again, so this call gets past the lookup and fails at the write.
    RefuseWrites("RelativeToProfile");
    EXPECT_THROW(Globals::UpdateProfileToRelative(5, 1, 1, 50, 30, ""), DatabaseError);
    // Writes are still refused here, so a call that ignored the flag would throw and fail the
    // test. The flag is set back because the counts below come from the database.
    App::isConnected = false;
    Globals::UpdateProfileToRelative(5, 1, 1, 50, 30, "");
    App::isConnected = true;
    EXPECT_EQ(Count("RelativeToProfile"), 1);
    EXPECT_EQ(Count("RelativeToProfile", "DNA_Shared = 10"), 1);
}

}  // namespace
