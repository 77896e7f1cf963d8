/*
 * Tests the painting helpers of the segment list: the bar's rectangle, the bar as pixels, the
 * row's background and the look of a cell's text. The last two take a row as its cell texts, which
 * Cells builds without a database. The look of a text also depends on the shared lists
 * App::SourceList and App::FalsePositives, which the last test fills and empties again.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/App.h"
#include "segments/SegmentList.h"
#include "segments/SegmentListPainting.h"
#include "support/QtPrinters.h"

namespace {

using namespace SegmentListPainting;

// A row's cells with the few that a test names.
QStringList Cells(std::initializer_list<std::pair<int, QString>> values) {
    // 99999 days is what the list shows for a segment without a date, so a row that does not name
    // its days is not new. The row states below compare their relative with the 7.
    QStringList cells(kSegmentColumnCount, QString());
    cells[kDaysColumn] = "99999";
    cells[kRelativeIdColumn] = "7";
    for (const auto& [column, text] : values) cells[column] = text;
    return cells;
}

// Start 10 at ratio 1 gives x = 10 * 2 = 20 and width (25 - 10) * 2 = 30. At 1.5 the top 5 becomes
// 7.5 and rounds to 8. A length of 0.2 comes to 0.4 pixels and width 0. The end at 1e12 stops at
// 500 - 20 = 480, so positions must be limited before they become an int.
TEST(SegmentListPaintingTest, TheBarIsTwoPixelsPerMegabaseScaledByTheWindow) {
    const struct {
        double start, end, ratio;
        QRect bar;
    } cases[] = {
        {10.0, 25.0, 1.0, {20, 5, 30, 8}},
        {10.0, 25.0, 1.5, {30, 8, 45, 12}},
        {10.0, 10.2, 1.0, {20, 5, 0, 8}},
        {25.0, 10.0, 1.0, {20, 5, 30, 8}},   // an end before its start
        {-5.0, 10.0, 1.0, {0, 5, 20, 8}},    // kept inside the cell
        {10.0, 1e12, 1.0, {20, 5, 480, 8}},  // up to the cell's right edge
    };
    for (const auto& test : cases)
        EXPECT_EQ(BarRect(test.start, test.end, test.ratio, {500, 20}), test.bar)
            << test.start << "-" << test.end << " at " << test.ratio;
}

TEST(SegmentListPaintingTest, ABarIsPaintedInItsCellOnly) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect cell(50, 20, 100, 20);
    {
        // The painter ends with this block, so the image is read once painting is complete.
        QPainter painter(&image);
        PaintBar(painter, cell, 10.0, 25.0, 1.0, Qt::red);
        // A length of 0.1 is 0.2 pixels and rounds to nothing, so no blue pixel may appear.
        PaintBar(painter, cell, 30.0, 30.1, 1.0, Qt::blue);
    }
    const QRect bar(70, 25, 30, 8);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor expected = bar.contains(x, y) ? QColor(Qt::red) : QColor(Qt::white);
            ASSERT_EQ(image.pixelColor(x, y), expected) << x << "," << y;
        }
    }
}

// The order is selected, shown relative, new, MRCA, then the stripe by row number. The state holds
// row, selected flag, shown relative (-1 for none) and day limit: with a limit of 2, two days
// still count as new and three do not. Even a limit of 99998 leaves a row without a date plain, as
// its 99999 is above it.
TEST(SegmentListPaintingTest, TheRowBackgroundTakesTheFirstStateThatHolds) {
    const QStringList plain = Cells({});
    const QStringList fresh = Cells({{kDaysColumn, "1"}});
    const QStringList withMRCA = Cells({{kMaternalMRCAColumn, "Ann"}});
    const QStringList freshWithMRCA = Cells({{kDaysColumn, "0"}, {kPaternalMRCAColumn, "Bo"}});
    const struct {
        const char* what;
        QStringList cells;
        RowState state;
        QColor color;
    } cases[] = {
        {"even plain row", plain, {0, false, -1, 2}, App::ColorGrid},
        {"odd plain row", plain, {1, false, -1, 2}, App::ColorWhite},
        {"selected over everything", freshWithMRCA, {0, true, 7, 2}, App::ColorSelected},
        {"shown relative over new", fresh, {0, false, 7, 2}, App::ColorRose},
        {"another relative shown", fresh, {0, false, 8, 2}, App::ColorYellow},
        {"new over MRCA", freshWithMRCA, {1, false, -1, 2}, App::ColorYellow},
        {"MRCA names", withMRCA, {0, false, -1, 2}, App::ColorMRCA},
        {"two days old is new", Cells({{kDaysColumn, "2"}}), {0, false, -1, 2}, App::ColorYellow},
        {"three days old is not", Cells({{kDaysColumn, "3"}}), {0, false, -1, 2}, App::ColorGrid},
        {"marking switched off", fresh, {0, false, -1, 0}, App::ColorGrid},
        {"no adding date", plain, {1, false, -1, 99998}, App::ColorWhite},
    };
    for (const auto& test : cases)
        EXPECT_EQ(RowBackground(test.cells, test.state), test.color) << test.what;
}

TEST(SegmentListPaintingTest, TextsTakeTheirSourceSideAndMRCALooks) {
    App::SourceList = {
        Sources(2, "FTDNA", "F", QColor(0x11, 0x22, 0x33), "", "", "", false, true, false)};
    // Chromosome 6 of profile 1, from 15 to 35 million, while the cells give megabases. Both test
    // segments end at 20.0 inside the region, yet a start of 12.0 matches and 10.0 does not, so
    // overlap alone is not enough.
    App::FalsePositives = {FalsePositive(6, 1, 15e6, 35e6, -1)};
    const QColor paternal(0x09, 0x44, 0x6B);
    const QColor falsePositive(0xFF, 0x75, 0x1A);
    // A look is colour, bold, underline and pixel size. The region's colour wins over the maternal
    // one, and in an MRCA row the name gets size 14 while the cM cell keeps 0.
    const struct {
        const char* what;
        QStringList cells;
        int column;
        qint64 profile;
        TextLook look;
    } cases[] = {
        {"name in its source's colour, underlined with a tree",
         Cells({{kSourceColumn, "2"}, {kTreeColumn, "True"}}),
         kRelativeColumn,
         1,
         {QColor(0x11, 0x22, 0x33), false, true, 0}},
        {"name of an unknown source",
         Cells({{kSourceColumn, "9"}}),
         kRelativeColumn,
         1,
         {App::ColorBlack, false, false, 0}},
        {"maternal side",
         Cells({{kSideColumn, "M"}}),
         kSideColumn,
         1,
         {App::ColorMaternal, true, false, 0}},
        {"maternal side in lower case",
         Cells({{kSideColumn, "m"}}),
         kSideColumn,
         1,
         {App::ColorMaternal, true, false, 0}},
        {"paternal side", Cells({{kSideColumn, "p"}}), kSideColumn, 1, {paternal, true, false, 0}},
        {"both sides stay plain",
         Cells({{kSideColumn, "B"}}),
         kSideColumn,
         1,
         {App::ColorBlack, false, false, 0}},
        {"false-positive region of the profile",
         Cells(
             {{kSideColumn, "M"}, {kChrColumn, "6"}, {kStartColumn, "12.0"}, {kEndColumn, "20.0"}}),
         kSideColumn,
         1,
         {falsePositive, true, false, 0}},
        {"the region of another profile",
         Cells(
             {{kSideColumn, "?"}, {kChrColumn, "6"}, {kStartColumn, "12.0"}, {kEndColumn, "20.0"}}),
         kSideColumn,
         2,
         {App::ColorBlack, false, false, 0}},
        {"out of reach of the region",
         Cells(
             {{kSideColumn, "?"}, {kChrColumn, "6"}, {kStartColumn, "10.0"}, {kEndColumn, "20.0"}}),
         kSideColumn,
         1,
         {App::ColorBlack, false, false, 0}},
        {"MRCA row: every text bold",
         Cells({{kPaternalMRCAColumn, "Pat"}}),
         kCMsColumn,
         1,
         {App::ColorBlack, true, false, 0}},
        {"MRCA row: the name larger",
         Cells({{kMaternalMRCAColumn, "Ann"}}),
         kRelativeColumn,
         1,
         {App::ColorBlack, true, false, 14}},
    };
    for (const auto& test : cases) {
        const TextLook look = CellTextLook(test.cells, test.column, test.profile);
        EXPECT_EQ(look.color, test.look.color) << test.what;
        EXPECT_EQ(look.bold, test.look.bold) << test.what;
        EXPECT_EQ(look.underline, test.look.underline) << test.what;
        EXPECT_EQ(look.pixelSize, test.look.pixelSize) << test.what;
    }
    // The lists are shared by the process, so they are emptied for the tests that follow. The
    // checks above are EXPECT and not ASSERT, so a failed one still reaches this point.
    App::SourceList.clear();
    App::FalsePositives.clear();
}

}  // namespace
