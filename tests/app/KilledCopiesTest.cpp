#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "app/App.h"
#include "db/Database.h"
#include "db/DatabaseKey.h"
#include "support/AppFixture.h"

namespace {

constexpr int kFinished = 86;

constexpr QFile::Permissions kOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;

// Copies of the database killed part-way, as a kill or a power cut leaves
// them: the process dies when a file grows past a size, and the next start
// must leave nothing of the copy behind.
class KilledCopiesTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::GetBackupFolder();
        AddText(*App::db, 4);
        App::SaveSettings();
        platform.messages.clear();
    }
    // Grows the file by about a megabyte of text per row.
    static void AddText(Database& db, int rows) {
        for (int i = 0; i < rows; ++i)
            db.Execute("INSERT INTO Profiles (Name) VALUES (hex(randomblob(250000)))");
    }
    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    QString Working() const { return InData("Family.sqlite"); }

    // Runs the copy in a child that is killed once a file it writes grows past
    // the limit; true when the kill came.
    static bool KilledPastSize(qint64 limit, const std::function<void()>& copy) {
        const pid_t child = fork();
        if (child == 0) {
            alarm(60);
            signal(SIGXFSZ, SIG_DFL);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            rlimit bytes{};
            getrlimit(RLIMIT_FSIZE, &bytes);
            bytes.rlim_cur = rlim_t(limit);
            setrlimit(RLIMIT_FSIZE, &bytes);
            copy();
            _exit(kFinished);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) return false;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    }

    // Every file beside the database and in the backups folder, but the lock.
    QStringList Files() const {
        QStringList files;
        for (const QString& folder : {DataFolder(), InData("Backups")}) {
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
                if (!file.fileName().endsWith(".lock")) files.append(file.filePath());
        }
        return files;
    }
    QStringList ReadableByOthers() const {
        QStringList open;
        for (const QString& file : Files())
            if (QFileInfo(file).permissions() & kOthers) open.append(QFileInfo(file).fileName());
        return open;
    }
    QStringList Named(const QString& ending) const {
        QStringList found;
        for (const QString& file : Files())
            if (file.endsWith(ending)) found.append(QFileInfo(file).fileName());
        return found;
    }
    static bool IsPlainDatabase(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(15) == "SQLite format 3";
    }

    // The next start, after the program that made the copy was killed.
    void StartAgain() {
        App::db.reset();
        App::isConnected = false;
        App::Event_Open();
        ASSERT_TRUE(App::isConnected) << App::OpenFailure.toStdString();
        EXPECT_EQ(App::db->Query("SELECT count(*) AS n FROM Profiles").Integer("n"), 4);
    }
};

TEST_F(KilledCopiesTest, AKilledBackupLeavesNothingAfterTheNextStart) {
    const QString backup = InData("Backups/Family_Backup_1.sqlite");
    ASSERT_TRUE(KilledPastSize(QFileInfo(Working()).size() / 2, [&] {
        App::CopyDatabase("Family.sqlite backed up", Working(), backup, false);
    }));
    EXPECT_EQ(Named(".partial"), QStringList({"Family_Backup_1.sqlite.partial"}));
    EXPECT_TRUE(ReadableByOthers().isEmpty()) << ReadableByOthers().join(" ").toStdString();

    StartAgain();
    EXPECT_TRUE(Named(".partial").isEmpty()) << Named(".partial").join(" ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(backup));
}

TEST_F(KilledCopiesTest, AKilledRestoreLeavesTheWorkingFileAndNothingElse) {
    const QString kept = InData("Backups/Kept.sqlite");
    ASSERT_TRUE(QFile::copy(Working(), kept));
    {
        Database larger(kept);
        ASSERT_TRUE(larger.Connect(Globals::DatabaseKey()));
        AddText(larger, 4);
    }
    const QByteArray working = [&] {
        QFile file(Working());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Past the working file's size: the working file is set aside whole, and
    // the kill comes while the backup is written in its place.
    const qint64 limit = (qint64(working.size()) + QFileInfo(kept).size()) / 2;
    ASSERT_TRUE(KilledPastSize(limit, [&] {
        App::CopyDatabase("Database restored", kept, Working(), false);
    }));
    EXPECT_EQ(Named(".pre-restore"), QStringList({"Family.sqlite.pre-restore"}));
    EXPECT_EQ(Named(".partial"), QStringList({"Family.sqlite.partial"}));
    EXPECT_TRUE(ReadableByOthers().isEmpty()) << ReadableByOthers().join(" ").toStdString();

    StartAgain();
    EXPECT_TRUE(Named(".pre-restore").isEmpty());
    EXPECT_TRUE(Named(".partial").isEmpty());
}

TEST_F(KilledCopiesTest, AKilledDecryptedCopyLeavesNoPlainTextBehind) {
    const QString plain = InData("Family_Decrypted.db");
    ASSERT_TRUE(KilledPastSize(QFileInfo(Working()).size() / 2, [&] {
        App::CopyDatabase("Family.sqlite decrypted", Working(), plain, true);
    }));
    ASSERT_EQ(Named(".partial"), QStringList({"Family_Decrypted.db.partial"}));
    EXPECT_TRUE(IsPlainDatabase(plain + ".partial")) << "the kill came inside the copy";
    EXPECT_TRUE(ReadableByOthers().isEmpty()) << ReadableByOthers().join(" ").toStdString();

    StartAgain();
    QStringList plainFiles;
    for (const QString& file : Files())
        if (IsPlainDatabase(file)) plainFiles.append(QFileInfo(file).fileName());
    EXPECT_TRUE(plainFiles.isEmpty()) << plainFiles.join(" ").toStdString();
}

}  // namespace
