#pragma once

#include <QString>

class QFont;
class QPainter;
class QRect;
class QRectF;

// Draws a pedigree box: a grey face with a two-colour border of 1 and the
// person's name on one line, laid out on its design size of 190 x 26 and
// scaled to the area. A name longer than its place is drawn whole in a font
// made small enough.
namespace PedigreeBoxPainter {
void Paint(QPainter& painter, const QRect& area, const QString& name, const QFont& font);
// Where the name stands in a box of that area.
QRectF NamePlace(const QRect& area);
// The font the name is drawn in within a box of that area.
QFont NameFont(const QRect& area, const QString& name, const QFont& font);
}  // namespace PedigreeBoxPainter
