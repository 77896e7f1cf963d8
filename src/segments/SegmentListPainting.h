#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

// The painting of the chromosome browser's segment list, from a row's cells
// alone: nothing here reads the database.
namespace SegmentListPainting {

// What decides a row's background besides its cells.
struct RowState {
    int row = 0;
    bool selected = false;
    // The relative shown on the relative page; -1 for none.
    qint64 shownRelativeId = -1;
    // Segments added at most this many days ago are new; 0 or less marks none.
    qint64 showNewDays = 2;
};

// The first that holds: selected, of the shown relative, new, with MRCA names;
// otherwise the list's plain colour of an even or odd row.
QColor RowBackground(const QStringList& cells, const RowState& state);

// The bar of a segment in its cell: two pixels per megabase from the cell's
// left edge, scaled by the window's ratio, kept inside the cell. An end before
// the start is drawn from the end to the start.
QRect BarRect(double start, double end, double ratio, const QSize& cell);
// The width of a bar cell that holds the bar of any segment of the longest
// chromosome at that ratio.
int BarColumnWidth(double ratio);
void PaintBar(QPainter& painter, const QRect& cell, double start, double end, double ratio,
              const QColor& color);

struct TextLook {
    QColor color;
    bool bold = false;
    bool underline = false;
    // In pixels; 0 keeps the list's size.
    int pixelSize = 0;
};

// How a cell's text is drawn: the relative's name in its source's colour,
// underlined when the relative has a tree; the side in its side's colour, or
// in the false-positive colour when the segment lies in such a region of the
// profile; every text of a row with MRCA names bold, its name larger.
TextLook CellTextLook(const QStringList& cells, int column, qint64 profileId);
void PaintCellText(QPainter& painter, const QRect& cell, const QString& text,
                   Qt::Alignment alignment, const TextLook& look);

}  // namespace SegmentListPainting
