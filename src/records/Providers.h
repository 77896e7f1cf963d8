#pragma once

#include <QString>

// One provider: it heads a submenu of the Import Data menu.
struct Providers {
    Providers(const QString& name, bool noDelete) : Name(name), NoDelete(noDelete) {}

    // Writes the provider into the Providers table by its exact name: a stored
    // row is rewritten only with update, a missing one is inserted. False after
    // a database error (reported) or while no database is open.
    bool AddToDatabase(bool update) const;

    QString Name;
    qint64 Id = -1;  // the stored row's Id; -1 while not read from the table
    bool NoDelete;   // the provider cannot be removed
};
