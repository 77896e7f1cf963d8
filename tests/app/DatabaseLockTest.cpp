/*
 * Checks when a database may be opened, given the lock file beside it and the permissions of the
 * file and its folder. The fixture creates a database, closes it and gives up its lock, so a test
 * starts from a file that nobody holds. The tests then put a lock in place, either a live
 * QLockFile or a file written by hand, and look at App::OpenDatabase and, for the lock cases, at
 * Globals::LockedByAnotherProgram, which must agree. A refused open is expected to leave its
 * reason in App::OpenFailure. The state lies in the App globals, so a test that opens more than
 * once closes and unlocks in between.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include "app/App.h"
#include "app/DatabaseLock.h"
#include "support/AppFixture.h"

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
// The mode bits for owner, group and others together. QFileInfo also reports the separate ReadUser
// family for the current user, and without this mask a mode would not compare equal to constants
// such as kOwnerOnly.
constexpr QFile::Permissions kOwnerBits =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
    QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

namespace {

// A database that another running program holds, or that one left locked.
class DatabaseLockTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        path = App::db->Path();
        // Closed first and unlocked second, so the file is at no moment open without its lock. The
        // tests that close a database repeat this order.
        App::db->Close();
        Globals::UnlockDatabase();
        App::isConnected = false;
    }
    QString LockFile() const { return path + ".lock"; }
    // The lock file of a program that ended without closing the database.
    void LeaveLockOfAnEndedProgram() {
        QProcess ended;
        ended.start("true");
        ASSERT_TRUE(ended.waitForStarted());
        // Read before waitForFinished, because QProcess reports 0 as the id once the process is no
        // longer running.
        const qint64 pid = ended.processId();
        ASSERT_TRUE(ended.waitForFinished());
        // A real QLockFile supplies the format, so only the process id has to be replaced. The
        // other lines still describe this machine, without which QLockFile would not look the id
        // up among the running processes.
        QLockFile model(QDir(DataFolder()).filePath("model.lock"));
        ASSERT_TRUE(model.tryLock(0));
        QFile written(model.fileName());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = written.readAll().split('\n');
        // The first line of a QLockFile is the process id. The index is valid even for empty
        // contents, since split returns at least one element.
        lines[0] = QByteArray::number(pid);
        QFile left(LockFile());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(lines.join('\n'));
    }
    QByteArray Bytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QFile::Permissions Mode(const QString& file) const {
        return QFileInfo(file).permissions() & kOwnerBits;
    }
    QString path;
};

TEST_F(DatabaseLockTest, AnOpenIsRefusedWhileAnotherProgramHoldsTheFile) {
    QLockFile other(LockFile());
    // With a stale time of 0 a lock does not expire by age, so the results here rest on who holds
    // it and not on how long the test takes.
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    // The lock belongs to this same process, yet it counts as another program's, while the lock
    // taken by OpenDatabase further down does not. The answer therefore cannot rest on the process
    // id alone.
    EXPECT_TRUE(Globals::LockedByAnotherProgram(path));
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_FALSE(App::OpenDatabase());
    EXPECT_EQ(App::OpenFailure, "Family.sqlite is open in another TSK window.");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "the refused open writes nothing";

    other.unlock();
    EXPECT_FALSE(Globals::LockedByAnotherProgram(path));
    ASSERT_TRUE(App::OpenDatabase());
    EXPECT_TRUE(QFileInfo::exists(LockFile())) << "held while open";
    EXPECT_FALSE(Globals::LockedByAnotherProgram(path)) << "this program's own lock";
    // Two QLockFile objects exclude each other even within one process, so this one can play the
    // second program.
    QLockFile second(LockFile());
    second.setStaleLockTime(0);
    EXPECT_FALSE(second.tryLock(0)) << "a second program is kept out";
    App::db->Close();
    Globals::UnlockDatabase();
    EXPECT_FALSE(QFileInfo::exists(LockFile()));
}

TEST_F(DatabaseLockTest, TheLockOfAProgramThatEndedIsTakenOver) {
    LeaveLockOfAnEndedProgram();
    ASSERT_TRUE(App::OpenDatabase()) << App::OpenFailure.toStdString();
    QLockFile second(LockFile());
    second.setStaleLockTime(0);
    EXPECT_FALSE(second.tryLock(0)) << "the lock taken over is this program's now";

    App::db->Close();
    Globals::UnlockDatabase();
    // The open above replaced the first leftover lock, so a new one is planted to put the question
    // without an open.
    LeaveLockOfAnEndedProgram();
    EXPECT_FALSE(Globals::LockedByAnotherProgram(path)) << "File > Open asks the same";
}

// A lock file that names no program: one cut short by a kill or a full disk
// while it was written, or one this program cannot read.
TEST_F(DatabaseLockTest, ALockThatNamesNoProgramIsTakenOver) {
    const struct {
        const char* name;
        // The second case gives its length explicitly because a zero byte lies inside it, where a
        // plain C string would end.
        QByteArray contents;
        QFile::Permissions mode;
    } cases[] = {
        {"empty", {}, kOwnerOnly},
        {"unreadable", QByteArray("\x01\xff\x00\x7f", 4), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block closes the file, which writes out its contents before the mode changes and
            // the lock is examined.
            QFile left(LockFile());
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            left.write(c.contents);
        }
        ASSERT_TRUE(QFile::setPermissions(LockFile(), c.mode));
        EXPECT_FALSE(Globals::LockedByAnotherProgram(path)) << "File > Open asks the same";
        ASSERT_TRUE(App::OpenDatabase()) << App::OpenFailure.toStdString();
        EXPECT_FALSE(App::OpenRefused);
        QLockFile second(LockFile());
        second.setStaleLockTime(0);
        EXPECT_FALSE(second.tryLock(0)) << "the lock taken over is this program's now";
        // Frees the database for the next case, which plants its own lock file at the same path.
        App::db->Close();
        Globals::UnlockDatabase();
        EXPECT_FALSE(QFileInfo::exists(LockFile()));
    }
}

// A program that is writing its lock at this moment holds the file, empty as
// it still is.
TEST_F(DatabaseLockTest, AnEmptyLockThatARunningProgramHoldsStillRefuses) {
    QLockFile other(LockFile());
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    // Truncating keeps the same file on disk, so the other object still holds it and only the text
    // naming its process is gone. This separates the case from the empty leftover above, which
    // nobody holds.
    ASSERT_TRUE(QFile(LockFile()).resize(0));
    EXPECT_TRUE(Globals::LockedByAnotherProgram(path));
    EXPECT_FALSE(App::OpenDatabase());
    EXPECT_EQ(App::OpenFailure, "Family.sqlite is open in another TSK window.");
    EXPECT_TRUE(App::OpenRefused);
    EXPECT_TRUE(QFileInfo::exists(LockFile()));
}

TEST_F(DatabaseLockTest, TheLockIsReadableByTheUserAlone) {
    ASSERT_TRUE(App::OpenDatabase());
    EXPECT_EQ(Mode(LockFile()), kOwnerOnly);
}

// The mode that the user set is kept; as the superuser could write the file
// all the same, the mode is what is looked at.
TEST_F(DatabaseLockTest, AReadOnlyFileIsRefusedWithItsModeAndBytesKept) {
    const QByteArray before = Bytes();
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    EXPECT_FALSE(App::OpenDatabase());
    EXPECT_EQ(App::OpenFailure,
              "Family.sqlite cannot be opened: the file is read-only, so no change could be "
              "saved in it.");
    EXPECT_TRUE(App::OpenRefused);
    EXPECT_EQ(Mode(path), QFile::ReadOwner);
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(QFileInfo::exists(LockFile()));

    // Nor does File > Open change it.
    platform.fileNames = {path};
    EXPECT_TRUE(App::SelectDatabaseDialog("Open", false).isEmpty());
    // Exactly one message is expected, so the direct OpenDatabase call above must have left its
    // reason in OpenFailure without showing it.
    EXPECT_EQ(platform.messages, QStringList({App::OpenFailure}));
    EXPECT_EQ(Mode(path), QFile::ReadOwner);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(DatabaseLockTest, AReadOnlyFolderIsSaidPlainly) {
    const QString folder = QFileInfo(path).absolutePath();
    const QFile::Permissions mode = Mode(folder);
    // The execute bit stays so that files in the folder can still be reached by path. Without the
    // write bit no lock file can be created there.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Both results are stored and the folder's mode is put back before anything is judged, so a
    // failed check cannot leave the folder read-only for whatever runs next.
    const bool opened = App::OpenDatabase();
    const bool locked = QFileInfo::exists(LockFile());
    ASSERT_TRUE(QFile::setPermissions(folder, mode));
    EXPECT_FALSE(opened);
    EXPECT_EQ(App::OpenFailure, "Family.sqlite cannot be opened from " +
                                    QDir::toNativeSeparators(folder) +
                                    ": the folder is read-only.");
    EXPECT_TRUE(App::OpenRefused);
    EXPECT_FALSE(locked);
}

}  // namespace
