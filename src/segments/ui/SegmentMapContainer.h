#pragma once

#include <QVector>
#include <QWidget>
#include <memory>

#include "segments/GroupColorCache.h"
#include "segments/MapSegmentSelection.h"
#include "ui/ProportionalResizer.h"

class PlainSegment;
class QLabel;
class SegmentControl;

// The chromosome browser's map strip, shown in the main window's header: the
// current profile's map segments of the browser's chromosome, of every group,
// on grey bars as long as the chromosome, a paternal row above a maternal row.
// A resize lays the kept tiles out again at the new scale without reading.
class SegmentMapContainer : public QWidget {
    Q_OBJECT

  public:
    // Opens the strip at its place in the parent, whose width sets its scale.
    SegmentMapContainer(const QRect& place, QWidget* parent);

    // Reloads the strip for the current profile and the browser's chromosome.
    void AddMapSegments();
    void AddParentSegments();
    void AddSegment(const std::shared_ptr<MapSegment>& segment);
    void ClearMap();

    // Each row's background bar first, then its segments' tiles.
    QVector<std::shared_ptr<SegmentControl>> MaternalSegments;
    QVector<std::shared_ptr<SegmentControl>> PaternalSegments;
    MapSegmentList MapSegments;
    double ratio = 1.0;
    qint64 Chr = -1;
    qint64 StartingWidth = 0;

    QLabel* const Label2;
    QLabel* const Label1;
    PlainSegment* const Paternal;
    PlainSegment* const Maternal;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Open();
    qint64 ChromosomeLength() const;
    QRect TileRect(const SegmentControl& tile) const;
    void LayOutTiles();

    ProportionalResizer ResizeMyControls1;
    GroupColorCache m_colors;  // of the last load
};
