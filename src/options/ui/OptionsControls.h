#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "ui/CustomButton.h"
#include "ui/RectangleShape.h"

// The framed panels and buttons of the options page's sub-pages.
namespace OptionsControls {

inline const QColor kBevelTopLeft{64, 128, 128};
inline const QColor kBevelBottomRight{170, 213, 213};
inline const QColor kButtonBottomRight{44, 88, 88};

inline RectangleShape* MakeBox(const QString& name, const QColor& fill,
                               const QColor& bottomRight = kBevelBottomRight) {
    auto* box = new RectangleShape;
    box->setObjectName(name);
    box->SetFillColor(fill);
    box->SetTopLeftColor(kBevelTopLeft);
    box->SetBottomRightColor(bottomRight);
    box->SetBorderWidth(5);
    return box;
}

inline CustomButton* MakeButton(const QString& name, const QString& caption,
                                const QString& tooltip) {
    auto* button = new CustomButton;
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setToolTip(tooltip);
    button->SetTopLeft(kBevelTopLeft);
    button->SetBottomRight(kButtonBottomRight);
    return button;
}

template <class Control>
Control* Place(Control* control, QWidget* parent, const QRect& place) {
    control->setParent(parent);
    control->setGeometry(place);
    return control;
}

}  // namespace OptionsControls
