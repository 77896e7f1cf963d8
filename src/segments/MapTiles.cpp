/*
 * Turns segment positions in megabases into pixel rectangles, paints them and finds the one under
 * a point. A strip gets its ratio from Ratio and passes it on to RowWidth and TileRect, so tiles
 * and rows stretch together when the strip is resized. The browser functions apply their own base
 * scale on top of the ratio.
 */
#include "segments/MapTiles.h"

#include <QPainter>
#include <cmath>

#include "records/MapSegment.h"

namespace MapTiles {

double Ratio(int stripWidth, double startingWidth) {
    // A strip opened at 400 and now 600 wide gives 3 pixels per megabase; without a starting width
    // the base of 2 stands.
    return startingWidth > 0 ? 2.0 * stripWidth / startingWidth : 2.0;
}

int RowWidth(qint64 chromosomeLength, double ratio) {
    return int(std::floor(chromosomeLength * ratio));
}

QRect TileRect(const MapSegment& segment, double ratio, int rowHeight, int stripWidth,
               double startingWidth) {
    const double growth = startingWidth > 0 ? stripWidth / startingWidth : 1.0;
    const int left = int(std::max(0.0, std::floor(segment.StartPoint * ratio)));
    // Start and length are cut off separately, so the right edge can fall a pixel short: 10.3 to
    // 20.6 at ratio 2 gives left 20 and width 20, ending at 40, not 41.
    const int width =
        int(std::max(0.0, std::floor((segment.EndPoint - segment.StartPoint) * ratio)));
    const int height = int(std::floor(rowHeight * growth));
    return {left, 0, width, height};
}

namespace {
constexpr int kBrowserPixelsPerMb = 3;
constexpr int kBrowserRowHeight = 20;
}  // namespace

QRect BrowserBarRect(qint64 chromosomeLength, double ratio) {
    return {0, 0, int(std::floor(kBrowserPixelsPerMb * chromosomeLength * ratio)),
            int(kBrowserRowHeight * ratio)};
}

QRect BrowserTileRect(const MapSegment& segment, double ratio) {
    // At ratio 1.5 a segment from 10 to 20 gives left 45, width 45 and height 30.
    const double left = segment.StartPoint * ratio * kBrowserPixelsPerMb;
    const double width = (segment.EndPoint - segment.StartPoint) * ratio * kBrowserPixelsPerMb;
    return {int(std::max(0.0, std::floor(left))), 0, int(std::max(0.0, std::floor(width))),
            int(kBrowserRowHeight * ratio)};
}

void PaintTiles(QPainter& painter, const QVector<TileFace>& tiles) {
    for (const TileFace& tile : tiles) {
        if (tile.isVisible && !tile.rect.isEmpty()) painter.fillRect(tile.rect, tile.color);
    }
}

int TileAt(const QVector<TileFace>& tiles, const QPoint& point) {
    // Runs against the painting order, so the tile found is the one seen on top.
    for (qsizetype i = tiles.size() - 1; i >= 0; --i) {
        if (tiles[i].isVisible && tiles[i].rect.contains(point)) return int(i);
    }
    return -1;
}

}  // namespace MapTiles
