#pragma once

#include <QString>
#include <memory>

#include "segments/MapTiles.h"

class MapSegment;
class QMenu;

// One map segment painted as a tile on a row of a chromosome strip. The row
// paints the tiles and hands them its mouse; a tile without a segment (a
// background bar) ignores everything. Handlers keep their tile alive, because
// a reload that they start may clear the strip that holds it.
class SegmentControl : public std::enable_shared_from_this<SegmentControl> {
  public:
    // "Chr 7 - 12.3 to 45.6:  Al Lee and Eve Doe [Lee-Doe]"; without one of the
    // MRCAs the other stands alone, without a group no brackets. The names are
    // shown in their privacy form when the option is on.
    static QString StatusText(const MapSegment& segment);

    void MouseEnter() const;
    void MouseExit() const;
    // On the Chromosomes page a click shows the segment's DNA segments.
    void MouseUp();
    void ConstructContextualMenu(QMenu& menu) const;
    // True when the item deleted the segment.
    bool ContextualMenuAction(const QString& item);
    // Shows in the chromosome browser the DNA segments under the segment, on its side.
    void ShowMatches();
    void Close() { mSegment.reset(); }

    std::shared_ptr<MapSegment> mSegment;
    MapTiles::TileFace face;
    QString toolTip;
    bool isEnabled = true;

  private:
    bool DeleteMapSegment();
};
