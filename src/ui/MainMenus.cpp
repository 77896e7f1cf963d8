#include <QMenu>

#include "app/App.h"
#include "ui/ImportControl.h"
#include "ui/ImportMenuItem.h"
#include "ui/Main.h"
#include "ui/MainMenuBar.h"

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
        auto* item = new ImportMenuItem(templates->Text("Description"), provider, submenu);
        const QString description = item->text();
        connect(item, &QAction::triggered, this, [this, provider, description] {
            m_importControl->StartTemplateImport(provider, description);
        });
        submenu->addAction(item);
    }
    menu->addSeparator();
}
