#pragma once

#include <QVector>
#include <QWidget>
#include <memory>

class SegmentControl;

// A row of a chromosome strip: the surface that holds and paints its tiles and
// passes the mouse to the topmost tile under it. Painting only draws.
class PlainSegment : public QWidget {
    Q_OBJECT

  public:
    PlainSegment(const QColor& background, QWidget* parent);

    void Embed(std::shared_ptr<SegmentControl> tile);
    void RemoveAll();
    const QVector<std::shared_ptr<SegmentControl>>& Tiles() const { return m_tiles; }
    // The topmost shown tile at the point of the row; null for none.
    std::shared_ptr<SegmentControl> TileAt(const QPoint& point) const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void HoverOver(const std::shared_ptr<SegmentControl>& tile);

    QVector<std::shared_ptr<SegmentControl>> m_tiles;
    std::weak_ptr<SegmentControl> m_hovered;
    std::shared_ptr<SegmentControl> m_pressed;
};
