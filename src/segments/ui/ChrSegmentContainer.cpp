/*
 * Fills one chromosome's strip on the segment map page with tiles. The constructor fixes the
 * design geometry and registers the strip with the page; AddMapSegments later reloads it, filters
 * by the page's group and generation, and passes each remaining segment to AddSegment, which makes
 * the tile. Placement is left to the base class, which calls back into RowWidth and TileRect here.
 * Filters, colors and notes belong to the page, so it must outlive the strip's use of them.
 */
#include "segments/ui/ChrSegmentContainer.h"

#include <QLabel>

#include "app/App.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "segments/MapTiles.h"
#include "segments/ui/PlainSegment.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentControl.h"
#include "ui/CustomPopupMenu.h"
#include "ui/Fonts.h"

namespace {

constexpr int kStripHeight = 24;
constexpr int kRowLeft = 24;
constexpr int kRowHeight = 10;
// The limit used when no generation is picked; a segment with a higher generation than this would
// not be drawn.
constexpr qint64 kAllGenerations = 999;
const QString kFalsePositiveRegion = "False_Positive_Region";

}  // namespace

ChrSegmentContainer::ChrSegmentContainer(SegmentContainer& page, qint64 chr, int designWidth,
                                         QWidget* parent)
    : ChromosomeStrip(QColor(0xE1, 0xE1, 0xE1), QColor(0xEA, 0xEA, 0xEA), parent),
      ChrLabel(new QLabel(this)),
      m_page(page) {
    Chr = chr;
    resize(designWidth, kStripHeight);
    ChrLabel->setGeometry(4, 0, 18, 21);
    ChrLabel->setFont(Fonts::Georgia());
    ChrLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Paternal->setGeometry(kRowLeft, 0, 500, kRowHeight);
    Maternal->setGeometry(kRowLeft, 11, 500, kRowHeight);
    Open();
}

void ChrSegmentContainer::Open() {
    ChrLabel->setText(Globals::ChromosomeName(Chr));
    // Two pixels for each unit of length plus one: a length of 100 gives a row of 201.
    const int rowWidth = int(2 * ChromosomeLength() + 1);
    Maternal->resize(rowWidth, Maternal->height());
    Paternal->resize(rowWidth, Paternal->height());
    // Must follow the sizing of the rows, because the resizer records the controls as they stand
    // now.
    OpenResizing(width(), kStripHeight);
    m_page.ChrSegmentContainers.append(this);
}

// The group test asks whether the page's filter text contains the segment's group, not the
// reverse. A segment with an empty group therefore passes any filter.
bool ChrSegmentContainer::isDrawn(const MapSegment& segment, qint64 generationLimit) const {
    if (segment.Chr != Chr) return false;
    if (segment.Grp.compare(kFalsePositiveRegion, Qt::CaseInsensitive) == 0) return false;
    if (!m_page.CurrentGroup.isEmpty() &&
        !m_page.CurrentGroup.contains(segment.Grp, Qt::CaseInsensitive))
        return false;
    return segment.Generation <= generationLimit;
}

void ChrSegmentContainer::AddMapSegments() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId) return;
    // Without a profile the function has already returned, so the map is not left hidden here.
    if (Chr == 1) m_page.SetMapVisible(false);
    ClearMap();
    // The rows follow the chromosome's length also where nothing is drawn.
    LayOutTiles();
    const int row = m_page.numGenerations->currentIndex();
    // Index 0 and -1 (nothing selected) both lift the limit; index 3 draws generations up to 3.
    const qint64 generationLimit = row < 1 ? kAllGenerations : row;
    MapSegments = Globals::SelectSegments(*profileId, Chr).value_or(MapSegmentList());
    for (const auto& segment : MapSegments) {
        if (isDrawn(*segment, generationLimit)) AddSegment(segment);
    }
    m_page.SetMapVisible(true);
}

void ChrSegmentContainer::AddSegment(const std::shared_ptr<MapSegment>& segment) {
    const bool isPaternal = segment->Side.compare("P", Qt::CaseInsensitive) == 0;
    // A segment of another side gets no tile but stays in MapSegments.
    if (!isPaternal && segment->Side.compare("M", Qt::CaseInsensitive) != 0) return;
    auto tile = std::make_shared<SegmentControl>();
    tile->face.color = m_page.GroupColors.Of(*segment);
    tile->mSegment = segment;
    tile->toolTip = m_page.ShownNotes(*segment);
    // Embed asks TileRect for the place, which needs mSegment, so the tile is embedded last.
    Embed(isPaternal, tile);
}

double ChrSegmentContainer::Ratio() const { return MapTiles::Ratio(width(), StartingWidth); }

int ChrSegmentContainer::RowWidth() const {
    return MapTiles::RowWidth(ChromosomeLength(), Ratio());
}

QRect ChrSegmentContainer::TileRect(const SegmentControl& tile) const {
    if (!tile.mSegment) return tile.face.rect;
    return MapTiles::TileRect(*tile.mSegment, Ratio(), Paternal->height(), width(), StartingWidth);
}
