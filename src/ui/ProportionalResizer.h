#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

// Proportional resizing of a container's contents. Init records the design
// geometry and font size of each child; SizAll scales them to the container's
// current size. Scaling acts only while a database is loaded, the program is
// not closing and the window-resizing option is on; otherwise SizAll keeps the
// children that are anchored to the right or bottom edge at their distance
// from those edges, as the toolkit's anchoring does. A container that always
// scales does so whatever the option says.
class ProportionalResizer {
public:
    // Records the container's children; a design width or height of 0 takes
    // the container's current one.
    void Init(QWidget* container, int designWidth, int designHeight);
    // Anchors a recorded child to the given edges (left and top by default).
    void SetAnchors(QWidget* child, Qt::Edges edges);
    // Off for composite controls whose children take their parent's font.
    void SetScalesFonts(bool scales) { m_scalesFonts = scales; }
    void SetAlwaysScales(bool always) { m_alwaysScales = always; }
    void SizAll(QWidget* container);

    // The current scale factor of the contents, 1.0 at the design size.
    float ratio() const { return m_ratio; }
    QSize DesignSize() const { return m_design; }
    bool IsInitialised() const { return !m_design.isEmpty(); }

    // True while the program's state and the window-resizing option let SizAll scale.
    static bool IsActive();

private:
    struct Child {
        QPointer<QWidget> widget;
        QRect design;
        qreal pointSize = -1;
        int pixelSize = -1;
        Qt::Edges anchors = Qt::LeftEdge | Qt::TopEdge;
    };

    void Scale(const QSize& size);
    void FollowAnchors(const QSize& size);

    QSize m_design;
    QVector<Child> m_children;
    float m_ratio = 1.0f;
    bool m_scalesFonts = true;
    bool m_alwaysScales = false;
};
