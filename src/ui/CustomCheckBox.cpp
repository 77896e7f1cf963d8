/*
 * A check box that switches on its base's bold hover caption.
 */
#include "ui/CustomCheckBox.h"

CustomCheckBox::CustomCheckBox(const QString& text, QWidget* parent)
    : HoverHelpControl<QCheckBox>(text, parent) {
    SetBoldOnHover(true);
}
