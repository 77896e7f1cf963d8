#pragma once

#include <QColor>

#include "ui/CaptionedFace.h"

// The push button of every window: a caption on a light face with a two-colour
// border. While the mouse is over it the border turns dark blue, the caption
// bold, and its tooltip text stands in the main window's status line. It takes
// no keyboard focus.
class CustomButton : public CaptionedFace {
    Q_OBJECT

public:
    explicit CustomButton(QWidget* parent = nullptr);

    QColor TopLeft() const { return m_topLeft; }
    QColor BottomRight() const { return m_bottomRight; }
    void SetTopLeft(const QColor& color);
    void SetBottomRight(const QColor& color);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowBorder(const QColor& topLeft, const QColor& bottomRight);

    QColor m_topLeft{0x2C, 0x58, 0x58};
    QColor m_bottomRight{0x40, 0x80, 0x80};
};
