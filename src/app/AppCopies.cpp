#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "app/App.h"
#include "app/BackupFiles.h"
#include "app/DatabaseLock.h"
#include "app/Dialogs.h"
#include "app/UnfinishedFiles.h"
#include "app/WorkMeter.h"
#include "common/Files.h"
#include "db/DatabaseError.h"
#include "db/DatabaseFiles.h"
#include "db/DatabaseKey.h"
#include "db/Transaction.h"

namespace {

bool Reopen() {
    App::isConnected = App::OpenDatabase();
    return App::isConnected;
}

QString FileName(const QString& path) {
    return QFileInfo(path).fileName();
}

// Copies a database file on the worker, the box saying how far: "Restoring
// Big.sqlite: 140 of 330 MB", then the check of what was written.
bool MeasuredCopy(WorkMeter& meter, const QString& step, const QString& source,
                  const QString& destination, QString& error) {
    meter.Phase(step);
    bool checking = false;
    return Globals::CopyDatabaseFile(
        source, destination, error, [&](bool check, qint64 done, qint64 total) {
            if (check != checking) meter.Phase("Checking the copy of " + FileName(source));
            checking = check;
            meter.Measure(done, total);
        });
}

// A restore's check of its backup, which reads the whole file.
bool IsRestorable(const QString& backup) {
    const Globals::LongWork work("Checking " + FileName(backup), false);
    bool usable = false;
    work.Run(
        [&](WorkMeter&) { usable = Globals::IsUsableDatabase(backup, Globals::DatabaseKey()); });
    return usable;
}

// Restores a checked backup over the working file, which is closed. The
// working file is kept aside until the restored copy has opened, and put back
// when it does not. The copies run on the worker, and so does the open's work,
// behind a box of its own.
bool RestoreOver(const Globals::LongWork& work, const QString& backup, const QString& working,
                 QString& error) {
    const QString kept = working + ".pre-restore";
    const Globals::UnfinishedFile unfinished(kept);
    bool copied = false;
    work.Run([&](WorkMeter& meter) {
        QFile::remove(kept);
        if (!MeasuredCopy(meter, "Setting " + FileName(working) + " aside", working, kept, error))
            return;
        copied = MeasuredCopy(meter, "Restoring " + FileName(working), backup, working, error);
        if (!copied) QFile::remove(kept);
    });
    if (!copied) return false;
    // The backup passed the check and the copy reads back the same bytes.
    App::CheckedFile = working;
    if (Reopen()) {
        QFile::remove(kept);
        return true;
    }
    App::db.reset();
    std::rename(QFile::encodeName(kept).constData(), QFile::encodeName(working).constData());
    error = "the restored file does not open";
    return false;
}

// The open database is copied as it stands: the transaction held meanwhile
// keeps any other writer out, and nothing is written under it.
bool CopyOpenDatabase(const Globals::LongWork& work, const QString& destination, QString& error) {
    try {
        Transaction hold(*App::db);
        bool copied = false;
        work.Run([&](WorkMeter& meter) {
            copied = MeasuredCopy(meter, "Copying " + FileName(App::Options.dbFolder),
                                  App::Options.dbFolder, destination, error);
        });
        hold.Commit();
        return copied;
    } catch (const DatabaseError& failure) {
        error = failure.Message();
        return false;
    }
}

void CopyDecrypted(const QString& destination) {
    // The copy is the user's data in plain text: a kill leaves it to the next start to remove.
    const QString partial = destination + ".partial";
    const Globals::UnfinishedFile unfinished(partial);
    QString failure;
    {
        const Globals::LongWork work("Writing a decrypted copy of " + App::Options.CurrentDatabase,
                                     false);
        try {
            // The connection may not create files, so the empty target is made first.
            QFile empty(partial);
            if (!Globals::CreateOwnerOnlyFile(empty))
                throw DatabaseError(14, "cannot write " + partial);
            empty.close();
            work.Run([&](WorkMeter& meter) {
                App::db->ExportPlaintext(partial);
                meter.Phase("Checking the decrypted copy");
                Database check(partial);
                if (!check.Connect({}) || check.QuickCheck() != "ok")
                    failure = "the copy does not open";
            });
        } catch (const DatabaseError& error) {
            failure = error.Message();
        }
    }
    if (failure.isEmpty() &&
        std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(destination).constData()) != 0)
        failure = "cannot write " + destination;
    Globals::SetPointerCursor();
    if (!failure.isEmpty()) {
        QFile::remove(partial);
        Globals::ShowMsg("The decrypted copy could not be exported: " + failure);
        return;
    }
    Globals::ShowMsg(
        "A decrypted copy of the TSK database was exported.  It cannot be opened in TSK.  This file "
        "is being provided for experienced SQL users without any support from TSK's admins.");
}

}  // namespace

