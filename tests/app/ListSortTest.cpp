/*
 * Checks the comparison functions behind list sorting and the row order built from them.
 * ListboxSort puts blanks first, then numbers by value, then texts without regard to case, and
 * returns exactly -1, 0 or 1. SortedRowOrder returns row indexes and leaves the cells where they
 * are. TextSort compares everything as text.
 */
#include <gtest/gtest.h>

#include "app/ListSort.h"

namespace {

// A comma or a space may group digits, so "1 250" counts as 1250. A cell that is not wholly a
// number is a text: "12 cM" comes before "9 cM" because 1 precedes 9, and "1-2" comes after "1".
TEST(ListSortTest, ComparesNumbersByValueAndTextsIgnoringCase) {
    const struct {
        const char* first;
        const char* second;
        int result;
    } cases[] = {
        {"10", "9", 1},        {"9", "10", -1},       {"1,250", "980", 1},
        {"980", "1 250", -1},  {"7.5", "7.50", 0},    {"-3", "2", -1},
        {"-3.5", "-3.25", -1}, {"Smith", "smith", 0}, {"adams", "Baker", -1},
        {"Baker", "adams", 1}, {"", "abc", -1},       {"5", "", 1},
        {"", "", 0},           {"  ", "", 0},         {"5", "abc", -1},
        {"abc", "5", 1},       {"12 cM", "9 cM", -1}, {"+4", "4", 0},
        {"1-2", "1", 1},       {"++4", "4", 1},       {"1,250,000.5", "1250000.5", 0},
        {"\u0663", "3", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Globals::ListboxSort(c.first, c.second), c.result)
            << c.first << " vs " << c.second;
    }
}

// Every pair and triple of a mixed column: irreflexive, antisymmetric and
// transitive, so that any sort finishes with every row present.
TEST(ListSortTest, OrderIsStrictOnAMixedColumn) {
    // Includes cells that differ but compare equal, such as "abc" and "ABC" or "7.5" and "7.50",
    // since ties are where an ordering easily breaks.
    const QStringList cells = {"10", "9",   "abc",  "",   "ABC", "-1", "1,250", "x1",
                               " ",  "7.5", "7.50", "zz", "0",   "5a", "Smith", "-"};
    for (const QString& a : cells) {
        EXPECT_EQ(Globals::ListboxSort(a, a), 0);
        for (const QString& b : cells) {
            EXPECT_EQ(Globals::ListboxSort(a, b), -Globals::ListboxSort(b, a));
            for (const QString& c : cells) {
                if (Globals::ListboxSort(a, b) <= 0 && Globals::ListboxSort(b, c) <= 0) {
                    EXPECT_LE(Globals::ListboxSort(a, c), 0)
                        << a.toStdString() << "|" << b.toStdString() << "|" << c.toStdString();
                }
            }
        }
    }
}

TEST(ListSortTest, SortedRowOrderGroupsBlanksNumbersTextsAndIsStable) {
    const QVector<QString> cells = {"b", "10", "", "A", "9", "a", "", "9.0", "B"};
    // Rows 2 and 6 are blank, 4 and 7 both equal 9, 1 is 10, and the texts follow. Descending is
    // not this list reversed: the groups swap, but tied rows keep their original order, so 0 still
    // precedes 8.
    EXPECT_EQ(Globals::SortedRowOrder(cells, true), QVector<int>({2, 6, 4, 7, 1, 3, 5, 0, 8}));
    EXPECT_EQ(Globals::SortedRowOrder(cells, false), QVector<int>({0, 8, 3, 5, 1, 4, 7, 2, 6}));
}

TEST(ListSortTest, SortsALargeMixedColumn) {
    QVector<QString> cells;
    for (int i = 0; i < 20000; ++i) {
        switch (i % 4) {
            case 0:
                // The product reaches about 158 million at most, which fits in an int.
                cells.append(QString::number((i * 7919) % 1000));
                break;
            case 1:
                cells.append(QString("Name%1").arg(i % 97));
                break;
            case 2:
                cells.append(QString());
                break;
            default:
                cells.append(QString("%1.5").arg(i % 13));
                break;
        }
    }
    const QVector<int> order = Globals::SortedRowOrder(cells, true);
    ASSERT_EQ(order.size(), cells.size());
    // With the size already equal, no row left unseen also means that none appears twice.
    QVector<bool> seen(cells.size(), false);
    for (int i = 0; i < order.size(); ++i) {
        seen[order[i]] = true;
        if (i > 0) {
            EXPECT_LE(Globals::ListboxSort(cells[order[i - 1]], cells[order[i]]), 0);
        }
    }
    EXPECT_EQ(seen.count(false), 0);
}

TEST(ListSortTest, TextSortComparesNumbersAsTextsIgnoringCase) {
    // The opposite of ListboxSort, which puts 9 before 10 by value.
    EXPECT_EQ(Globals::TextSort("10", "9"), -1);
    EXPECT_EQ(Globals::TextSort("Smith", "SMITH"), 0);
    EXPECT_EQ(Globals::TextSort("b", "A"), 1);
    EXPECT_EQ(Globals::TextSort("", "a"), -1);
}

}  // namespace
