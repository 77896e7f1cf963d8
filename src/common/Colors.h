#pragma once

#include <QColor>
#include <QString>

namespace Globals {
// The one text form of a stored colour: "#RRGGBB".
QString ColorToText(const QColor& color);
// Reads "#RRGGBB" and the older "&hRRGGBB" / "&hAARRGGBB" forms; anything else is black.
QColor TextToColor(const QString& text);
}  // namespace Globals
