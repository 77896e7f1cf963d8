/*
 * A label that raises MouseUp when the left button is released.
 */
#include "ui/CustomLabelAction.h"

#include <QMouseEvent>

CustomLabelAction::CustomLabelAction(const QString& text, QWidget* parent)
    : HoverHelpControl<QLabel>(text, parent) {
    SetBoldOnHover(true);
}

void CustomLabelAction::mousePressEvent(QMouseEvent* event) {
    // Accepting the press stops it from reaching the parent and brings the release here.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CustomLabelAction::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}
