#pragma once

#include <QSize>

class QDialog;
class QWidget;

namespace Globals {
// The opening size of a secondary window: its design size scaled by the main
// window's resizing ratio, fractions cut off; the design size itself when
// either scaled side would be 100 or less.
QSize OpeningSize(double ratio, const QSize& design);
// Places a window at the centre of the main screen.
void CentreOnMainScreen(QWidget* window);
// Shows a secondary window modally over the main window; returns when it closes.
void ShowWindow(QDialog* window);
// Closes a secondary window, if there is one.
void ShutDown(QWidget* window);
}  // namespace Globals
