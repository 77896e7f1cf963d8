#pragma once

#include <QMenu>
#include <QStringList>

#include "app/App.h"
#include "import/ui/DataTemplateContainer.h"
#include "options/ui/OptionsContainer.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/MainMenuBar.h"

// A main window on a new database whose Providers table holds the preloaded
// providers, as the Import Data menu reads them.
class TemplateFixture : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase();
        for (const Providers& provider : App::ProviderList)
            App::db->InsertRow("Providers", {"ProviderName", "NoDelete"}, {provider.Name, true});
    }

    DataTemplateContainer& Page() { return *window->OptionsPage()->DataTemplates; }
    ListBox& List() { return *Page().TemplateList; }

    // Description and tag of every list row, in list order.
    QStringList Rows() {
        QStringList rows;
        for (int row = 0; row < List().RowCount(); ++row)
            rows.append(List().Cell(row, 2) + " #" + List().RowTag(row).toString());
        return rows;
    }
    // The descriptions of the stored templates, in Id order.
    static QStringList Stored() {
        QStringList descriptions;
        std::optional<RowSet> rows = App::GetData("SELECT Description FROM Templates ORDER BY Id");
        for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
            descriptions.append(rows->Text("Description"));
        return descriptions;
    }
    static int ListRowOf(const ListBox& list, const QString& description) {
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.Cell(row, 2) == description) return row;
        return -1;
    }
    // The template items under a provider's submenu of the Import Data menu.
    static QStringList ImportMenuItems(const QString& provider) {
        QStringList items;
        QMenu* menu = MainMenuBar::Instance().Menu("Import Data");
        if (!menu) return items;
        for (QAction* action : menu->actions()) {
            if (action->text() != "From " + provider || !action->menu()) continue;
            for (QAction* item : action->menu()->actions())
                if (!item->isSeparator()) items.append(item->text());
        }
        return items;
    }
};
