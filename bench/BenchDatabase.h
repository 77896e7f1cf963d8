#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "app/App.h"
#include "app/MainLink.h"

// The numbers 1 to %1 as the table n(i), for set-based seeding.
inline const QString kNumberSeries =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ";

// The main window of a page benchmark: profile 1 is current.
class BenchMain : public MainLink {
  public:
    std::optional<qint64> CurrentProfileId() const override { return 1; }
};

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
