/*
 * Draws the program's pictures from shapes measured mostly by the area handed in. PaintBanner
 * places the tiles first, gives the text the width left beside them and lets the two banner font
 * functions shrink to it; SearchIcon renders PaintSearch into a pixmap. The painter's state is
 * saved and restored around each picture.
 */
#include "ui/Pictures.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>
#include <algorithm>

#include "ui/Fonts.h"

namespace {

QPolygonF Hexagon(const QPointF& centre, qreal radius) {
    QPolygonF corners;
    for (int corner = 0; corner < 6; ++corner) {
        // Starting at 30 degrees puts one corner straight above the centre and one straight below,
        // so a tile is radius * sqrt(3) wide, the spacing PaintTiles uses.
        const qreal angle = qDegreesToRadians(60.0 * corner + 30.0);
        corners << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return corners;
}

// A small cluster of tiles in the program's greens.
void PaintTiles(QPainter& painter, const QRectF& area) {
    const QColor colours[] = {{0x35, 0x6A, 0x6A},
                              {0x40, 0x80, 0x80},
                              {0x4B, 0x96, 0x96},
                              {0xA5, 0xD6, 0xC6},
                              {0xCF, 0xE9, 0xE0}};
    // Three rows 1.5 radii apart span 1 + 3 + 1 = 5 radii; 5.2 leaves a little room. A height of
    // 61 gives about 11.7.
    const qreal radius = area.height() / 5.2;
    const qreal across = radius * qSqrt(3.0);
    int tile = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QPointF centre(area.left() + radius + column * across + (row % 2) * across / 2,
                                 area.top() + radius + row * radius * 1.5);
            // The index moves by 2 per tile and 1 more per row, modulo the five colours: the rows
            // use 0 2 4, 2 4 1 and 4 1 3.
            painter.setBrush(colours[(tile++ * 2 + row) % 5]);
            painter.drawPolygon(Hexagon(centre, radius * 0.94));
        }
    }
}

// The font at that pixel size, or smaller where the text would not fit the width.
QFont FittedFont(QFont font, int pixels, const QString& text, qreal width) {
    font.setPixelSize(std::max(1, pixels));
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    // The advance grows roughly with the pixel size, so one proportional step does: 35 pixels
    // needing 300 in a width of 200 become 23. The bound of 1 also covers a width of zero or less.
    if (needed > width && needed > 0)
        font.setPixelSize(std::max(1, int(font.pixelSize() * width / needed)));
    return font;
}

}  // namespace

namespace Pictures {

QFont BannerTitleFont(int bannerHeight, qreal width) {
    QFont title = Fonts::Georgia();
    title.setBold(true);
    title.setItalic(true);
    return FittedFont(title, int(bannerHeight * 0.46), kBannerTitle, width);
}

QFont BannerSubtitleFont(int bannerHeight, qreal width) {
    QFont subtitle = Fonts::Georgia();
    subtitle.setItalic(true);
    return FittedFont(subtitle, int(bannerHeight * 0.17), kBannerSubtitle, width);
}

void PaintBanner(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::NoPen);
    const QRectF tiles(area.left() + 8, area.top() + 8, area.height() * 1.1, area.height() - 16);
    PaintTiles(painter, tiles);
    // For a 362 x 77 area at the origin the tiles end at 92.7, so the text starts at 106.7 and is
    // 251.3 wide.
    const QRectF text(tiles.right() + 14, area.top() + 6, area.width() - tiles.right() - 18,
                      area.height() - 12);
    painter.setPen(QColor(0x2C, 0x58, 0x58));
    painter.setFont(BannerTitleFont(area.height(), text.width()));
    // The title's box ends 62% down the text area and the subtitle's starts at 64%, so the boxes
    // never meet.
    painter.drawText(text.adjusted(0, 0, 0, -text.height() * 0.38), Qt::AlignLeft | Qt::AlignBottom,
                     kBannerTitle);
    painter.setPen(QColor(0x40, 0x80, 0x80));
    // Two less, because the subtitle is drawn 2 further in than the title.
    painter.setFont(BannerSubtitleFont(area.height(), text.width() - 2));
    painter.drawText(text.adjusted(2, text.height() * 0.64, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     kBannerSubtitle);
    painter.restore();
}

void PaintTree(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF base(area.center().x(), area.bottom());
    const qreal height = area.height() * 0.92;
    QPainterPath trunk;
    trunk.moveTo(base + QPointF(-height * 0.06, 0));
    trunk.quadTo(base + QPointF(-height * 0.02, -height * 0.3),
                 base + QPointF(-height * 0.03, -height * 0.55));
    trunk.lineTo(base + QPointF(height * 0.03, -height * 0.55));
    trunk.quadTo(base + QPointF(height * 0.02, -height * 0.3), base + QPointF(height * 0.06, 0));
    trunk.closeSubpath();
    painter.setBrush(QColor(0xEC, 0xE6, 0xDD));
    painter.drawPath(trunk);
    painter.setBrush(QColor(0xEA, 0xF4, 0xEF));
    // The crown is painted after the trunk and hides its flat top: its middle reaches down to 0.46
    // of the height, the trunk up to 0.55. Cluster offsets count in leaf radii.
    const QPointF crown = base + QPointF(0, -height * 0.68);
    const qreal leaf = height * 0.22;
    const QPointF clusters[] = {{0, 0},      {-1.1, 0.25}, {1.1, 0.25},  {-0.6, -0.6},
                                {0.6, -0.6}, {0, -1.0},    {-1.6, -0.3}, {1.6, -0.3}};
    for (const QPointF& offset : clusters) painter.drawEllipse(crown + offset * leaf, leaf, leaf);
    painter.restore();
}

void PaintDonate(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xD4, 0x9A, 0x1C));
    painter.setBrush(QColor(0xFF, 0xC4, 0x39));
    // Half a pixel inward keeps the one-pixel outline within the area; a radius of half the height
    // rounds the ends fully.
    painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), area.height() / 2.0,
                            area.height() / 2.0);
    QFont font = Fonts::Georgia();
    font.setPixelSize(std::max(1, int(area.height() * 0.55)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x00, 0x30, 0x87));
    painter.drawText(area, Qt::AlignCenter, "Donate");
    painter.restore();
}

