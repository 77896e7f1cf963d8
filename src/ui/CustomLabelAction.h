#pragma once

#include <QLabel>

#include "ui/HoverHelpControl.h"

// A clickable label with hover help (tab captions, links): its caption turns
// bold while the mouse is over it, and releasing a press on it is the click.
class CustomLabelAction : public HoverHelpControl<QLabel> {
    Q_OBJECT

public:
    explicit CustomLabelAction(const QString& text = {}, QWidget* parent = nullptr);

signals:
    void MouseUp(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
