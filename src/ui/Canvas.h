#pragma once

#include <QWidget>
#include <functional>

// A drawing surface: its painter draws it, and it can report the mouse.
class Canvas : public QWidget {
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter& painter, const QRect& area)>;

    explicit Canvas(Painter painter, QWidget* parent = nullptr);

signals:
    void MouseUp(int x, int y);
    void MouseEnter();
    void MouseExit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Painter m_painter;
};
