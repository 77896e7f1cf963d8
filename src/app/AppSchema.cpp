/*
 * Brings the tables of the open database up to the current schema and converts data left by older
 * layouts. CreateDatabaseTables runs RunSchemaStep and turns a thrown database error into the
 * OpenFailure text and a false result. RunSchemaStep walks the schema's tables, with AddColumn,
 * CreateIndex and RenameSettingsColumns as its helpers. FixColors and FixGrpQuotes change stored
 * rows rather than structure, and neither catches database errors itself.
 */
#include "app/App.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "db/DatabaseError.h"
#include "db/DatabaseFiles.h"
#include "db/Schema.h"
#include "db/Transaction.h"

namespace {

// Names of older files that the upgrade reads.
const QString kOldBackupFolder = QStringLiteral("BackupFolder");
const QString kOldImportFolder = QStringLiteral("ImportFolder");

}  // namespace

bool App::CreateDatabaseTables() {
    try {
        return RunSchemaStep();
    } catch (const DatabaseError& error) {
        OpenFailure = Globals::OpenFailureReason(db->Path(), error);
        return false;
    }
}

bool App::RunSchemaStep() {
    db->Execute("PRAGMA foreign_keys = ON");
    // A cache near the database's size; the engine's default makes index upkeep
    // and listings several times slower on an encrypted file.
    db->Execute("PRAGMA cache_size = -262144");
    db->Execute("DROP table if exists Marriages");
    db->Execute("DROP table if exists Residences");
    db->Execute("DROP table if exists FTDNAFamilyTree");
    for (const Schema::Table& table : Schema::Tables()) {
        // An older Templates table without InputType is replaced by a new, empty one.
        if (table.name == "Templates" && db->HasTable("Templates") &&
            !db->HasColumn("Templates", "InputType"))
            db->Execute("DROP table if exists Templates");
        // The table has to exist before its added columns, and those before the indexes, which may
        // name them. AddColumn and CreateIndex return true for failure, the reverse of this
        // method, so a true result from either ends the step with false.
        db->Execute(Schema::CreateStatement(table));
        for (const Schema::Column& column : table.addedColumns) {
            if (AddColumn(column.name, table.name, column.type)) return false;
        }
        for (const QString& name : table.indexes) {
            // Each name in a table's index list must have a definition that FindIndex can find,
            // since the target is read straight from its result.
            if (CreateIndex(name, Schema::FindIndex(name)->target)) return false;
        }
        if (table.name == "Settings") RenameSettingsColumns();
    }
    for (const QString& statement : Schema::WatchStatements()) db->Execute(statement);
    return true;
}

// Returns true on failure, meaning a column the schema does not list or a database error; a column
// that is already present counts as success. The schema check also limits which names are joined
// into the SQL text, where identifiers cannot be bound as parameters.
bool App::AddColumn(const QString& column, const QString& table, const QString& type) {
    if (!Schema::HasColumn(table, column)) return true;
    try {
        if (db->HasColumn(table, column)) return false;
        db->Execute("Alter Table " + table + " Add Column " + column + " " + type);
        return false;
    } catch (const DatabaseError&) {
        return true;
    }
}

bool App::CreateIndex(const QString& name, const QString& target) {
    const Schema::Index* index = Schema::FindIndex(name);
    if (!index || index->target != target) return true;
    try {
        db->Execute("create index if not exists " + name + " on " + target);
        return false;
    } catch (const DatabaseError&) {
        return true;
    }
}

// Older files name two Settings columns BackupFolder and ImportFolder. The
// engine cannot rename a column, so the table is rebuilt in one transaction.
void App::RenameSettingsColumns() {
    if (db->HasColumn("Settings", "RelativePageOptions")) return;
    const QStringList present = db->ColumnNames("Settings");
    QStringList targets;
    QStringList sources;
    for (const Schema::Column& column : Schema::FindTable("Settings")->columns) {
        QString source;
        if (present.contains(column.name, Qt::CaseInsensitive))
            source = column.name;
        else if (column.name == "RelativePageOptions" &&
                 present.contains(kOldBackupFolder, Qt::CaseInsensitive))
            source = kOldBackupFolder;
        else if (column.name == "Miscellaneous" &&
                 present.contains(kOldImportFolder, Qt::CaseInsensitive))
            source = kOldImportFolder;
        // A column with no counterpart in the old table is left out of both lists, so it takes its
        // default in the new table. The lists stay paired by position: RelativePageOptions can be
        // filled from BackupFolder while Version is filled from Version.
        if (source.isEmpty()) continue;
        targets.append(column.name);
        sources.append(source);
    }
    Transaction transaction(*db);
    db->Execute("ALTER TABLE Settings RENAME TO Settings_Upgrade");
    db->Execute(Schema::CreateStatement(*Schema::FindTable("Settings")));
    db->Execute("INSERT INTO Settings (" + targets.join(", ") + ") SELECT " + sources.join(", ") +
                " FROM Settings_Upgrade");
    db->Execute("DROP TABLE Settings_Upgrade");
    transaction.Commit();
}

void App::FixColors() {
    // The colours of an older layout become rows of the groups that have none;
    // a group with a row keeps it whole. A failure ends the open.
    RowSet rows = db->Query("SELECT Grp, ColorMe FROM SegmentColors ORDER BY Id");
    if (rows.AfterLastRow()) return;
    Transaction transaction(*db);
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        const QString group = rows.Text("Grp");
        const QString color = Globals::ColorToText(Globals::TextToColor(rows.Text("ColorMe")));
        // When a group occurs twice, the first row by Id wins: its insert makes the later one find
        // an existing GroupNames row and add nothing.
        db->Execute(
            "INSERT INTO GroupNames (GroupName, ColorMe, SurnameList, Maternal_MRCA, "
            "Paternal_MRCA) SELECT ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM GroupNames "
            "WHERE GroupName = ?)",
            {group, color, QString(), QString(), QString(), group});
    }
    // Emptying the old table in the same transaction as the inserts ends the conversion for good,
    // because the next call finds no rows and returns early.
    db->Execute("DELETE FROM SegmentColors");
    transaction.Commit();
}

void App::FixGrpQuotes() {
    // This one search of GroupNames decides for the whole list: when it finds nothing, none of the
    // columns is visited.
    if (!GetData("SELECT Id FROM GroupNames WHERE instr(GroupName, ?) > 0", {Quotes()})) return;
    for (const auto& [table, column] : Globals::GroupNameColumns()) RemoveQuotes(table, column);
}

void App::RemoveQuotes(const QString& table, const QString& column) {
    if (!Schema::HasColumn(table, column))
        throw DatabaseError(1, QString("no such column: %1.%2").arg(table, column));
    db->Execute("UPDATE " + table + " SET " + column + " = replace(" + column + ", ?, '') WHERE " +
                    "instr(" + column + ", ?) > 0",
                {Quotes(), Quotes()});
}
