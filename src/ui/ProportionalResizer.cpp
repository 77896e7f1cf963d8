/*
 * Lays out a container's children from the geometry recorded by Init. SizAll picks one of two
 * ways, Scale or FollowAnchors, and both start from the recorded design rather than the current
 * geometry, so rounding does not build up over many resizes. Until Init has recorded a non-empty
 * design size, SizAll does nothing.
 */
#include "ui/ProportionalResizer.h"

#include <QtMath>
#include <algorithm>

#include "app/App.h"

namespace {

int Scaled(int value, double factor) {
    return qRound(value * factor);
}

// Edges are scaled rather than sizes, so that controls that touch at the
// design size still touch, and never overlap, at any other.
QRect ScaledRect(const QRect& design, double x, double y) {
    // At factor 1.5 a control at 5, 5 wide, runs from 8 to 15; scaling its width by itself would
    // give 8 and reach 16, over a neighbour starting at 15.
    const int left = Scaled(design.x(), x);
    const int top = Scaled(design.y(), y);
    return QRect(left, top, Scaled(design.x() + design.width(), x) - left,
                 Scaled(design.y() + design.height(), y) - top);
}

}  // namespace

bool ProportionalResizer::IsActive() {
    return App::AppLoaded && !App::isClosing && App::UseResizeMyControls;
}

void ProportionalResizer::Init(QWidget* container, int designWidth, int designHeight) {
    m_design = QSize(designWidth > 0 ? designWidth : container->width(),
                     designHeight > 0 ? designHeight : container->height());
    m_ratio = 1.0f;
    // Init starts afresh and drops earlier anchors, so SetAnchors must follow it. Children added
    // later are not recorded.
    m_children.clear();
    for (QWidget* widget : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child window's geometry is in screen coordinates, not the container's.
        if (widget->isWindow()) continue;
        Child child;
        child.widget = widget;
        child.design = widget->geometry();
        child.pointSize = widget->font().pointSizeF();
        child.pixelSize = widget->font().pixelSize();
        m_children.append(child);
    }
}

void ProportionalResizer::SetAnchors(QWidget* child, Qt::Edges edges) {
    for (Child& recorded : m_children) {
        if (recorded.widget == child) recorded.anchors = edges;
    }
}

void ProportionalResizer::SizAll(QWidget* container) {
    // This also keeps Scale from dividing by a zero design size.
    if (!IsInitialised()) return;
    const bool scales = m_alwaysScales ? App::AppLoaded && !App::isClosing : IsActive();
    if (scales)
        Scale(container->size());
    else
        FollowAnchors(container->size());
}

void ProportionalResizer::Scale(const QSize& size) {
    const double x = double(size.width()) / m_design.width();
    const double y = double(size.height()) / m_design.height();
    // Fonts take the smaller factor, so text does not outgrow the tighter direction: 1.5 across
    // and 2 down turn 10 points into 15.
    m_ratio = float(std::min(x, y));
    for (const Child& child : m_children) {
        if (!child.widget) continue;
        child.widget->setGeometry(ScaledRect(child.design, x, y));
        if (!m_scalesFonts) continue;
        QFont font = child.widget->font();
        if (child.pointSize > 0)
            font.setPointSizeF(std::max(1.0, child.pointSize * m_ratio));
        else if (child.pixelSize > 0)
            font.setPixelSize(std::max(1, Scaled(child.pixelSize, m_ratio)));
        if (font != child.widget->font()) child.widget->setFont(font);
    }
}

void ProportionalResizer::FollowAnchors(const QSize& size) {
    const int dx = size.width() - m_design.width();
    const int dy = size.height() - m_design.height();
    for (const Child& child : m_children) {
        if (!child.widget) continue;
        if (!(child.anchors & (Qt::RightEdge | Qt::BottomEdge))) continue;
        QRect area = child.design;
        if (child.anchors & Qt::RightEdge) {
            // Anchored to both sides, a control stretches; to the right alone, it moves. With dx =
            // 50, a width of 100 becomes 150, or a left of 280 becomes 330.
            if (child.anchors & Qt::LeftEdge)
                area.setWidth(std::max(0, area.width() + dx));
            else
                area.moveLeft(area.left() + dx);
        }
        if (child.anchors & Qt::BottomEdge) {
            if (child.anchors & Qt::TopEdge)
                area.setHeight(std::max(0, area.height() + dy));
            else
                area.moveTop(area.top() + dy);
        }
        child.widget->setGeometry(area);
    }
}
