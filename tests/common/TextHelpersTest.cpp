/*
 * Checks the Globals helpers that quote, search, pad, tidy and recase text, read numbers from it
 * and write them. Most tests walk a table of inputs and expected results and add the input to the
 * failure message, either in their own loop or through ExpectMaps. Others have no fixed answers
 * and compare a helper with Qt, with CharacterwiseTidying or with its own earlier result. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterwiseTidying.h"
#include "TextCases.h"
#include "common/Conversions.h"
#include "common/Names.h"
#include "common/TextHelpers.h"

namespace {

TEST(TextHelpers, QuotingFramesTheTextWithoutEscapingIt) {
    // Empty text still gets its frame, so the result is two quote characters and not an empty
    // text.
    EXPECT_EQ(Globals::DoubleQuote(""), "\"\"");
    EXPECT_EQ(Globals::DoubleQuote("say \"hi\""), "\"say \"hi\"\"");
    EXPECT_EQ(Globals::SingleQuote("O'Brien"), "'O'Brien'");
    // NoQuote takes out both kinds of quote wherever they stand, so the apostrophe inside the name
    // goes too; NoDoubleQuote leaves it in.
    EXPECT_EQ(Globals::NoQuote("\"O'Brien\""), "OBrien");
    EXPECT_EQ(Globals::NoDoubleQuote("\"O'Brien\""), "O'Brien");
}

// ASCII texts take a shorter way than the others: both fold as Unicode does.
TEST(TextHelpers, CaseFoldFoldsEveryTextAsUnicodeDoes) {
    const char* const texts[] = {"",          "smith",     "SMITH",    "McDonald-O'Neil 1st",
                                 "@[`{ AZaz", "\x7f~09",   "ÅSA ÖBERG", "Straße STRAUẞ",
                                 "ſmith ǅ",   "İstanbul",  "Ωmega σς", "Kelvin \u212A"};
    for (const char* text : texts) {
        const QString given = QString::fromUtf8(text);
        EXPECT_EQ(Globals::CaseFold(given), given.toCaseFolded()) << text;
    }
    // A null QString must be accepted as well and come back empty.
    EXPECT_TRUE(Globals::CaseFold(QString()).isEmpty());
}

TEST(TextHelpers, ContainsAndStartsWithIgnoreCase) {
    EXPECT_TRUE(Globals::Contains("Family Tree", "TREE"));
    EXPECT_TRUE(Globals::Contains("SMITH", "mit"));
    EXPECT_FALSE(Globals::Contains("Smith", "smyth"));
    EXPECT_TRUE(Globals::StartsWith("1 name John /Smith/", "1 NAME"));
    EXPECT_TRUE(Globals::StartsWith("Élan", "éL"));
    // A prefix longer than the text cannot match, while an empty prefix matches every text here,
    // the empty one included.
    EXPECT_FALSE(Globals::StartsWith("NAME", "NAMES"));
    EXPECT_FALSE(Globals::StartsWith("", "x"));
    EXPECT_TRUE(Globals::StartsWith("anything", ""));
    EXPECT_TRUE(Globals::StartsWith("", ""));
}

TEST(TextHelpers, RemoveFirstAndReplaceFirstTouchOnlyTheFirstOccurrenceInAnyCase) {
    // The blanks belong to the search text: taking " VS " out of "a VS b vs c" joins a and b to
    // "ab", and the second " vs " stays.
    EXPECT_EQ(Globals::RemoveFirst("a VS b vs c", " vs "), "ab vs c");
    EXPECT_EQ(Globals::ReplaceFirst("a VS b vs c", " vs ", "~"), "a~b vs c");
    EXPECT_EQ(Globals::ReplaceFirst("a / b", " vs ", "~"), "a / b");
    EXPECT_EQ(Globals::ReplaceFirst("", "(", "-"), "");
}

TEST(TextHelpers, StringToBooleanAcceptsOnlyTrueInAnyCase) {
    for (const QString text : {"true", "TRUE", "True", "tRuE"})
        EXPECT_TRUE(Globals::StringToBoolean(text)) << text.toStdString();
    // Nothing is trimmed before the comparison, so one blank or line break around the word already
    // makes it false, as do other usual spellings of yes.
    for (const QString text : {"True ", " True", "T", "1", "Yes", "", "False", "True\n"})
        EXPECT_FALSE(Globals::StringToBoolean(text)) << text.toStdString();
}

// Reading stops at the first character that does not fit, and the fraction is cut off towards
// zero: "-3.7" gives -3 and not -4. One sign is allowed, so "+-3" gives 0. The largest qint64 is
// still read exactly, whereas 80 nines overflow and give 0 instead of a clamped value. Full-width
// digits do not count as digits.
TEST(TextHelpers, ToIntReadsTheLeadingNumberWithoutItsFraction) {
    const struct {
        QString text;
        qint64 expected;
    } cases[] = {{"1850", 1850}, {"12abc", 12},   {"-3.7", -3},
                 {"3.7", 3},     {"-3", -3},      {"", 0},
                 {"abc", 0},     {"1850s", 1850}, {"+42", 42},
                 {"-0.5", 0},    {".5", 0},       {"-", 0},
                 {"+-3", 0},     {"1st,", 1},     {"9223372036854775807", 9223372036854775807},
                 {"12\u00e9", 12}, {"\uff11\uff12", 0}, {QString(80, '9'), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Globals::toInt(c.text), c.expected) << c.text.toStdString();
}

// Leading blanks are skipped and a fraction is read, but exponents and thousands separators are
// not: "1e5" and "1,234" both give 1. The words inf and nan give 0, although common number parsers
// accept them. A 1 with 70 zeros must come out as 1e70, so the digits may not pass through an
// integer type.
TEST(TextHelpers, LeadingNumberKeepsTheFraction) {
    const struct {
        QString text;
        double expected;
    } cases[] = {{"12.5 cM", 12.5}, {" -3.25", -3.25}, {".5", 0.5}, {"+7", 7},
                 {"1,234", 1},      {"1e5", 1},        {"inf", 0},  {"nan", 0},
                 {"-", 0},          {"", 0},           {"x1", 0},   {"-inf", 0},
                 {"7.5\u00a0cM", 7.5}, {"\u00e97", 0},   {"1" + QString(70, '0'), 1e70}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Globals::LeadingNumber(c.text), c.expected) << c.text.toStdString();
}

// LeadingNumber gives 0 both for "0" and for text without a number; BeginsWithNumber tells the two
// apart. A sign or a point alone is not a number, but "-.5" is one.
TEST(TextHelpers, ATextBeginsWithANumberWhereLeadingNumberReadsOne) {
    for (const QString text : {"12.5 cM", " -3.25", ".5", "+7", "0", "7.5\u00a0cM", "-.5"})
        EXPECT_TRUE(Globals::BeginsWithNumber(text)) << text.toStdString();
    for (const QString text : {"NaN", "nan", "inf", "-", "", ".", "x1", "\u00e97", "\uff11"})
        EXPECT_FALSE(Globals::BeginsWithNumber(text)) << text.toStdString();
}

// Values written from single-precision floats lose the digits that only the
// conversion made; every other value stays as it is.
TEST(TextHelpers, FloatNoiseIsDroppedFromSinglePrecisionValues) {
    // 284.25982666015625 is exactly a float widened to double, and 284.25983 is a shorter decimal
    // for that same float. 0.1 and 12.3456789 as doubles equal no float, so they must stay.
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, and 1e300 lies beyond the
    // float range. The comparison is exact, so even a change in the last bit fails.
    const struct {
        double value;
        double expected;
    } cases[] = {{284.25982666015625, 284.25983},
                 {12.5, 12.5},
                 {7, 7},
                 {12.3456789, 12.3456789},
                 {0.1, 0.1},
                 {0, 0},
                 {-8.25, -8.25},
                 {1e300, 1e300},
                 {16777217, 16777217}};
    for (const auto& c : cases)
        EXPECT_EQ(Globals::WithoutFloatNoise(c.value), c.expected) << c.value;
}

// 50.25 and 0.25 are exact in binary and therefore true halves, which go up to 50.3 and 0.3;
// rounding to even would give 50.2 and 0.2. 12.35 is no true half: the nearest double lies just
// below it, so 12.3 is right. Whole numbers keep their ".0".
TEST(TextHelpers, OneDecimalRoundsAHalfAwayFromZero) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{50.25, "50.3"}, {0.25, "0.3"},   {-0.25, "-0.3"},
                 {12.34, "12.3"}, {12.35, "12.3"}, {0.04, "0.0"},
                 {0.5, "0.5"},    {245, "245.0"},  {1234.56, "1234.6"}};
    for (const auto& c : cases) EXPECT_EQ(Globals::OneDecimalText(c.value), c.text) << c.value;
}

// The lists write their numbers with the toolkit's conversion; the exports'
// own digits are the same characters, halves and their neighbours included.
TEST(TextHelpers, OneDecimalGivesWhatTheListsShow) {
    // Quarters from -1000 to 1000 are exact doubles, and those ending in .25 or .75 are halves at
    // one decimal. nextafter gives the closest double on either side, where the rounding must
    // already go the other way or stay. The last two formulas add values near .005 steps and
    // values with many digits.
    for (qint64 quarters = -4000; quarters <= 4000; ++quarters) {
        for (const double value : {quarters / 4.0, std::nextafter(quarters / 4.0, 1e9),
                                   std::nextafter(quarters / 4.0, -1e9), quarters / 40.0 + 0.005,
                                   quarters * 0.123456789}) {
            // ASSERT ends the test at the first difference, which keeps one rounding mistake from
            // printing thousands of failures.
            ASSERT_EQ(Globals::OneDecimalText(value), QString::number(value, 'f', 1)) << value;
        }
    }
}

// In C++ -1 % 2 is -1, so a check for a remainder of 1 would call negative odd numbers even.
TEST(TextHelpers, OddAndEvenHoldForNegativeNumbers) {
    EXPECT_TRUE(Globals::isOdd(-1));
    EXPECT_TRUE(Globals::isOdd(-3));
    EXPECT_TRUE(Globals::isOdd(7));
    EXPECT_FALSE(Globals::isOdd(0));
    EXPECT_TRUE(Globals::isEven(0));
    EXPECT_TRUE(Globals::isEven(-2));
    EXPECT_FALSE(Globals::isEven(-1));
}

// Text that is too long is cut on the side where the blanks would go: PadRight keeps the start
// ("abcde") and PadLeft keeps the end ("defgh"). Columns thus stay aligned whatever the length.
TEST(TextHelpers, PaddingGivesExactlyTheWidth) {
    EXPECT_EQ(Globals::PadRight("abc", 5), "abc  ");
    EXPECT_EQ(Globals::PadRight("abcdefgh", 5), "abcde");
    EXPECT_EQ(Globals::PadLeft("abc", 5), "  abc");
    EXPECT_EQ(Globals::PadLeft("abcdefgh", 5), "defgh");
    EXPECT_EQ(Globals::PadRight("abc", 3), "abc");
    EXPECT_EQ(Globals::PadLeft("abc", 3), "abc");
    EXPECT_EQ(Globals::PadRight("abc", 0), "");
    EXPECT_EQ(Globals::PadLeft("abc", 0), "");
    EXPECT_EQ(Globals::PadRight("", 2), "  ");
}

TEST(TextHelpers, PaddingCountsCharactersNotCodeUnits) {
    // Padding to 2 must keep the emoji and one letter, which is three code units. Cutting by code
    // units would drop the letter or split the surrogate pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two code units
    EXPECT_EQ(Globals::PadRight(emoji + "ab", 2), emoji + "a");
    EXPECT_EQ(Globals::PadLeft("ab" + emoji, 2), "b" + emoji);
    EXPECT_EQ(Globals::PadRight(QString::fromUtf8("Müller"), 8), QString::fromUtf8("Müller  "));
}

// Runs of blanks shrink to one and the ends are trimmed of tabs and line breaks too, but tabs
// between words stay as they are.
TEST(TextHelpers, RemoveDoubleSpacesCollapsesSpacesOnly) {
    ExpectMaps(Globals::RemoveDoubleSpaces, {{"  John     Smith  ", "John Smith"},
                                             {"a  b   c", "a b c"},
                                             {"a\t\tb", "a\t\tb"},
                                             {"\t a  b \n", "a b"},
                                             {"", ""},
                                             {"     ", ""}});
}

// A hyphen, bracket or point starts a new word, an apostrophe does not: "st.louis" becomes
// "St.Louis" but "o'brien" becomes "O'brien". A letter after a digit is not a first letter either,
// hence "1st". Repeated blanks are kept.
TEST(TextHelpers, TitleCaseCapitalisesTheFirstLetterOfEachWord) {
    ExpectMaps(Globals::TitleCase,
               {{"SMITH jones", "Smith Jones"},
                {"de la cruz", "De La Cruz"},
                {"smith ; smyth", "Smith ; Smyth"},
                {"o'brien", "O'brien"},
                {"12 JAN 1850", "12 Jan 1850"},
                {"  two  blanks ", "  Two  Blanks "},
                {"smith-JONES (maiden)", "Smith-Jones (Maiden)"},
                {"jan 1ST, 1850", "Jan 1st, 1850"},
                {"it's st.louis", "It's St.Louis"},
                {QString::fromUtf8("émile ÖSTER"), QString::fromUtf8("Émile Öster")},
                {QString::fromUtf8("STRAßE"), QString::fromUtf8("Straße")},
                {"", ""}});
}

// Words that already mix cases stay, but "MCDONALD" holds no hint of its inner capital and becomes
// "Mcdonald". Name particles such as "van der" stay small when another word is properly
// capitalised, as Berg is, and are capitalised when the whole text is small. A Roman numeral gets
// capitals after the first word, so "berkeley iii" ends in III while "vi smith" starts with Vi.
// "iiii", "MMMI" and the DI in "GIUSEPPE DI MARIA" are treated as ordinary words.
TEST(TextHelpers, TitleCaseKeepsMixedCaseAndGenerationNumerals) {
    ExpectMaps(Globals::TitleCase, {{"McDonald", "McDonald"},
                                    {"O'Neil", "O'Neil"},
                                    {"MCDONALD", "Mcdonald"},
                                    {"van der Berg", "van der Berg"},
                                    {"van der berg", "Van Der Berg"},
                                    {"Maria da SILVA", "Maria da Silva"},
                                    {"john Smith", "John Smith"},
                                    {"Jan van MEER jr", "Jan van Meer Jr"},
                                    {"JOHN SMITH III", "John Smith III"},
                                    {"berkeley iii", "Berkeley III"},
                                    {"Henry VIII", "Henry VIII"},
                                    {"vi smith", "Vi Smith"},
                                    {"ROBERT LEE JR", "Robert Lee Jr"},
                                    {"smith sr.", "Smith Sr."},
                                    {"LI WEI", "Li Wei"},
                                    {"DI MARIA", "Di Maria"},
                                    {"Louis XIV", "Louis XIV"},
                                    {"john xxiii", "John XXIII"},
                                    {"LOUIS XVIII OF FRANCE", "Louis XVIII Of France"},
                                    {"Heinrich LXXV", "Heinrich LXXV"},
                                    {"Charles XI.", "Charles XI."},
                                    {"Anno MMM", "Anno MMM"},
                                    {"Wang Li", "Wang Li"},
                                    {"Anne Dix", "Anne Dix"},
                                    {"GIUSEPPE DI MARIA", "Giuseppe Di Maria"},
                                    {"louis iiii", "Louis Iiii"},
                                    {"Anno MMMI", "Anno Mmmi"},
                                    {QString::fromUtf8("ÅSA MacLeod"),
                                     QString::fromUtf8("Åsa MacLeod")}});
}

// A name and the form that name filtering gives it have one key; letter case
// counts for nothing, every other letter and blank does.
TEST(TextHelpers, ANameAndItsFilteredFormHaveOneNameKey) {
    for (const QString& name :
         {QString("Patrick O'Neil"), QString("Kieran O'Sullivan"), QString("\"Bob\" *Lee\\"),
          QString::fromUtf8("ÅSA O'BRIEN"), QString("O'Neil")}) {
        EXPECT_EQ(Globals::NameKey(name), Globals::NameKey(Globals::toFilteredName(name)))
            << name.toStdString();
        EXPECT_EQ(Globals::NameKey(name), Globals::NameKey(name.toUpper())) << name.toStdString();
    }
    // The apostrophe is dropped and not turned into a blank, which is why "O Neil" has a different
    // key.
    EXPECT_EQ(Globals::NameKey("Patrick O'Neil"), "patrick oneil");
    EXPECT_NE(Globals::NameKey("Patrick O'Neil"), Globals::NameKey("Patrick O Neil"));
    EXPECT_NE(Globals::NameKey("Ann Lee"), Globals::NameKey("Ann Lees"));
}

// Title case of a title-cased text changes nothing.
TEST(TextHelpers, TitleCaseOfItsOwnResultIsTheSame) {
    QStringList texts = CharacterwiseTidying::Samples();
    // These texts mix a numeral written "iV" or "Vi" with particles. The first pass rewrites the
    // numeral, and the second pass must not judge the particles differently because of that.
    texts << "a/iV de" << "smith iV van der berg" << "Smith iV van der berg" << "jan Vi de la"
          << "ann ii McDonald da";
    for (const QString& text : texts) {
        const QString once = Globals::TitleCase(text);
        EXPECT_EQ(Globals::TitleCase(once), once) << "text: \"" << text.toStdString() << '"';
    }
    EXPECT_EQ(Globals::TitleCase("a/iV de"), "A/IV De");
    // The odd capital in "iV" does not count as a sign of deliberate case, so "van der" is
    // capitalised. In the next check the capital of "Smith" does count, and "van der" stays small.
    EXPECT_EQ(Globals::TitleCase("smith iV van der berg"), "Smith IV Van Der Berg");
    EXPECT_EQ(Globals::TitleCase("Smith iV van der berg"), "Smith IV van der Berg");
    EXPECT_EQ(Globals::TitleCase("ann ii McDonald da"), "Ann II McDonald da");
}

TEST(TextHelpers, CaseMappingsGiveTheCharacterwiseResult) {
    // Both sides are computed, so a rule changed in Globals has to be changed in
    // CharacterwiseTidying as well, or the samples that touch it fail here.
    for (const QString& text : CharacterwiseTidying::Samples()) {
        EXPECT_EQ(Globals::TitleCase(text), CharacterwiseTidying::TitleCase(text))
            << "text: \"" << text.toStdString() << '"';
        EXPECT_EQ(Globals::LowerCase(text), CharacterwiseTidying::LowerCase(text))
            << "text: \"" << text.toStdString() << '"';
    }
}

}  // namespace