void PaintSearch(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = std::min(area.width(), area.height());
    const QRectF glass(area.left() + size * 0.1, area.top() + size * 0.1, size * 0.55, size * 0.55);
    painter.setPen(QPen(QColor(0x2C, 0x58, 0x58), size * 0.12, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(0xCF, 0xE9, 0xE0));
    painter.drawEllipse(glass);
    // The handle starts about 0.283 of the size from the lens centre, within the stroke of the
    // ring of radius 0.275, so they join.
    painter.drawLine(glass.center() + QPointF(size * 0.2, size * 0.2),
                     QPointF(area.left() + size * 0.9, area.top() + size * 0.9));
    painter.restore();
}

void PaintResearchProfile(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    const QColor ink(0x2C, 0x58, 0x58);
    const qreal unit = area.width() / 10.0;
    const QPointF couple(area.center().x(), area.top() + area.height() * 0.2);
    painter.setPen(QPen(ink, 2));
    painter.setBrush(QColor(0xCF, 0xE9, 0xE0));
    painter.drawEllipse(couple + QPointF(-unit * 0.6, 0), unit * 0.4, unit * 0.4);
    painter.drawEllipse(couple + QPointF(unit * 0.6, 0), unit * 0.4, unit * 0.4);
    const qreal barTop = area.top() + area.height() * 0.55;
    const QColor segments[] = {{0x40, 0x80, 0x80}, {0x4B, 0x96, 0x96}, {0xA5, 0xD6, 0xC6}};
    for (int relative = 0; relative < 3; ++relative) {
        // The lines end 2, 5 and 8 units across; each bar runs from 1 unit left of that to 1.2
        // right, 0.35 units lower than the one before.
        const QPointF child(area.left() + unit * (2 + 3 * relative), barTop);
        painter.setPen(QPen(ink, 1.5));
        painter.drawLine(couple + QPointF(0, unit * 0.4), child);
        painter.setPen(Qt::NoPen);
        painter.setBrush(segments[relative]);
        painter.drawRect(QRectF(child.x() - unit, barTop + relative * unit * 0.35 + 4, unit * 2.2,
                                unit * 0.25));
    }
    painter.restore();
}

QIcon SearchIcon() {
    QPixmap glass(20, 20);
    // A new pixmap's pixels are undefined, so they are cleared before painting.
    glass.fill(Qt::transparent);
    QPainter painter(&glass);
    PaintSearch(painter, glass.rect());
    painter.end();
    return QIcon(glass);
}

}  // namespace Pictures
