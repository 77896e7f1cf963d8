/*
 * Sizes, places, shows and closes secondary windows. PlaceWindow picks the screen, takes the frame
 * allowance off its available area, lets OpeningSize fit the design into that room and then
 * centres the window. FitTitle widens the window's present size, so a PlaceWindow call after it
 * would undo the widening. ShowWindow blocks until the dialog closes.
 */
#include "ui/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Globals {

namespace {

// Room the window manager's title bar and borders take around a window.
constexpr QSize kFrameAllowance{16, 48};
// Room for the window manager's buttons and icon beside a title.
constexpr int kTitleBarButtons = 160;

// Prefers the parent's top-level window, then the active window, then the primary screen; the
// result is null when there is no screen at all.
const QScreen* OpeningScreen(const QWidget* window) {
    const QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!anchor) anchor = QApplication::activeWindow();
    if (anchor && anchor->screen()) return anchor->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

QSize OpeningSize(double ratio, const QSize& design, const QSize& room) {
    QSize size = design;
    const int width = int(ratio * design.width());
    const int height = int(ratio * design.height());
    if (width > 100 && height > 100) size = {width, height};
    // A room without area, as when no screen was found, leaves the size unfitted.
    if (room.isEmpty() || (size.width() <= room.width() && size.height() <= room.height()))
        return size;
    // The tighter side sets the scale: 600 x 450 in a room of 500 x 400 gives min(0.833, 0.889),
    // hence 500 x 375.
    const double fit =
        std::min(double(room.width()) / size.width(), double(room.height()) / size.height());
    return {std::min(room.width(), int(std::lround(size.width() * fit))),
            std::min(room.height(), int(std::lround(size.height() * fit)))};
}

QSize FrameAllowance() { return kFrameAllowance; }

namespace {

// Moves the window so that its frame, which a move places, stands in the
// middle of the area.
void Centre(QWidget* window, const QRect& area) {
    // Equal sizes mean that no frame is known yet, so the allowance stands in for it.
    const QSize frame = window->frameGeometry().size() == window->size()
                            ? window->size() + kFrameAllowance
                            : window->frameGeometry().size();
    window->move(area.center() - QRect(QPoint(0, 0), frame).center());
}

}  // namespace

void PlaceWindow(QWidget* window, double ratio, const QSize& design, bool fixed) {
    const QScreen* screen = OpeningScreen(window);
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QSize size = OpeningSize(ratio, design, area.size() - kFrameAllowance);
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
    if (screen) Centre(window, area);
}

int TitleWidth(const QWidget* window) {
    return window->fontMetrics().horizontalAdvance(window->windowTitle()) + kTitleBarButtons;
}

void FitTitle(QWidget* window) {
    const QScreen* screen = OpeningScreen(window);
    const QRect area = screen ? screen->availableGeometry() : QRect();
    int width = TitleWidth(window);
    if (!area.isEmpty()) width = std::min(width, area.width() - kFrameAllowance.width());
    // A window already wide enough keeps its place and size.
    if (width <= window->width()) return;
    window->resize(width, window->height());
    if (screen) Centre(window, area);
}

void ShowWindow(QDialog* window) {
    if (!window) throw std::invalid_argument("ShowWindow without a window");
    window->setWindowModality(Qt::ApplicationModal);
    window->exec();
}

void ShutDown(QWidget* window) {
    if (window) window->close();
}

}  // namespace Globals
