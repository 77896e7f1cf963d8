#pragma once

#include <QSize>

class QDialog;
class QWidget;

namespace Globals {
// The opening size of a secondary window: its design size scaled by the main
// window's resizing ratio, fractions cut off; the design size itself when
// either scaled side would be 100 or less. A size that does not fit the room
// is scaled down, keeping its proportions, until it does.
QSize OpeningSize(double ratio, const QSize& design, const QSize& room);
// Gives a secondary window its opening size on the screen it opens on (the
// main window's) and centres it there, title bar and borders included; a
// fixed window keeps that size.
void PlaceWindow(QWidget* window, double ratio, const QSize& design, bool fixed = false);
// The room the window manager's title bar and borders take around a window
// that the platform reports no frame for yet.
QSize FrameAllowance();
// The width a window needs for the window manager to draw its title whole,
// beside the title bar's buttons.
int TitleWidth(const QWidget* window);
// Widens a window whose title would be cut, as far as its screen leaves room,
// and centres it there again.
void FitTitle(QWidget* window);
// Shows a secondary window modally over the main window; returns when it closes.
void ShowWindow(QDialog* window);
// Closes a secondary window, if there is one.
void ShutDown(QWidget* window);
}  // namespace Globals
