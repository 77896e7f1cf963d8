/*
 * Puts the shared menu bar into the main window and builds its Import Data menu from the database.
 * AddImportMenu makes a new third menu and calls AddMenuSubItems for each provider. That method
 * reads the provider's templates, has AddTemplateItems fill a submenu and then connects the items
 * to the import control. An existing third menu is dropped first, so calling again does not double
 * it.
 */
#include <QMenu>

#include "app/App.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "ui/ImportControl.h"
#include "ui/ImportMenuItem.h"
#include "ui/Main.h"
#include "ui/MainMenuBar.h"

namespace {

// One entry per template with a description, a separator before each data
// source (letter case ignored); templates with a blank description are deleted.
void AddTemplateItems(QMenu* submenu, RowSet& templates, const QString& provider) {
    // Starting from the first row's source keeps a separator off the top: sources "A", "a", "B"
    // give one separator, before "B".
    QString dataSource = Globals::CaseFold(templates.Text("DataSource"));
    for (; !templates.AfterLastRow(); templates.MoveToNextRow()) {
        // A blank row still opens its data source's group.
        const QString rowSource = Globals::CaseFold(templates.Text("DataSource"));
        if (rowSource != dataSource) {
            submenu->addSeparator();
            dataSource = rowSource;
        }
        const QString description = templates.Text("Description");
        if (description.trimmed().isEmpty())
            App::db->Execute("DELETE FROM Templates WHERE Id = ?", {templates.Integer("Id")});
        else
            submenu->addAction(new ImportMenuItem(description, provider, submenu));
    }
}

}  // namespace

const QString Main::kNoTemplates =
    QStringLiteral("No import templates are active: activate them in Options > Import Templates");

void Main::InstallMenuBar() {
    MainMenuBar& bar = MainMenuBar::Instance();
    if (menuWidget() != &bar) setMenuBar(&bar);
}

void Main::AddImportMenu() {
    MainMenuBar& bar = MainMenuBar::Instance();
    if (bar.actions().size() > 2) {
        QAction* old = bar.actions().at(2);
        bar.removeAction(old);
        // removeAction only takes the entry off the bar. The menu itself would live on as an
        // object, so it is deleted once control is back in the event loop.
        if (old->menu()) old->menu()->deleteLater();
    }
    auto* menu = new QMenu("Import Data", &bar);
    menu->setObjectName("Import Data");
    bar.addMenu(menu);
    std::optional<RowSet> providers =
        App::GetData("SELECT ProviderName FROM Providers ORDER BY ProviderName");
    for (; providers && !providers->AfterLastRow(); providers->MoveToNextRow())
        AddMenuSubItems(menu, providers->Text("ProviderName"));
    // A new database has no active template yet: the menu says where they are activated.
    if (menu->actions().isEmpty()) menu->addAction(kNoTemplates)->setEnabled(false);
}

void Main::AddMenuSubItems(QMenu* menu, const QString& provider) {
    std::optional<RowSet> templates = App::GetData(
        "SELECT Id, DataSource, Description FROM Templates "
        "WHERE CaseFold(Provider) = CaseFold(?) "
        "ORDER BY CaseFold(DataSource), DataSource, Description",
        {provider});
    // Adding no submenu here lets AddImportMenu find the menu empty and show its placeholder.
    if (!templates) return;
    auto* submenu = new QMenu("From " + provider, menu);
    try {
        AddTemplateItems(submenu, *templates, provider);
    } catch (const DatabaseError& error) {
        // The submenu is not in the menu yet, so a failed provider leaves no half-filled entry and
        // the next provider still gets its turn.
        delete submenu;
        Globals::myDatabaseException(windowTitle(), error, false);
        return;
    }
    for (QAction* action : submenu->actions()) {
        const auto* item = qobject_cast<ImportMenuItem*>(action);
        // Separators fail the cast and get no connection.
        if (!item) continue;
        const QString description = item->text();
        connect(item, &QAction::triggered, this, [this, provider, description] {
            m_importControl->StartTemplateImport(provider, description);
        });
    }
    menu->addMenu(submenu);
    menu->addSeparator();
}
