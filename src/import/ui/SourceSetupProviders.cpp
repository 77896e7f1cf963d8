// The providers that head the Import Data menu: reloading and adding them.

#include <QSignalBlocker>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "import/ProviderRows.h"
#include "import/ui/SourceSetup.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"

void SourceSetup::LoadProviders() {
    // Refreshes App::ProviderList first, since the loop below reads from it. Pointers and
    // iterators into that list should not be used after this call.
    ProviderRows::LoadProviderList();
    // Refilling would otherwise emit change signals as if the user had picked an entry, and a pick
    // in this list means a removal.
    const QSignalBlocker quiet(DeleteProvider);
    DeleteProvider->clear();
    // Entry 0 has to stay the prompt: DeleteProvider_Change ignores index 0 and treats each later
    // entry as a provider to remove.
    DeleteProvider->addItem("Select Menu Item To Delete");
    for (const Providers& provider : App::ProviderList) {
        if (!provider.NoDelete) DeleteProvider->addItem(provider.Name);
    }
    DeleteProvider->setCurrentIndex(0);
}

// Stores a provider that no other one's name has; false after telling the user.
bool SourceSetup::AddProviderNamed(const QString& name, const QString& inUseMessage) {
    if (ProviderRows::IsNameInUse(name)) {
        Globals::ShowMsg(inUseMessage);
        // Both callers hold their own copy of the name, so clearing the field does not affect
        // their messages.
        ProviderName->clear();
        return false;
    }
    // No message is given here, and the typed name stays in the field for another try.
    if (!ProviderRows::AddProvider(name)) return false;
    LoadProviders();
    // The menu shows the provider as soon as it has templates.
    MainLink::Current().AddImportMenu();
    return true;
}

// The caller of AddProviderNamed reports success, so the button and the Return key can word it
// differently. After a failure the focus goes back from the button to the field.
void SourceSetup::btnAdd_MouseUp(int, int) {
    ProviderName->setText(ProviderName->text().trimmed());
    const QString name = ProviderName->text();
    if (name.isEmpty()) {
        Globals::ShowMsg("Please enter a new Menu name");
        ProviderName->setFocus();
        return;
    }
    if (AddProviderNamed(name, "Menu item named " + name + " already in use")) {
        Globals::ShowMsg(name + " Menu item saved");
        ProviderName->clear();
    } else {
        ProviderName->setFocus();
    }
}

void SourceSetup::ProviderName_KeyUp(const QString& key) {
    // Return on an empty field is ignored without a message, unlike a press of Add.
    if (key != QStringLiteral("\r")) return;
    const QString name = ProviderName->text().trimmed();
    if (name.isEmpty()) return;
    ProviderName->setText(name);
    if (AddProviderNamed(name, "Provider name " + name + " already in use")) {
        Globals::ShowMsg(name + " Added");
        ProviderName->clear();
    }
}

void SourceSetup::CustomLabelAction2_MouseUp(int, int) {
    Globals::ShowMsg(
        "This is used to organize templates on the main import menu.  Any value may be used but "
        "typically it is named for the data provider.  Providers collect data and provide it in "
        "a usable format.  They may be the actual testing company or a secondary provider of "
        "match data such as GedMatch or DNAGedcom.~~To add a new Menu item, enter an unique menu "
        "value and press Add.  To remove a Menu item, select its name from the drop down list.  "
        "Preloaded Menu items may not be removed.");
}
