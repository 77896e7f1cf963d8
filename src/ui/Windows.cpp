#include "ui/Windows.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>

namespace Globals {

QSize OpeningSize(double ratio, const QSize& design) {
    const int width = int(ratio * design.width());
    const int height = int(ratio * design.height());
    if (width > 100 && height > 100) return {width, height};
    return design;
}

void CentreOnMainScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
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
