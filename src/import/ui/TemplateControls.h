#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class CustomButton;
class QWidget;
class RectangleShape;

// The look that the template, source and paste windows share.
namespace TemplateControls {
// A button with its caption, hover help and the windows' bevel colours.
CustomButton* Button(QWidget* parent, const QRect& place, const QString& caption,
                     const QString& help);
// A framed panel with a bevel 5 wide.
RectangleShape* Panel(QWidget* parent, const QRect& place, const QColor& fill);
}  // namespace TemplateControls
