#include "app/ListBackground.h"

#include <QPainter>

#include "app/App.h"

namespace Globals {

QColor RowBackground(int row, bool selected) {
    if (selected) return App::ColorSelected;
    return row % 2 == 0 ? App::ColorGrid : App::ColorWhite;
}

void PaintBackground(QPainter& painter, const QRect& area, int row, int rowCount, bool selected) {
    if (row < 0 || row >= rowCount) return;
    painter.fillRect(area, RowBackground(row, selected));
}

}  // namespace Globals
