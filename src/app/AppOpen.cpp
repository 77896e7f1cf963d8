#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "app/App.h"
#include "app/DatabaseLock.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/WorkMeter.h"
#include "common/Files.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "common/Links.h"
#include "common/NotePages.h"
#include "db/DatabaseError.h"
#include "db/DatabaseFiles.h"
#include "db/DatabaseKey.h"
#include "db/DatabaseReport.h"

namespace {

QString ResolvedPath(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

// A remembered path is opened only when it names a file: a damaged options file
// may hold a path cut short or with control characters, and none of them may
// become a new empty database.
bool NamesAFile(const QString& path) {
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control) return false;
    }
    return QFileInfo(path).isFile();
}

// A write that did not finish leaves its journal beside the file; the engine
// replays it at the first read.
bool EndedUncleanly(const QString& path) {
    return QFileInfo(path + "-journal").size() > 0;
}

// The name in the backups folder of the copy kept before a recovery:
// "Family_Before_Recovery_2024-05-06_07-08-09.sqlite".
QString RecoveryCopy(const QString& path) {
    const QFileInfo file(path);
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    const QString suffix = file.suffix().isEmpty() ? QString() : '.' + file.suffix();
    return QDir(App::GetBackupFolder())
        .filePath(file.completeBaseName() + "_Before_Recovery_" + stamp + suffix);
}

// The engine replays the journal of a write that did not finish at its first
// read of the file, and then deletes it; a damaged journal is replayed in part.
// The file and its journal are first copied to the backups folder as they
// stand, so that what a failed recovery leaves can still be taken to other
// tools. Without that copy the file is not opened.
bool KeepBeforeRecovery(const QString& path) {
    const QString copy = RecoveryCopy(path);
    if (App::QuitRequested) return false;
    QString error;
    bool kept = false;
    {
        const QString name = QFileInfo(path).fileName();
        const Globals::LongWork work("Keeping a copy of " + name + " before its recovery", false);
        work.Run([&](WorkMeter& meter) {
            const auto measure = [&](bool, qint64 done, qint64 total) {
                meter.Measure(done, total);
            };
            kept = Globals::CopyDatabaseFile(path, copy, error, measure) &&
                   Globals::CopyDatabaseFile(path + "-journal", copy + "-journal", error, measure);
        });
    }
    if (kept) return true;
    QFile::remove(copy);
    QFile::remove(copy + "-journal");
    App::OpenFailure = QFileInfo(path).fileName() +
                       " holds a change that did not finish. It is opened only once a copy of "
                       "it is kept in the Backups folder, and that copy could not be made: " +
                       error;
    App::OpenRefused = true;
    return false;
}

}  // namespace

bool App::OpenDatabase() {
    const QString checked = std::exchange(CheckedFile, QString());
    AppLoaded = false;
    OpenFailure.clear();
    OpenRefused = false;
    const bool remembered = !Options.CurrentDatabase.isEmpty() && NamesAFile(Options.dbFolder);
    QString path = remembered ? ResolvedPath(Options.dbFolder) : AskUser();
    if (path.isEmpty() || QuitRequested) return false;
    Globals::SetWaitCursor();
    if (!QFileInfo::exists(path)) {
        if (!CreateTSKDatabase(path)) return false;
        path = Options.dbFolder;
    }
    // A file or folder that the user made read-only keeps its mode.
    OpenFailure = Globals::ReadOnlyReason(path);
    if (OpenFailure.isEmpty()) Globals::LockDatabase(path, OpenFailure);
    if (!OpenFailure.isEmpty()) {
        OpenRefused = true;
        Globals::SetPointerCursor();
        return false;
    }
    const bool unclean = EndedUncleanly(path);
    if (unclean && !KeepBeforeRecovery(path)) return false;
    db = std::make_unique<Database>(path);
    if (!db->Connect(Globals::DatabaseKey())) {
        OpenFailure = Globals::OpenFailureReason(path, *db->ConnectFailure());
        return false;
    }
    // Nothing is written to a file before its pages have been read. An intact
    // current file is not written by the open, so its pages are read only
    // where they are used, and a file that the open must upgrade or repair is
    // checked whole before its first change reaches it, unless it was just
    // checked whole.
    if (unclean) {
        OpenFailure = Globals::DamageReason(*db);
        if (!OpenFailure.isEmpty()) {
            db->Close();
            return false;
        }
    } else if (!Globals::SameFile(checked, path)) {
        db->CheckBeforeFirstWrite([] {
            OpenFailure = Globals::DamageReason(*db);
            if (!OpenFailure.isEmpty()) throw RefusedWrite();
        });
    }
    // The open fills the file, also one that was empty.
    Globals::SetPermissions(path);
    isConnected = true;
    MainLink& main = MainLink::Current();
    main.SetTitle(VersionText() + " (" + QFileInfo(path).fileName() + ")");
    main.SetVersionFooter(VersionText());
    main.SetStatus(CreditLine());
    try {
        if (!CreateDatabaseTables()) return false;
        LoadEverything();
    } catch (const RefusedWrite&) {
        Globals::SetPointerCursor();
        db->Close();
        isConnected = false;
        return false;
    } catch (const DatabaseError& error) {
        Globals::SetPointerCursor();
        Globals::myDatabaseException("OpenDatabase", error, false);
        Quit();
        return false;
    }
    db->CheckBeforeFirstWrite(nullptr);
    AppLoaded = true;
    Globals::SetPointerCursor();
    return true;
}

void App::LoadEverything() {
    MainLink& main = MainLink::Current();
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
    Globals::ConvertNotes(*db);
    Globals::ConvertAllURLs();
    Globals::ClearGroupColors();
}

bool App::CreateTSKDatabase(const QString& path) {
    if (path.isEmpty()) return false;
    Globals::SetPermissions(path);
    db = std::make_unique<Database>(path);
    try {
        db->Create(Globals::DatabaseKey());
    } catch (const DatabaseError& error) {
        db.reset();
        if (!Globals::IsFileSystemRefusal(error)) throw;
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
