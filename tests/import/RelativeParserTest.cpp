/*
 * Feeds single lines to FormatRelative and checks the Relative it returns: the outcome word in
 * ErrorMsg, empty when the line is accepted, and the fields it filled. Each test gives a source
 * name and a column map of "field:column" pairs, from which the fixture builds fresh settings with
 * the options in force. The database takes part only through lookups of match keys and profile
 * keys, so tests add the rows they need before parsing. No relative is written by the parsing
 * tested here.
 */
#include <gtest/gtest.h>

#include "common/RecordFixture.h"
#include "common/TextHelpers.h"
#include "import/RelativeImport.h"
#include "support/TableReadBlocker.h"

namespace {

using RelativeImport::FormatRelative;

// Relative lines read for profile 1 under the column maps of the tests.
class RelativeParserTest : public RecordFixture {
  protected:
    // The profile is a member created together with the fixture, so it already exists here.
    // GoogleTest builds a new fixture for each test, so changes to it do not carry over.
    void SetUp() override {
        RecordFixture::SetUp();
        App::InitializeStaticArrays();
        profile->Id = 1;
        profile->ProfileName = "Profile 1";
    }

    // The minimum column count is derived from the map and not given by the tests:
    // "26:1;27:2;12:5" needs five columns, so "K1~Ann" is too short while "K1~Ann~~~" passes, its
    // empty fields included.
    RelativeImport::Settings For(const QString& source, const QString& columnMap) const {
        RelativeImport::Settings settings;
        settings.InputColumns = columnMap;
        settings.MatchSource = source;
        settings.UseCurrentProfile = true;
        settings.MinimumColumnCount = ImportFields::MinimumColumnCount(columnMap);
        settings.CurrentProfile = profile;
        settings.Options = App::Options;
        return settings;
    }

    // Settings are built anew on each call, so a test can change App::Options between two calls.
    Relative Parse(const QString& source, const QString& columnMap, const QString& line) const {
        return FormatRelative(line, For(source, columnMap));
    }

    // A stored relative with the key at the source.
    static void AddKeyed(qint64 id, const QString& key, qint64 source, bool isPrimary = true) {
        Add("Relatives", {{"Id", id}, {"Relative_Name", QString("Relative %1").arg(id)}});
        Add("MatchKeys", {{"MatchSource", source},
                          {"MatchKey", key},
                          {"RelativeId", id},
                          {"IsNew", true},
                          {"isPrimaryKey", isPrimary}});
    }

