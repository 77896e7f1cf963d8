/*
 * A captioned face that changes its border and caption weight while hovered and passes its tooltip
 * to the hover help. The resting colours live in the two members, and ShowBorder paints whichever
 * pair it is given.
 */
#include "ui/CustomButton.h"

#include <QLabel>

#include "ui/Fonts.h"
#include "ui/HoverHelp.h"
#include "ui/RectangleShape.h"

namespace {
const QColor kHoverBorder{0x09, 0x44, 0x6B};
const QColor kFace{0xE2, 0xE2, 0xE2};
}  // namespace

CustomButton::CustomButton(QWidget* parent)
    : CaptionedFace(parent, {120, 22}, {0, 0, 120, 22}) {
    // A click therefore leaves the keyboard focus in the field that had it.
    setFocusPolicy(Qt::NoFocus);
    CaptionBackground->SetFillColor(kFace);
    ShowBorder(m_topLeft, m_bottomRight);
}

void CustomButton::SetTopLeft(const QColor& color) {
    m_topLeft = color;
    ShowBorder(m_topLeft, m_bottomRight);
}

void CustomButton::SetBottomRight(const QColor& color) {
    m_bottomRight = color;
    ShowBorder(m_topLeft, m_bottomRight);
}

void CustomButton::ShowBorder(const QColor& topLeft, const QColor& bottomRight) {
    CaptionBackground->SetTopLeftColor(topLeft);
    CaptionBackground->SetBottomRightColor(bottomRight);
}

void CustomButton::enterEvent(QEnterEvent* event) {
    HoverHelp::Enter(toolTip());
    // Paints the hover colour without storing it, so leaveEvent can restore the members' colours.
    ShowBorder(kHoverBorder, kHoverBorder);
    Fonts::SetOwnBold(lblCaption, true);
    CaptionedFace::enterEvent(event);
}

void CustomButton::leaveEvent(QEvent* event) {
    HoverHelp::Leave(toolTip());
    ShowBorder(m_topLeft, m_bottomRight);
    Fonts::SetOwnBold(lblCaption, false);
    CaptionedFace::leaveEvent(event);
}
