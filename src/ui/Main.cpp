#include "ui/Main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include "app/App.h"

Main::Main(QWidget* parent) : QMainWindow(parent) {
    resize(1280, 720);
    setWindowTitle(App::VersionText());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addStretch(1);
    auto* footer = new QHBoxLayout;
    m_status = new QLabel(central);
    m_status->setObjectName("Status");
    m_versionFooter = new QLabel(central);
    m_versionFooter->setObjectName("VersionFooter");
    footer->addWidget(m_status, 1);
    footer->addWidget(m_versionFooter);
    layout->addLayout(footer);
    setCentralWidget(central);
    m_timer.setSingleShot(false);
}

void Main::SetTitle(const QString& title) {
    setWindowTitle(title);
}

void Main::SetVersionFooter(const QString& text) {
    m_versionFooter->setText(text);
}

void Main::SetStatus(const QString& text) {
    m_status->setText(text);
}

void Main::StartTimers() {
    // Polled often enough for a key press without keeping a core busy.
    m_timer.setInterval(50);
    m_timer.start();
}

void Main::closeEvent(QCloseEvent* event) {
    while (App::ImportState == App::ImportThreadState::Running) {
        SetStatus("Updating database.  Please be patient.");
        repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    App::SaveSettings();
    if (App::isConnected) App::dbExecute("ANALYZE");
    App::isClosing = true;
    App::CopyDatabase({}, {}, {}, false);
    event->accept();
    QCoreApplication::quit();
}
