/*
 * Checks the relative record apart from its profile links: its defaults, the recording and naming
 * of its match keys, the reading of sharing states, and the clean-up of imported texts. The key
 * tests work on the MatchKeys table, while the others need no stored rows. The surname tests also
 * tie Relative::FormatSurnameList to Globals::ToFormatedSurnameList, whose results have to agree.
 */
#include "WriterFixture.h"
#include "common/Lists.h"
#include "import/CsvExport.h"
#include "records/Relative.h"

namespace {

class RelativeTest : public WriterFixture {};

TEST_F(RelativeTest, ANewRecordHoldsItsDefaults) {
    // Taken before the record is made, because Status_Date defaults to the moment of construction.
    const QDateTime before = QDateTime::currentDateTime();
    const Relative person;
    EXPECT_EQ(person.Id, -1);
    EXPECT_EQ(person.DataSource, -1);
    EXPECT_EQ(person.ProfileId, -1);
    EXPECT_EQ(person.Status, 0);
    EXPECT_GE(person.Status_Date, before);
    EXPECT_TRUE(person.Relative_Name.isEmpty() && person.Side.isEmpty());
    EXPECT_FALSE(person.hasHint || person.M23_Sharing || person.M23_OpenSharing);
}

// True means that the key is on record, not that this relative owns it: K5 belongs to relative 5,
// and asking for relative 6 adds nothing. A relative without an id, a blank key and a refused
// write give false.
TEST_F(RelativeTest, AKeyIsRecordedOncePerSourceAndOnlyForAStoredRelative) {
    AddKeyedRelative(5, "K5", 2);
    AddRelatives({6});
    Relative person;
    EXPECT_FALSE(person.AddMatchKeyRecord(2, "K6", "Ann")) << "not stored yet";
    person.Id = 6;
    EXPECT_FALSE(person.AddMatchKeyRecord(2, "", "Ann"));
    EXPECT_TRUE(person.AddMatchKeyRecord(2, "K5", "Ann")) << "held by another relative";
    // Source -1 matches a key of any source. If none is found, the key is stored with -1 as its
    // source, as happens with K6 below.
    EXPECT_TRUE(person.AddMatchKeyRecord(-1, "K5", "Ann")) << "found at any source";
    EXPECT_EQ(Count("MatchKeys"), 1);

    EXPECT_TRUE(person.AddMatchKeyRecord(1, "K5", "Ann")) << "another source";
    EXPECT_TRUE(person.AddMatchKeyRecord(-1, "K6", ""));
    EXPECT_EQ(Ids("SELECT MatchSource FROM MatchKeys WHERE RelativeId = 6 ORDER BY Id"),
              (QVector<qint64>{1, -1}));

    RefuseWrites("MatchKeys");
    EXPECT_FALSE(person.AddMatchKeyRecord(2, "K7", ""));
    EXPECT_TRUE(platform.messages.isEmpty());
}

// Both key and source must match: source 1 and the unknown K6 leave the name null, and so does an
// empty name.
TEST_F(RelativeTest, AKeysNameIsStoredOnlyWhenGiven) {
    AddKeyedRelative(5, "K5", 2);
    Relative::UpdateKeyName("K5", 2, "");
    EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys"), QVariant());
    Relative::UpdateKeyName("K5", 1, "Bob");
    Relative::UpdateKeyName("K6", 2, "Bob");
    EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys"), QVariant());
    Relative::UpdateKeyName("K5", 2, "Bob");
    EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys"), "Bob");
}

// States are read regardless of case. One that is not recognised changes nothing, so flags set
// earlier remain, while the three hidden states set the status to 12.
TEST_F(RelativeTest, SharingStatesSetFlagsOrTheStatusAndNeverClearThem) {
    Relative person;
    person.Set23andMeSharing("shared");
    EXPECT_TRUE(person.M23_Sharing);
    person.Set23andMeSharing("OPEN_SHARING");
    EXPECT_TRUE(person.M23_Sharing && person.M23_OpenSharing);
    for (const char* other : {"", "SHARING", "unknown"}) person.Set23andMeSharing(other);
    EXPECT_TRUE(person.M23_Sharing && person.M23_OpenSharing);
    EXPECT_EQ(person.Status, 0);
    for (const char* none : {"NONE", "pre_youdot_anon", "PRE_YOUDOT_PUBLIC"}) {
        Relative hidden;
        hidden.Set23andMeSharing(none);
        EXPECT_EQ(hidden.Status, 12) << none;
    }
}

// Ethnicities lose brackets and spaces, and each comma becomes a line end, so an empty entry
// leaves an empty line. In locations a carriage return or tab becomes a comma, and three commas in
// a row shrink to two, not one.
TEST_F(RelativeTest, ImportTextsAreFormatted) {
    const QString eol = Globals::EndOfLine();
    EXPECT_EQ(Relative::FormatEthnicity("[Irish 60%, Scottish 40%]"),
              "Irish60%" + eol + "Scottish40%");
    EXPECT_EQ(Relative::FormatEthnicity("South Asian,,Other"), "SouthAsian" + eol + eol + "Other");
    EXPECT_EQ(Relative::FormatLocations("Kent\rOhio\tUtah"), "Kent,Ohio,Utah");
    EXPECT_EQ(Relative::FormatLocations("a,,,b"), "a,,b");
    EXPECT_EQ(Relative::FormatLocations("Smith &AMP; Sons"), "Smith & Sons");
    EXPECT_EQ(Relative::FormatSurnameList("Smith/Jones|Brown"),
              Globals::ToFormatedSurnameList("Smith;Jones;Brown", ";"));
    // Slash, backslash, bar and comma all separate surnames, and the result is sorted.
    EXPECT_EQ(Relative::FormatSurnameList("Smith\\Jones,Brown"), "Brown;Jones;Smith");
}

// The write stores an imported list as it is, so a formatted list must come
// out of the formatting again unchanged.
TEST_F(RelativeTest, AFormattedSurnameListIsLeftAsItIsByAnotherFormatting) {
    QString longList;
    // The remainders make names return at different intervals: name0 comes back at 97, 194, 291
    // and 388, NAME0 at 89, 178, 267 and 356. The long list is therefore full of repeats that
    // differ in case.
    for (int i = 0; i < 400; ++i) longList += QString("name%1 , NAME%2;").arg(i % 97).arg(i % 89);
    const QStringList lists = {
        "",
        " ; ;;  ",
        "O'Brien;o'brien;O'BRIEN;d'Arcy",
        "o'neil / mcdonald, MACDONALD",
        "Smith-Jones;SMITH JONES;smith - jones",
        "Smith/Adams;Brown",
        "Brown | Smith \\ Adams, Clark; Adams",
        "van der Berg;VAN DER BERG;maria da silva",
        "smith iii;Smith III;vi smith",
        "Müller;MÜLLER;müller;Mueller",
        "Straße;STRASSE;straße;ßmith",
        "İstanbul;ǆemal;ΣΜΙΘ;Ωμέγα",
        "Łukasz (Poland);Ng (?);\"Quoted\";under_score;dot.ted",
        "Tab\there;  many    spaces   ;line\r\nbreak\rend\n",
        "Zeta;zeta;Alpha;ALPHA;alpha;Beta",
        "\U0001D4D0bc;\U0001D4D0BC;é́",
        "1st;2ND;o'brien 2nd",
        longList,
    };
    for (const QString& list : lists) {
        const QString formatted = Relative::FormatSurnameList(list);
        // The result is compared with itself after a second pass, so this guards stability and
        // says nothing about what a list should become.
        EXPECT_EQ(Globals::ToFormatedSurnameList(formatted, ";"), formatted) << list.toStdString();
    }
}

}  // namespace
