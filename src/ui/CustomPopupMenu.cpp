/*
 * A combo box that can swallow wheel events, keeping its row unchanged.
 */
#include "ui/CustomPopupMenu.h"

#include <QWheelEvent>

CustomPopupMenu::CustomPopupMenu(QWidget* parent) : QComboBox(parent) {}

void CustomPopupMenu::wheelEvent(QWheelEvent* event) {
    if (m_consumesWheel) {
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}
