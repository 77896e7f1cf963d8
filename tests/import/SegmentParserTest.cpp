/*
 * Feeds single lines, their columns parted by "~", to FormatMatch and checks the Match that comes
 * back: the word in ErrorMsg, empty for an accepted line, and the fields filled in on the way.
 * SetUp prepares settings that fit a well-formed line, and the tests change the column map,
 * source, options or profile in them before they call. The parser's checks run in a fixed order,
 * so several cases also pin which word wins when a line has more than one fault.
 */
#include <gtest/gtest.h>

#include "common/RecordFixture.h"
#include "import/SegmentImport.h"
#include "import/TemplateTestLine.h"

namespace {

using SegmentImport::FormatMatch;

// Lines of the FTDNA chromosome browser file (key and name in column 2,
// positions in base pairs) read for profile 1, whose FTDNA key is "ME".
class SegmentParserTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        App::InitializeStaticArrays();
        profile->Id = 1;
        profile->ProfileName = "Profile 1";
        profile->ProfileKeys = {{1, 1, "GM1", "GedMatch"}, {2, 1, "ME", "FTDNA"}};
        // A pair is a field number and a column counted from one: "12:3" takes field 12, the
        // chromosome, from the third column. Fields 8 and 10 share column 2, so the relative's
        // name is the key as well.
        settings.InputColumns = "8:2;10:2;12:3;13:4;14:5;15:6;16:7";
        settings.MatchSource = "FTDNA";
        settings.UseCurrentProfile = true;
        settings.MinimumColumnCount = 7;
        settings.CurrentProfile = profile;
    }

    // The settings point to this same object after SetUp, so a test that changes it changes what
    // the parser sees.
    std::shared_ptr<Profile> profile = std::make_shared<Profile>();
    SegmentImport::Settings settings;
};

