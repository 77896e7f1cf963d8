/*
 * Reduces a Qt character format to the few traits compared and written as RTF, and builds a Qt
 * format back from them.
 */
#include "reports/RtfRunStyle.h"

#include <QFont>
#include <QTextCharFormat>
#include <cmath>

RtfRunStyle RtfRunStyle::Of(const QTextCharFormat& format, const QFont& defaultFont) {
    RtfRunStyle style;
    const QStringList families = format.fontFamilies().toStringList();
    style.family = families.isEmpty() ? defaultFont.family() : families.first();
    const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                         : defaultFont.pointSizeF();
    // Rounds to the nearest half point, so 10.3 pt gives 21; a default font sized in pixels
    // reports -1 points and falls back to 24, which is 12 pt.
    style.halfPoints = points > 0 ? int(std::lround(points * 2)) : 24;
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QBrush brush = format.foreground();
        if (brush.style() != Qt::NoBrush) style.color = brush.color();
    }
    // Weights collapse to two: 600 counts as bold and comes back from Format as 700.
    style.bold = format.fontWeight() >= QFont::DemiBold;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline();
    return style;
}

QTextCharFormat RtfRunStyle::Format() const {
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(halfPoints / 2.0);
    // Leaving the foreground unset lets Of read the colour back as invalid.
    if (color.isValid()) format.setForeground(color);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    return format;
}
