/*
 * Hands painting to a function given at construction and turns mouse events into signals.
 */
#include "ui/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

Canvas::Canvas(Painter painter, QWidget* parent) : QWidget(parent), m_painter(std::move(painter)) {}

void Canvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_painter(painter, rect());
}

void Canvas::enterEvent(QEnterEvent* event) {
    emit MouseEnter();
    QWidget::enterEvent(event);
}

void Canvas::leaveEvent(QEvent* event) {
    emit MouseExit();
    QWidget::leaveEvent(event);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    // An accepted left press keeps the mouse with this widget until its release; other buttons'
    // presses pass on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}
