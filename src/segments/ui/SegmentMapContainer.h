#pragma once

#include "segments/GroupColorCache.h"
#include "segments/ui/ChromosomeStrip.h"

class QLabel;

// The chromosome browser's map strip, shown in the main window's header: the
// current profile's map segments of the browser's chromosome, of every group,
// on grey bars as long as the chromosome, a paternal row above a maternal row.
class SegmentMapContainer : public ChromosomeStrip {
    Q_OBJECT

  public:
    // Opens the strip at its place in the parent, whose width sets its scale.
    SegmentMapContainer(const QRect& place, QWidget* parent);

    // Reloads the strip for the current profile and the browser's chromosome.
    void AddMapSegments();
    void AddParentSegments();
    void AddSegment(const std::shared_ptr<MapSegment>& segment);

    // Pixels per megabase against the opening width's.
    double ratio() const { return Growth(); }

    QLabel* const Label2;
    QLabel* const Label1;

  private:
    void Open();
    int RowWidth() const override { return 0; }
    QRect TileRect(const SegmentControl& tile) const override;

    GroupColorCache m_colors;  // of the last load
};
