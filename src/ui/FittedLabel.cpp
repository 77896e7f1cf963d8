#include "ui/FittedLabel.h"

#include <QPainter>

QFont FittedLabel::FittedFont() const {
    QFont fitted = font();
    const int room = contentsRect().width();
    const int needed = QFontMetrics(fitted).horizontalAdvance(text());
    if (needed <= room || room <= 0 || fitted.pointSizeF() <= 0) return fitted;
    fitted.setPointSizeF(fitted.pointSizeF() * room / needed);
    // Rounding of glyph widths can leave it a pixel too wide: step down.
    while (fitted.pointSizeF() > 1 && QFontMetrics(fitted).horizontalAdvance(text()) > room)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
    return fitted;
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(FittedFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), text());
}
