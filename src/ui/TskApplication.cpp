/*
 * Connects Qt's activation and quit signals to the App event functions, and wraps event delivery
 * so that an exception ends in App::Event_UnhandledException instead of leaving notify.
 */
#include "ui/TskApplication.h"

#include <exception>

#include "app/App.h"

TskApplication::TskApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Tesselkin");
    setApplicationVersion("2020.1.0");
    setQuitOnLastWindowClosed(true);
    connect(this, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            App::Event_Activate();
        else
            App::Event_Deactivate();
    });
    connect(this, &QCoreApplication::aboutToQuit, this, [] { App::Event_Close(); });
}

bool TskApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        App::Event_UnhandledException(QString::fromUtf8(error.what()));
    } catch (...) {
        App::Event_UnhandledException("Unknown error");
    }
    // Reached only after a catch, so Qt is told that the event was not handled.
    return false;
}