namespace {

// Opens with the key and holds the program's tables. Unlike a usable database
// it is not checked page by page: a damaged old backup is still replaced.
bool IsProgramDatabase(const QString& path) {
    Database db(path);
    if (!db.Connect(Globals::DatabaseKey())) return false;
    try {
        for (const char* table : {"Settings", "Profiles", "Relatives", "Matches"})
            if (!db.HasTable(table)) return false;
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

}  // namespace

QString Globals::BackupTargetRefusal(const QString& file) {
    if (SameFile(file, App::Options.dbFolder)) return "Cannot back a database up onto itself";
    if (LockedByAnotherProgram(file)) return LockedMessage(file);
    if (QFileInfo::exists(file) && !IsProgramDatabase(file))
        return QDir::toNativeSeparators(file) + " is not a TSK database and is not replaced.";
    return {};
}

void App::CopyDatabase(const QString& message, const QString& source, const QString& destination,
                       bool decrypt) {
    if (!isConnected) return;
    // The copy goes ahead: it is worth more than the options it would carry.
    if (!SaveSettings()) ShowSettingsFailure();
    QString target = destination;
    if (target.isEmpty()) {
        if (Options.BackupLocation.isEmpty()) return;
        target = Options.BackupLocation;
        if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
            Globals::ShowMsg(Options.BackupLocation + " is invalid as file destination");
            return;
        }
        // The location comes with the database file, so it may name any file.
        const QString refusal = Globals::BackupTargetRefusal(target);
        if (!refusal.isEmpty()) {
            Globals::ShowMsg(refusal);
            return;
        }
    }
    const QString from = source.isEmpty() ? Options.dbFolder : source;
    if (!QFileInfo(from).isFile()) {
        Globals::ShowMsg(from + " is invalid as file source");
        return;
    }
    if (Globals::SameFile(from, target)) {
        Globals::ShowMsg("Source and destination file cannot have the same name.");
        return;
    }
    if (decrypt) {
        CopyDecrypted(target);
        return;
    }
    const bool restore = Globals::SameFile(target, Options.dbFolder);
    if (restore && !IsRestorable(from)) {
        Globals::ShowMsg(from + " is not a TSK database that can be restored.");
        return;
    }
    QString error;
    bool copied = false;
    {
        const Globals::LongWork work(restore ? "Restoring " + FileName(target)
                                             : "Copying the database to " +
                                                   QDir::toNativeSeparators(target),
                                     false);
        if (restore || isClosing) db->Close();
        if (restore) {
            copied = RestoreOver(work, from, target, error);
        } else if (db->IsOpen() && Globals::SameFile(from, Options.dbFolder)) {
            copied = CopyOpenDatabase(work, target, error);
        } else {
            work.Run([&](WorkMeter& meter) {
                copied = MeasuredCopy(meter, "Copying " + FileName(from), from, target, error);
            });
        }
    }
    Globals::SetPointerCursor();
    if (!copied) {
        Globals::ShowMsg(message + " failed.  Please restart.");
        if (isClosing) return;
        Quit();
        return;
    }
    if (!message.isEmpty()) Globals::ShowMsg(message);
}
