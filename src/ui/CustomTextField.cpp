#include "ui/CustomTextField.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/FieldFill.h"

CustomTextField::CustomTextField(QWidget* parent) : HoverHelpControl<QLineEdit>(parent) {
    ShowFilledTextFromItsBeginning(this);
}

void CustomTextField::keyReleaseEvent(QKeyEvent* event) {
    HoverHelpControl<QLineEdit>::keyReleaseEvent(event);
    emit KeyUp(event->text());
}

void CustomTextField::focusOutEvent(QFocusEvent* event) {
    HoverHelpControl<QLineEdit>::focusOutEvent(event);
    // A message box or menu taking the focus is no move to another control.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}
