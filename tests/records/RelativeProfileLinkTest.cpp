/*
 * Checks the link between a relative and a profile, a row of RelativeToProfile holding totals,
 * relationship, side and sharing flag. Most tests store a row with StorePair, pass a record from
 * Linked to AddProfileToRelative and read the row back with Pair. They fix which incoming values
 * may change a stored link and which profile the link belongs to. One test goes through
 * AddRelativeToDatabase instead, where ReplaceData also matters.
 */
#include "WriterFixture.h"
#include "records/Relative.h"

namespace {

class RelativeProfileLinkTest : public WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        AddRelatives({5});
    }

    // Relative 5 is addressed by its id and needs no key. A profileId of -1 leaves the profile to
    // be found from the profile key or the current profile.
    static Relative Linked(qint64 profileId, qint64 source, qint64 segments, double cM,
                           const QString& side = {}) {
        Relative person;
        person.Id = 5;
        person.ProfileId = profileId;
        person.DataSource = source;
        person.TotalSegments = segments;
        person.TotalCMS = cM;
        person.Side = side;
        return person;
    }

    // Clears the table first, so repeated calls in a loop leave one link, not several. The default
    // relationship is the name of a band, which a changed total may replace.
    static void StorePair(qint64 segments, double cM, const QVariant& side = "?",
                          const QVariant& relationship = "3rd Cousin") {
        App::db->Execute("DELETE FROM RelativeToProfile");
        Add("RelativeToProfile", {{"RelativeId", 5},
                                  {"ProfileId", 1},
                                  {"Segments", segments},
                                  {"DNA_Shared", cM},
                                  {"Side", side},
                                  {"Relationship", relationship},
                                  {"Shared_23andMe_Status", false}});
    }
};

// A total of 250 cM falls into the band "2nd Cousin". The side is stored in capitals, "p" as "P",
// and one that is not recognised, such as "x", becomes "?". A total of 0 gives no band, so the
// relationship stays null.
TEST_F(RelativeProfileLinkTest, ANewLinkCarriesTheTotalsBandSharingAndSide) {
    Relative person = Linked(1, 1, 6, 250, "p");
    person.M23_Sharing = true;
    person.AddProfileToRelative(1);
    RowSet pair = Pair(5, 1);
    EXPECT_EQ(pair.Integer("Segments"), 6);
    EXPECT_EQ(pair.Double("DNA_Shared"), 250);
    EXPECT_EQ(pair.Text("Relationship"), "2nd Cousin");
    EXPECT_TRUE(pair.Boolean("Shared_23andMe_Status"));
    EXPECT_EQ(pair.Text("Side"), "P");

    App::db->Execute("DELETE FROM RelativeToProfile");
    Linked(1, 1, 0, 0, "x").AddProfileToRelative(1);
    const RowSet bare = Pair(5, 1);
    EXPECT_EQ(bare.Value("Relationship"), QVariant()) << "no band without a total";
    EXPECT_EQ(bare.Text("Side"), "?");
}

// The stored link has 10 segments and 80 cM. From source 2 each number can only rise: 7 and 60
// change nothing, 12 and 95 replace both, and 14 without a total raises the count alone. Source 5
// may lower them, to 7 and 60, but only when it brings a total.
TEST_F(RelativeProfileLinkTest, StoredTotalsRiseAndOnlyTheArchivedSourceLowersThem) {
    const struct {
        qint64 source;
        qint64 segments;
        double cM;
        qint64 storedSegments;
        double storedCM;
    } cases[] = {
        {2, 7, 60, 10, 80}, {2, 12, 95, 12, 95},
        {5, 7, 60, 7, 60},  {2, 14, 0, 14, 80},  // without a total the count can still rise
        {5, 3, 0, 10, 80},  // and an archived line without a total lowers nothing
    };
    for (const auto& c : cases) {
        StorePair(10, 80);
        Linked(1, c.source, c.segments, c.cM).AddProfileToRelative(1);
        const RowSet pair = Pair(5, 1);
        EXPECT_EQ(pair.Integer("Segments"), c.storedSegments) << c.source << " " << c.segments;
        EXPECT_EQ(pair.Double("DNA_Shared"), c.storedCM) << c.source << " " << c.cM;
    }
    EXPECT_EQ(Count("RelativeToProfile"), 1);
}

// A stored band name is recalculated when the total rises, here from 100 to 250 cM. "Uncle" is not
// a band name, so it counts as typed by the user and stays even at 2000 cM.
TEST_F(RelativeProfileLinkTest, TheBandFollowsTheTotalWhileATypedRelationshipStays) {
    StorePair(4, 100);
    Relative sharing = Linked(1, 2, 4, 250);
    sharing.M23_Sharing = true;
    sharing.AddProfileToRelative(1);
    EXPECT_EQ(Pair(5, 1).Text("Relationship"), "2nd Cousin");
    EXPECT_FALSE(Pair(5, 1).Boolean("Shared_23andMe_Status")) << "a stored flag is kept";

    StorePair(4, 100, "?", "Uncle");
    Linked(1, 2, 4, 2000).AddProfileToRelative(1);
    EXPECT_EQ(Pair(5, 1).Text("Relationship"), "Uncle");
}

