/*
 * Writes colours as upper-case text and reads them back, older prefixes included.
 */
#include "common/Colors.h"

namespace Globals {

QString ColorToText(const QColor& color) {
    return color.name(QColor::HexRgb).toUpper();
}

QColor TextToColor(const QString& text) {
    QString digits = text.trimmed();
    if (digits.startsWith('#'))
        digits = digits.mid(1);
    else if (digits.startsWith("&h", Qt::CaseInsensitive))
        digits = digits.mid(2);
    else
        return QColor(0, 0, 0);
    // "&hFF336699" becomes "336699".
    if (digits.size() == 8) digits = digits.mid(2);  // drop the alpha byte
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    // The length is checked as well, because a short text such as "#FFF" parses as a number but is
    // not six digits.
    if (!ok || digits.size() != 6) return QColor(0, 0, 0);
    return QColor::fromRgb(QRgb(rgb));
}

}  // namespace Globals
