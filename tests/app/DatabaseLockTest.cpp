#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include "app/App.h"
#include "app/DatabaseLock.h"
#include "support/AppFixture.h"

namespace {

// A database that another running program holds, or that one left locked.
class DatabaseLockTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        path = App::db->Path();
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
        const qint64 pid = ended.processId();
        ASSERT_TRUE(ended.waitForFinished());
        QLockFile model(QDir(DataFolder()).filePath("model.lock"));
        ASSERT_TRUE(model.tryLock(0));
        QFile written(model.fileName());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = written.readAll().split('\n');
        lines[0] = QByteArray::number(pid);
        QFile left(LockFile());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(lines.join('\n'));
    }
    QString path;
};

TEST_F(DatabaseLockTest, AnOpenIsRefusedWhileAnotherProgramHoldsTheFile) {
    QLockFile other(LockFile());
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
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
    LeaveLockOfAnEndedProgram();
    EXPECT_FALSE(Globals::LockedByAnotherProgram(path)) << "File > Open asks the same";
}

}  // namespace
