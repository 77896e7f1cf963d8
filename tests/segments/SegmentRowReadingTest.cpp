/*
 * Checks the functions that interpret the text cells of a segment row: the hover text, the order
 * of two rows and the permanent map segment built from a group. They work on strings and small
 * records handed to them, so the tests build their rows in memory. Positions in the cells are in
 * megabases, while false positive regions hold base pairs, and the hover text has to bring the two
 * together.
 */
#include <gtest/gtest.h>

#include "segments/SegmentList.h"
#include "segments/SegmentRowReading.h"
#include "support/QtPrinters.h"

namespace {

using namespace SegmentRowReading;

// Side and group are fixed because the permanent segment test reads them from the row. Columns not
// set here stay empty.
QStringList Cells(const QString& chr, const QString& start, const QString& end,
                  const QString& paternal = {}, const QString& maternal = {}) {
    QStringList cells(kSegmentColumnCount);
    cells[kSideColumn] = "M";
    cells[kGroupColumn] = "Lee-Doe";
    cells[kChrColumn] = chr;
    cells[kStartColumn] = start;
    cells[kEndColumn] = end;
    cells[kPaternalMRCAColumn] = paternal;
    cells[kMaternalMRCAColumn] = maternal;
    return cells;
}

// Regions in megabases; the record takes base pairs.
FalsePositive Region(qint64 chr, double start, double end, qint64 profile = 1) {
    return FalsePositive(chr, profile, start * 1e6, end * 1e6, -1);
}

TEST(SegmentRowReadingTest, TheSideNamesTheLastRegionItTouchesOfAnyProfile) {
    const QStringList segment = Cells("6", "10.0", "20.0");
    // The segment runs from 10 to 20. A region starting at 20 still touches it, one starting at
    // 20.5 does not. Of the regions 1 to 12 and 18 to 40.26 both touch it, and the later in the
    // list is named, with its end rounded to 40.3. A region of profile 7 counts like any other.
    const struct {
        QVector<FalsePositive> regions;
        QString text;
    } cases[] = {
        {{Region(6, 15, 35)}, "False postive region 15.0-35.0"},
        {{Region(6, 20.5, 33)}, "Right click for menu"},
        {{Region(5, 15, 35)}, "Right click for menu"},
        {{Region(6, 20, 30, 7)}, "False postive region 20.0-30.0"},
        {{Region(6, 1, 12), Region(6, 18, 40.26)}, "False postive region 18.0-40.3"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(HoverText(segment, kSideColumn, test.regions), test.text);
    // The region touches the segment, yet only the side column mentions it.
    EXPECT_EQ(HoverText(segment, kStartColumn, {Region(6, 15, 35)}), "Right click for menu");
}

TEST(SegmentRowReadingTest, TheGroupNamesTheRowsMRCAs) {
    const struct {
        QString paternal, maternal, text;
    } cases[] = {
        {"Al Lee", "Eve Doe", "Al Lee and Eve Doe"},
        {"", "Eve Doe", "Eve Doe"},
        {"Al Lee", "", "Al Lee"},
        {"", "", "Right click for menu"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(
            HoverText(Cells("1", "1.0", "2.0", test.paternal, test.maternal), kGroupColumn, {}),
            test.text);
    // The list has no cells at all here, so its size has to be checked before any column is read.
    EXPECT_EQ(HoverText({}, kGroupColumn, {}), "Right click for menu") << "over no row";
}

TEST(SegmentRowReadingTest, PositionColumnsBreakTiesByTheNextPositions) {
    // Rows: chr, start, end, cMs, status
    const QVector<QStringList> rows{
        {"7", "12.0", "30.0", "9.0", "new"},
        {"7", "12.0", "30.0", "11.0", "MRCA"},
        {"7", "12.0", "25.0", "20.0", "New"},
        {"10", "1.0", "5.0", "8.0", "No Reply"},
    };
    // Stands in for the list by translating a column number into a position in the short rows
    // above. Columns missing from kColumns give an empty text.
    const CellOf cell = [&](int row, int column) {
        static const int kColumns[] = {kChrColumn, kStartColumn, kEndColumn, kCMsColumn,
                                       kStatusColumn};
        for (int i = 0; i < 5; ++i)
            if (kColumns[i] == column) return rows.at(row).at(i);
        return QString();
    };
    // The order is -1, 0 or 1 for the first row against the second. By chromosome, ties go to
    // start, then end, then cMs: row 2 precedes row 0 because 25 is less than 30, although its cMs
    // are higher. By start, only the end breaks a tie, so rows 0 and 1 come out equal.
    const struct {
        int column, first, second, order;
    } cases[] = {
        {kChrColumn, 0, 1, -1},    // same chromosome, start and end: by cMs
        {kChrColumn, 2, 0, -1},    // then by end
        {kChrColumn, 3, 0, 1},     // 10 after 7, as numbers
        {kStartColumn, 0, 2, 1},   // equal starts: by end
        {kStartColumn, 0, 1, 0},   // no cMs tie-break by start
        {kEndColumn, 0, 1, 0},     // end alone
        {kCMsColumn, 0, 1, -1},    // 9 before 11
        {kStatusColumn, 0, 2, 0},  // letter case ignored
    };
    for (const auto& test : cases)
        EXPECT_EQ(CompareRows(cell, test.first, test.second, test.column), test.order)
            << test.column << ": " << test.first << " " << test.second;
    for (const int column : {kRelativeColumn, kSideColumn, kGroupColumn})
        EXPECT_FALSE(CompareRows(cell, 0, 1, column)) << "left to the list's text order";
}

TEST(SegmentRowReadingTest, ThePermanentSegmentSpansTheListedRowsOfTheGroup) {
    QStringList selected = Cells("7", "10.5", "20.0");
    selected[kGroupColumn] = "Lee-Doe";
    // The group's lowest start is 10.5 and its highest end 41.0, and the gap before 40.0 does not
    // split the segment. Letting in Roe-Poe would stretch it to 1 and 90, and the row without a
    // group to 2 and 80.
    const QVector<ListedSegment> listed{
        {"Lee-Doe", 10.5, 20.0}, {"lee-doe", 15.0, 30.2}, {"Lee-Doe", 40.0, 41.0},
        {"Roe-Poe", 1.0, 90.0},  {"", 2.0, 80.0},
    };
    // Chromosome, side and group come from the selected row, the two end points from the listed
    // rows, and the generation is the 4 passed in.
    const MapSegment segment = PermanentMapSegment(selected, listed, 4);
    EXPECT_EQ(segment.Grp, "Lee-Doe");
    EXPECT_EQ(segment.Chr, 7);
    EXPECT_EQ(segment.Side, "M");
    EXPECT_DOUBLE_EQ(segment.StartPoint, 10.5);
    EXPECT_DOUBLE_EQ(segment.EndPoint, 41.0);
    EXPECT_EQ(segment.Generation, 4);
    EXPECT_EQ(segment.Layer, 1);
    EXPECT_TRUE(segment.isPermanent && segment.isConfirmed);
    EXPECT_FALSE(segment.isFalsePositive);
    EXPECT_TRUE(segment.Notes.isEmpty() && segment.PaternalMRCA.isEmpty());
}

}  // namespace
