/*
 * Checks the text helpers of RelativeTexts by passing in stored strings and numbers and comparing
 * the exact text that comes back. The tests share no state and need no database. Where a test
 * walks a table, a failure also prints the input of the row that broke.
 */
#include <gtest/gtest.h>

#include "relatives/RelativeTexts.h"
#include "support/QtPrinters.h"

namespace {

TEST(RelativeTextsTest, FamilyLocationsAreSplitAtTheFirstSeparatorKindFound) {
    // In "Boston;MA:Salem" only the colon splits, though the semicolon comes first, so "Boston;MA"
    // stays one place. After a split, places are trimmed, repeats and an empty end are dropped,
    // and sorting ignores case, which puts boston before Salem. Text without a separator keeps its
    // outer blanks.
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        {"Boston:Salem: Boston", "Boston\nSalem"},
        {"Boston;Salem; Boston", "Boston\nSalem"},
        {"Salem\rboston\r", "boston\nSalem"},
        {"  Boston, MA ", "  Boston, MA "},
        {"Boston;MA:Salem", "Boston;MA\nSalem"},
        {"Smith &amp; Sons:Boston", "Boston\nSmith ; Sons"},
        {"", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(RelativeTexts::FamilyLocations(test.stored), test.shown)
            << test.stored.toStdString();
}

TEST(RelativeTextsTest, SurnameListsAreTrimmedAndJoinedWithCommas) {
    // Semicolon and bar both split within one list. Unlike the locations, order, repeats and empty
    // entries are kept.
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        {"Smith;  Jones", "Smith, Jones"},
        {" Smith | Jones|Brown ", "Smith, Jones, Brown"},
        {"Smith;;Smith", "Smith, , Smith"},
        {"", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(RelativeTexts::SurnameList(test.stored), test.shown) << test.stored.toStdString();
}

TEST(RelativeTextsTest, OnlyTheFirstTildeMarksAProfileNote) {
    const RelativeTexts::MRCANote specific = RelativeTexts::SplitMRCANote("~~via Smith");
    EXPECT_EQ(specific.text, "~via Smith");
    EXPECT_TRUE(specific.isProfileSpecific);
    const RelativeTexts::MRCANote general = RelativeTexts::SplitMRCANote("via ~Smith");
    EXPECT_EQ(general.text, "via ~Smith");
    EXPECT_FALSE(general.isProfileSpecific);
}

TEST(RelativeTextsTest, NumbersBelowOneHaveNoLeadingZero) {
    // Only a lone zero before the point goes, after a minus sign too: -0.5 gives -.5, while 7
    // gives 7.0.
    const struct {
        double value;
        QString text;
    } cases[] = {{0, ".0"},           {0.5, ".5"},   {98.44, "98.4"},
                 {1234.56, "1234.6"}, {-0.5, "-.5"}, {7, "7.0"}};
    for (const auto& test : cases)
        EXPECT_EQ(RelativeTexts::OneDecimal(test.value), test.text) << test.value;
}

TEST(RelativeTextsTest, TheSummaryHasThreeLinesAndTheTitleCutsTheName) {
    EXPECT_EQ(RelativeTexts::DNASummary("3rd Cousin", 4, 98.4, 30.26),
              "3rd Cousin\n4 Segments for 98.4 cMs\nLargest Segment 30.3 cMs");
    EXPECT_EQ(RelativeTexts::DNASummary({}, 0, 0, 0),
              "\n0 Segments for .0 cMs\nLargest Segment .0 cMs");
    // The cut leaves 28 characters of the name, 45 with the words in front.
    EXPECT_EQ(RelativeTexts::DNASegmentsTitle("Bartholomew Montgomery-Smithson III"),
              "DNA Segments for Bartholomew Montgomery-Smith");
}

}  // namespace
