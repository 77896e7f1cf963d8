/*
 * Shows the current profile's map segments for one chromosome as tiles on a paternal and a
 * maternal row. AddMapSegments empties the strip, takes the chromosome from the match page, lays a
 * grey bar along both rows and then embeds a tile for each segment that passes the generation and
 * side filters. Bars and tiles share one control type; a bar is the one without a segment, which
 * is how TileRect chooses its place.
 */
#include "segments/ui/SegmentMapContainer.h"

#include <QLabel>

#include "app/App.h"
#include "app/MainLink.h"
#include "segments/MapTiles.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/PlainSegment.h"
#include "segments/ui/SegmentControl.h"
#include "ui/CustomPopupMenu.h"
#include "ui/Fonts.h"
#include "ui/Main.h"

namespace {

// The extent of the unscaled layout: the rows start at 68 and are 750 wide, giving 818, and the
// lower row starts at 25 and is 20 high, giving 45.
constexpr int kDesignWidth = 818;
constexpr int kDesignHeight = 45;

QLabel* RowLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::Georgia());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

SegmentMapContainer::SegmentMapContainer(const QRect& place, QWidget* parent)
    : ChromosomeStrip(Qt::transparent, Qt::transparent, parent),
      Label2(RowLabel("Paternal", this)),
      Label1(RowLabel("Maternal", this)) {
    setObjectName("ChrMap");
    setGeometry(place);
    Paternal->setToolTip("Paternal Map Segments");
    Maternal->setToolTip("Maternal Map Segments");
    Label2->setGeometry(0, 0, 64, 20);
    Label1->setGeometry(0, 25, 64, 20);
    Paternal->setGeometry(68, 0, 750, 20);
    Maternal->setGeometry(68, 25, 750, 20);
    Open();
}

void SegmentMapContainer::Open() {
    OpenResizing(kDesignWidth, kDesignHeight);
    for (PlainSegment* row : {Paternal, Maternal})
        ResizeMyControls1.SetAnchors(row,
                                     Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

void SegmentMapContainer::AddMapSegments() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    // Returns before anything is cleared, so without a profile the strip keeps its present
    // contents.
    if (!profileId) return;
    ClearMap();
    MapSegments.clear();
    m_colors.Clear();
    Chr = Main::Instance().MatchPage()->btnChr->currentIndex() + 1;
    // With nothing selected the index is -1 and Chr becomes 0; the strip then stays empty, without
    // even the bars.
    if (Chr < 1 || Chr > 23) return;
    AddParentSegments();
    // A failed read counts as an empty list, which leaves just the two bars.
    MapSegments = Globals::SelectSegments(*profileId, Chr).value_or(MapSegmentList());
    for (const auto& segment : MapSegments)
        if (segment->Chr == Chr) AddSegment(segment);
}

void SegmentMapContainer::AddParentSegments() {
    for (const bool isPaternal : {true, false}) {
        auto bar = std::make_shared<SegmentControl>();
        bar->face.color = App::ColorGreyBackground;
        Embed(isPaternal, bar);
    }
}

void SegmentMapContainer::AddSegment(const std::shared_ptr<MapSegment>& segment) {
    // Unlike the segment map's limit, the browser's choice shows one generation.
    const int generation = Main::Instance().MatchPage()->ShowGen->currentIndex();
    // Index 0 lets every generation through; index 3 shows generation 3 alone.
    if (generation > 0 && segment->Generation != generation) return;
    const bool isPaternal = segment->Side.compare("P", Qt::CaseInsensitive) == 0;
    // A segment whose side is neither P nor M, in either case, gets no tile.
    if (!isPaternal && segment->Side.compare("M", Qt::CaseInsensitive) != 0) return;
    auto tile = std::make_shared<SegmentControl>();
    tile->face.color = m_colors.Of(*segment);
    // Set before the tile is embedded, because TileRect treats a control without a segment as a
    // full-length bar.
    tile->mSegment = segment;
    Embed(isPaternal, tile);
}

QRect SegmentMapContainer::TileRect(const SegmentControl& tile) const {
    return tile.mSegment ? MapTiles::BrowserTileRect(*tile.mSegment, ratio())
                         : MapTiles::BrowserBarRect(ChromosomeLength(), ratio());
}
