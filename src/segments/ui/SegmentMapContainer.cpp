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

constexpr int kDesignWidth = 818;
constexpr int kDesignHeight = 45;

QLabel* RowLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::Georgia());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

PlainSegment* Row(const QString& help, QWidget* parent) {
    auto* row = new PlainSegment(Qt::transparent, parent);
    row->setToolTip(help);
    return row;
}

}  // namespace

SegmentMapContainer::SegmentMapContainer(const QRect& place, QWidget* parent)
    : QWidget(parent),
      Label2(RowLabel("Paternal", this)),
      Label1(RowLabel("Maternal", this)),
      Paternal(Row("Paternal Map Segments", this)),
      Maternal(Row("Maternal Map Segments", this)) {
    setObjectName("ChrMap");
    setGeometry(place);
    Label2->setGeometry(0, 0, 64, 20);
    Label1->setGeometry(0, 25, 64, 20);
    Paternal->setGeometry(68, 0, 750, 20);
    Maternal->setGeometry(68, 25, 750, 20);
    Open();
}

void SegmentMapContainer::Open() {
    StartingWidth = width();
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    for (PlainSegment* row : {Paternal, Maternal})
        ResizeMyControls1.SetAnchors(row,
                                     Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

qint64 SegmentMapContainer::ChromosomeLength() const { return App::ChrSize.value(int(Chr - 1), 0); }

void SegmentMapContainer::ClearMap() {
    for (const auto& tile : MaternalSegments) tile->Close();
    for (const auto& tile : PaternalSegments) tile->Close();
    Maternal->RemoveAll();
    Paternal->RemoveAll();
    MaternalSegments.clear();
    PaternalSegments.clear();
    MapSegments.clear();
}

void SegmentMapContainer::AddMapSegments() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId) return;
    ClearMap();
    m_colors.Clear();
    Chr = Main::Instance().MatchPage()->btnChr->currentIndex() + 1;
    if (Chr < 1 || Chr > 23) return;
    AddParentSegments();
    MapSegments = Globals::SelectSegments(*profileId, Chr).value_or(MapSegmentList());
    for (const auto& segment : MapSegments)
        if (segment->Chr == Chr) AddSegment(segment);
}

void SegmentMapContainer::AddParentSegments() {
    const auto addBar = [this](PlainSegment& row, auto& tiles) {
        auto bar = std::make_shared<SegmentControl>();
        bar->face.color = App::ColorGreyBackground;
        bar->face.rect = TileRect(*bar);
        row.Embed(bar);
        tiles.append(bar);
    };
    addBar(*Paternal, PaternalSegments);
    addBar(*Maternal, MaternalSegments);
}

void SegmentMapContainer::AddSegment(const std::shared_ptr<MapSegment>& segment) {
    // Unlike the segment map's limit, the browser's choice shows one generation.
    const int generation = Main::Instance().MatchPage()->ShowGen->currentIndex();
    if (generation > 0 && segment->Generation != generation) return;
    const bool isPaternal = segment->Side.compare("P", Qt::CaseInsensitive) == 0;
    if (!isPaternal && segment->Side.compare("M", Qt::CaseInsensitive) != 0) return;
    auto tile = std::make_shared<SegmentControl>();
    tile->face.color = m_colors.Of(*segment);
    tile->mSegment = segment;
    tile->face.rect = TileRect(*tile);
    (isPaternal ? Paternal : Maternal)->Embed(tile);
    (isPaternal ? PaternalSegments : MaternalSegments).append(tile);
}

QRect SegmentMapContainer::TileRect(const SegmentControl& tile) const {
    return tile.mSegment ? MapTiles::BrowserTileRect(*tile.mSegment, ratio)
                         : MapTiles::BrowserBarRect(ChromosomeLength(), ratio);
}

void SegmentMapContainer::LayOutTiles() {
    for (const auto* tiles : {&PaternalSegments, &MaternalSegments})
        for (const auto& tile : *tiles) tile->face.rect = TileRect(*tile);
    Paternal->update();
    Maternal->update();
}

void SegmentMapContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!App::AppLoaded || App::isClosing || StartingWidth <= 0) return;
    ResizeMyControls1.SizAll(this);
    ratio = double(width()) / double(StartingWidth);
    LayOutTiles();
}
