/*
 * Colours a captioned face and swaps its fill as the mouse enters and leaves, passing the same
 * help text to HoverHelp both times. The face starts in kDesignFill and takes kRestFill from the
 * first leave on.
 */
#include "ui/TabContainer.h"

#include <QLabel>

#include "ui/Fonts.h"
#include "ui/HoverHelp.h"
#include "ui/RectangleShape.h"

namespace {
const QColor kDesignFill{0x4B, 0x96, 0x96};
const QColor kHoverFill{0x2C, 0x58, 0x58};
const QColor kRestFill{0x40, 0x80, 0x80};
const QColor kTopLeft{0x35, 0x6A, 0x6A};
const QColor kBottomRight{0xA5, 0xD6, 0xC6};
}  // namespace

TabContainer::TabContainer(QWidget* parent) : CaptionedFace(parent, {120, 25}, {0, 3, 120, 20}) {
    CaptionBackground->SetFillColor(kDesignFill);
    CaptionBackground->SetTopLeftColor(kTopLeft);
    CaptionBackground->SetBottomRightColor(kBottomRight);
    Fonts::SetOwnBold(lblCaption, true);
    // The palette is a copy, so the white caption takes effect only once it is set back.
    QPalette caption = lblCaption->palette();
    caption.setColor(QPalette::WindowText, Qt::white);
    lblCaption->setPalette(caption);
}

void TabContainer::enterEvent(QEnterEvent* event) {
    HoverHelp::Enter(m_help);
    CaptionBackground->SetFillColor(kHoverFill);
    CaptionedFace::enterEvent(event);
}

void TabContainer::leaveEvent(QEvent* event) {
    HoverHelp::Leave(m_help);
    CaptionBackground->SetFillColor(kRestFill);
    CaptionedFace::leaveEvent(event);
}
