#pragma once

class QWidget;

// The standard editing commands of the Edit menu, carried out on a text
// control (line edit, text edit, plain text edit). The clipboard is reached
// through the platform layer.
namespace EditCommands {

enum class Command { Undo, Cut, Copy, Paste, Clear, SelectAll };

bool IsTextControl(const QWidget* widget);
// True when the widget is a text control that can carry out the command now.
bool CanApply(Command command, const QWidget* widget);
// Carries out the command on the widget; does nothing where CanApply is false.
void Apply(Command command, QWidget* widget);

}  // namespace EditCommands
