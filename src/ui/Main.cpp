#include "ui/Main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QThread>
#include <QVBoxLayout>

#include "app/App.h"
#include "ui/ImportMenuItem.h"
#include "ui/MainMenuBar.h"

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
    InstallMenuBar();
}

void Main::InstallMenuBar() {
    MainMenuBar& bar = MainMenuBar::Instance();
    if (menuWidget() != &bar) setMenuBar(&bar);
}

void Main::AddImportMenu() {
    MainMenuBar& bar = MainMenuBar::Instance();
    if (bar.actions().size() > 2) {
        QAction* old = bar.actions().at(2);
        bar.removeAction(old);
        if (old->menu()) old->menu()->deleteLater();
    }
    auto* menu = new QMenu("Import Data", &bar);
    menu->setObjectName("Import Data");
    bar.addMenu(menu);
    std::optional<RowSet> providers =
        App::GetData("SELECT ProviderName FROM Providers ORDER BY ProviderName");
    if (!providers) return;
    for (; !providers->AfterLastRow(); providers->MoveToNextRow())
        AddMenuSubItems(menu, providers->Text("ProviderName"));
}

void Main::AddMenuSubItems(QMenu* menu, const QString& provider) {
    std::optional<RowSet> templates = App::GetData(
        "SELECT DataSource, Description FROM Templates WHERE Provider = ? COLLATE NOCASE "
        "ORDER BY DataSource, Description",
        {provider});
    if (!templates) return;
    QMenu* submenu = menu->addMenu("From " + provider);
    QString dataSource = templates->Text("DataSource");
    for (; !templates->AfterLastRow(); templates->MoveToNextRow()) {
        if (templates->Text("DataSource") != dataSource) {
            submenu->addSeparator();
            dataSource = templates->Text("DataSource");
        }
        submenu->addAction(new ImportMenuItem(templates->Text("Description"), provider, submenu));
    }
    menu->addSeparator();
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
