/*
 * Pins the text form of a column map, key:column pairs parted by semicolons, through readers of
 * different strictness. ColumnNumber and NamesColumn read a single column text leniently, Pairs
 * and Join take a map apart and rebuild it, and Problem returns an error sentence, or an empty
 * text for a map it accepts. A piece that Pairs skips may therefore be one that Problem refuses.
 */
#include <gtest/gtest.h>

#include "import/ColumnMap.h"
#include "support/QtPrinters.h"

namespace {

TEST(ColumnMap, AColumnTextNamesTheWholeColumnItStartsWith) {
    struct Case {
        const char* text;
        qint64 column;
        bool names;
    };
    // Reading stops at the first character that does not belong to the whole number, so "1.9"
    // gives 1. A column is named only from 1 up: "-2" reads as -2 but names none.
    const Case cases[] = {
        {"3", 3, true},    {"12", 12, true},  {"3abc", 3, true}, {"1.9", 1, true},
        {" 4", 4, true},   {"0.5", 0, false}, {"0", 0, false},   {"-2", -2, false},
        {"abc", 0, false}, {"", 0, false},    {".5", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnMap::ColumnNumber(c.text), c.column) << c.text;
        EXPECT_EQ(ColumnMap::NamesColumn(c.text), c.names) << c.text;
    }
}

TEST(ColumnMap, PairsKeepTheirOrderAndSkipPiecesThatAreNoPair) {
    // "13:4:5" has a part too many and "x" one too few, so both are dropped, while ":" splits into
    // an empty key and an empty column and stays. Key 12 comes twice and keeps both its pairs.
    const QVector<ColumnMap::Pair> pairs = ColumnMap::Pairs("12:3;;13:4:5;99:7;12:8;x;:");
    QStringList read;
    for (const ColumnMap::Pair& pair : pairs) read.append(pair.key + "=" + pair.column);
    EXPECT_EQ(read, (QStringList{"12=3", "99=7", "12=8", "="}));
    EXPECT_EQ(ColumnMap::Join(pairs), "12:3;99:7;12:8;:");
    EXPECT_TRUE(ColumnMap::Pairs("").isEmpty());
    EXPECT_EQ(ColumnMap::Join({}), "");
}

TEST(ColumnMap, AMapFromOutsideMustHoldOnlyKeysAndColumns) {
    EXPECT_EQ(ColumnMap::Problem("8:9;10:1;12:3"), "");
    EXPECT_EQ(ColumnMap::Problem(""), "");
    EXPECT_EQ(ColumnMap::Problem("8:9;"), "") << "an empty piece is skipped by every reader";
    EXPECT_EQ(ColumnMap::Problem("8:9;10"),
              "The column map entry \"10\" is not a key and a column.");
    EXPECT_EQ(ColumnMap::Problem("13:4:5"),
              "The column map entry \"13:4:5\" is not a key and a column.");
    EXPECT_EQ(ColumnMap::Problem("x:4"), "The column map entry \"x:4\" has no whole-number key.");
    // A key may not start with a space, although ColumnNumber accepts one before a column.
    EXPECT_EQ(ColumnMap::Problem(" 8:4"), "The column map entry \" 8:4\" has no whole-number key.");
    EXPECT_EQ(ColumnMap::Problem("8:0"),
              "The column map entry \"8:0\" names no column of 1 or more.");
    EXPECT_EQ(ColumnMap::Problem("8:-3"),
              "The column map entry \"8:-3\" names no column of 1 or more.");
    EXPECT_EQ(ColumnMap::Problem("8:"),
              "The column map entry \"8:\" names no column of 1 or more.");
}

}  // namespace
