#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "app/App.h"
#include "app/BackupFiles.h"
#include "app/DatabaseLock.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "common/Files.h"
#include "db/DatabaseFiles.h"

namespace {

bool Is(const QString& action, const char* name) {
    return action.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool HasDatabaseExtension(const QString& path) {
    return path.endsWith(".sqlite", Qt::CaseInsensitive) ||
           path.endsWith(".db", Qt::CaseInsensitive);
}

QString WithoutFirst(QString text, const QString& part) {
    const int at = text.indexOf(part, 0, Qt::CaseInsensitive);
    if (at >= 0) text.remove(at, part.size());
    return text;
}

// The folder of the open database, or the data folder before one was chosen.
QString OpenDatabaseFolder() {
    if (App::Options.CurrentDatabase.isEmpty()) return App::Options.dbFolder;
    return QDir::toNativeSeparators(QFileInfo(App::Options.dbFolder).absolutePath());
}

QString BackupName(const QString& database) {
    const int backup = database.indexOf("_Backup_", 0, Qt::CaseInsensitive);
    const QString base = backup >= 0 ? database.left(backup) : WithoutFirst(database, ".sqlite");
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    return base + "_Backup_" + stamp + ".sqlite";
}

QString FolderWithSeparator(const QString& file) {
    return QDir::toNativeSeparators(QFileInfo(file).absolutePath() + '/');
}

}  // namespace

QString Globals::NewBackupFile() {
    return QDir(App::GetBackupFolder()).filePath(BackupName(App::Options.CurrentDatabase));
}

QString App::SelectDatabaseDialog(const QString& action, bool newOptions) {
    try {
        if (!SaveSettings()) ShowSettingsFailure();
        // The automatic backup file may be the very file a restore is about to use.
        if (!Is(action, "Backup") && !Is(action, "Restore")) CopyDatabase({}, {}, {}, false);

        Platform::FileDialog dialog{
            action + " Database", OpenDatabaseFolder(), {}, dbType.Filter()};
        const bool save = Is(action, "New") || Is(action, "Backup") || Is(action, "Decrypt");
        if (Is(action, "New")) {
            dialog.title = "New Database";
            dialog.folder = GetDefaultFolder();
            dialog.suggestedName =
                "TSKDatabase_created_on_" + QDate::currentDate().toString("yyyy-MM-dd") + ".sqlite";
        } else if (Is(action, "Backup")) {
            dialog.title = "Backup Database";
            dialog.folder = GetBackupFolder();
            dialog.suggestedName = BackupName(Options.CurrentDatabase);
        } else if (Is(action, "Decrypt")) {
            dialog.suggestedName =
                WithoutFirst(Options.CurrentDatabase, ".sqlite") + "_Decrypted.db";
            dialog.filter = dbDecrypted.Filter();
        }
        QString chosen = save ? Platform::Current().SaveFileName(dialog)
                              : Platform::Current().OpenFileName(dialog);
        if (chosen.isEmpty()) return {};
        const QString typed = chosen;
        // A name typed into a save dialog is completed; a file chosen to open
        // is used as it is, whatever its extension.
        if (save && !HasDatabaseExtension(chosen))
            chosen += '.' + (Is(action, "Decrypt") ? dbDecrypted : dbType).extension;
        // Compared once the extension is on, so that no spelling of the open
        // database's name can be chosen as a new file.
        if (Is(action, "New") && !Options.CurrentDatabase.isEmpty() &&
            Globals::SameFile(chosen, Options.dbFolder)) {
            Globals::ShowMsg("New database name cannot be same as current database");
            return {};
        }
        // A database that another program has open is neither opened, copied
        // nor replaced here.
        if (Globals::LockedByAnotherProgram(chosen)) {
            Globals::ShowMsg(Globals::LockedMessage(chosen), "Close it in that window first.");
            return {};
        }
        if (Is(action, "Open")) {
            const QString readOnly = Globals::ReadOnlyReason(chosen);
            if (!readOnly.isEmpty()) {
                Globals::ShowMsg(readOnly);
                return {};
            }
        }
        // The dialog asked only about the name as typed.
        if (save && chosen != typed && !Globals::MayReplace(chosen)) return {};
        if (Is(action, "Backup")) {
            Options.BackupDirectory = FolderWithSeparator(chosen);
            if (!SaveSettings()) ShowSettingsFailure();
        }
        Globals::SetPermissions(chosen);
        if (newOptions && (Is(action, "New") || Is(action, "Open") || Is(action, "Restore"))) {
            Options = UserOptions();
            Options.CurrentDatabase = QFileInfo(chosen).fileName();
            Options.dbFolder = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
            SaveOptions();
            isConnected = false;
        }
        return chosen;
    } catch (const std::exception&) {
        Globals::ShowMsg(action + "Database failed");
        return {};
    }
}
