/*
 * Runs the main window's file commands while a QLockFile in the test plays the other window
 * holding Second.sqlite. The set-up leaves Family.sqlite open and Second.sqlite beside it; each
 * test then scripts the platform's file names and reads its messages, the App state and the disk.
 * Two tests expect a refusal that changes nothing, and the last expects the lock to move along
 * with a successful open.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "app/App.h"
#include "db/DatabaseKey.h"
#include "ui/MainFixture.h"

namespace {

// The File commands against a database file that another program has open.
class DatabaseLockCommandsTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::GetBackupFolder();
        // A local object, gone when SetUp ends; the tests need the lock of this file free, since
        // their own tryLock(0) must succeed.
        Database second(InData("Second.sqlite"));
        second.Create(Globals::DatabaseKey());
        platform.messages.clear();
    }
    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    // The file name is queued before the action runs. A command other than "Open" or "New" falls
    // through to Save As.
    bool Run(const QString& command, const QString& file) {
        platform.fileNames = {file};
        if (command == "Open") return window->OpenMenu_Action();
        if (command == "New") return window->NewMenu_Action();
        return window->SaveAs_Action();
    }
};

TEST_F(DatabaseLockCommandsTest, AFileOpenInAnotherWindowIsNeitherOpenedNorReplaced) {
    QLockFile other(InData("Second.sqlite.lock"));
    // Zero keeps this object from judging an existing lock stale by its age.
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    const qint64 size = QFileInfo(InData("Second.sqlite")).size();
    for (const char* command : {"Open", "New", "Save As"}) {
        SCOPED_TRACE(command);
        platform.messages.clear();
        EXPECT_FALSE(Run(command, InData("Second.sqlite")));
        // Stops here on an empty list, because first() below needs an element.
        ASSERT_FALSE(platform.messages.isEmpty());
        EXPECT_EQ(platform.messages.first(), "Second.sqlite is open in another TSK window.");
        EXPECT_EQ(App::Options.CurrentDatabase, "Family.sqlite");
        EXPECT_TRUE(App::isConnected);
        EXPECT_TRUE(App::db->IsOpen());
        EXPECT_EQ(QFileInfo(InData("Second.sqlite")).size(), size);
    }
}

// A backup or a decrypted copy never takes the place of a file another window works on.
TEST_F(DatabaseLockCommandsTest, NoCopyReplacesAFileOpenInAnotherWindow) {
    const QString second = InData("Second.sqlite");
    QLockFile other(second + ".lock");
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    // Rereads the whole file on each call, so a replacement of equal size is noticed too.
    const auto bytes = [&] {
        QFile file(second);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    for (const char* command : {"Backup", "Decrypt"}) {
        SCOPED_TRACE(command);
        platform.messages.clear();
        platform.fileNames = {second};
        if (QString(command) == "Backup") {
            window->BackupDatabase_Action();
        } else {
            platform.answers = {Platform::Answer::Action};  // export a decrypted copy
            window->DecryptDatabase_Action();
        }
        // Compares the whole list, so a second message would fail as well.
        EXPECT_EQ(platform.messages, QStringList({"Second.sqlite is open in another TSK window."}));
        EXPECT_EQ(bytes(), before);
        EXPECT_TRUE(App::isConnected);
        EXPECT_EQ(App::Options.CurrentDatabase, "Family.sqlite");
    }
}

TEST_F(DatabaseLockCommandsTest, TheSwitchHandsTheLockOnToTheFileOpened) {
    // Without this check, the missing lock file after the switch would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(InData("Family.sqlite.lock")));
    ASSERT_TRUE(Run("Open", InData("Second.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(InData("Family.sqlite.lock")));
    EXPECT_TRUE(QFileInfo::exists(InData("Second.sqlite.lock")));
    QLockFile family(InData("Family.sqlite.lock"));
    family.setStaleLockTime(0);
    EXPECT_TRUE(family.tryLock(0)) << "the file left is free for another program";
}

}  // namespace
