/*
 * Table-driven tests of GedMatchPreProcessing, which turns pasted text and the name of its source
 * into lines with fields separated by "~". Text from every source tried here gets a general
 * cleaning. A GedMatch page with the segment-matching marker is instead rebuilt into one line per
 * segment, with the chromosome carried down from the last usable heading.
 */
#include <gtest/gtest.h>

#include "import/PastePreprocessing.h"
#include "support/QtPrinters.h"

namespace {

using PastePreprocessing::GedMatchPreProcessing;

// Commas vanish, and tabs and " / " become "~", while a slash without spaces stays. For GedMatch,
// a break before "(" becomes a space, and a "~" in the text does too, so that it can't pass for a
// separator. Text that is empty once its commas are gone gives no lines, but a lone line break
// gives two empty ones.
TEST(PastePreprocessing, EveryPageIsCleanedIntoOneLinePerTextLine) {
    struct Case {
        const char* source;
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"Ancestry", "Ann, Bo / Cy\tDi", {"Ann Bo~Cy~Di"}},
        {"GedMatch", "1,234,567-2,345,678\n(8.1 cM)", {"1234567-2345678 (8.1 cM)"}},
        {"FTDNA", "a\n\nb\n", {"a", "", "b", ""}},
        {"FTDNA", "a\r\nb\rc", {"a", "b", "c"}},
        {"FTDNA", "a/b / c\t\t", {"a/b~c~~"}},
        {"GedMatch", "T200\tAnn~Lee\t3", {"T200~Ann Lee~3"}},
        {"FTDNA", "", {}},
        {"FTDNA", ",,", {}},
        {"FTDNA", "\n", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GedMatchPreProcessing(c.text, c.source), c.lines) << c.text.toStdString();
}

// A GedMatch segment-matching page as the browser copies it: table cells
// separated by tabs, the match cell third, the segments fourth.
QString Page(const QStringList& rows) {
    // The first line is the marker that has the rows rebuilt.
    return "GEDmatch Chromosome Segment Matching\n" + rows.join('\n');
}

// The fields are name, kit, chromosome, start, end and cM. The last parentheses hold the kit;
// earlier ones belong to the name and just lose their brackets, so "Cousin (B) Two (K200)" gives
// "Cousin B Two" and "K200".
TEST(PastePreprocessing, AGedMatchSegmentMatchingPageGivesOneLinePerSegment) {
    const QString page = Page({
        "x\tx\tx\tMatching segments on Chromosome 5",
        "1\tK1\tCousin A (K100)\t1,234,567-2,345,678 (12.3 cM) 4,000,000-5,000,000 (8.1 CM)",
        "2\tK2\tCousin (B) Two (K200)\t7-9 (3 cM)",
    });
    EXPECT_EQ(GedMatchPreProcessing(page, "GEDMATCH"),
              QStringList({"Cousin A~K100~5~1234567~2345678~12.3",
                           "Cousin A~K100~5~4000000~5000000~8.1", "Cousin B Two~K200~5~7~9~3"}));
}

TEST(PastePreprocessing, HeadingsSetTheChromosomeOnlyWithAPositiveNumber) {
    const QString page = Page({
        "x\tx\tCousin A (K1)\t1-2 (3 cM)",  // before the first usable heading
        "x\tx\tx\tmatching SEGMENTS on chromosome 0",
        "x\tx\tCousin A (K1)\t4-5 (6 cM)",
        "x\tx\tx\tMatching segments on Chromosome 7.9 of 22",
        "x\tx\tCousin A (K1)\t7-8 (9 cM)",
        "x\tx\tx\tMatching segments on Chromosome X",
        "x\tx\tCousin A (K1)\t10-11 (12 cM)",
        "x\tx\tx\tMatching segments on Chromosome",
        "x\tx\tx\tMatching segments on Chromosome -3",
        "x\tx\tCousin A (K1)\t13-14 (15 cM)",
    });
    EXPECT_EQ(
        GedMatchPreProcessing(page, "GedMatch"),
        QStringList({"Cousin A~K1~7~7~8~9", "Cousin A~K1~7~10~11~12", "Cousin A~K1~7~13~14~15"}));
}

TEST(PastePreprocessing, RowsThatDoNotFitTheSegmentPageDisappear) {
    const QString page = Page({
        "Matching segments on Chromosome 2",  // heading outside the fourth field
        "x\tx\tx\tMatching segments on Chromosome 3",
        "",
        "x\tx\tx",                        // fewer than four fields
        "x\tx\tNo kit here\t1-2 (3 cM)",  // no two-part match cell
        "x\tx\t\t1-2 (3 cM)",
        "x\tx\tCousin (K1)\t1-2 3 cM",  // no group of three parts
        "x\tx\tCousin (K1)\t(3 cM) 1-2) -",
        "x\tx\tCousin (K1)\t1-2-3-4 (5 cM)",  // parts beyond the third are ignored
        "x\tx\tCousin (K1)\t1-2 (3 cM)\textra",
    });
    // Just the last two rows survive. In "1-2-3-4 (5 cM)" the first three parts are 1, 2 and 3, so
    // the 3 ends up in the cM field. The heading in the first field is ignored, so the chromosome
    // is 3.
    EXPECT_EQ(GedMatchPreProcessing(page, "GedMatch"),
              QStringList({"Cousin~K1~3~1~2~3", "Cousin~K1~3~1~2~3"}));

    EXPECT_TRUE(
        GedMatchPreProcessing(Page({"x\tx\tCousin (K1)\t1-2 (3 cM)"}), "GedMatch").isEmpty())
        << "no heading, no segment";
}

// Rebuilding needs the GedMatch source and the page marker, and no triangulation marker. If one
// condition fails, the same rows come back merely cleaned, one line for each.
TEST(PastePreprocessing, OnlyAGedMatchSegmentMatchingPageIsRebuilt) {
    const QString rows =
        "x\tx\tx\tMatching segments on Chromosome 5\nx\tx\tCousin (K1)\t1-2 (3 cM)";
    const QStringList cleaned = {"x~x~x~Matching segments on Chromosome 5",
                                 "x~x~Cousin (K1)~1-2 (3 cM)"};
    EXPECT_EQ(GedMatchPreProcessing(rows, "GedMatch"), cleaned) << "no page marker";
    EXPECT_EQ(GedMatchPreProcessing("chromosome segment matching\n" + rows, "FTDNA"),
              QStringList{"chromosome segment matching"} + cleaned);
    EXPECT_EQ(
        GedMatchPreProcessing("Chromosome Segment Matching GEDMATCH segment triangulation\n" + rows,
                              "GedMatch"),
        QStringList{"Chromosome Segment Matching GEDMATCH segment triangulation"} + cleaned)
        << "the triangulation marker wins";
    // The counterpart: the same rows with all conditions met, and a marker in lower case.
    EXPECT_EQ(GedMatchPreProcessing("chromosome segment matching\n" + rows, "GedMatch"),
              QStringList{"Cousin~K1~5~1~2~3"});
}

}  // namespace