// Beside a total that stays, the stored relationship is stored again as its
// text: a text or a null stays as it is, a number becomes its text.
TEST_F(RelativeProfileLinkTest, BesideATotalThatStaysTheRelationshipIsStoredAsItsText) {
    const struct {
        QVariant stored;
        double cM;
        QString after;  // typeof:value
    } cases[] = {
        {"Uncle", 100, "text:Uncle"},
        {QVariant(), 100, "null:"},
        {"", 100, "text:"},
        {3, 100, "text:3"},
        {3, 0, "text:3"},
        {QVariant(), 250, "text:2nd Cousin"},
    };
    for (const auto& c : cases) {
        StorePair(4, 100, "?", c.stored);
        Linked(1, 2, 4, c.cM).AddProfileToRelative(1);
        // typeof tells a null from an empty text and the number 3 from the text "3", which reading
        // the value as text would hide.
        EXPECT_EQ(Read("SELECT typeof(Relationship) || ':' || ifnull(Relationship, '') FROM "
                       "RelativeToProfile")
                      .toString(),
                  c.after)
            << c.stored.toString().toStdString() << " / " << c.cM;
    }
}

// A stored "?" or null gives way to the incoming side, even to a blank one, unlike the merge of a
// segment, where a blank leaves "?" in place. A decided "M" stays.
TEST_F(RelativeProfileLinkTest, AStoredSideIsKeptUnlessUndecided) {
    const struct {
        QVariant stored;
        QString incoming;
        QString side;
    } cases[] = {{"M", "P", "M"}, {"?", "P", "P"}, {"?", "", ""}, {QVariant(), "mgf", "MGF"}};
    for (const auto& c : cases) {
        StorePair(1, 10, c.stored);
        Linked(1, 2, 1, 10, c.incoming).AddProfileToRelative(1);
        EXPECT_EQ(Pair(5, 1).Text("Side"), c.side) << c.stored.toString().toStdString();
    }
}

// The record's own ProfileId comes first, then its ProfileKey, then the current profile passed in.
// So KIT2 leads to profile 2 although 1 is current, and a given 3 wins over KIT2.
TEST_F(RelativeProfileLinkTest, TheProfileComesFromTheRecordItsProfileKeyOrTheCurrentProfile) {
    Add("ProfileKeys", {{"ProfileId", 2}, {"ProfileKey", "KIT2"}, {"SourceName", "FTDNA"}});
    Relative byKey = Linked(-1, 2, 1, 10);
    byKey.ProfileKey = "KIT2";
    byKey.AddProfileToRelative(1);
    EXPECT_EQ(byKey.ProfileId, 2);
    EXPECT_EQ(Count("RelativeToProfile", "ProfileId = 2"), 1);

    Relative unknownKey = Linked(-1, 2, 1, 10);
    unknownKey.ProfileKey = "KIT9";
    unknownKey.AddProfileToRelative(1);
    // The record takes on the current profile, but no link is written for it: the one row counted
    // below is that of profile 2.
    EXPECT_EQ(unknownKey.ProfileId, 1);
    EXPECT_EQ(Count("RelativeToProfile"), 1) << "an unknown kit links to no profile";

    Relative given = Linked(3, 2, 1, 10);
    given.ProfileKey = "KIT2";
    given.AddProfileToRelative(1);
    EXPECT_EQ(Count("RelativeToProfile", "ProfileId = 3"), 1);

    // Without a current profile nothing is linked, even though this record names profile 1 itself.
    Linked(1, 2, 1, 10).AddProfileToRelative(std::nullopt);
    EXPECT_EQ(Count("RelativeToProfile", "ProfileId = 1"), 0) << "no current profile";
}

// Two links with different sides show which one the writer touches. The record belongs to profile
// 2, so the link of profile 1 must keep its "M" throughout.
TEST_F(RelativeProfileLinkTest, TheWritersSideGoesToTheRecordsProfileOnly) {
    // The writer finds relative 5 through this key, as the record itself carries no id.
    Add("MatchKeys", {{"MatchSource", 2}, {"MatchKey", "K5"}, {"RelativeId", 5}});
    Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 1}, {"Side", "M"}});
    Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 2}, {"Side", "?"}});
    Relative person;
    person.PrimaryKey = "K5";
    person.DataSource = 2;
    person.ProfileId = 2;
    person.Side = "P";
    EXPECT_EQ(person.AddRelativeToDatabase(false), 5);
    EXPECT_EQ(Pair(5, 2).Text("Side"), "P");
    EXPECT_EQ(Pair(5, 1).Text("Side"), "M") << "the current profile's link is not touched";

    // "P" was decided by the first call, so "B" is ignored until ReplaceData is switched on.
    person.Side = "B";
    person.AddRelativeToDatabase(false);
    EXPECT_EQ(Pair(5, 2).Text("Side"), "P") << "a decided side stays";
    App::Options.ReplaceData = true;
    person.AddRelativeToDatabase(false);
    EXPECT_EQ(Pair(5, 2).Text("Side"), "B") << "unless the import replaces data";
    EXPECT_EQ(Pair(5, 1).Text("Side"), "M");
}

TEST_F(RelativeProfileLinkTest, ADatabaseErrorIsReportedAndWritesNothing) {
    RefuseWrites("RelativeToProfile");
    Linked(1, 2, 1, 10).AddProfileToRelative(1);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("Relative/AddProfileToRelative"));
    EXPECT_EQ(Count("RelativeToProfile"), 0);
}

}  // namespace
