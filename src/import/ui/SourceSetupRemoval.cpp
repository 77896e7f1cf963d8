// Removing a source with its data, and a provider with its templates.

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "import/ProviderRows.h"
#include "import/SourceRows.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/SourceSetup.h"
#include "ui/CustomPopupMenu.h"

void SourceSetup::DeleteSource_Change() {
    // Index 0 is the prompt, and an empty list gives -1; neither is a choice. This also ends the
    // call at once if the reset to 0 further down triggers it again.
    if (DeleteSource->currentIndex() <= 0) return;
    const QString name = DeleteSource->currentText();
    const std::optional<Sources> source = SourceRows::FindSource(name);
    if (source && source->NoDelete) {
        Globals::ShowMsg("Preloaded Provider names may not be removed");
    } else if (source &&
               Globals::YesNo("Remove Source",
                              "Are you sure you want to remove the " + name + " source?",
                              "If yes, the Source, all of their associated data import templates "
                              "AND RELATIVE data will be removed.  Backup first!")) {
        Globals::SetWaitCursor();
        // The result tells three cases apart: no value when nothing was removed, an empty list
        // when the source went without any relatives, or the ids of the relatives removed with it.
        const std::optional<QVector<qint64>> removed =
            SourceRows::RemoveSource(name, source->SourceCode);
        Globals::SetPointerCursor();
        if (removed) {
            // The main window is given the ids so that it can drop relatives whose records no
            // longer exist.
            MainLink::Current().RemoveRelatives(QSet<qint64>(removed->cbegin(), removed->cend()));
            if (!removed->isEmpty())
                Globals::ShowMsg(QString::number(removed->size()) + " Relatives removed");
            Globals::ShowMsg("Source and associated data removed");
        }
    }
    // Reached after a refusal, a no or a failure as well, so the lists match the database and the
    // prompt is selected again.
    LoadSources();
    DeleteSource->setCurrentIndex(0);
    m_page.UpdateTemplateList();
}

void SourceSetup::DeleteProvider_Change() {
    if (DeleteProvider->currentIndex() <= 0) return;
    const QString name = DeleteProvider->currentText();
    const auto provider = std::find_if(
        App::ProviderList.cbegin(), App::ProviderList.cend(),
        [&](const Providers& p) { return p.Name.compare(name, Qt::CaseInsensitive) == 0; });
    // The drop-down can be older than App::ProviderList. A name that is no longer there only
    // causes a refill.
    if (provider == App::ProviderList.cend()) {
        LoadProviders();
        return;
    }
    if (provider->NoDelete) {
        Globals::ShowMsg("Preloaded Menu item names may not be removed");
        LoadProviders();
        return;
    }
    // RemoveProvider is evaluated only after a yes. The iterator is not used past this point, as
    // the list it points into is loaded again below.
    if (Globals::YesNo("Remove Menu Item?",
                       "Are you sure you want to remove the " + name + " menu item?",
                       "If yes, the menu item and all of it's associated data import templates "
                       "will be removed.") &&
        ProviderRows::RemoveProvider(name)) {
        Globals::ShowMsg("Menu item removed");
        // The template list and the Import Data menu lose the provider's templates at once.
        m_page.UpdateTemplateList();
    }
    // Also runs after a no or a failed removal, because it puts the drop-down back on its prompt.
    LoadProviders();
}
