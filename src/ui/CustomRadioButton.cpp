/*
 * Passes caption and parent on to the hover help base.
 */
#include "ui/CustomRadioButton.h"

CustomRadioButton::CustomRadioButton(const QString& text, QWidget* parent)
    : HoverHelpControl<QRadioButton>(text, parent) {}
