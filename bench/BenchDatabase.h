#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/App.h"
#include "app/MainLink.h"

// A new encrypted database in the folder, with the tables and one profile.
inline void OpenBenchDatabase(const QTemporaryDir& folder) {
    App::db = std::make_unique<Database>(folder.filePath("bench.sqlite"));
    App::db->Create("bench key");
    App::isConnected = true;
    App::CreateDatabaseTables();
    App::db->InsertRow("Profiles", {"Name"}, {"Profile Person"});
}

// Closes the database of a page benchmark and forgets its main window.
inline void CloseBenchDatabase() {
    App::AppLoaded = false;
    MainLink::Install(nullptr);
    App::db.reset();
    App::isConnected = false;
}
