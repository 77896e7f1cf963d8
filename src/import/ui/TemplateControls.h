#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class CustomButton;
class QLabel;
class QPlainTextEdit;
class QWidget;
class RectangleShape;

// The look that the template, source and paste windows share.
namespace TemplateControls {
// A button with its caption, hover help and the windows' bevel colours.
CustomButton* Button(QWidget* parent, const QRect& place, const QString& caption,
                     const QString& help);
// A framed panel with a bevel 5 wide.
RectangleShape* Panel(QWidget* parent, const QRect& place, const QColor& fill);

// The paste windows' parts in their 600 × 412 design: the white frame, the
// heading above the box, and the paste box itself.
RectangleShape* PasteFrame(QWidget* parent);
QLabel* PasteHeading(QWidget* parent, const QString& text);
QPlainTextEdit* PasteBox(QWidget* parent);
}  // namespace TemplateControls
