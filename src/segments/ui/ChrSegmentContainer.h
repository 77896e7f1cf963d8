#pragma once

#include <QColor>
#include <QVector>
#include <QWidget>
#include <memory>

#include "segments/MapSegmentSelection.h"
#include "ui/ProportionalResizer.h"

class PlainSegment;
class QLabel;
class SegmentContainer;
class SegmentControl;

// One chromosome of the segment map page: its name, and a paternal row above a
// maternal row that hold a tile for each of its map segments that passes the
// page's group and generation filters. A resize lays the kept tiles out again
// at the new scale without reading anything.
class ChrSegmentContainer : public QWidget {
    Q_OBJECT

  public:
    // Opens the strip at its design width, which sets its scale, and appends it
    // to the page's strips.
    ChrSegmentContainer(SegmentContainer& page, qint64 chr, int designWidth, QWidget* parent);

    void ClearMap();
    // Selects the current profile's map segments of the chromosome, keeps them
    // all and draws those that pass the filters.
    void AddMapSegments();
    void AddSegment(const std::shared_ptr<MapSegment>& segment, double ratio);

    qint64 Chr = -1;
    QVector<std::shared_ptr<SegmentControl>> PaternalSegments;
    QVector<std::shared_ptr<SegmentControl>> MaternalSegments;
    MapSegmentList MapSegments;
    double StartingWidth = 0;

    QLabel* const ChrLabel;
    PlainSegment* const Paternal;
    PlainSegment* const Maternal;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Open();
    qint64 ChromosomeLength() const;
    bool isDrawn(const MapSegment& segment, qint64 generationLimit) const;
    void LayOutTiles();

    SegmentContainer& m_page;
    ProportionalResizer ResizeMyControls1;
};
