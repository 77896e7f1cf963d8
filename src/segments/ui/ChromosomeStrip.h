#pragma once

#include <QColor>
#include <QVector>
#include <QWidget>
#include <memory>

#include "segments/MapSegmentSelection.h"
#include "ui/ProportionalResizer.h"

class PlainSegment;
class SegmentControl;

// What the two kinds of chromosome strip share: a paternal row above a
// maternal row holding the tiles of one chromosome's map segments, and the
// scale taken from the strip's width against the width it opened with. A
// resize, once a database is loaded, lets the kit place the rows and lays
// the kept tiles out again at the new scale without reading anything.
class ChromosomeStrip : public QWidget {
    Q_OBJECT

  public:
    // Drops every tile and the kept segments; nothing when there are no tiles.
    void ClearMap();

    qint64 Chr = -1;
    // Each row's tiles in the order they were made.
    QVector<std::shared_ptr<SegmentControl>> PaternalSegments;
    QVector<std::shared_ptr<SegmentControl>> MaternalSegments;
    // The last selection, drawn or filtered out alike.
    MapSegmentList MapSegments;
    // The width when the strip opened: the reference of its scale.
    double StartingWidth = 0;

    PlainSegment* const Paternal;
    PlainSegment* const Maternal;

  protected:
    ChromosomeStrip(const QColor& paternalFill, const QColor& maternalFill, QWidget* parent);

    qint64 ChromosomeLength() const;
    // The strip's width against its opening width.
    double Growth() const { return StartingWidth > 0 ? width() / StartingWidth : 1.0; }
    // Records the opening width and the member controls at their design places.
    void OpenResizing(int designWidth, int designHeight);
    void Embed(bool isPaternal, const std::shared_ptr<SegmentControl>& tile);
    // Sets the rows' widths for the current scale and places every kept tile.
    void LayOutTiles();

    void resizeEvent(QResizeEvent* event) override;

    ProportionalResizer ResizeMyControls1;

  private:
    // The rows' width at the current scale; 0 leaves them as the kit placed them.
    virtual int RowWidth() const = 0;
    virtual QRect TileRect(const SegmentControl& tile) const = 0;
};
