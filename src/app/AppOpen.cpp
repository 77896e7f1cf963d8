#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/DatabaseLock.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/Platform.h"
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
#include "db/Transaction.h"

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

// The data repairs of an open, after its loads; they touch no widget.
void RepairData() {
    App::FixColors();
    App::FixGrpQuotes();
    Globals::ConvertNotes(*App::db);
    Globals::ConvertAllURLs();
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
    const QString name = QFileInfo(path).fileName();
    const QByteArray key = Globals::DatabaseKey();
    // The connection that this one replaces is gone: nothing may use it meanwhile.
    isConnected = false;
    db = std::make_unique<Database>(path);
    // The key's derivation, the checks, the schema step and the repairs run
    // on the worker behind one box; the window's lists are filled here between
    // them. The open is not cancelled: the database that was open is closed.
    std::optional<Globals::LongWork> box(std::in_place, "Opening " + name, false);
    bool connected = false;
    box->Run([&](WorkMeter& meter) {
        connected = db->Connect(key);
        if (!connected || !unclean) return;
        meter.Phase("Checking " + name + " after a change that did not finish");
        OpenFailure = Globals::DamageReason(*db);
    });
    if (!connected) {
        OpenFailure = Globals::OpenFailureReason(path, *db->ConnectFailure());
        return false;
    }
    // Nothing is written to a file before its pages have been read. An intact
    // current file is not written by the open, so its pages are read only
    // where they are used, and a file that the open must upgrade or repair is
    // checked whole before its first change reaches it, unless it was just
    // checked whole.
    if (unclean) {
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
    main.SetTitle(VersionText() + " (" + name + ")");
    main.SetVersionFooter(VersionText());
    main.SetStatus(CreditLine());
    std::vector<std::function<void()>> deferred;
    try {
        bool current = false;
        box->Run([&](WorkMeter& meter) {
            meter.Phase("Bringing the tables of " + name + " up to date");
            current = CreateDatabaseTables();
        });
        if (!current) return false;
        Platform::Current().WorkLabel("Loading the lists of " + name);
        LoadEverything();
        box->Run([&](WorkMeter& meter) {
            meter.Phase("Repairing older data in " + name);
            // What the repairs report, and what they tell the pages, waits
            // for this thread.
            Transaction repairs(*db);
            try {
                RepairData();
            } catch (...) {
                // Nothing of the work rolled back is told.
                repairs.TakeDeferredWork();
                throw;
            }
            deferred = repairs.TakeDeferredWork();
            repairs.Commit();
        });
    } catch (const RefusedWrite&) {
        box.reset();
        Globals::SetPointerCursor();
        db->Close();
        isConnected = false;
        return false;
    } catch (const DatabaseError& error) {
        box.reset();
        Globals::SetPointerCursor();
        Globals::myDatabaseException("OpenDatabase", error, false);
        Quit();
        return false;
    }
    box.reset();
    db->CheckBeforeFirstWrite(nullptr);
    Globals::ClearGroupColors();
    for (const std::function<void()>& work : deferred) work();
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