    std::shared_ptr<Profile> profile = std::make_shared<Profile>();
};

TEST_F(RelativeParserTest, LineShapesGiveTheirOutcomeWords) {
    // Each pair is a field number and a 1-based column: here the key, the name, the email and the
    // shared cM come from columns 1 to 4.
    const QString map = "26:1;27:2;31:3;48:4";
    const struct {
        const char* source;
        const char* map;  // nullptr: the common map
        const char* line;
        // Empty means that the line is accepted.
        const char* word;
    } cases[] = {
        {"FTDNA", nullptr, "K1~Ann~a@b~20", ""},
        {"FTDNA", nullptr, "K1~Ann~a@b", "Too few columns"},
        {"FTDNA", "26:1;27:2;12:5", "K1~Ann", "Too few columns"},
        {"FTDNA", "26:1;27:2;12:5", "K1~Ann~~~", ""},
        {"FTDNA", "", "K1~Ann", "Bad Template"},
        {"FTDNA", "26;27:2:1", "K1~Ann", "Key Blank"},
        {"FTDNA", "26.0:1;27.0:2", "K1~Ann", ""},
        {"FTDNA", "26:0;27:2", "K1~Ann", "FormatRelative bad data"},
        {"FTDNA", "26:x;27:2", "K1~Ann", "FormatRelative bad data"},
        {"FTDNA", "26:1;27:2;12:0;99:x", "K1~Ann", ""},
        {"FTDNA", nullptr, "~Ann~~", "Key Blank"},
        {"FTDNA", nullptr, "K1~~~", "Name Blank"},
        {"FTDNA", nullptr, "~~~", "Key Blank"},
        {"FTDNA", nullptr, "   ~  ~~", "Key Blank"},
        {"23andMe", nullptr, "K~Name~~", "Title Row"},
        {"23andMe", nullptr, "K~display  name~~", "Title Row"},
        {"23andMe", nullptr, "K~Display~~", ""},
        {"FTDNA", nullptr, "K~Full Name~E-MAIL~", "Title Row"},
        {"FTDNA", nullptr, "K~Name~~", ""},
        {"GedMatch", nullptr, "K~NAME~~", "Title Row"},
        {"MyHeritage", nullptr, "K~Name~E-mail~", ""},
        {"Archived", nullptr, "K~Name~~", "Title Row"},
        {"Archived", nullptr, "MatchId~Ann~~", "Title Row"},
        {"Archived", nullptr, "matchid~~~", "Name Blank"},
        {"Archived", nullptr, "~name~~", "Key Blank"},
        {"Archived", nullptr, "K~Ann~~6.9", "< Minimum cMs"},
        {"Archived", nullptr, "K~Name~~6.9", "< Minimum cMs"},
        {"Archived", nullptr, "K~Ann~~7", ""},
        {"Archived", nullptr, "K~Ann~~0", ""},
        {"Archived", nullptr, "K~Ann~~", ""},
        {"FTDNA", nullptr, "K~Ann~~0.5", ""},
    };
    // The cases also fix which check wins. A blank key is reported before a blank name, and an
    // Archived line with 6.9 cM falls under the minimum even if its name reads "Name". Totals of 0
    // or blank pass that minimum, 7 is just enough, and FTDNA lines have none. A bad column
    // matters only for a known field: "12:0;99:x" is ignored, "26:0" is not.
    for (const auto& c : cases) {
        const QString caseMap = c.map ? QString(c.map) : map;
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.source, caseMap, c.line).toStdString());
        EXPECT_EQ(Parse(c.source, caseMap, c.line).ErrorMsg, c.word);
    }
}

TEST_F(RelativeParserTest, EveryRelativeKeyFillsItsField) {
    // Lets the key "P2" in column 8 find profile 2, which must win over the current profile 1.
    Add("ProfileKeys", {{"ProfileId", 2}, {"ProfileKey", "P2"}, {"SourceName", "FTDNA"}});
    const QString map =
        "26:1;27:2;28:3;31:4;32:5;33:6;34:7;36:8;37:9;38:10;39:11;40:12;41:13;42:14;47:15;"
        "48:16;49:17;50:18;53:19";
    const Relative r = Parse("FTDNA", map,
                             "  K1 ~ Ann   Lee ~ Jo \"O'Dea\"* ~a@b~[West, East]~Here, There~"
                             "http://tree~P2~H1~a note~http://dna~R1b~F~Smith/Jones,Lee~"
                             "maternal~12.5 cM~3.7~K1b~ my  own ");
    EXPECT_EQ(r.ErrorMsg, "");
    EXPECT_EQ(r.DataSource, 2);
    // K1 is not stored, so the relative has no Id yet.
    EXPECT_EQ(r.Id, -1);
    EXPECT_EQ(r.PrimaryKey, "K1");
    EXPECT_EQ(r.Relative_Name, "Ann Lee");
    // Quotes, the apostrophe and the asterisk are dropped from the contact: Jo "O'Dea"* becomes Jo
    // ODea.
    EXPECT_EQ(r.Contact_Name, "Jo ODea");
    EXPECT_EQ(r.Email, "a@b");
    // Compared with the formatting helper's own result, so this checks that the field is passed
    // through it and not how it formats. The surname list below is treated alike.
    EXPECT_EQ(r.Ethnicity, Relative::FormatEthnicity("[West, East]"));
    EXPECT_EQ(r.Locations, "Here, There");
    EXPECT_EQ(r.Family_Tree, "http://tree");
    EXPECT_EQ(r.ProfileKey, "P2");
    EXPECT_EQ(r.ProfileId, 2);
    EXPECT_EQ(r.Maternal_Halogroup, "H1");
    EXPECT_EQ(r.Short_Note, "a note");
    EXPECT_EQ(r.Notes, "");
    EXPECT_EQ(r.OtherLink, "http://dna");
    EXPECT_EQ(r.Paternal_Halogroup, "R1b");
    EXPECT_EQ(r.Sex, "F");
    EXPECT_EQ(r.Surname_List, Relative::FormatSurnameList("Smith/Jones,Lee"));
    EXPECT_EQ(r.Side, "M");
    // The unit after the number is tolerated, so "12.5 cM" gives 12.5, and a segment count of
    // "3.7" is cut to 3.
    EXPECT_DOUBLE_EQ(r.TotalCMS, 12.5);
    EXPECT_EQ(r.TotalSegments, 3);
    EXPECT_EQ(r.SecondaryKey, "K1b");
    EXPECT_EQ(r.UserDefined, "my own");
    EXPECT_EQ(r.Archived_URL, "");

    // A profile key that is not stored gives -1 and does not fall back on the current profile, and
    // an unknown side becomes "?".
    const Relative other = Parse("FTDNA", "26:1;27:2;36:3;47:4", "K1~Ann~nobody's~x");
    EXPECT_EQ(other.ProfileId, -1);
    EXPECT_EQ(other.Side, "?");
    EXPECT_EQ(Parse("Nowhere", "26:1;27:2", "K1~Ann").DataSource, -1);
}

