#pragma once

#include <QColor>
#include <QRect>
#include <QVector>

class MapSegment;
class QPainter;

// The geometry and painting of segment tiles on a chromosome strip's rows.
namespace MapTiles {

// Pixels per megabase of a strip at its width: 2 at the width it opened with.
double Ratio(int stripWidth, double startingWidth);
// The width of a row that holds a chromosome of that length at the ratio.
int RowWidth(qint64 chromosomeLength, double ratio);
// The tile of a segment on its row: from its start, as long as the segment
// (fractions cut off), as high as the row scaled by the strip's growth.
QRect TileRect(const MapSegment& segment, double ratio, int rowHeight, int stripWidth,
               double startingWidth);

// The chromosome browser's strip, at 3 pixels per megabase and 20 high times
// the ratio: the background bar of a row as long as the chromosome, and the
// tile of a segment (fractions cut off).
QRect BrowserBarRect(qint64 chromosomeLength, double ratio);
QRect BrowserTileRect(const MapSegment& segment, double ratio);

struct TileFace {
    QRect rect;
    QColor color;
    bool isVisible = true;
};

// Paints the visible tiles in order, so that a later tile covers an earlier one.
void PaintTiles(QPainter& painter, const QVector<TileFace>& tiles);
// The index of the topmost visible tile under the point; -1 for none.
int TileAt(const QVector<TileFace>& tiles, const QPoint& point);

}  // namespace MapTiles
