/*
 * Checks how one tilde-separated line of an ancestry file becomes a list row, and how the text in
 * the list's cells is turned back into numbers. A record has three possible outcomes: a row, a
 * silent skip for headings and malformed lines, or a refusal for data that is well formed but
 * impossible. The number helpers are tested apart from the parser.
 */
#include <gtest/gtest.h>

#include "options/AncestryFile.h"
#include "support/QtPrinters.h"

namespace {

TEST(AncestryFileTest, RecordsBecomeListRowsAndOthersAreSkipped) {
    enum Kind { kKept, kSkipped, kRefused };
    // Positions are divided by a million and shown with one decimal: 2549999 gives 2.5, 15000
    // gives 0.0 and 99950000 gives 100.0. 1250000bp is read up to its letters and gives 1.3, so an
    // exact half rounds up. Copy 1 becomes M, 2 becomes P and 0 stays 0. Chromosome X, in either
    // case, becomes 23, and commas are dropped from the group name. Equal start and end points are
    // kept.
    const struct {
        const char* record;
        Kind kind;
        const char* grp;
        const char* side;
        const char* chr;
        const char* start;
        const char* end;
    } cases[] = {
        {"Sample Group~1~chr7~1000000~2549999", kKept, "Sample Group", "M", "7", "1.0", "2.5"},
        {"British & Irish~2~chr10~15000~99950000", kKept, "British & Irish", "P", "10", "0.0",
         "100.0"},
        {"Finnish~0~chrX~2000000~3000000", kKept, "Finnish", "0", "23", "2.0", "3.0"},
        {"Finnish~1~CHRx~2000000~3000000", kKept, "Finnish", "M", "23", "2.0", "3.0"},
        {"Finnish~1~chr3~1250000bp~3000000", kKept, "Finnish", "M", "3", "1.3", "3.0"},
        {"Finnish~1~chr22~2000000~2000000", kKept, "Finnish", "M", "22", "2.0", "2.0"},
        {"Central, South Asian ~1~chr3~1000000~3000000", kKept, "Central South Asian", "M", "3",
         "1.0", "3.0"},
        {"Ancestry~Copy~Chromosome~Start Point~End Point", kSkipped, "", "", "", "", ""},
        {"ANCESTRY~Copy~Chromosome~Start Point~End Point", kSkipped, "", "", "", "", ""},
        {"Finnish~1~chr3~2000000", kSkipped, "", "", "", "", ""},
        {"Finnish~1~chr3~2000000~3000000~extra", kSkipped, "", "", "", "", ""},
        {"Finnish~1~chr3~start~3000000", kSkipped, "", "", "", "", ""},
        {"Finnish~1~chr3~2000000~", kSkipped, "", "", "", "", ""},
        // Data records that name no chromosome or a start after the end.
        {"Finnish~1~X~2000000~3000000", kRefused, "", "", "", "", ""},
        {"Finnish~1~chr1e30~2000000~3000000", kRefused, "", "", "", "", ""},
        {"Finnish~1~chr-9e18~2000000~3000000", kRefused, "", "", "", "", ""},
        {"Finnish~1~chr0~2000000~3000000", kRefused, "", "", "", "", ""},
        {"Finnish~1~chr24~2000000~3000000", kRefused, "", "", "", "", ""},
        {"Finnish~1~chrY~2000000~3000000", kRefused, "", "", "", "", ""},
        {"Finnish~1~chr3~3000001~3000000", kRefused, "", "", "", "", ""},
        // Positions past the range of a number.
        {"Finnish~1~chr2~1e6~5e400", kRefused, "", "", "", "", ""},
        {"Finnish~1~chr2~-5e400~1e6", kRefused, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const AncestryFile::ParsedRecord parsed = AncestryFile::ParseRecord(c.record);
        // This must stop the test on a mismatch, since the row is dereferenced below.
        ASSERT_EQ(parsed.row.has_value(), c.kind == kKept) << c.record;
        EXPECT_EQ(parsed.isRefused, c.kind == kRefused) << c.record;
        if (!parsed.row) continue;
        const AncestryRow& row = *parsed.row;
        EXPECT_EQ(row.Grp, c.grp);
        EXPECT_EQ(row.Side, c.side) << c.record;
        EXPECT_EQ(row.Chr, c.chr) << c.record;
        EXPECT_EQ(row.Start, c.start) << c.record;
        EXPECT_EQ(row.End, c.end) << c.record;
        EXPECT_EQ(row.Id, -1);
    }
}

TEST(AncestryFileTest, CellsReadBackAsTheNumbersShown) {
    // Fractions are cut off before the range check, so 7.9 is 7 but 0.5 is 0. Zero is the answer
    // for whatever is not 1 to 23, including X, which the parser has already turned into 23 in a
    // list row.
    EXPECT_EQ(AncestryFile::ChromosomeNumber("23"), 23);
    EXPECT_EQ(AncestryFile::ChromosomeNumber("X"), 0);
    EXPECT_EQ(AncestryFile::ChromosomeNumber("7.9"), 7);
    for (const char* outside : {"1e30", "-1e30", "0", "0.5", "24", "-3", "nan", "inf", ""})
        EXPECT_EQ(AncestryFile::ChromosomeNumber(outside), 0) << outside;
    EXPECT_EQ(AncestryFile::Position("2.5"), 2.5);
    // Unreadable text gives the same 0.0 as a real zero, so a caller cannot tell them apart.
    EXPECT_EQ(AncestryFile::Position("abc"), 0.0);
    EXPECT_EQ(AncestryFile::Megabases(0.05), "0.1");
    EXPECT_EQ(AncestryFile::Megabases(248.94), "248.9");
}

}  // namespace
