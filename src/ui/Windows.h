#pragma once

class QDialog;
class QWidget;

namespace Globals {
// Shows a secondary window modally over the main window; returns when it closes.
void ShowWindow(QDialog* window);
// Closes a secondary window, if there is one.
void ShutDown(QWidget* window);
}  // namespace Globals
