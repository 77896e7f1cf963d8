#pragma once

#include "segments/ui/ChromosomeStrip.h"

class QLabel;
class SegmentContainer;

// One chromosome of the segment map page: its name, and a paternal row above a
// maternal row that hold a tile for each of its map segments that passes the
// page's group and generation filters. The rows are as long as the chromosome
// at every load and every size, with or without tiles.
class ChrSegmentContainer : public ChromosomeStrip {
    Q_OBJECT

  public:
    // Opens the strip at its design width, which sets its scale, and appends it
    // to the page's strips.
    ChrSegmentContainer(SegmentContainer& page, qint64 chr, int designWidth, QWidget* parent);

    // Selects the current profile's map segments of the chromosome, keeps them
    // all and draws those that pass the filters.
    void AddMapSegments();
    void AddSegment(const std::shared_ptr<MapSegment>& segment);

    QLabel* const ChrLabel;

  private:
    void Open();
    bool isDrawn(const MapSegment& segment, qint64 generationLimit) const;
    double Ratio() const;
    int RowWidth() const override;
    QRect TileRect(const SegmentControl& tile) const override;

    SegmentContainer& m_page;
};
