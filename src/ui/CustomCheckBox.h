#pragma once

#include <QCheckBox>

#include "ui/HoverHelpControl.h"

// A check box with hover help; its caption turns bold while hovered.
class CustomCheckBox : public HoverHelpControl<QCheckBox> {
    Q_OBJECT

public:
    explicit CustomCheckBox(const QString& text = {}, QWidget* parent = nullptr);
};
