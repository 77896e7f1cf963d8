/*
 * Sets a flag when Escape is pressed and clears it when the flag is read.
 */
#include "ui/EscapeKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>

EscapeKeyFilter::EscapeKeyFilter(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

// Two presses between calls give one true, then false.
bool EscapeKeyFilter::TakePress() {
    const bool pressed = m_pressed;
    m_pressed = false;
    return pressed;
}

bool EscapeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Key events also pass through window objects that are not widgets; those are skipped.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat() &&
            !QApplication::activeModalWidget() && !QApplication::activePopupWidget())
            m_pressed = true;
    }
    // The base returns false, so the key still reaches its widget.
    return QObject::eventFilter(watched, event);
}
