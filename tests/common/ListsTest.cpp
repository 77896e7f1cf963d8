/*
 * Runs sample text through the list functions of Globals and compares the split, cleaned, sorted
 * and de-duplicated results with fixed expectations. Tables of input and output cover the two
 * formatting functions, direct comparisons the rest. Text entries are ordered and matched without
 * regard to case, so the tests also settle which spelling survives. For letters with unusual case
 * rules the expected list is computed with QString::compare instead of being written out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TextCases.h"
#include "common/Lists.h"

namespace {

// ExpectMaps calls its function with the input alone, so this wrapper and the next one fix the
// separator.
QString WithCommas(const QString& list) { return Globals::ToFormatedSurnameList(list, ","); }

QString WithSemicolons(const QString& list) { return Globals::ToFormatedSurnameList(list, ";"); }

TEST(Lists, ToFormatedSurnameListCleansSortsAndJoinsWithSemicolons) {
    // Only the comma splits here: "smith;JONES" is one entry, so Smith stays ahead of Jones. Text
    // in parentheses is dropped, and mixed case such as "de la Cruz" is kept while "de la cruz"
    // gets capitals.
    ExpectMaps(WithCommas, {{"Smith-Jones, de la Cruz (Cruz)", "de la Cruz;Smith Jones"},
                            {"de la cruz", "De La Cruz"},
                            {"brown (lnu), Adams", "Adams;Brown"},
                            {"smith;JONES", "Smith;Jones"}});
    // A slash turns into a semicolon only after the split and the sort, which is why "smith /
    // smyth" stays together as "Smith ; Smyth", blanks included, ahead of Taylor.
    ExpectMaps(WithSemicolons, {{"SMITH;smith;Smith", "Smith"},
                                {"Taylor;smith / smyth", "Smith ; Smyth;Taylor"},
                                {"(maiden);Brown", "Brown"},
                                {". ? _ \"\r\n \r \n", ""},
                                {"", ""},
                                {"Mc.Donald\\s;o_neil?", "McDonalds;Oneil"},
                                {"Smith\r\nJones", "Smith Jones"},
                                {"Jones)  Smith", "Jones Smith"}});
}

TEST(Lists, ToFormatedDataSplitsAtSlashesAndLineEnds) {
    // Unlike in the surname form, text in parentheses stays. CR LF, a lone CR and a lone LF each
    // end an entry, and CR LF leaves no empty entry behind.
    ExpectMaps(Globals::ToFormatedData, {{"ohio", "Ohio"},
                                         {"Ohio\r\nTexas", "Ohio;Texas"},
                                         {"Ohio\rTexas\nMaine", "Maine;Ohio;Texas"},
                                         {"Irish/Scottish", "Irish;Scottish"},
                                         {"Irish\\Scottish;IRISH", "Irish;Scottish"},
                                         {"north-west  england", "North West England"},
                                         {"Cork (IRELAND)", "Cork (Ireland)"},
                                         {". ? _ \"\r\n \r \n", ""}});
}

TEST(Lists, SortedAncestorListKeepsTheEntriesAsWritten) {
    EXPECT_EQ(Globals::SortedAncestorList("smith, John; ;Adams, MARY"), "Adams, MARY;smith, John");
    EXPECT_EQ(Globals::SortedAncestorList("b@x.com;A@x.com;a@X.com"), "A@x.com;b@x.com");
    EXPECT_EQ(Globals::SortedAncestorList(" ; ;"), "");
}

TEST(Lists, ToUniqueSortedListSplitsAtTheGivenSeparator) {
    EXPECT_TRUE(Globals::ToUniqueSortedList("", ",").isEmpty());
    // A separator that does not occur leaves the text whole, comma included.
    EXPECT_EQ(Globals::ToUniqueSortedList("Jones, Smith", ";"), QStringList{"Jones, Smith"});
    EXPECT_EQ(Globals::ToUniqueSortedList("smith, Jones,,SMITH , adams", ","),
              (QStringList{"adams", "Jones", "smith"}));
    EXPECT_EQ(Globals::ToUniqueSortedList("Ohio::Texas", "::"), (QStringList{"Ohio", "Texas"}));
    // An empty separator does not split into characters: the whole text is one entry, trimmed like
    // any other.
    EXPECT_EQ(Globals::ToUniqueSortedList(" Ohio ", ""), QStringList{"Ohio"});
}

// Of names that differ only in case the first one listed stays, in short and
// long lists alike.
TEST(Lists, ToUniqueSortedListKeepsTheFirstOfNamesEqualInAnyCase) {
    QStringList names{"b", "Å", "B", "a", "å", "A"};
    EXPECT_EQ(Globals::ToUniqueSortedList(names.join(','), ","), (QStringList{"a", "b", "Å"}));
    QStringList many;
    // The number runs from 39 down to 20 twice, first with x, then with X: i = 0 gives N39x and i
    // = 20 gives N39X. That makes 20 pairs, each with its x spelling first.
    for (int i = 0; i < 40; ++i) many.append(QString("N%1").arg(39 - i % 20) + (i < 20 ? "x" : "X"));
    const QStringList unique = Globals::ToUniqueSortedList(many.join(", "), ",");
    ASSERT_EQ(unique.size(), 20);
    EXPECT_EQ(unique.first(), "N20x");
    EXPECT_EQ(unique.last(), "N39x");
    // The default comparison heeds case, which does no harm here because the entries expected to
    // stay all have the form N, two digits, x.
    EXPECT_TRUE(std::is_sorted(unique.begin(), unique.end()));
}

// The lists that the writers store sort alike: stable, the first one listed
// kept of entries equal in any case, in short and long lists alike.
TEST(Lists, StoredListsKeepTheFirstOfEntriesEqualInAnyCase) {
    EXPECT_EQ(Globals::SortedAncestorList("b;Å;B;a;å;A"), "a;b;Å");
    // The surname form turns both b and B into B, so this line shows order and count but not which
    // spelling was kept.
    EXPECT_EQ(WithSemicolons("b;Å;B;a;å;A"), "A;B;Å");
    QStringList many;
    for (int i = 0; i < 40; ++i) many.append(QString("N%1").arg(39 - i % 20) + (i < 20 ? "x" : "X"));
    const QStringList unique = Globals::SortedAncestorList(many.join(";")).split(';');
    ASSERT_EQ(unique.size(), 20);
    EXPECT_EQ(unique.first(), "N20x");
    EXPECT_EQ(unique.last(), "N39x");
    EXPECT_TRUE(std::is_sorted(unique.begin(), unique.end()));
    QStringList given{"b", "B", "a", "A"};
    Globals::ToSortedList(given);
    // Duplicates leave only the returned list; the caller's list is sorted but keeps all four
    // entries.
    EXPECT_EQ(given, (QStringList{"a", "A", "b", "B"})) << "equal entries stay in their order";
}

TEST(Lists, ToSortedListSortsTheCallersListAndKeepsOneEmptyEntry) {
    QStringList given{" b", "a", "", "A "};
    const QStringList result = Globals::ToSortedList(given);
    // The caller's entries are trimmed in place as well, so "A " equals "a" and follows it as the
    // later one.
    EXPECT_EQ(given, (QStringList{"", "a", "A", "b"}));
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result.at(0), "");
    EXPECT_EQ(result.at(1).toLower(), "a");
    EXPECT_EQ(result.at(2), "b");

    QStringList empty;
    EXPECT_TRUE(Globals::ToSortedList(empty).isEmpty());
}

// The order and the kept entries are QString::compare's without regard to case,
// also for letters that fold oddly, surrogate pairs and lone surrogates.
TEST(Lists, ToSortedListOrdersAsTheCaseBlindCompare) {
    // D801 with DC00 and D801 with DC28 are the capital and small form of one letter outside the
    // 16-bit range. They match only if both halves are folded as one code point.
    const QChar high(char16_t(0xD801)), low(char16_t(0xDC00)), lowLower(char16_t(0xDC28));
    // clang-format off
    const QStringList given{"Straße", "STRASSE", "strasse", "ΣΊΣΥΦΟΣ", "σίσυφος", "ς", "Σ",
                            "Émile", "émile", "EMILE", "ǅ", "ǆ", "Ǆ", "K", "k", "\u212A",
                            QString(high) + low, QString(high) + lowLower, QString(high),
                            QString(low), QString(low) + high, "a" + QString(high) + "b",
                            "a\uFFFF", "ab", "A", "", "İ", "i", "I", "ı", "ﬀ", "FF", "ff"};
    // clang-format on
    QStringList expected = given;
    // The sort has to be stable: equal entries keep their given order, so the first of each group
    // is the one that must survive.
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Equal entries are neighbours after the sort, so comparing with the last kept one is enough.
    QStringList unique;
    for (const QString& entry : expected)
        if (unique.isEmpty() || unique.last().compare(entry, Qt::CaseInsensitive) != 0)
            unique.append(entry);
    // No sample has blanks around it. ToSortedList trims its entries and the reference does not,
    // so such a sample would make the two differ.
    QStringList sorted = given;
    EXPECT_EQ(Globals::ToSortedList(sorted), unique);
    EXPECT_EQ(sorted, expected);
}

TEST(Lists, ToSortedIntegerListGivesDistinctValuesAscending) {
    EXPECT_EQ(Globals::ToSortedIntegerList({5, 3, 5, 1}), (QVector<qint64>{1, 3, 5}));
    EXPECT_EQ(Globals::ToSortedIntegerList({-2, 7, -2, 0}), (QVector<qint64>{-2, 0, 7}));
    EXPECT_TRUE(Globals::ToSortedIntegerList({}).isEmpty());
}

}  // namespace
