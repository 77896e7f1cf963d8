#pragma once

#include <QRadioButton>

#include "ui/HoverHelpControl.h"

// A radio button with hover help.
class CustomRadioButton : public HoverHelpControl<QRadioButton> {
    Q_OBJECT

public:
    explicit CustomRadioButton(const QString& text = {}, QWidget* parent = nullptr);
};
