/*
 * Moves the user's options between App::Options and a single row of the Settings table.
 * LoadSettings fills Options from the first row by Id, and SaveSettings updates that same row or
 * inserts one when the table is empty. A failed save is kept in SettingsFailure, so the caller can
 * choose when to report it through ShowSettingsFailure.
 */
#include <sqlite3.h>

#include "app/App.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

namespace {

// The option lists are stored joined with ","; the empty text is the empty list.
QStringList SplitAtCommas(const QString& text) {
    // Splitting an empty text would give a list with one empty entry, and the isEmpty tests in
    // LoadSettings would then miss it.
    return text.isEmpty() ? QStringList() : text.split(',');
}

// The Settings columns in the order in which a save sets them, with their values.
QStringList SettingsColumns() {
    return {"BackupLocation", "DisplayOptions",   "FormLetter",   "ReplyLetter",
            "ImportOptions",  "MatchPageOptions", "Privatize",    "RelativePageOptions",
            "Version",        "Miscellaneous",    "WarnInMemory", "AutoBackup",
            "SignatureText"};
}

// Values pair with SettingsColumns by position, so both lists must change together. Some columns
// hold something other than their name suggests: the backup directory goes to RelativePageOptions
// and the import directory to Miscellaneous. WarnInMemory is always written as false.
QVariantList SettingsValues(const UserOptions& options, const QString& backupDirectory) {
    return {options.BackupLocation,
            options.DisplayOptions.join(','),
            options.FormLetter,
            options.ReplyLetter,
            options.ImportOptions.join(','),
            options.MatchPageOptions.join(','),
            options.Privatize,
            backupDirectory,
            options.VersionNotes,
            options.ImportDirectory,
            false,
            options.EnableAutomaticBackup,
            options.SignatureText};
}

}  // namespace

void App::LoadSettings() {
    std::optional<RowSet> row = GetData("SELECT * FROM Settings ORDER BY Id");
    if (!row) return;
    Options.VersionNotes = row->Integer("Version");
    Options.MatchPageOptions = SplitAtCommas(row->Text("MatchPageOptions"));
    Options.BackupDirectory = row->Text("RelativePageOptions");
    Options.DisplayOptions = SplitAtCommas(row->Text("DisplayOptions"));
    Options.ImportOptions = SplitAtCommas(row->Text("ImportOptions"));
    Options.BackupLocation = row->Text("BackupLocation");
    Options.FormLetter = row->Text("FormLetter");
    Options.ReplyLetter = row->Text("ReplyLetter");
    Options.Privatize = row->Boolean("Privatize");
    Options.ImportDirectory = row->Text("Miscellaneous");
    Options.EnableAutomaticBackup = row->Boolean("AutoBackup");
    Options.SignatureText = row->Text("SignatureText");
    // A list stored as empty is rebuilt first, with the same calls that SaveSettings makes before
    // writing, so that the Set calls below do not work from an empty list.
    if (Options.MatchPageOptions.isEmpty()) Options.UpdateMatchPageOptions();
    if (Options.DisplayOptions.isEmpty()) Options.UpdateDisplayOptions();
    if (Options.ImportOptions.isEmpty()) Options.UpdateImportOptions();
    Options.SetMatchPageOptions();
    Options.SetDisplayOptions();
    Options.SetImportOptions();
    SetInMemoryJournaling(Options.UseMemoryJournal, true);
}

bool App::SaveSettings() {
    SettingsFailure.reset();
    // Having no connection, or being in the middle of closing, counts as success with nothing
    // written.
    if (!isConnected || isClosing) return true;
    if (!db) {
        SettingsFailure = DatabaseError(SQLITE_MISUSE, "The database is not open");
        return false;
    }
    MainLink::Current().CheckForChange(false);
    Options.UpdateMatchPageOptions();
    Options.UpdateDisplayOptions();
    Options.UpdateImportOptions();
    try {
        // Read directly rather than through GetData: a failed read must end the
        // save, not insert a second row.
        RowSet row = db->Query("SELECT * FROM Settings ORDER BY Id");
        const QStringList columns = SettingsColumns();
        if (row.AfterLastRow()) {
            // The first row takes its backup directory from GetDefaultFolder, which also makes
            // that folder; later saves use Options.BackupDirectory.
            db->InsertRow("Settings", columns, SettingsValues(Options, GetDefaultFolder()));
            return true;
        }
        // A row that already holds every value is left as it is: nothing is written.
        const QVariantList values = SettingsValues(Options, Options.BackupDirectory);
        QStringList assignments;
        QStringList unchanged;
        for (const QString& column : columns) {
            assignments.append(column + " = ?");
            // IS treats two NULLs as equal. With "=", a NULL column would make the whole NOT
            // condition NULL when the other columns match, and the row would never be updated.
            unchanged.append(column + " IS ?");
        }
        // The values are bound twice, around the Id: 13 for SET, one for the Id, and 13 for the
        // comparison, 27 in all.
        db->Execute("UPDATE Settings SET " + assignments.join(", ") + " WHERE Id = ? AND NOT (" +
                        unchanged.join(" AND ") + ")",
                    values + QVariantList{row.Value("Id")} + values);
        return true;
    } catch (const DatabaseError& error) {
        SettingsFailure = error;
        return false;
    }
}

void App::ShowSettingsFailure() {
    if (SettingsFailure) Globals::myDatabaseException("SaveSettings", *SettingsFailure, false);
}