TEST_F(RelativeParserTest, KeysFollowTheSourceRules) {
    const QString id38 = "D-0123456789ABCDEF0123456789ABCDEF0123";
    // Guards the lengths used below: two ids of 38 characters and a hyphen make 77.
    ASSERT_EQ(id38.size(), 38);
    const QString pair77 = id38.toLower() + "-" + id38;
    // Only a MyHeritage field of exactly 77 characters is cut to its second id. With 76 or 78
    // characters, or at another source, the whole field stays the key.
    const struct {
        const char* source;
        QString field;
        QString key;
    } cases[] = {
        {"MyHeritage", pair77, id38},
        {"MyHeritage", pair77.left(76), pair77.left(76)},
        {"MyHeritage", pair77 + "X", pair77 + "X"},
        {"FTDNA", pair77, pair77},
        {"Archived", "https://archive/match/77", "https://archive/match/77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        const Relative r = Parse(c.source, "26:1;27:2", c.field + "~Ann");
        EXPECT_EQ(r.ErrorMsg, "");
        EXPECT_EQ(r.PrimaryKey, c.key);
        // For the Archived source the key field is also kept as the link; elsewhere the link stays
        // empty.
        EXPECT_EQ(r.Archived_URL, QString(c.source) == "Archived" ? c.key : QString());
    }
}

// The same columns give different keys depending on the order of the pairs. The primary key loses
// its quotes when read before the name and keeps them when read after it; for the secondary key it
// is the other way round.
TEST_F(RelativeParserTest, ThePairsRunInTheOrderOfTheColumnMap) {
    const QString line = "Ann  \"Lee\"~A123~Ann \"Lee\"";
    const Relative keyFirst = Parse("FTDNA", "26:1;27:1", line);
    EXPECT_EQ(keyFirst.PrimaryKey, "Ann Lee");
    EXPECT_EQ(keyFirst.Relative_Name, "Ann \"Lee\"");
    const Relative nameFirst = Parse("FTDNA", "27:1;26:1", line);
    EXPECT_EQ(nameFirst.PrimaryKey, "Ann \"Lee\"");

    const Relative secondAfterName = Parse("FTDNA", "26:2;27:1;50:3", line);
    EXPECT_EQ(secondAfterName.SecondaryKey, "Ann Lee");
    const Relative secondBeforeName = Parse("FTDNA", "26:2;50:3;27:1", line);
    EXPECT_EQ(secondBeforeName.SecondaryKey, "Ann \"Lee\"");
    EXPECT_EQ(secondBeforeName.UserDefined, "");

    // A later pair for the same field replaces the earlier one.
    EXPECT_EQ(Parse("FTDNA", "26:2;27:1;27:2", line).Relative_Name, "A123");
}

TEST_F(RelativeParserTest, GedMatchNamesTakeTheKitOnlyWithTheOption) {
    const QString line = "A123~Jane Doe";
    EXPECT_EQ(Parse("GedMatch", "26:1;27:2", line).Relative_Name, "Jane Doe");
    App::Options.AddGedMatchKits = true;
    EXPECT_EQ(Parse("GedMatch", "26:1;27:2", line).Relative_Name, "Jane Doe (A123)");
    // The kit is appended at the moment the name is read. With the name ahead of the key in the
    // map there is no kit yet, so the brackets stay empty.
    EXPECT_EQ(Parse("GedMatch", "27:2;26:1", line).Relative_Name, "Jane Doe ()");
    EXPECT_EQ(Parse("FTDNA", "26:1;27:2", line).Relative_Name, "Jane Doe");
    // With the kit appended, the heading's name is "Name (Kit)" and no longer matches a title, so
    // the line passes.
    const Relative title = Parse("GedMatch", "26:1;27:2", "Kit~Name");
    EXPECT_EQ(title.Relative_Name, "Name (Kit)");
    EXPECT_EQ(title.ErrorMsg, "");
}

TEST_F(RelativeParserTest, StoredKeysAreSkippedOrPassedUnderTheOptions) {
    // K5 is a primary key and K6 a secondary one, both at source 2, which is FTDNA. K7 is stored
    // at source 6, so an FTDNA line must not find it.
    AddKeyed(5, "K5", 2);
    AddKeyed(6, "K6", 2, false);
    AddKeyed(7, "K7", 6);
    // The bad column shows whether the later pairs ran.
    const QString map = "26:1;31:0;27:2";
    const struct {
        bool skipRelatives;
        bool usePrimaryKey;
        const char* key;
        const char* word;
        qint64 id;
    } cases[] = {
        {false, false, "K5", "FormatRelative bad data", 5},
        {true, false, "K5", "Existing Relative Skipped", 5},
        {false, false, "K6", "FormatRelative bad data", 6},
        {false, true, "K6", "Skipped Other Relative", 6},
        {true, true, "K6", "Existing Relative Skipped", 6},
        {false, true, "K9", "FormatRelative bad data", -1},
        {true, true, "K7", "FormatRelative bad data", -1},  // stored at another source
    };
    // "FormatRelative bad data" therefore means that the key was let through. With both options
    // on, SkipRelatives decides first, which is why K6 then gives "Existing Relative Skipped".
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QString("%1 %2 %3").arg(c.skipRelatives).arg(c.usePrimaryKey).arg(c.key).toStdString());
        App::Options.SkipRelatives = c.skipRelatives;
        App::Options.UsePrimaryKey = c.usePrimaryKey;
        const Relative r = Parse("FTDNA", map, QString(c.key) + "~Ann");
        EXPECT_EQ(r.ErrorMsg, c.word);
        // The Id of the stored relative is filled in even when the line is refused.
        EXPECT_EQ(r.Id, c.id);
        // The name's pair comes last in the map, so it is never reached, whether the key or the
        // bad column stopped the line.
        EXPECT_EQ(r.Relative_Name, "");
    }
    // Back to the defaults, since the last case left both options on and the stored K7 would be
    // skipped.
    App::Options = UserOptions();
    EXPECT_EQ(Parse("Nowhere", "26:1;27:2", "K7~Ann").Id, 7)
        << "an unknown source looks at every source";
}

TEST_F(RelativeParserTest, AKeyThatCannotBeLookedUpRefusesTheLine) {
    // Puts the parser in the state it has during an import, where a database error must end up in
    // the line's outcome and not in a message to the user.
    App::ImportState = App::ImportThreadState::Running;
    // The lambda confines the blocker to this one parse, so the table can be read again before the
    // checks run.
    const Relative r = [&] {
        TableReadBlocker blocker(*App::db, "MatchKeys");
        return Parse("FTDNA", "26:1;27:2", "K1~Ann");
    }();
    // The state is global and would otherwise still read as running in later tests.
    App::ImportState = App::ImportThreadState::NotRunning;
    // Only the prefix is fixed; the rest is the error's own text.
    EXPECT_TRUE(r.ErrorMsg.startsWith("Database Error: ")) << r.ErrorMsg.toStdString();
    EXPECT_TRUE(platform.messages.isEmpty());
}

}  // namespace
