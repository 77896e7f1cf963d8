/*
 * Runs a piece of database work in forked child processes that end themselves at a chosen write to
 * the database file, then checks that the file holds either all of the work or none of it. A
 * wrapper around SQLite's default file system counts the writes and does the killing; it is
 * installed only in the child, so the parent reads the results through the normal one. A first run
 * without a death gives the number of writes, and later runs die at the first, middle and last of
 * them. Before each of these the parent puts the original file back.
 */
#include "support/CrashInCommit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <set>

#include "app/App.h"
#include "db/Database.h"
#include "db/DatabaseKey.h"
#include "db/Schema.h"

namespace CrashInCommit {
namespace {

// Two exit codes of their own let the parent tell a planned death from work that failed, and both
// from the 0 of a finished run.
constexpr int kDied = 86;
constexpr int kWorkFailed = 87;
// alarm ends a hanging child with a signal, so the parent's waitpid returns; the status then stays
// -1.
constexpr unsigned kChildSeconds = 60;

// A file of the wrapping file system: the engine's own file follows it in memory.
struct WrappedFile {
    // Must stay first: SQLite only knows the sqlite3_file pointer, and the casts to WrappedFile
    // rely on both having the same address.
    sqlite3_file base;
    // Points into the same block of memory, right behind this struct, so it is never freed by
    // itself.
    sqlite3_file* real;
    bool mainDatabase;
};

sqlite3_vfs* realVfs = nullptr;
// SQLite keeps pointers to this and to the method table, so both live as long as the process.
sqlite3_vfs wrappingVfs;
sqlite3_io_methods wrappingMethods;
int writesSeen = 0;
int dieAtWrite = 0;  // 0: never

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->real; }

int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
// Only writes to the main database count; those to the journal pass through. The process ends
// before the counted write is made: with dieAtWrite 3, writes 1 and 2 reach the file and the third
// is lost. _exit runs no destructors, so no connection gets the chance to roll back. With 0 the
// comparison fails from the first write on, as the count is raised before it is compared.
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (reinterpret_cast<WrappedFile*>(file)->mainDatabase && ++writesSeen == dieAtWrite)
        _exit(kDied);
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
// SQLITE_OK with a null page tells the engine that nothing is mapped, and it falls back to Read.
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    *out = nullptr;  // no memory-mapped pages: every write passes through Write
    (void)file, (void)offset, (void)amount;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    (void)file, (void)offset, (void)page;
    return SQLITE_OK;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    WrappedFile* wrapped = reinterpret_cast<WrappedFile*>(file);
    // The first byte behind the wrapper's own part; szOsFile in InstallWrapper reserves the room
    // for it.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = realVfs->xOpen(realVfs, name, wrapped->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the engine's
    // choice closes the inner file exactly when it asks for it.
    wrapped->base.pMethods = wrapped->real->pMethods ? &wrappingMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return realVfs->xDelete(realVfs, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void DlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
// Returns a pointer to a function, which is why the parameters stand inside the declarator.
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return realVfs->xDlSym(realVfs, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) {
    return realVfs->xRandomness(realVfs, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return realVfs->xGetLastError(realVfs, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return realVfs->xCurrentTimeInt64(realVfs, out);
}

// Makes the wrapping file system the default one of this process.
void InstallWrapper() {
    // Has to be looked up before the wrapper is registered as default; afterwards the wrapper
    // would find itself and call itself without end.
    realVfs = sqlite3_vfs_find(nullptr);
    wrappingMethods = {};
    // SQLite looks at xFetch and xUnfetch only from version 3 on.
    wrappingMethods.iVersion = 3;
    wrappingMethods.xClose = Close;
    wrappingMethods.xRead = Read;
    wrappingMethods.xWrite = Write;
    wrappingMethods.xTruncate = Truncate;
    wrappingMethods.xSync = Sync;
    wrappingMethods.xFileSize = FileSize;
    wrappingMethods.xLock = Lock;
    wrappingMethods.xUnlock = Unlock;
    wrappingMethods.xCheckReservedLock = CheckReservedLock;
    wrappingMethods.xFileControl = FileControl;
    wrappingMethods.xSectorSize = SectorSize;
    wrappingMethods.xDeviceCharacteristics = DeviceCharacteristics;
    wrappingMethods.xShmMap = ShmMap;
    wrappingMethods.xShmLock = ShmLock;
    wrappingMethods.xShmBarrier = ShmBarrier;
    wrappingMethods.xShmUnmap = ShmUnmap;
    wrappingMethods.xFetch = Fetch;
    wrappingMethods.xUnfetch = Unfetch;
    wrappingVfs = {};
    // Version 2 is the first with xCurrentTimeInt64; version 3 would promise system call methods
    // that are not set here.
    wrappingVfs.iVersion = 2;
    // SQLite allocates this much for each open file: the wrapper's part and the engine's part
    // behind it.
    wrappingVfs.szOsFile = int(sizeof(WrappedFile)) + realVfs->szOsFile;
    wrappingVfs.mxPathname = realVfs->mxPathname;
    wrappingVfs.zName = "dies_at_a_write";
    wrappingVfs.xOpen = Open;
    wrappingVfs.xDelete = Delete;
    wrappingVfs.xAccess = Access;
    wrappingVfs.xFullPathname = FullPathname;
    wrappingVfs.xDlOpen = DlOpen;
    wrappingVfs.xDlError = DlError;
    wrappingVfs.xDlSym = DlSym;
    wrappingVfs.xDlClose = DlClose;
    wrappingVfs.xRandomness = Randomness;
    wrappingVfs.xSleep = Sleep;
    wrappingVfs.xCurrentTime = CurrentTime;
    wrappingVfs.xGetLastError = GetLastError;
    wrappingVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&wrappingVfs, 1);
}

struct ChildEnd {
    int status = -1;  // exit code, or -1 when the child did not exit by itself
    int writes = 0;   // page writes of a child that ran to the end
};

// The work in a child process on a new connection through the wrapper.
ChildEnd RunChild(const std::function<bool()>& work, int dieAt) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(kChildSeconds);
        // A connection picks its file system when it opens, so the wrapper is installed before
        // Connect.
        InstallWrapper();
        if (!App::db->Connect(Globals::DatabaseKey()) || !App::CreateDatabaseTables())
            _exit(kWorkFailed);
        // Opening and creating tables may write too. Resetting here makes the numbers count from
        // the start of the work, in the counting run and the dying runs alike.
        writesSeen = 0;
        dieAtWrite = dieAt;
        bool done = false;
        // An exception must not leave this function in the child, or the copy of the test runner
        // would carry on there.
        try {
            done = work();
        } catch (...) {
            done = false;
        }
        const int writes = writesSeen;
        if (write(pipeEnds[1], &writes, sizeof writes) != sizeof writes) _exit(kWorkFailed);
        _exit(done ? 0 : kWorkFailed);
    }
    // With the parent's write end still open, the read below would wait forever for a child that
    // died without sending its count.
    close(pipeEnds[1]);
    ChildEnd end;
    int status = 0;
    // If fork failed, child is -1 and the status keeps its -1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        end.status = WEXITSTATUS(status);
    if (read(pipeEnds[0], &end.writes, sizeof end.writes) != sizeof end.writes) end.writes = 0;
    close(pipeEnds[0]);
    return end;
}

// Every row of every table, and the file's layout.
QStringList Dump() {
    QStringList lines;
    // Fixed orders here and in the row query make two dumps comparable line by line.
    RowSet layout = App::db->Query("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    for (; !layout.AfterLastRow(); layout.MoveToNextRow())
        lines.append(layout.Text("type") + " " + layout.Text("name") + " " + layout.Text("sql"));
    for (const Schema::Table& table : Schema::Tables()) {
        RowSet rows = App::db->Query("SELECT * FROM " + table.name + " ORDER BY Id");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            QStringList cells{table.name};
            for (int column = 0; column < rows.ColumnCount(); ++column)
                cells.append(rows.Value(column).toString());
            lines.append(cells.join('|'));
        }
    }
    return lines;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RestoreFile(const QString& path, const QByteArray& bytes) {
    // A journal left by a killed child belongs to the file being replaced; SQLite could otherwise
    // play it back into the restored one.
    QFile::remove(path + "-journal");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace

// Needs an open database and leaves it open with its original content when it runs to the end. The
// work runs several times, each time in a fresh child, so whatever it changes in memory does not
// reach the caller.
void ExpectAllOrNothing(const std::function<bool()>& work) {
    ASSERT_TRUE(App::db && App::db->IsOpen());
    const QString path = App::db->Path();
    const QStringList before = Dump();
    // An SQLite connection must not be carried across fork, and closing it also lets the file be
    // read as a whole.
    App::db->Close();
    const QByteArray file = ReadFile(path);
    ASSERT_FALSE(file.isEmpty());

    const ChildEnd finished = RunChild(work, 0);
    ASSERT_EQ(finished.status, 0) << "the work fails even when nothing ends it";
    ASSERT_GT(finished.writes, 0);
    ASSERT_TRUE(App::db->Connect(Globals::DatabaseKey()));
    const QStringList after = Dump();
    ASSERT_NE(after, before) << "the work changes nothing";
    App::db->Close();

    // With 7 writes the deaths are at 1, 4 and 7; with 2 they are at 1 and 2, and with 1 only at
    // 1, since the set drops repeats.
    const std::set<int> deaths{1, (finished.writes + 1) / 2, finished.writes};
    for (const int dieAt : deaths) {
        SCOPED_TRACE(testing::Message() << "died at write " << dieAt << " of " << finished.writes);
        RestoreFile(path, file);
        // Relies on the work making at least dieAt writes again; a child that finishes first
        // returns 0 and fails this check.
        EXPECT_EQ(RunChild(work, dieAt).status, kDied);
        ASSERT_TRUE(App::db->Connect(Globals::DatabaseKey())) << "the file no longer opens";
        EXPECT_EQ(App::db->QuickCheck(), "ok");
        const QStringList now = Dump();
        // Both complete states pass; a dump that matches neither holds part of the work.
        EXPECT_TRUE(now == before || now == after) << "some of the rows are stored";
        App::db->Close();
    }
    RestoreFile(path, file);
    ASSERT_TRUE(App::db->Connect(Globals::DatabaseKey()));
    App::CreateDatabaseTables();
}

}  // namespace CrashInCommit
