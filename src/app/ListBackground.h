#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace Globals {
// The background of a list row: even rows tinted, odd rows white, a selected
// row in the selection colour.
QColor RowBackground(int row, bool selected);
// Fills a cell's background with its row's colour; a row outside the list
// (below 0 or at rowCount and beyond) is not painted.
void PaintBackground(QPainter& painter, const QRect& area, int row, int rowCount, bool selected);
}  // namespace Globals
