/*
 * Builds the ready-styled widgets that several import windows share, so that their colours, fonts
 * and measures are set in one place. Each function creates its widget as a child of the given
 * parent, which deletes it under Qt's ownership rules; callers must not delete it after the parent
 * is gone. No state is kept between calls. Siblings created later lie on top, so a frame has to be
 * made before the parts that stand inside it.
 */
#include "import/ui/TemplateControls.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "ui/CustomButton.h"
#include "ui/Fonts.h"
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

RectangleShape* PasteFrame(QWidget* parent) {
    // The same colour on both edges gives a flat border instead of the bevel that Panel draws.
    const QColor frameColor{0x40, 0x80, 0x80};
    auto* frame = new RectangleShape(parent);
    frame->setGeometry(0, 0, 600, 412);
    frame->SetBorderWidth(5);
    frame->SetTopLeftColor(frameColor);
    frame->SetBottomRightColor(frameColor);
    frame->SetFillColor(Qt::white);
    return frame;
}

QLabel* PasteHeading(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(9, 12, 581, 20);
    QFont bold = Fonts::Georgia();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPlainTextEdit* PasteBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    // Fits the 600 by 412 frame: the heading ends at 12 + 20 = 32, the box starts at 36 and ends
    // at 374, which leaves 38 below it.
    box->setGeometry(9, 36, 581, 338);
    box->setFont(Fonts::Georgia(16));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(0xEC, 0xEC, 0xEC));
    box->setPalette(palette);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The Tab key types a tab character into the box instead of moving the focus.
    box->setTabChangesFocus(false);
    return box;
}

}  // namespace TemplateControls
