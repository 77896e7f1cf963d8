/*
 * Tests the letter that FormLetter builds from a template and the segments shared with a relative.
 * Build replaces the placeholders with text drawn from the input and from the profile,
 * relationship and key tables, then folds long runs of line ends. Line ends are written as ~
 * throughout, so most tests compare the result in that form, while the golden file is compared
 * after they are turned into real ones. A test changes the input or the rows first and calls Build
 * last.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "common/RecordFixture.h"
#include "relatives/FormLetter.h"

namespace {

// Uses the placeholders that the tests rely on. The ~ marks around them matter: a placeholder that
// becomes empty brings the marks on both sides together.
const QString kTemplate =
    "Hi {name},~~{relationship}~~{dna segments}~~{dna segments by chr}~~{surnames}~~Group: "
    "{group}~";

// Alma Sample (AS, profile 4) and Boris Sample (BS, profile 5) share DNA with relative 1.
class FormLetterTest : public RecordFixture {
  protected:
    // The profile Ids come from the inserts, not from constants. Segments refer to these profiles
    // by the initials AS and BS, so the initials must differ.
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1});
        alma = Add("Profiles", {{"Name", "Alma Sample"}, {"Profile_Initials", "AS"}});
        boris = Add("Profiles", {{"Name", "Boris Sample"}, {"Profile_Initials", "BS"}});
        Link(alma, 2, 43.2, "3rd Cousin");
        Link(boris, 1, 22.1, "4th Cousin");
        input.letterTemplate = kTemplate;
        input.shownName = "Carl Fictus";
        input.relativeId = 1;
        input.commonSurnames = {"Brandt", "Ollson"};
    }
    // Stores the totals that the relationship table prints. They are independent of the segments
    // that a test puts into the input.
    static void Link(qint64 profile, qint64 segments, double cm, const char* relationship) {
        Add("RelativeToProfile", {{"RelativeId", 1},
                                  {"ProfileId", profile},
                                  {"Segments", segments},
                                  {"DNA_Shared", cm},
                                  {"Relationship", relationship}});
    }
    // Cells are text, and the letter prints the numbers as given. The sixth cell is the same "?"
    // in every segment, since no test here varies it.
    static FormLetter::SegmentCells Segment(const char* initials, const char* chr,
                                            const char* start, const char* end, const char* cm,
                                            const char* group, const char* source) {
        return {initials, chr, start, end, cm, "?", group, source};
    }
    // The letter with its markers as line ends, as it leaves the program.
    QString Letter() const { return FormLetter::Build(input).replace('~', '\n'); }

    qint64 alma = -1;
    qint64 boris = -1;
    FormLetter::Input input;
};

TEST_F(FormLetterTest, TheWorkedExampleMatchesItsGoldenFile) {
    // AS shares segments on two chromosomes and BS overlaps it on chromosome 3, so the example has
    // more than one profile, chromosome and source.
    input.segments = {Segment("AS", "3", "12.5", "45.6", "27.3", "Brandt-Ollson", "1"),
                      Segment("BS", "3", "15.0", "40.2", "22.1", "", "2"),
                      Segment("AS", "11", "101.7", "118.0", "15.9", "", "1")};
    // Opened without QIODevice::Text, so the bytes are compared as they stand and the file must
    // use plain \n line ends.
    QFile golden(QString(TSK_TEST_DATA) + "/form_letter_example.txt");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(Letter(), QString::fromUtf8(golden.readAll()));
}

// The header's marker and the template's six fold to four.
TEST_F(FormLetterTest, WithoutSegmentsTheTableIsItsHeaderAndTheRestStays) {
    // With neither segments nor common surnames, {relationship} and {group} stay in the letter as
    // they are, while the list by chromosome and the surnames become empty.
    input.commonSurnames.clear();
    EXPECT_EQ(FormLetter::Build(input),
              "Hi Carl,~~{relationship}~~Profile  Chr  Start-End  cMs~~~~Group: {group}~");
}

TEST_F(FormLetterTest, UnknownInitialsAddNoLinesButTheirGroupCounts) {
    input.letterTemplate = "{dna segments by chr}|{group}|{relationship}";
    // No profile has the initials ZZ, so that segment gets no line. Its group still replaces
    // "First", because the last segment that has one wins.
    input.segments = {Segment("AS", "2", "1.0", "9.0", "8.0", "First", "1"),
                      Segment("ZZ", "4", "1.0", "9.0", "8.0", "Last", "1")};
    const QString letter = FormLetter::Build(input);
    EXPECT_TRUE(letter.startsWith(" 2    1.0-9.0      8.0  Alma Sample  (23andMe)~|Last|"))
        << letter.toStdString();
    EXPECT_FALSE(letter.contains("ZZ"));
}

TEST_F(FormLetterTest, CombinedSegmentsTakeTheLargestKeySourceBelowFour) {
    input.letterTemplate = "{dna segments by chr}";
    // Source 0 names no single source, so the relative's own keys decide. Of 5, 1 and 3 the 5 is
    // too high, which leaves 3, printed as GedMatch.
    input.segments = {Segment("AS", "1", "1.0", "9.0", "8.0", "", "0")};
    for (qint64 source : {5, 1, 3})
        Add("MatchKeys", {{"RelativeId", 1}, {"MatchSource", source}, {"MatchKey", "k"}});
    EXPECT_EQ(FormLetter::Build(input), " 1    1.0-9.0      8.0  Alma Sample  (GedMatch)~");
}

TEST_F(FormLetterTest, ProfileLinesCutNameAndRelationshipAndStandOncePerSource) {
    // The name is too long for its column and loses its end. The relationship loses its beginning
    // instead: "Half 3rd Cousins" keeps its last 14 characters, "lf 3rd Cousins".
    App::db->Execute("UPDATE Profiles SET Name = 'Alexandra Josephine Sample' WHERE Id = ?",
                     {alma});
    App::db->Execute("UPDATE RelativeToProfile SET Relationship = 'Half 3rd Cousins' "
                     "WHERE ProfileId = ?",
                     {alma});
    input.letterTemplate = "{relationship}";
    // The two segments of source 1 share one line and the segment of source 2 adds another.
    input.segments = {Segment("AS", "1", "1.0", "9.0", "8.0", "", "1"),
                      Segment("AS", "2", "1.0", "9.0", "8.0", "", "1"),
                      Segment("AS", "3", "1.0", "9.0", "8.0", "", "2")};
    // The 2 and 43.2 come from the stored totals, not from the three segments above, and so repeat
    // on both lines. No ~ follows the last line.
    EXPECT_EQ(FormLetter::Build(input),
              "Name                Segments    cMS   Relationship  Source~"
              "Alexandra Josephine        2   43.2 lf 3rd Cousins(23andMe)~"
              "Alexandra Josephine        2   43.2 lf 3rd Cousins(FTDNA)");
}

TEST_F(FormLetterTest, PlaceholdersInAnyCaseAndTheContactIsGreeted) {
    struct Case {
        const char* contact;
        const char* letter;
    };
    // Without a contact the shown name is used, and in both cases the first word is greeted. A
    // contact that is an e-mail address is replaced by "Private email", so the address does not
    // get into the letter.
    const Case cases[] = {{"", "Dear Carl"}, {"Dora Fictus", "Dear Dora"},
                          {"dora@example.org", "Dear Private email"}};
    input.letterTemplate = "Dear {NAME}";
    for (const Case& c : cases) {
        input.contact = c.contact;
        EXPECT_EQ(FormLetter::Build(input), c.letter) << c.contact;
    }
}

TEST_F(FormLetterTest, LineEndRunsFoldAndUnknownPlaceholdersStay) {
    struct Case {
        const char* letterTemplate;
        const char* letter;
    };
    // Runs of three or more shrink to half their length, rounded up: 3 and 4 give 2, 5 and 6 give
    // 3. An empty template gives an empty letter.
    const Case cases[] = {{"a~~~b", "a~~b"},   {"a~~~~b", "a~~b"},    {"a~~~~~b", "a~~~b"},
                          {"a~~~~~~b", "a~~~b"}, {"{unknown} {Name}", "{unknown} Carl"},
                          {"", ""}};
    for (const Case& c : cases) {
        input.letterTemplate = c.letterTemplate;
        EXPECT_EQ(FormLetter::Build(input), c.letter) << c.letterTemplate;
    }
}

}  // namespace
