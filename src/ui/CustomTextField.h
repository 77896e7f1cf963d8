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

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};
