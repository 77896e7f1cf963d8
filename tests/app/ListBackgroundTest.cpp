#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/ListBackground.h"

namespace {

QRgb PaintedCell(int row, int rowCount, bool selected) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    Globals::PaintBackground(painter, image.rect(), row, rowCount, selected);
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), image.pixel(7, 3));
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
    EXPECT_EQ(PaintedCell(3, 3, false), 0x0000FFu);
    EXPECT_EQ(PaintedCell(-1, 3, true), 0x0000FFu);
    EXPECT_EQ(PaintedCell(0, 0, false), 0x0000FFu);
}

}  // namespace
