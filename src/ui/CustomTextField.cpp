#include "ui/CustomTextField.h"

CustomTextField::CustomTextField(QWidget* parent) : HoverHelpControl<QLineEdit>(parent) {}
