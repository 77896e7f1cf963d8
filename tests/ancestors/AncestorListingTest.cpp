/*
 * Checks how the ancestor list chooses, labels and formats tree rows. The rules for filters, side
 * codes, surnames and ancestor numbers are plain functions, run over tables of cases.
 * ReadListedRows is tested apart, on rows stored through TreeFixture, because there the flags
 * arrive as database values of several types and must first be read as set or unset.
 */
#include <gtest/gtest.h>

#include "ancestors/AncestorListing.h"
#include "ancestors/TreeFixture.h"
#include "import/CsvExport.h"
#include "support/QtPrinters.h"

namespace {

using namespace AncestorListing;

// The arguments run maternal before paternal, while the expected columns of Case below run
// paternal before maternal; a swap would still compile.
ProfileTreeRow Flags(bool maternal, bool paternal, bool xm, bool xp) {
    ProfileTreeRow row;
    row.isMaternal = maternal;
    row.isPaternal = paternal;
    row.isXM = xm;
    row.isXP = xp;
    return row;
}

TEST(AncestorListing, EachFilterLooksOnlyAtItsFlagsAndTheSideCodeFollowsTheSides) {
    struct Case {
        ProfileTreeRow row;
        bool both, paternal, maternal, xList;
        const char* side;
    };
    // The side code is "0" for both sides and "1" for maternal alone; the rest give "2", even a
    // row with no side. Either X flag is enough for the X list.
    const Case cases[] = {
        {Flags(true, true, true, false), true, true, true, true, "0"},
        {Flags(true, false, false, false), true, false, true, false, "1"},
        {Flags(false, true, false, false), true, true, false, false, "2"},
        {Flags(false, false, false, false), true, false, false, false, "2"},
        {Flags(false, false, false, true), true, false, false, true, "2"},
        {Flags(false, true, true, false), true, true, false, true, "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsShown(c.row, Filter::Both), c.both);
        EXPECT_EQ(IsShown(c.row, Filter::Paternal), c.paternal);
        EXPECT_EQ(IsShown(c.row, Filter::Maternal), c.maternal);
        EXPECT_EQ(IsShown(c.row, Filter::XList), c.xList);
        EXPECT_EQ(SideCode(c.row), c.side);
    }
}

class ListedRowsTest : public TreeFixture {};

// The engine passes over rows that a filter hides; a flag stored in any form
// shows or hides its row as the flag's value reads.
TEST_F(ListedRowsTest, AFilterListsTheRowsItsFlagsShowInWhateverFormTheyAreStored) {
    struct Case {
        QVariant flag;
        bool set;
    };
    // 0.5 counts as set, so cutting the value to an integer would wrongly hide its row. Text is
    // read without its outer blanks, and "yes" is not a true value.
    const Case cases[] = {{1, true},        {0, false},         {0.5, true},    {"True", true},
                          {" true ", true}, {"False", false},   {"yes", false}, {" 2", true},
                          {"0", false},     {QVariant(), false}};
    const std::pair<Filter, QStringList> filters[] = {{Filter::Paternal, {"isPaternal"}},
                                                      {Filter::Maternal, {"isMaternal"}},
                                                      {Filter::XList, {"isXM", "isXP"}}};
    for (const auto& [filter, columns] : filters) {
        for (const QString& column : columns) {
            App::db->Execute("DELETE FROM ProfileAhnentafel");
            QVector<qint64> shown;
            for (qsizetype at = 0; at < qsizetype(std::size(cases)); ++at) {
                const qint64 seq = at + 2;
                const qint64 id = AddTreeRow(seq);
                // The tested column may be named twice in this SET; SQLite then uses the rightmost
                // value, so the flag wins over the 0.
                App::db->Execute("UPDATE ProfileAhnentafel SET isPaternal = 0, isMaternal = 0, " +
                                     column + " = ? WHERE Id = ?",
                                 {cases[at].flag, id});
                if (cases[at].set) shown.append(seq);
            }
            QVector<qint64> listed;
            for (const ProfileTreeRow& row : ReadListedRows(1, filter)) listed.append(row.Seq);
            EXPECT_EQ(listed, shown) << column.toStdString();
            EXPECT_EQ(ReadListedRows(1, Filter::Both).size(), qsizetype(std::size(cases)));
        }
    }
}

TEST(AncestorListing, TheHiddenSurnameLosesMarksAndPairsOfBlanks) {
    // Blanks go in pairs: two between words vanish and join them, three leave one.
    const std::pair<const char*, const char*> cases[] = {
        {"Smith", "Smith"},
        {"_Sm?ith,", "Smith"},
        {"van  Dyke", "vanDyke"},
        {"van   Dyke", "van Dyke"},
        {"  Smith ", "Smith"},
        {"Smith, Jones", "Smith Jones"},
        {"", ""},
    };
    for (const auto& [surname, cleaned] : cases) EXPECT_EQ(CleanedSurname(surname), cleaned);
}

TEST(AncestorListing, AncestorNumbersAreTheDoublingRangesAboveAPositiveNumber) {
    struct Case {
        qint64 n, s;
        bool ancestor;
    };
    // After k doublings the ancestors of s run from s * 2^k to s * 2^k + 2^k - 1: for 5 that is 10
    // to 11, then 20 to 23, so 24 is out. The last case is the upper parent of max / 2, at the
    // very top of qint64, where one more doubling would overflow.
    const Case cases[] = {
        {2, 1, true},
        {7, 1, true},
        {4, 2, true},
        {5, 2, true},
        {6, 2, false},
        {8, 2, true},
        {11, 2, true},
        {12, 2, false},
        {2, 2, false},
        {1, 2, false},
        {10, 5, true},
        {11, 5, true},
        {20, 5, true},
        {23, 5, true},
        {24, 5, false},
        {5, 0, false},
        {5, -3, false},
        {0, 1, false},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() / 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAncestorNumber(c.n, c.s), c.ancestor) << c.n << " of " << c.s;
}

TEST(AncestorListing, TheLineDownRunsFromTheNumberToTheProfilePerson) {
    // Halving without the remainder gives 23, 11, 5, 2, 1. Starting the loop at -1 shows that the
    // line ends at 1 and does not run on to 0.
    QVector<qint64> line;
    for (qint64 n = -1; n <= 24; ++n) {
        if (IsOnLineDown(n, 23)) line.append(n);
    }
    EXPECT_EQ(line, QVector<qint64>({1, 2, 5, 11, 23}));
    EXPECT_TRUE(IsOnLineDown(0, 0));
    EXPECT_FALSE(IsOnLineDown(1, 0));
}

TEST(AncestorListing, TheClipboardTextHasAHeadingAndOneEndedLinePerRow) {
    const QString end = Globals::EndOfLine();
    EXPECT_EQ(ClipboardText({{"1", "Doe, John"}, {"2", "Doe, Richard"}}),
              "Ancestor List" + end + "1 Doe, John" + end + "2 Doe, Richard" + end);
    EXPECT_EQ(ClipboardText({}), "Ancestor List" + end);
}

}  // namespace
