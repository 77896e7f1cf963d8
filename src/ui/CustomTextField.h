#pragma once

#include <QLineEdit>

#include "ui/HoverHelpControl.h"

// A single-line text field with hover help.
class CustomTextField : public HoverHelpControl<QLineEdit> {
    Q_OBJECT

public:
    explicit CustomTextField(QWidget* parent = nullptr);
};
