/*
 * Draws one pedigree box and works out where its name goes. Paint fills the face, lays the four
 * border lines over it, then writes the name in the rectangle from NamePlace with the font from
 * NameFont. Nothing is kept between calls.
 */
#include "ancestors/ui/PedigreeBoxPainter.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

#include "ui/FittedLabel.h"

namespace PedigreeBoxPainter {

namespace {

const QColor kFace{232, 232, 232};
const QColor kTopLeft{64, 128, 128};
const QColor kBottomRight{141, 199, 199};
constexpr double kDesignWidth = 190;
constexpr double kDesignHeight = 26;

}  // namespace

// 8, 3, 175 x 20 at design size.
QRectF NamePlace(const QRect& area) {
    // At 380 x 52 both factors are 2, so the name starts 16, 6 into the area and gets 350 x 40.
    const double x = area.width() / kDesignWidth;
    const double y = area.height() / kDesignHeight;
    return {area.left() + 8 * x, area.top() + 3 * y, 175 * x, 20 * y};
}

QFont NameFont(const QRect& area, const QString& name, const QFont& font) {
    return FittedFont(font, name, int(NamePlace(area).width()));
}

void Paint(QPainter& painter, const QRect& area, const QString& name, const QFont& font) {
    painter.fillRect(area, kFace);
    painter.fillRect(area.left(), area.top(), area.width(), 1, kTopLeft);
    painter.fillRect(area.left(), area.top(), 1, area.height(), kTopLeft);
    // bottom() and right() are the last row and column inside the area, so the border stays within
    // it.
    painter.fillRect(area.left(), area.bottom(), area.width(), 1, kBottomRight);
    painter.fillRect(area.right(), area.top(), 1, area.height(), kBottomRight);
    if (name.isEmpty()) return;
    painter.setFont(NameFont(area, name, font));
    painter.setPen(Qt::black);
    painter.drawText(NamePlace(area), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
}

}  // namespace PedigreeBoxPainter
