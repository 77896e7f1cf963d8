#pragma once

#include <QLineEdit>

#include "ui/HoverHelpControl.h"

// A single-line text field with hover help.
class CustomTextField : public HoverHelpControl<QLineEdit> {
    Q_OBJECT

public:
    explicit CustomTextField(QWidget* parent = nullptr);

signals:
    // A key was released in the field; the key's text ("\r" for Return).
    void KeyUp(const QString& key);
    // The field lost the focus to another control of its window.
    void LostFocus();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
