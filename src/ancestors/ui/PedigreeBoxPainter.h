#pragma once

#include <QString>

class QFont;
class QPainter;
class QRect;

// Draws a pedigree box: a grey face with a two-colour border of 1 and the
// person's name on one line, laid out on its design size of 190 x 26 and
// scaled to the area.
namespace PedigreeBoxPainter {
void Paint(QPainter& painter, const QRect& area, const QString& name, const QFont& font);
}  // namespace PedigreeBoxPainter
