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

// The least contrast of a list's text with its row that reads well.
constexpr double kReadableContrast = 4.5;
// The contrast ratio of two colours by their relative luminance: 1 for the
// same colour up to 21 for black on white.
double ContrastRatio(const QColor& one, const QColor& other);
// The colour nearest to the wanted one, darkened as little as it takes, that
// keeps kReadableContrast on every background a list row has (plain,
// alternate, selected, new, the open relative's and the marked ones).
QColor ReadableOnRows(const QColor& wanted);
}  // namespace Globals
