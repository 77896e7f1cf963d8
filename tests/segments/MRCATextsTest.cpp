/*
 * Checks the helpers that read, replace and append a generation number in parentheses and that
 * build a group name from two such texts. They work on plain strings, so no database fixture is
 * needed.
 */
#include <gtest/gtest.h>

#include "segments/MRCATexts.h"

namespace {

using namespace MRCATexts;

// No parentheses at all give 30, but parentheses without a number give 0. The closing one may be
// missing, and 4.7 is cut to 4.
TEST(MRCATextsTest, TheGenerationIsTheNumberInTheLastParentheses) {
    const struct {
        const char* text;
        qint64 generation;
    } cases[] = {{"Smith, John (7)", 7},      {"(7)", 7},
                 {"Smith, John", 30},         {"", 30},
                 {"Doe, John (Jack) (5)", 5},  // a nickname before the generation
                 {"Doe, John (Jack)", 0},     {"Smith, John (12", 12},
                 {"Smith, John (4.7)", 4}};
    for (const auto& test : cases) EXPECT_EQ(GetGenNum(test.text), test.generation) << test.text;
}

TEST(MRCATextsTest, AnotherGenerationReplacesTheLastNumberOnly) {
    EXPECT_EQ(WithGeneration("Smith, John (4)", 3), "Smith, John (3)");
    EXPECT_EQ(WithGeneration("Doe, John (Jack) (5)", 3), "Doe, John (Jack) (3)");
    // Without both a name and a number the result is empty, not the unchanged text.
    EXPECT_EQ(WithGeneration("Smith, John", 3), "");
    EXPECT_EQ(WithGeneration("(4)", 3), "");
    EXPECT_EQ(ChoiceText("Smith, John", 4), "Smith, John (4)");
}

// The surname is what stands before the comma and needs at least two letters. It gets a capital,
// except for "unknown"; a female alone keeps the leading hyphen.
TEST(MRCATextsTest, AGroupIsFormedFromTheSurnamesOfTheChosenCouple) {
    const struct {
        const char* male;
        const char* female;
        const char* group;
    } cases[] = {{"smith, John (5)", "", "Smith"},
                 {"", "Jones, Mary (4)", "-Jones"},
                 {"Smith, John (5)", "Jones, Mary (5)", "Smith-Jones"},
                 {"unknown, John (5)", "Jones, Mary (5)", "unknown-Jones"},
                 {"S, John (5)", "", ""},  // one letter before the comma
                 {"John Smith (5)", "", ""},
                 {"S, John (5)", "Jones, Mary (4)", "-Jones"}};
    for (const auto& test : cases)
        EXPECT_EQ(FormGroupName(test.male, test.female), test.group) << test.male << test.female;
}

}  // namespace
