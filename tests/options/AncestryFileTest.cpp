#include <gtest/gtest.h>

#include "options/AncestryFile.h"
#include "support/QtPrinters.h"

namespace {

TEST(AncestryFileTest, RecordsBecomeListRowsAndOthersAreSkipped) {
    const struct {
        const char* record;
        bool kept;
        const char* grp;
        const char* side;
        const char* chr;
        const char* start;
        const char* end;
    } cases[] = {
        {"Sample Group~1~chr7~1000000~2549999", true, "Sample Group", "M", "7", "1.0", "2.5"},
        {"British & Irish~2~chr10~15000~99950000", true, "British & Irish", "P", "10", "0.0",
         "100.0"},
        {"Finnish~0~chrX~2000000~3000000", true, "Finnish", "0", "23", "2.0", "3.0"},
        {"Finnish~1~CHRx~2000000~3000000", true, "Finnish", "M", "23", "2.0", "3.0"},
        {"Finnish~1~X~2000000~3000000", true, "Finnish", "M", "X", "2.0", "3.0"},
        {"Finnish~1~chr3~1250000bp~3000000", true, "Finnish", "M", "3", "1.3", "3.0"},
        {"Central, South Asian ~1~chr3~1000000~3000000", true, "Central South Asian", "M", "3",
         "1.0", "3.0"},
        {"Ancestry~Copy~Chromosome~Start Point~End Point", false, "", "", "", "", ""},
        {"ANCESTRY~Copy~Chromosome~Start Point~End Point", false, "", "", "", "", ""},
        {"Finnish~1~chr3~2000000", false, "", "", "", "", ""},
        {"Finnish~1~chr3~2000000~3000000~extra", false, "", "", "", "", ""},
        {"Finnish~1~chr3~start~3000000", false, "", "", "", "", ""},
        {"Finnish~1~chr3~2000000~", false, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<AncestryRow> row = AncestryFile::ParseRecord(c.record);
        ASSERT_EQ(row.has_value(), c.kept) << c.record;
        if (!row) continue;
        EXPECT_EQ(row->Grp, c.grp);
        EXPECT_EQ(row->Side, c.side) << c.record;
        EXPECT_EQ(row->Chr, c.chr) << c.record;
        EXPECT_EQ(row->Start, c.start) << c.record;
        EXPECT_EQ(row->End, c.end) << c.record;
        EXPECT_EQ(row->Id, -1);
    }
}

TEST(AncestryFileTest, CellsReadBackAsTheNumbersShown) {
    EXPECT_EQ(AncestryFile::ChromosomeNumber("23"), 23);
    EXPECT_EQ(AncestryFile::ChromosomeNumber("X"), 0);
    EXPECT_EQ(AncestryFile::ChromosomeNumber("7.9"), 7);
    EXPECT_EQ(AncestryFile::Position("2.5"), 2.5);
    EXPECT_EQ(AncestryFile::Position("abc"), 0.0);
    EXPECT_EQ(AncestryFile::Megabases(0.05), "0.1");
    EXPECT_EQ(AncestryFile::Megabases(248.94), "248.9");
}

}  // namespace
