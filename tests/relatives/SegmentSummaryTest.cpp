/*
 * Checks the fixed-width text that lists a relative's DNA segments. SegmentLine builds one line
 * from plain values and is tested without a database, while FormatMatchString gathers a relative's
 * stored segments across profiles, sorts their lines as text and puts a header on top. The fixture
 * gives two profiles initials, one of them longer than the column, and stores its segments for
 * relative 5.
 */
#include "common/RecordFixture.h"
#include "import/CsvExport.h"
#include "relatives/SegmentSummary.h"

namespace {

using SegmentSummary::FormatMatchString;
using SegmentSummary::SegmentLine;

class SegmentSummaryTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        App::db->Execute("UPDATE Profiles SET Profile_Initials = 'JS' WHERE Id = 1");
        App::db->Execute("UPDATE Profiles SET Profile_Initials = 'ABCDEFGHIJ' WHERE Id = 2");
        AddRelatives({5, 6});
    }

    static void AddSegment(qint64 profileId, qint64 chr, double start, double end, double cMs,
                           const QString& side = "P", const QString& group = "G") {
        Add("Matches", {{"ProfileId", profileId},
                        {"RelativeId", 5},
                        {"Chr", chr},
                        {"Start_Point", start},
                        {"End_Point", end},
                        {"cMs", cMs},
                        {"Side", side},
                        {"Grp", group}});
    }
};

TEST(SegmentLineTest, FieldsHaveTheirWidths) {
    // Initials take 8 characters, the chromosome 2, the range 7 and the cMs 3, all but the
    // initials aligned right. Numbers are rounded, and a range or cM value that is too wide loses
    // its left end: 1234-5678 becomes 34-5678.
    EXPECT_EQ(SegmentLine("JS", 7, 5.4, 12.6, 7.45, "P", "G"), "JS       7    5-13   7 P G");
    EXPECT_EQ(SegmentLine("ABCDEFGHIJ", 23, 1234.2, 5678.4, 1234.4, "", "Grp"),
              "ABCDEFGH23 34-5678 234  Grp");
    EXPECT_EQ(SegmentLine("", 1, 0.2, 0.4, 0.2, "M", ""), "         1     0-0   0 M ");
}

TEST(SegmentLineTest, ALongGroupIsCutAt360Characters) {
    // The limit is for the whole line: 25 characters come before the group, so 335 of the 400 g's
    // remain.
    const QString line = SegmentLine("JS", 7, 5, 13, 7, "P", QString(400, 'g'));
    EXPECT_EQ(line.size(), 360);
    EXPECT_TRUE(line.startsWith("JS       7    5-13   7 P g"));
}

TEST_F(SegmentSummaryTest, LinesOfEveryProfileSortAsText) {
    AddSegment(1, 7, 5, 120, 30);
    AddSegment(1, 7, 12, 56, 20);
    AddSegment(2, 1, 3, 9, 8, "M", "h");
    AddSegment(3, 2, 3, 9, 8);  // a profile without initials
    const QString eol = Globals::EndOfLine();
    // On chromosome 7 the start 12 comes before 5, because the character 1 sorts before 5; blank
    // initials come first for the same reason.
    EXPECT_EQ(FormatMatchString(5),
              QStringList({"Profile  -Segment- cMs * Group", "         2     3-9   8 P G",
                           "ABCDEFGH 1     3-9   8 M h", "JS       7   12-56  20 P G",
                           "JS       7   5-120  30 P G"})
                  .join(eol));
    EXPECT_EQ(FormatMatchString(6), "") << "no segments, no header";
    // 404 was never added, and gives the same empty text as a relative without segments.
    EXPECT_EQ(FormatMatchString(404), "");
}

}  // namespace
