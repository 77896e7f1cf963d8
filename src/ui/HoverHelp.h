#pragma once

#include <QString>

class QWidget;

// The hover help that every custom control shares: while the mouse is over a
// control with help text, that text stands in the main window's status line.
namespace HoverHelp {
// The mouse entered a control: a non-empty help text goes to the status line.
void Enter(const QString& help);
// The mouse left it: with a non-empty help text the status line shows the
// credit line again, whatever it showed before.
void Leave(const QString& help);
// Makes a control's text bold or plain, keeping the rest of its font.
void SetBold(QWidget* control, bool bold);
}  // namespace HoverHelp
