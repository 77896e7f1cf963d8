#include "ui/CustomTextField.h"

#include <QKeyEvent>

CustomTextField::CustomTextField(QWidget* parent) : HoverHelpControl<QLineEdit>(parent) {}

void CustomTextField::keyReleaseEvent(QKeyEvent* event) {
    HoverHelpControl<QLineEdit>::keyReleaseEvent(event);
    emit KeyUp(event->text());
}
