/*
 * Draws a label's text in a font scaled down until its widest line fits the contents width. The
 * font is worked out again at every paint, so it follows changes of text, font and size.
 */
#include "ui/FittedLabel.h"

#include <QPainter>
#include <algorithm>

namespace {

int WidestLine(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

QFont FittedFont(const QFont& font, const QString& text, int room) {
    QFont fitted = font;
    const int needed = WidestLine(fitted, text);
    // Past this test needed is above room and room above 0, so the division below has a positive
    // divisor.
    if (needed <= room || room <= 0 || fitted.pointSizeF() <= 0) return fitted;
    // Scales in proportion: 12 points that need 200 pixels in a room of 150 become 9.
    fitted.setPointSizeF(fitted.pointSizeF() * room / needed);
    // Rounding of glyph widths can leave it a pixel too wide: step down.
    while (fitted.pointSizeF() > 1 && WidestLine(fitted, text) > room)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
    return fitted;
}

QFont FittedLabel::FittedFont() const { return ::FittedFont(font(), text(), contentsRect().width()); }

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(FittedFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), text());
}