// The order of the checks shows in lines with several faults. With a blank name, chromosome 0 and
// end 0 the word is "Key fields blank"; with the name filled in it is "End Point Missing", and
// with a valid end too "Invalid Chromosome".
TEST_F(SegmentParserTest, LineShapesGiveTheirOutcomeWords) {
    // A minimum itself passes: 7 cM is accepted and 6.99 refused, while chromosome 23 needs 10.
    // Positions are cut to tenths of a million, so an end of 99999 becomes 0 and counts as
    // missing. A number ends at the first character that doesn't fit: "1,234" SNPs read as 1 and
    // are too few, yet 0 or blank SNPs pass.
    const struct {
        const char* line;
        const char* word;
        qint64 chr;
    } cases[] = {
        {"Ann Lee~Ann Lee~1~1000000~5000000~20~500", "", 1},
        {"x~Ann Lee~X~1000000~5000000~10~500", "", 23},
        {"x~Ann Lee~x~1000000~5000000~10~500", "", 23},
        {"x~Ann Lee~23~1000000~5000000~10~500", "", 23},
        {"x~Ann Lee~98~1000000~5000000~10~500", "", 23},
        {"x~Ann Lee~7.9~1000000~5000000~10~500", "", 7},
        {"x~Ann Lee~0~1000000~5000000~10~500", "Invalid Chromosome", 0},
        {"x~Ann Lee~24~1000000~5000000~10~500", "Invalid Chromosome", 24},
        {"x~Ann Lee~Y~1000000~5000000~10~500", "Invalid Chromosome", 0},
        {"x~Ann Lee~~1000000~5000000~10~500", "Invalid Chromosome", 0},
        {"x~Ann Lee~0~1000000~0~10~500", "End Point Missing", 0},
        {"x~Ann Lee~3~1000000~99999~10~500", "End Point Missing", 3},
        {"x~Ann Lee~3~1000000~end~10~500", "End Point Missing", 3},
        {"x~~0~1000000~0~10~500", "Key fields blank", 0},
        {"x~Ann Lee~3", "Too few columns", 0},
        {"x~Ann Lee~3~1000000~5000000~6.99~500", "< Minimum cMs", 3},
        {"x~Ann Lee~3~1000000~5000000~7~500", "", 3},
        {"x~Ann Lee~23~1000000~5000000~9.9~500", "< Minimum X cMs", 23},
        {"x~Ann Lee~23~1000000~5000000~6~500", "< Minimum X cMs", 23},
        {"x~Ann Lee~3~1000000~5000000~8~199", "< Minimum SNPs", 3},
        {"x~Ann Lee~3~1000000~5000000~8~0", "", 3},
        {"x~Ann Lee~3~1000000~5000000~8~", "", 3},
        {"x~Ann Lee~3~start~5000000~8~300", "", 3},
        {"x~Ann Lee~3~1000000~5000000~12.5 cM~1,234", "< Minimum SNPs", 3},
        {"x~Ann Lee~3~9000000~5000000~10~500", "Start After End", 3},
        {"x~Ann Lee~3~5000000~5000000~10~500", "", 3},
        {"x~Ann Lee~3~1000000~5000000~NaN~500", "Invalid cMs", 3},
        {"x~Ann Lee~3~1000000~5000000~cM 12~500", "Invalid cMs", 3},
        {"x~Ann Lee~3~1000000~5000000~~500", "< Minimum cMs", 3},
        {"x~Ann Lee~~~~~", "End Point Missing", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Match match = FormatMatch(c.line, settings);
        EXPECT_EQ(match.ErrorMsg, c.word);
        EXPECT_EQ(match.Chr, c.chr);
    }
}

// A 23andMe download line of a match without a visible segment is accepted
// for its relative alone; other lines without a segment are refused.
TEST_F(SegmentParserTest, ATwentyThreeAndMeMatchWithoutASegmentIsAcceptedWithoutOne) {
    settings.MatchSource = "23andMe";
    settings.InputColumns = "8:1;10:2;54:3;12:4;13:5;14:6;15:7;16:8";
    settings.MinimumColumnCount = 8;
    const QString line = "https://you.23andme.com/profile/ab12/~Mary~Lee~~~~~";
    Match match = FormatMatch(line, settings);
    EXPECT_EQ(match.ErrorMsg, "");
    EXPECT_TRUE(match.NoVisibleSegment);
    EXPECT_EQ(match.MatchKey2, "ab12");
    EXPECT_EQ(match.RelativeName2, "Mary Lee");
    EXPECT_EQ(match.ProfileId1, 1);

    // The link ends without an id, so the relative has no key, and that is reported before the
    // lack of a segment.
    EXPECT_EQ(FormatMatch("https://you.23andme.com/profile/~Mary~Lee~~~~~", settings).ErrorMsg,
              "Key fields blank");
    // A line that names no match is no match without a segment.
    match = FormatMatch("https://you.23andme.com/profile/ab12/~~~~~~~", settings);
    EXPECT_FALSE(match.NoVisibleSegment);
    EXPECT_EQ(match.ErrorMsg, "End Point Missing");
    // A chromosome without positions is an incomplete segment, not an absent one, so the line is
    // refused.
    match = FormatMatch("https://you.23andme.com/profile/ab12/~Mary~Lee~1~~~~", settings);
    EXPECT_FALSE(match.NoVisibleSegment);
    EXPECT_EQ(match.ErrorMsg, "End Point Missing");
    settings.UseCurrentProfile = false;
    EXPECT_EQ(FormatMatch(line, settings).ErrorMsg, "End Point Missing");
    settings.UseCurrentProfile = true;
    settings.MatchSource = "FTDNA";
    EXPECT_EQ(FormatMatch(line, settings).ErrorMsg, "End Point Missing");
}

TEST_F(SegmentParserTest, AcceptedLineCarriesTheSegmentAndBothPeople) {
    const Match match =
        FormatMatch("  Ann   Lee ~ Ann  \"O'Lee\" ~2~12,345,678~23456789~12.5~1200", settings);
    EXPECT_EQ(match.ErrorMsg, "");
    EXPECT_EQ(match.MatchSource, 2);
    EXPECT_EQ(match.RelativeData.DataSource, 2);
    EXPECT_DOUBLE_EQ(match.Start_Point, 0.0);  // "12,345,678" reads as 12
    // 23456789 is 23.456789 million, cut to 23.4 and not rounded to 23.5.
    EXPECT_DOUBLE_EQ(match.End_Point, 23.4);
    EXPECT_DOUBLE_EQ(match.cMS, 12.5);
    EXPECT_EQ(match.SNPs, 1200);
    EXPECT_EQ(match.Side, "?");
    // Person 1 is the current profile, with its key at this source and its own name. The line's
    // person becomes person 2, who is no profile and so has the id -1.
    EXPECT_EQ(match.MatchKey1, "ME");
    EXPECT_EQ(match.RelativeName1, "Profile 1");
    EXPECT_EQ(match.ProfileId1, 1);
    EXPECT_EQ(match.ProfileId, 1);
    EXPECT_EQ(match.MatchKey2, "Ann OLee");
    EXPECT_EQ(match.RelativeName2, "Ann OLee");
    EXPECT_EQ(match.ProfileId2, -1);
    EXPECT_EQ(match.RelativeData.ProfileId, 1);
    EXPECT_FALSE(match.RelativeDataChanged);
}

// An entry that is no pair doesn't stop the parser: a bare "8" maps no key, so the key is blank. A
// chromosome column that is 0, negative, not a number or past the line's seven gives bad data, but
// "99:0" does no harm. Of two entries for one field the later counts: "12:5" would read 5000000 as
// the chromosome, but the "12:3" after it reads 1.
TEST_F(SegmentParserTest, BadColumnMapsAndColumnsAreRefusedWithoutCrashing) {
    const QString line = "Ann~Ann~1~1000000~5000000~20~500";
    const struct {
        const char* map;
        const char* word;
    } cases[] = {
        {"", "Bad Template"},
        {"8;10:2:3;12-3", "Key fields blank"},
        {"8:2;12:0;13:4;14:5;15:6", "FormatMatch bad data"},
        {"8:2;12:three;13:4;14:5;15:6", "FormatMatch bad data"},
        {"8:2;12:-4;13:4;14:5;15:6", "FormatMatch bad data"},
        {"8:2;12:40;13:4;14:5;15:6", "FormatMatch bad data"},
        {"8:2;99:0;12:3;13:4;14:5;15:6", ""},
        {"08:2;12.0:3;13:4;14:5;15:6", ""},
        {"8:1;12:3;13:4;14:5;15:6;12:9", "FormatMatch bad data"},
        {"8:2;12:5;13:4;14:5;15:6;12:3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        settings.InputColumns = c.map;
        settings.MinimumColumnCount = 0;
        EXPECT_EQ(FormatMatch(line, settings).ErrorMsg, c.word);
    }
}

TEST_F(SegmentParserTest, WithoutCurrentProfileTheLineIsBadData) {
    settings.CurrentProfile.reset();
    EXPECT_EQ(FormatMatch("Ann~Ann~1~1000000~5000000~20~500", settings).ErrorMsg,
              "FormatMatch bad data");
}

TEST_F(SegmentParserTest, ProfileWithoutKeyAtTheSourceKeepsTheLinesPerson) {
    // The profile's one key is at another source, so nothing replaces the line's "Ann" as
    // MatchKey1, though the profile's id is still set.
    profile->ProfileKeys = {{1, 1, "GM1", "GedMatch"}};
    const Match match = FormatMatch("Ann~Ann~1~1000000~5000000~20~500", settings);
    EXPECT_EQ(match.MatchKey1, "Ann");
    EXPECT_EQ(match.MatchKey2, "Ann");
    EXPECT_EQ(match.ProfileId1, 1);
    EXPECT_EQ(match.ProfileId2, -1);
}

TEST_F(SegmentParserTest, MinimumsAndSideOfASegmentRefusedLateKeepItsProfile) {
    // At 3 cM these lines fall below the minimum of 7, but the side and the profile id are already
    // filled in when the refusal comes.
    settings.InputColumns = "8:2;12:3;13:4;14:5;15:6;17:7";
    const struct {
        const char* side;
        const char* expected;
    } sides[] = {{"m", "M"}, {"Paternal", "P"}, {"both", "B"}, {"x", "?"}, {"", "?"}};
    for (const auto& s : sides) {
        const Match match = FormatMatch(QString("Ann~Ann~1~1000000~5000000~3~") + s.side, settings);
        EXPECT_EQ(match.Side, s.expected) << s.side;
        EXPECT_EQ(match.ErrorMsg, "< Minimum cMs");
        EXPECT_EQ(match.RelativeData.ProfileId, 1);
    }
}

TEST_F(SegmentParserTest, FalsePositiveRegionUnlessTheOptionAcceptsIt) {
    App::FalsePositives = {FalsePositive(6, 1, 28000000, 34000000, -1)};
    // With 5 cM and 199 SNPs the line also misses both minimums, so the words show the order:
    // first the region, then the SNPs, then the cMs.
    const QString line = "Ann~Ann~6~28000000~34000000~5~199";
    EXPECT_EQ(FormatMatch(line, settings).ErrorMsg, "False Positive Region");
    settings.Options.ImportFalsePositives = true;
    EXPECT_EQ(FormatMatch(line, settings).ErrorMsg, "< Minimum SNPs");
    settings.Options.ImportFalsePositives = false;
    profile->Id = 2;  // the region is profile 1's
    EXPECT_EQ(FormatMatch(line, settings).ErrorMsg, "< Minimum SNPs");
    // The list is global and would otherwise reach later tests in the same process.
    App::FalsePositives.clear();
}

TEST_F(SegmentParserTest, ProfilesFoundInTheFileByExactKey) {
    Add("ProfileKeys", {{"ProfileId", 2}, {"ProfileKey", "TESTER"}, {"SourceName", "FTDNA"}});
    Add("ProfileKeys", {{"ProfileId", 3}, {"ProfileKey", "OTHER"}, {"SourceName", "GedMatch"}});
    // Without the current profile the map names two people: fields 8 and 9 are their keys, 10 and
    // 11 their names.
    settings.UseCurrentProfile = false;
    settings.InputColumns = "8:1;9:2;10:3;11:4;12:5;13:6;14:7;15:8";
    settings.MinimumColumnCount = 8;
    const Match match = FormatMatch("TESTER~OTHER~Tess~Otto, Jr.~1~1000000~5000000~20", settings);
    EXPECT_EQ(match.ErrorMsg, "");
    EXPECT_EQ(match.ProfileId1, 2);
    EXPECT_EQ(match.ProfileName1, "Profile 2");
    EXPECT_EQ(match.ProfileId2, -1);  // its key is at another source
    // Finding person 1 among the profiles doesn't set ProfileId, which is set when the current
    // profile is used.
    EXPECT_EQ(match.ProfileId, -1);
    EXPECT_EQ(match.RelativeName2, "Otto, Jr.");
    EXPECT_EQ(FormatMatch("tester~OTHER~T~O~1~1000000~5000000~20", settings).ProfileId1, -1);
}

TEST_F(SegmentParserTest, MyHeritagePairKeyFillsBothKeys) {
    settings.MatchSource = "MyHeritage";
    settings.UseCurrentProfile = false;
    settings.InputColumns = "8:1;10:2;11:3;12:4;13:5;14:6;15:7";
    settings.MinimumColumnCount = 7;
    // A key has 2 + 36 = 38 characters, so a pair joined by a dash has 77 and is split. Without
    // the dash it has 76 and stays whole in the first key.
    const QString first = "D-" + QString(36, 'A');
    const QString second = "D-" + QString(36, 'B');
    const QString rest = "~Me~You~1~1000000~5000000~20";
    Match match = FormatMatch(first + "-" + second + rest, settings);
    EXPECT_EQ(match.MatchKey1, first);
    EXPECT_EQ(match.MatchKey2, second);
    match = FormatMatch(first + second + rest, settings);  // 76 characters
    EXPECT_EQ(match.MatchKey1, first + second);
    EXPECT_EQ(match.MatchKey2, "");
}

TEST_F(SegmentParserTest, TwentyThreeAndMeLinksAndRelativeColumns) {
    settings.MatchSource = "23andMe";
    settings.InputColumns = "10:1;12:2;13:3;14:4;15:5;8:6;43:7;42:8;48:9;31:10";
    settings.MinimumColumnCount = 10;
    profile->ProfileKeys = {{2, 1, "MYID", "23andMe"}};
    // Both links are cut down to the id, with or without a slash after it. The columns about the
    // relative beyond name and key set RelativeDataChanged.
    const QString line = "Ann Lee~X~1000000~5000000~12~" + TemplateTestLine::kProfilePagePrefix +
                         "0123456789abcdef/~" + TemplateTestLine::kCompareLinkPrefix +
                         "0123456789abcdef~Lee, Smith~55.5 cM~ann@example.org";
    const Match match = FormatMatch(line, settings);
    EXPECT_EQ(match.ErrorMsg, "");
    EXPECT_EQ(match.Chr, 23);
    EXPECT_EQ(match.MatchKey1, "MYID");
    EXPECT_EQ(match.MatchKey2, "0123456789abcdef");
    EXPECT_EQ(match.RelativeData.Family_Tree, "0123456789abcdef");
    EXPECT_EQ(match.RelativeData.M23_URL, "0123456789abcdef");
    EXPECT_DOUBLE_EQ(match.RelativeData.TotalCMS, 55.5);
    EXPECT_EQ(match.RelativeData.Email, "ann@example.org");
    EXPECT_TRUE(match.RelativeDataChanged);
}

TEST_F(SegmentParserTest, GedMatchKitNumberFollowsTheNameWhenAsked) {
    settings.MatchSource = "GedMatch";
    settings.Options.AddGedMatchKits = true;
    settings.InputColumns = "8:1;10:2;12:3;13:4;14:5;15:6";
    settings.MinimumColumnCount = 6;
    // The kit number is added to the name, while the key stays as it was.
    EXPECT_EQ(FormatMatch("A123~Jane Doe~1~1000000~5000000~20", settings).MatchKey2, "A123");
    EXPECT_EQ(FormatMatch("A123~Jane Doe~1~1000000~5000000~20", settings).RelativeName2,
              "Jane Doe (A123)");
}

}  // namespace
