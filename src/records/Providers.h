#pragma once

#include <QString>

// One provider: it heads a submenu of the Import Data menu.
struct Providers {
    Providers(const QString& name, bool noDelete) : Name(name), NoDelete(noDelete) {}

    // Writes the provider into the Providers table, matching its row by the
    // exact name: an existing row takes the provider's mark only with
    // updateExisting, and only when it differs; a missing one is inserted.
    // False after a database error (reported).
    bool AddToDatabase(bool updateExisting) const;

    QString Name;
    qint64 Id = -1;  // the stored row's Id; -1 while not read from the table
    bool NoDelete;   // the provider cannot be removed
};
