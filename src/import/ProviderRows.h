#pragma once

#include <QString>

// The Providers table behind App::ProviderList, whose providers head the
// submenus of the Import Data menu.
namespace ProviderRows {

// Reloads App::ProviderList from the table in name order, a repeated name
// once; it writes nothing (the start stores the preloaded providers).
void LoadProviderList();
// True when a provider of App::ProviderList has that name, letter case ignored.
bool IsNameInUse(const QString& name);
// Stores a new removable provider and appends it to App::ProviderList; false,
// changing nothing, after a database error (reported).
bool AddProvider(const QString& name);
// Deletes, in one transaction, the Providers rows and the Templates rows that
// name the provider exactly, and takes it off App::ProviderList. False after a
// database error (reported), when nothing is deleted.
bool RemoveProvider(const QString& name);

}  // namespace ProviderRows
