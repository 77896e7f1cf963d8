/*
 * Checks the background colours of list rows and the text colours that must stay readable on them.
 * Backgrounds are painted into a small image and read back as pixels, while contrast is checked as
 * a number from Globals::ContrastRatio. The last test joins the two: it takes the real row
 * backgrounds and tests the result of Globals::ReadableOnRows against each.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/App.h"
#include "app/ListBackground.h"

namespace {

// Returns the colour of a painted cell as six hex digits. The image starts out blue, so 0x0000FF
// means that nothing was painted.
QRgb PaintedCell(int row, int rowCount, bool selected) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    Globals::PaintBackground(painter, image.rect(), row, rowCount, selected);
    painter.end();
    // Two opposite corners must match, which catches a fill that does not reach the whole
    // rectangle.
    EXPECT_EQ(image.pixel(0, 0), image.pixel(7, 3));
    // Format_RGB32 reports an alpha of 0xFF, which the mask removes so that the expected values
    // can leave it out.
    return image.pixel(3, 2) & 0xFFFFFF;
}

TEST(ListBackgroundTest, RowsAlternateAndSelectionWins) {
    const struct {
        int row;
        bool selected;
        QRgb colour;
    } cases[] = {{0, false, 0xCFE9E0},
                 {1, false, 0xFFFFFF},
                 {2, false, 0xCFE9E0},
                 {1, true, 0xECCAA3},
                 {0, true, 0xECCAA3}};
    for (const auto& c : cases) EXPECT_EQ(PaintedCell(c.row, 3, c.selected), c.colour) << c.row;
}

TEST(ListBackgroundTest, RowsOutsideTheListAreNotPainted) {
    // Rows count from 0, so row 3 is the first one past a list of three. Being selected does not
    // make row -1 paintable either, and an empty list has no row 0.
    EXPECT_EQ(PaintedCell(3, 3, false), 0x0000FFu);
    EXPECT_EQ(PaintedCell(-1, 3, true), 0x0000FFu);
    EXPECT_EQ(PaintedCell(0, 0, false), 0x0000FFu);
}

TEST(ListBackgroundTest, ContrastFollowsRelativeLuminance) {
    const struct {
        QColor one;
        QColor other;
        double ratio;
    } cases[] = {{Qt::black, Qt::white, 21.0},
                 {Qt::white, Qt::black, 21.0},
                 {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
                 {QColor(0x80, 0xFF, 0x00), App::ColorYellow, 1.10},
                 {App::ColorGrid, App::ColorGrid, 1.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(Globals::ContrastRatio(c.one, c.other), c.ratio, 0.01)
            << c.one.name().toStdString();
}

// Light and strong colours a user may give a source, and the dark ones that
// already read.
TEST(ListBackgroundTest, TextColoursAreDarkenedJustEnoughToReadOnEveryRow) {
    const QColor backgrounds[] = {Globals::RowBackground(0, false),
                                  Globals::RowBackground(1, false),
                                  Globals::RowBackground(0, true),
                                  App::ColorYellow,
                                  App::ColorRose,
                                  App::ColorPurple,
                                  App::ColorMRCA};
    const QColor wanted[] = {QColor(0x80, 0xFF, 0x00),
                             Qt::white,
                             Qt::yellow,
                             Qt::cyan,
                             QColor(0x85, 0x26, 0xDE),
                             QColor(0xFF, 0x80, 0x80),
                             Qt::black,
                             QColor(0x7E, 0x03, 0x03)};
    for (const QColor& colour : wanted) {
        SCOPED_TRACE(colour.name().toStdString());
        const QColor readable = Globals::ReadableOnRows(colour);
        // 21 is the highest ratio there is, so the backgrounds can only lower it. What remains is
        // the contrast on the least favourable one.
        double least = 21;
        for (const QColor& background : backgrounds) {
            const double ratio = Globals::ContrastRatio(readable, background);
            EXPECT_GE(ratio, Globals::kReadableContrast) << background.name().toStdString();
            least = std::min(least, ratio);
        }
        // Only changed colours have an upper limit. One that already reads, such as black, may lie
        // far above the threshold and must not be made lighter.
        if (readable != colour) {
            EXPECT_LT(least, Globals::kReadableContrast + 0.3) << "darkened no more than it takes";
        }
        // hsvHue is -1 for white, black and greys, which have no hue to keep. In very dark
        // colours, rounding to whole channel values can shift the hue by more than the tolerance.
        if (colour.hsvHue() >= 0 && readable.value() > 16) {
            EXPECT_NEAR(readable.hsvHue(), colour.hsvHue(), 3) << "the hue stays";
        }
    }
    EXPECT_EQ(Globals::ReadableOnRows(QColor(0x7E, 0x03, 0x03)), QColor(0x7E, 0x03, 0x03))
        << "a colour that reads stays as it is";
}

}  // namespace
