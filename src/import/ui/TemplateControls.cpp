#include "import/ui/TemplateControls.h"

#include "ui/CustomButton.h"
#include "ui/RectangleShape.h"

namespace TemplateControls {

CustomButton* Button(QWidget* parent, const QRect& place, const QString& caption,
                     const QString& help) {
    auto* button = new CustomButton(parent);
    button->setGeometry(place);
    button->SetCaption(caption);
    button->setToolTip(help);
    button->SetTopLeft({64, 128, 128});
    button->SetBottomRight({44, 88, 88});
    return button;
}

RectangleShape* Panel(QWidget* parent, const QRect& place, const QColor& fill) {
    auto* panel = new RectangleShape(parent);
    panel->setGeometry(place);
    panel->SetFillColor(fill);
    panel->SetBorderWidth(5);
    panel->SetTopLeftColor({64, 128, 128});
    panel->SetBottomRightColor({170, 213, 213});
    return panel;
}

}  // namespace TemplateControls
