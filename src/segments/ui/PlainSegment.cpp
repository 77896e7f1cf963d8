/*
 * Paints a row of tiles and turns the widget's mouse events into calls on single tiles, which get
 * no Qt events of their own. TileAt finds the tile under the pointer, and the order in m_tiles
 * decides which one is on top. A click needs press and release on the same tile, so the pressed
 * tile is kept between the two events.
 */
#include "segments/ui/PlainSegment.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

#include "segments/ui/SegmentControl.h"

PlainSegment::PlainSegment(const QColor& background, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(background.alpha() > 0);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, background);
    setPalette(colors);
    // Without tracking, Qt reports moves only while a button is held, and plain pointer movement
    // would never reach HoverOver.
    setMouseTracking(true);
}

void PlainSegment::Embed(std::shared_ptr<SegmentControl> tile) {
    m_tiles.append(std::move(tile));
    update();
}

void PlainSegment::RemoveAll() {
    m_tiles.clear();
    m_hovered.reset();
    // m_pressed shares ownership, so a press left standing would keep a removed tile alive.
    m_pressed.reset();
    update();
}

std::shared_ptr<SegmentControl> PlainSegment::TileAt(const QPoint& point) const {
    // Searched from the back: if tiles 2 and 5 both cover the point, 5 is returned. A disabled or
    // hidden tile is passed over, so the one beneath it answers.
    for (qsizetype i = m_tiles.size() - 1; i >= 0; --i) {
        const SegmentControl& tile = *m_tiles[i];
        if (tile.isEnabled && tile.face.isVisible && tile.face.rect.contains(point))
            return m_tiles[i];
    }
    return nullptr;
}

bool PlainSegment::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::shared_ptr<SegmentControl> tile = TileAt(help->pos());
    if (tile && !tile->toolTip.isEmpty())
        QToolTip::showText(help->globalPos(), tile->toolTip, this, tile->face.rect);
    else if (!toolTip().isEmpty())
        QToolTip::showText(help->globalPos(), toolTip(), this);
    else
        QToolTip::hideText();
    return true;
}

void PlainSegment::paintEvent(QPaintEvent*) {
    QVector<MapTiles::TileFace> faces;
    faces.reserve(m_tiles.size());
    for (const auto& tile : m_tiles) faces.append(tile->face);
    QPainter painter(this);
    MapTiles::PaintTiles(painter, faces);
}

void PlainSegment::HoverOver(const std::shared_ptr<SegmentControl>& tile) {
    const std::shared_ptr<SegmentControl> before = m_hovered.lock();
    if (before == tile) return;
    if (before) before->MouseExit();
    m_hovered = tile;
    if (tile) tile->MouseEnter();
}

void PlainSegment::mouseMoveEvent(QMouseEvent* event) { HoverOver(TileAt(event->pos())); }

void PlainSegment::leaveEvent(QEvent*) { HoverOver(nullptr); }

void PlainSegment::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton ? TileAt(event->pos()) : nullptr;
    event->accept();
}

void PlainSegment::mouseReleaseEvent(QMouseEvent* event) {
    const std::shared_ptr<SegmentControl> tile = std::move(m_pressed);
    m_pressed.reset();
    if (tile && tile == TileAt(event->pos())) tile->MouseUp();
}

void PlainSegment::contextMenuEvent(QContextMenuEvent* event) {
    // This pointer keeps the tile alive while exec runs its own event loop, during which the row
    // may be emptied.
    const std::shared_ptr<SegmentControl> tile = TileAt(event->pos());
    if (!tile) return;
    QMenu menu(this);
    tile->ConstructContextualMenu(menu);
    if (menu.isEmpty()) return;
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen && tile->ContextualMenuAction(chosen->text())) update();
}
