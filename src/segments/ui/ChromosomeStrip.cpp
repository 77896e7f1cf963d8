/*
 * Keeps the tiles of a paternal and a maternal row and places them again whenever the strip's size
 * changes. A derived strip supplies the geometry through RowWidth and TileRect, and has to call
 * OpenResizing once, since resizes are ignored until StartingWidth is set. Each tile is held both
 * by its row widget and by the strip's own list, so adding and clearing must treat the two
 * together.
 */
#include "segments/ui/ChromosomeStrip.h"

#include "app/App.h"
#include "segments/ui/PlainSegment.h"
#include "segments/ui/SegmentControl.h"

ChromosomeStrip::ChromosomeStrip(const QColor& paternalFill, const QColor& maternalFill,
                                 QWidget* parent)
    : QWidget(parent),
      Paternal(new PlainSegment(paternalFill, this)),
      Maternal(new PlainSegment(maternalFill, this)) {}

// Chromosome 1 is looked up at 0; a number without an entry gives length 0.
qint64 ChromosomeStrip::ChromosomeLength() const { return App::ChrSize.value(int(Chr - 1), 0); }

void ChromosomeStrip::OpenResizing(int designWidth, int designHeight) {
    // The scale refers to the actual width at this moment, not to designWidth, which goes to the
    // resizer only.
    StartingWidth = width();
    ResizeMyControls1.Init(this, designWidth, designHeight);
}

void ChromosomeStrip::ClearMap() {
    if (PaternalSegments.isEmpty() && MaternalSegments.isEmpty()) return;
    for (const auto& tile : MaternalSegments) tile->Close();
    for (const auto& tile : PaternalSegments) tile->Close();
    Maternal->RemoveAll();
    Paternal->RemoveAll();
    MaternalSegments.clear();
    PaternalSegments.clear();
    MapSegments.clear();
}

void ChromosomeStrip::Embed(bool isPaternal, const std::shared_ptr<SegmentControl>& tile) {
    // The place is set first, so the row receives a tile that already has its rectangle.
    tile->face.rect = TileRect(*tile);
    (isPaternal ? Paternal : Maternal)->Embed(tile);
    (isPaternal ? PaternalSegments : MaternalSegments).append(tile);
}

void ChromosomeStrip::LayOutTiles() {
    if (const int rowWidth = RowWidth(); rowWidth > 0) {
        Paternal->resize(rowWidth, Paternal->height());
        Maternal->resize(rowWidth, Maternal->height());
    }
    for (const auto* tiles : {&PaternalSegments, &MaternalSegments})
        for (const auto& tile : *tiles) tile->face.rect = TileRect(*tile);
    Paternal->update();
    Maternal->update();
}

void ChromosomeStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!App::AppLoaded || App::isClosing || StartingWidth <= 0) return;
    // The resizer goes first; LayOutTiles then replaces its row widths where RowWidth gives one,
    // and needs the new heights for the tiles.
    ResizeMyControls1.SizAll(this);
    LayOutTiles();
}
