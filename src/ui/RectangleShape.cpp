/*
 * Paints a bordered rectangle from stored colours and sizes. The setters only store a value and
 * schedule a repaint, so several changes in a row can share one paint; a colour that is already
 * set schedules none.
 */
#include "ui/RectangleShape.h"

#include <QPainter>

RectangleShape::RectangleShape(QWidget* parent) : QWidget(parent) {}

void RectangleShape::SetFillColor(const QColor& color) {
    if (m_fill == color) return;
    m_fill = color;
    update();
}

void RectangleShape::SetTopLeftColor(const QColor& color) {
    if (m_topLeft == color) return;
    m_topLeft = color;
    update();
}

void RectangleShape::SetBottomRightColor(const QColor& color) {
    if (m_bottomRight == color) return;
    m_bottomRight = color;
    update();
}

void RectangleShape::SetBorderWidth(int width) {
    m_borderWidth = width;
    update();
}

void RectangleShape::SetCornerSize(int size) {
    m_cornerSize = size;
    update();
}

void RectangleShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (m_cornerSize > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_topLeft, m_borderWidth);
        // A Qt pen of width 0 still draws a thin line, so no border needs NoPen.
        painter.setPen(m_borderWidth > 0 ? pen : QPen(Qt::NoPen));
        painter.setBrush(m_fill);
        // The pen is centred on its path: a border of 3 moves it in by 1.5 to stay inside the
        // widget.
        const qreal inset = m_borderWidth / 2.0;
        painter.drawRoundedRect(QRectF(area).adjusted(inset, inset, -inset, -inset),
                                m_cornerSize / 2.0, m_cornerSize / 2.0);
        return;
    }
    painter.fillRect(area, m_fill);
    const int border = m_borderWidth;
    if (border <= 0) return;
    painter.fillRect(0, 0, area.width(), border, m_topLeft);
    painter.fillRect(0, 0, border, area.height(), m_topLeft);
    // Drawn last, these edges own the top-right and bottom-left corners.
    painter.fillRect(0, area.height() - border, area.width(), border, m_bottomRight);
    painter.fillRect(area.width() - border, 0, border, area.height(), m_bottomRight);
}
