#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/Platform.h"
#include "common/Files.h"
#include "db/DatabaseError.h"
#include "db/DatabaseKey.h"
#include "db/DatabaseReport.h"

namespace {

QString ResolvedPath(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

bool HasDatabaseExtension(const QString& path) {
    return path.endsWith(".sqlite", Qt::CaseInsensitive) || path.endsWith(".db", Qt::CaseInsensitive);
}

bool SameFile(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty()) return canonicalA == canonicalB;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The folder of the open database, or the data folder before one was chosen.
QString OpenDatabaseFolder() {
    if (App::Options.CurrentDatabase.isEmpty()) return App::Options.dbFolder;
    return QDir::toNativeSeparators(QFileInfo(App::Options.dbFolder).absolutePath());
}

}  // namespace

bool App::OpenDatabase() {
    AppLoaded = false;
    QString path = Options.CurrentDatabase.isEmpty() ? AskUser() : ResolvedPath(Options.dbFolder);
    if (path.isEmpty() || QuitRequested) return false;
    Globals::SetWaitCursor();
    if (!QFileInfo::exists(path)) {
        if (!CreateTSKDatabase(path)) return false;
        path = Options.dbFolder;
    }
    db = std::make_unique<Database>(path);
    if (!db->Connect(Globals::DatabaseKey())) return false;
    isConnected = true;
    MainLink& main = MainLink::Current();
    main.SetTitle(VersionText() + " (" + QFileInfo(path).fileName() + ")");
    main.SetVersionFooter(VersionText());
    main.SetStatus(CreditLine());
    if (!CreateDatabaseTables()) return false;
    try {
        main.ClearCurrentProfile();
        LoadSettings();
        LoadMySurnames();
        main.LoadGroupNames();
        main.LoadProfileNames();
        main.LoadSources();
        main.AddImportMenu();
        main.LoadOptionsPage();
        LoadFalsePositives();
        FixColors();
        FixGrpQuotes();
    } catch (const DatabaseError& error) {
        Globals::SetPointerCursor();
        Globals::myDatabaseException("OpenDatabase", error, false);
        Quit();
        return false;
    }
    AppLoaded = true;
    Globals::SetPointerCursor();
    return true;
}

bool App::CreateTSKDatabase(const QString& path) {
    if (path.isEmpty()) return false;
    Globals::SetPermissions(path);
    db = std::make_unique<Database>(path);
    try {
        db->Create(Globals::DatabaseKey());
    } catch (const DatabaseError& error) {
        db.reset();
        Globals::ShowMsg("The database file could not be created: " + error.Message());
        return false;
    }
    Globals::SetPermissions(path);
    Options.CurrentDatabase = QFileInfo(path).fileName();
    Options.dbFolder = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    SaveOptions();
    db->Close();
    return true;
}

QString App::AskUser() {
    const bool open = YesNoQuit("TSK Database", "A TSK database could not be found.",
                                "Select Open to find an existing database or New to create a new "
                                "database.",
                                "Open", "New", "Quit");
    if (QuitRequested) return {};
    return SelectDatabaseDialog(open ? "Open" : "New", true);
}

QString App::SelectDatabaseDialog(const QString& action, bool newOptions) {
    SaveSettings();
    Platform::FileDialog dialog;
    dialog.filter = dbType.Filter();
    QString chosen;
    if (action.compare("New", Qt::CaseInsensitive) == 0) {
        dialog.title = "New Database";
        dialog.folder = GetDefaultFolder();
        dialog.suggestedName =
            "TSKDatabase_created_on_" + QDate::currentDate().toString("yyyy-MM-dd") + ".sqlite";
        chosen = Platform::Current().SaveFileName(dialog);
    } else {
        dialog.title = action + " Database";
        dialog.folder = OpenDatabaseFolder();
        chosen = Platform::Current().OpenFileName(dialog);
    }
    if (chosen.isEmpty()) return {};
    if (!HasDatabaseExtension(chosen)) chosen += ".sqlite";
    // Compared after the extension is added, so that a name typed without it
    // cannot name the open database.
    if (action.compare("New", Qt::CaseInsensitive) == 0 && !Options.CurrentDatabase.isEmpty() &&
        SameFile(chosen, Options.dbFolder)) {
        Globals::ShowMsg("New database name cannot be same as current database");
        return {};
    }
    Globals::SetPermissions(chosen);
    if (newOptions) {
        Options = UserOptions();
        Options.CurrentDatabase = QFileInfo(chosen).fileName();
        Options.dbFolder = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
        SaveOptions();
        isConnected = false;
    }
    return chosen;
}
