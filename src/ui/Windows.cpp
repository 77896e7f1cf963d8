#include "ui/Windows.h"

#include <QDialog>
#include <stdexcept>

namespace Globals {

void ShowWindow(QDialog* window) {
    if (!window) throw std::invalid_argument("ShowWindow without a window");
    window->setWindowModality(Qt::ApplicationModal);
    window->exec();
}

void ShutDown(QWidget* window) {
    if (window) window->close();
}

}  // namespace Globals
