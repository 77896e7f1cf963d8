#include "segments/ui/ChrSegmentContainer.h"

#include <QLabel>

#include "app/App.h"
#include "app/MainLink.h"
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
constexpr qint64 kAllGenerations = 999;
const QString kFalsePositiveRegion = "False_Positive_Region";

}  // namespace

ChrSegmentContainer::ChrSegmentContainer(SegmentContainer& page, qint64 chr, int designWidth,
                                         QWidget* parent)
    : QWidget(parent),
      Chr(chr),
      ChrLabel(new QLabel(this)),
      Paternal(new PlainSegment(QColor(0xE1, 0xE1, 0xE1), this)),
      Maternal(new PlainSegment(QColor(0xEA, 0xEA, 0xEA), this)),
      m_page(page) {
    resize(designWidth, kStripHeight);
    ChrLabel->setGeometry(4, 0, 18, 21);
    ChrLabel->setFont(Fonts::Georgia());
    ChrLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Paternal->setGeometry(kRowLeft, 0, 500, kRowHeight);
    Maternal->setGeometry(kRowLeft, 11, 500, kRowHeight);
    Open();
}

void ChrSegmentContainer::Open() {
    ChrLabel->setText(Chr == 23 ? "X" : QString::number(Chr));
    const int rowWidth = int(2 * ChromosomeLength() + 1);
    Maternal->resize(rowWidth, Maternal->height());
    Paternal->resize(rowWidth, Paternal->height());
    StartingWidth = width();
    ResizeMyControls1.Init(this, width(), kStripHeight);
    m_page.ChrSegmentContainers.append(this);
}

qint64 ChrSegmentContainer::ChromosomeLength() const { return App::ChrSize.value(int(Chr - 1), 0); }

void ChrSegmentContainer::ClearMap() {
    if (PaternalSegments.isEmpty() && MaternalSegments.isEmpty()) return;
    for (const auto& tile : MaternalSegments) tile->Close();
    for (const auto& tile : PaternalSegments) tile->Close();
    Maternal->RemoveAll();
    Paternal->RemoveAll();
    MaternalSegments.clear();
    PaternalSegments.clear();
    MapSegments.clear();
}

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
    if (Chr == 1) m_page.SetMapVisible(false);
    ClearMap();
    const int row = m_page.numGenerations->currentIndex();
    const qint64 generationLimit = row < 1 ? kAllGenerations : row;
    MapSegments = Globals::SelectSegments(*profileId, Chr).value_or(MapSegmentList());
    const double ratio = MapTiles::Ratio(width(), StartingWidth);
    for (const auto& segment : MapSegments) {
        if (isDrawn(*segment, generationLimit)) AddSegment(segment, ratio);
    }
    m_page.SetMapVisible(true);
}

void ChrSegmentContainer::AddSegment(const std::shared_ptr<MapSegment>& segment, double ratio) {
    const int rowWidth = MapTiles::RowWidth(ChromosomeLength(), ratio);
    Paternal->resize(rowWidth, Paternal->height());
    Maternal->resize(rowWidth, Maternal->height());
    auto tile = std::make_shared<SegmentControl>();
    tile->face.color = m_page.GroupColors.Of(*segment);
    tile->face.rect =
        MapTiles::TileRect(*segment, ratio, Paternal->height(), width(), StartingWidth);
    tile->mSegment = segment;
    tile->toolTip = segment->Notes;
    if (segment->Side.compare("P", Qt::CaseInsensitive) == 0) {
        Paternal->Embed(tile);
        PaternalSegments.append(tile);
    } else if (segment->Side.compare("M", Qt::CaseInsensitive) == 0) {
        Maternal->Embed(tile);
        MaternalSegments.append(tile);
    }
}

void ChrSegmentContainer::LayOutTiles() {
    if (PaternalSegments.isEmpty() && MaternalSegments.isEmpty()) return;
    const double ratio = MapTiles::Ratio(width(), StartingWidth);
    const int rowWidth = MapTiles::RowWidth(ChromosomeLength(), ratio);
    Paternal->resize(rowWidth, Paternal->height());
    Maternal->resize(rowWidth, Maternal->height());
    for (const auto* tiles : {&PaternalSegments, &MaternalSegments}) {
        for (const auto& tile : *tiles) {
            if (tile->mSegment)
                tile->face.rect = MapTiles::TileRect(*tile->mSegment, ratio, Paternal->height(),
                                                     width(), StartingWidth);
        }
    }
    Paternal->update();
    Maternal->update();
}

void ChrSegmentContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!App::AppLoaded || App::isClosing || StartingWidth <= 0) return;
    ResizeMyControls1.SizAll(this);
    LayOutTiles();
}
