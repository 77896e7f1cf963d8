/*
 * Checks how database files are chosen, backed up, restored and exported without encryption.
 * SelectDatabaseDialog turns a typed name into a full path or an empty string, and CopyDatabase
 * takes a success message, a source, a destination and a decrypt flag. An empty source means the
 * open database, and an empty destination means Options.BackupLocation. Results are verified by
 * opening the written file on a connection of its own, while App::db shows whether the working
 * database is still usable. File names and answers are queued in platform before each call that
 * needs them.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include "app/App.h"
#include "app/BackupFiles.h"
#include "db/CipherPages.h"
#include "db/DatabaseKey.h"
#include "support/AppFixture.h"
#include "support/OldPageFiles.h"

namespace {

class DatabaseCopiesTest : public AppFixture {
protected:
    // The seeded name is the marker that the tests follow: changing it after a copy tells old
    // content from new. Messages are cleared last so that each test counts only its own.
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::GetBackupFolder();
        App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
        platform.messages.clear();
    }
    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    QString Working() const { return InData("Family.sqlite"); }
    QString ProfileName() { return App::db->Query("SELECT Name FROM Profiles").Text("Name"); }
    // Opens the file separately from App::db, so the answer describes what is on disk. A file that
    // does not open gives a marker text that cannot be confused with a stored name.
    static QString NameIn(const QString& path, const QByteArray& key) {
        Database db(path);
        if (!db.Connect(key)) return "<no open>";
        return db.Query("SELECT Name FROM Profiles").Text("Name");
    }
};

TEST_F(DatabaseCopiesTest, DialogsSuggestTheirNamesAndFolders) {
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // Only the shape of the time stamp is checked, since the moment of the call is not known
    // beforehand. The anchors at both ends reject anything extra in the name.
    const QRegularExpression stamp("^Family_Backup_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.sqlite$");

    // No file name is queued, so each dialog returns nothing, as if cancelled, yet its title,
    // folder and suggestion are still recorded.
    EXPECT_TRUE(App::SelectDatabaseDialog("New", false).isEmpty());
    EXPECT_TRUE(App::SelectDatabaseDialog("Backup", false).isEmpty());
    // The action is written in lower case here and as Decrypt in other tests; both must be
    // recognized.
    EXPECT_TRUE(App::SelectDatabaseDialog("decrypt", false).isEmpty());
    EXPECT_TRUE(App::SelectDatabaseDialog("Open", false).isEmpty());
    ASSERT_EQ(platform.fileDialogs.size(), 4);
    EXPECT_EQ(platform.fileDialogs[0].title, "New Database");
    EXPECT_EQ(platform.fileDialogs[0].suggestedName, "TSKDatabase_created_on_" + today + ".sqlite");
    EXPECT_EQ(platform.fileDialogs[0].folder, QDir::toNativeSeparators(DataFolder()));
    EXPECT_EQ(platform.fileDialogs[1].title, "Backup Database");
    EXPECT_TRUE(stamp.match(platform.fileDialogs[1].suggestedName).hasMatch())
        << platform.fileDialogs[1].suggestedName.toStdString();
    EXPECT_EQ(platform.fileDialogs[1].folder, QDir::toNativeSeparators(InData("Backups")));
    EXPECT_EQ(platform.fileDialogs[2].suggestedName, "Family_Decrypted.db");
    EXPECT_EQ(platform.fileDialogs[2].filter, App::dbDecrypted.Filter());
    EXPECT_EQ(platform.fileDialogs[3].title, "Open Database");
    EXPECT_EQ(platform.fileDialogs[3].folder, QDir::toNativeSeparators(DataFolder()));

    // A backup of a backup carries the base name once.
    App::Options.CurrentDatabase = "Family_Backup_2020-01-02_03-04-05.sqlite";
    // The old suffix has to be removed first. Otherwise the suggestion would start with
    // Family_Backup_2020-01-02_03-04-05_Backup_, which the pattern rejects.
    App::SelectDatabaseDialog("Backup", false);
    EXPECT_TRUE(stamp.match(platform.fileDialogs.last().suggestedName).hasMatch())
        << platform.fileDialogs.last().suggestedName.toStdString();
}

TEST_F(DatabaseCopiesTest, ChosenNamesGetTheDatabaseExtension) {
    // An extension is added only when a known one is missing, and letter case does not matter:
    // Other becomes Other.sqlite, while Other.SQLite stays as typed. Decrypt adds .db but also
    // accepts .sqlite.
    const struct {
        const char* action;
        QString typed;
        QString result;
    } cases[] = {
        {"New", InData("Other"), InData("Other.sqlite")},
        {"New", InData("Other.SQLite"), InData("Other.SQLite")},
        {"Decrypt", InData("Plain"), InData("Plain.db")},
        {"Decrypt", InData("Plain.sqlite"), InData("Plain.sqlite")},
        {"Decrypt", InData("Plain.DB"), InData("Plain.DB")},
        // A file chosen to open is used as it is.
        {"Open", InData("Research.sqlite3"), InData("Research.sqlite3")},
        {"Open", InData("TSK.db3"), InData("TSK.db3")},
        {"Restore", InData("Kept.bak"), InData("Kept.bak")},
    };
    for (const auto& c : cases) {
        platform.fileNames = {c.typed};
        EXPECT_EQ(App::SelectDatabaseDialog(c.action, false), c.result) << c.typed.toStdString();
    }
}

// The dialog asks only about the name as typed; the completed name of an
// existing file is asked about before anything replaces it.
TEST_F(DatabaseCopiesTest, AnExistingFileUnderTheCompletedNameIsAskedAbout) {
    // Both files must exist, because New and Backup complete the typed name to .sqlite and Decrypt
    // completes it to .db.
    for (const char* name : {"Grandma.sqlite", "Grandma.db"}) {
        QFile file(InData(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const struct {
        const char* action;
        const char* completed;
    } cases[] = {
        {"New", "Grandma.sqlite"}, {"Backup", "Grandma.sqlite"}, {"Decrypt", "Grandma.db"}};
    for (const auto& c : cases) {
        // Each action is tried with both answers: Alternate must give an empty path, Action the
        // completed one.
        for (const Platform::Answer answer :
             {Platform::Answer::Alternate, Platform::Answer::Action}) {
            platform.questions.clear();
            // No file is called just Grandma, so the clash appears only once the extension has
            // been added.
            platform.fileNames = {InData("Grandma")};
            platform.answers = {answer};
            const QString chosen = App::SelectDatabaseDialog(c.action, false);
            ASSERT_EQ(platform.questions.size(), 1) << c.action;
            EXPECT_EQ(platform.questions.first().title, "Replace File?");
            EXPECT_EQ(platform.questions.first().message,
                      QString(c.completed) + " already exists.");
            EXPECT_EQ(chosen, answer == Platform::Answer::Action ? InData(c.completed) : QString())
                << c.action;
        }
    }
    // Choosing an existing file to open replaces nothing.
    platform.questions.clear();
    platform.fileNames = {InData("Grandma.sqlite")};
    EXPECT_EQ(App::SelectDatabaseDialog("Open", false), InData("Grandma.sqlite"));
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(DatabaseCopiesTest, NewRefusesTheOpenDatabaseHoweverItIsTyped) {
    // The second spelling lacks the extension, so it matches the open database only if the
    // comparison comes after the name is completed.
    for (const QString& typed : {Working(), InData("Family")}) {
        platform.messages.clear();
        platform.fileNames = {typed};
        EXPECT_TRUE(App::SelectDatabaseDialog("New", true).isEmpty()) << typed.toStdString();
        EXPECT_EQ(platform.messages, QStringList({"New database name cannot be same as current database"}));
    }
    // A refused choice must leave both the current database setting and the file itself untouched.
    EXPECT_EQ(App::Options.CurrentDatabase, "Family.sqlite");
    EXPECT_TRUE(QFileInfo::exists(Working()));
}

TEST_F(DatabaseCopiesTest, BackupWritesACheckedCopyAndKeepsWorking) {
    const QString backup = InData("Backups/Family_Backup_x.sqlite");
    // The connection stays open through the copy: its temporary table survives.
    App::db->Execute("CREATE TEMP TABLE Marker (Id INTEGER)");
    platform.fileNames = {backup};
    const QString chosen = App::SelectDatabaseDialog("Backup", false);
    ASSERT_EQ(chosen, backup);
    // Choosing a backup file also remembers its folder, with a trailing separator, before any copy
    // is made.
    EXPECT_EQ(App::Options.BackupDirectory, QDir::toNativeSeparators(InData("Backups") + "/"));
    // The source is left empty to copy the open database. The first argument is the text shown
    // when the copy succeeds.
    App::CopyDatabase("Family.sqlite backed up", {}, chosen, false);
    EXPECT_EQ(platform.messages, QStringList({"Family.sqlite backed up"}));
    EXPECT_TRUE(App::isConnected);
    EXPECT_EQ(ProfileName(), "Ann");
    EXPECT_EQ(NameIn(backup, Globals::DatabaseKey()), "Ann");

    // A second backup onto the same file replaces it.
    App::db->Execute("UPDATE Profiles SET Name = 'Anne'");
    App::CopyDatabase("Family.sqlite backed up", {}, backup, false);
    // The new name proves that the existing backup was really replaced and not merely left in
    // place.
    EXPECT_EQ(NameIn(backup, Globals::DatabaseKey()), "Anne");
    // The copy passes through a .partial file beside the target, which must not remain after
    // success.
    EXPECT_FALSE(QFileInfo::exists(backup + ".partial"));
    EXPECT_NO_THROW(App::db->Query("SELECT count(*) FROM Marker"));
}

TEST_F(DatabaseCopiesTest, RestoreRefusesFilesThatAreNotOurDatabases) {
    const QString text = InData("notes.sqlite");
    {
        // The inner block closes the file, so its content is written out before the restore reads
        // it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 22 bytes repeated 100 times make 2200 bytes, more than the 100-byte header of an SQLite
        // file, so the content is what gets refused and not a file too short to read.
        file.write(QByteArray("not a database at all\n").repeated(100));
    }
    const QString otherKey = InData("other.sqlite");
    {
        // A real database with a Profiles table, so the key is what sets it apart from an
        // acceptable backup.
        Database db(otherKey);
        db.Create("some-other-key");
        db.Execute("create table Profiles (Id INTEGER, Name TEXT, PRIMARY KEY (Id))");
    }
    for (const QString& candidate : {text, otherKey}) {
        platform.messages.clear();
        App::CopyDatabase("Database restored", candidate, Working(), false);
        ASSERT_EQ(platform.messages.size(), 1);
        EXPECT_TRUE(platform.messages.first().endsWith("is not a TSK database that can be restored."));
        // A refusal must leave the working database connected, with its data unchanged and the
        // program still running.
        EXPECT_TRUE(App::isConnected);
        EXPECT_EQ(ProfileName(), "Ann");
        EXPECT_EQ(platform.quitCount, 0);
    }
}

TEST_F(DatabaseCopiesTest, RestorePutsTheBackupInPlace) {
    const QString backup = InData("Backups/b.sqlite");
    App::CopyDatabase("backed up", {}, backup, false);
    // Changed after the backup was taken, so finding Ann again below can only come from the
    // restored file.
    App::db->Execute("UPDATE Profiles SET Name = 'Changed'");
    platform.messages.clear();
    App::CopyDatabase("Database restored", backup, Working(), false);
    EXPECT_EQ(platform.messages, QStringList({"Database restored"}));
    EXPECT_TRUE(App::isConnected);
    EXPECT_EQ(ProfileName(), "Ann");
    // A successful restore leaves no .pre-restore file beside the working database.
    EXPECT_FALSE(QFileInfo::exists(Working() + ".pre-restore"));

    platform.messages.clear();
    // Source and destination are the same path here, which must be refused with a message and not
    // reported as restored.
    App::CopyDatabase("Database restored", Working(), Working(), false);
    EXPECT_EQ(platform.messages, QStringList({"Source and destination file cannot have the same name."}));
}

TEST_F(DatabaseCopiesTest, DecryptedCopyIsPlainWhileTheWorkingFileStaysEncrypted) {
    const QString plain = InData("Family_Decrypted.db");
    App::CopyDatabase("Family.sqlite decrypted", {}, plain, true);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("A decrypted copy of the TSK database was exported."))
        << platform.messages.first().toStdString();
    // Connects without a key, which works only if the copy is not encrypted.
    EXPECT_EQ(NameIn(plain, {}), "Ann");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with this readable text in its first 16 bytes; in an encrypted
    // file it is not readable.
    EXPECT_TRUE(file.read(16).startsWith("SQLite format 3"));

    EXPECT_TRUE(App::isConnected);
    EXPECT_EQ(ProfileName(), "Ann");
    // The same keyless attempt must fail on the working file, and the next check shows that the
    // usual key still opens it. Together they prove that the export did not change the original.
    EXPECT_EQ(NameIn(Working(), {}), "<no open>");
    EXPECT_EQ(NameIn(Working(), Globals::DatabaseKey()), "Ann");
}

TEST_F(DatabaseCopiesTest, AFileWithTheOldPageSizeIsBackedUpRestoredAndExported) {
    const QString old = InData("Old.sqlite");
    OldPageFiles::Make(old, Globals::DatabaseKey());
    // The connection to Family.sqlite is dropped before the settings point to the other file and
    // OpenDatabase runs.
    App::db.reset();
    App::Options.CurrentDatabase = "Old.sqlite";
    // Despite its name, this setting takes the full path of the file, not just its folder.
    App::Options.dbFolder = old;
    // The single = is intended: it stores the result in the shared flag, which GetData depends on,
    // and asserts it at the same time.
    ASSERT_TRUE(App::isConnected = App::OpenDatabase());
    EXPECT_EQ(App::db->CipherPageSize(), CipherPages::kOldFiles);
    App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Olga')");

    const QString backup = InData("Backups/Old_Backup.sqlite");
    App::CopyDatabase("backed up", {}, backup, false);
    // The page size is read from the backup file itself, so a copy silently converted to another
    // size would be noticed.
    EXPECT_EQ(OldPageFiles::PageSizeOnDisk(backup, Globals::DatabaseKey()), CipherPages::kOldFiles);
    EXPECT_EQ(NameIn(backup, Globals::DatabaseKey()), "Olga");

    App::db->Execute("UPDATE Profiles SET Name = 'Changed'");
    App::CopyDatabase("Database restored", backup, old, false);
    ASSERT_TRUE(App::isConnected);
    EXPECT_EQ(ProfileName(), "Olga");
    // The restored file is opened again with the old page size, so later reads and writes keep
    // matching what is on disk.
    EXPECT_EQ(App::db->CipherPageSize(), CipherPages::kOldFiles);

    const QString plain = InData("Old_Decrypted.db");
    App::CopyDatabase("decrypted", {}, plain, true);
    EXPECT_EQ(NameIn(plain, {}), "Olga");
    // Backup, restore and export report once each, in that order. The export has its own longer
    // text in place of the one passed in.
    ASSERT_EQ(platform.messages.size(), 3);
    EXPECT_EQ(platform.messages.mid(0, 2), QStringList({"backed up", "Database restored"}));
    EXPECT_TRUE(platform.messages.last().startsWith("A decrypted copy of the TSK database"));
    // Neither the restore nor the export may convert the working file.
    EXPECT_EQ(OldPageFiles::PageSizeOnDisk(old, Globals::DatabaseKey()), CipherPages::kOldFiles);
}

TEST_F(DatabaseCopiesTest, AutomaticBackupBeforeChoicesButNotBeforeBackupOrRestore) {
    const QString automatic = InData("Backups/auto.sqlite");
    App::Options.BackupLocation = automatic;
    App::SelectDatabaseDialog("Backup", false);
    App::SelectDatabaseDialog("Restore", false);
    // The location is already set, so the missing file shows that neither of the two dialogs above
    // triggered the copy.
    EXPECT_FALSE(QFileInfo::exists(automatic));
    // The copy is made before the choice, so it appears even though no file name is queued and the
    // dialog gives nothing back.
    App::SelectDatabaseDialog("Open", false);
    EXPECT_EQ(NameIn(automatic, Globals::DatabaseKey()), "Ann");
    // An automatic copy that succeeds stays silent, unlike one started with a message text.
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(App::isConnected);

    // At close the copy is made and the database stays closed.
    App::db->Execute("UPDATE Profiles SET Name = 'Last'");
    App::isClosing = true;
    // With everything empty, the open database goes to the stored backup location and there is no
    // success message to show.
    App::CopyDatabase({}, {}, {}, false);
    EXPECT_EQ(NameIn(automatic, Globals::DatabaseKey()), "Last");
    // The database object still exists at this point; only its connection is closed.
    EXPECT_FALSE(App::db->IsOpen());
}

TEST_F(DatabaseCopiesTest, TheAutomaticBackupReplacesOnlyNewFilesAndDatabases) {
    const QString other = InData("Other.sqlite");
    // Makes a real database under another name, which a backup is allowed to replace.
    App::CopyDatabase({}, {}, other, false);
    ASSERT_TRUE(QFileInfo::exists(other));
    const QString notes = InData("notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("my notes");
    }
    const QString link = InData("link.sqlite");
    ASSERT_TRUE(QFile::link(Working(), link));
    // This path leaves the data folder and enters it again by name, so its text differs from
    // Working() while the file is the same.
    const QString spelled = InData("../Tesselkin/./Family.sqlite");
    platform.messages.clear();

    // An empty string means that the target is accepted; any other text is the reason shown to the
    // user.
    EXPECT_EQ(Globals::BackupTargetRefusal(InData("Backups/new.sqlite")), "");
    EXPECT_EQ(Globals::BackupTargetRefusal(other), "");
    EXPECT_EQ(Globals::BackupTargetRefusal(Working()), "Cannot back a database up onto itself");
    // The link and the roundabout path must be resolved before comparing, or the backup would be
    // written over its own source.
    EXPECT_EQ(Globals::BackupTargetRefusal(link), "Cannot back a database up onto itself");
    EXPECT_EQ(Globals::BackupTargetRefusal(spelled), "Cannot back a database up onto itself");
    EXPECT_EQ(Globals::BackupTargetRefusal(notes),
              QDir::toNativeSeparators(notes) + " is not a TSK database and is not replaced.");
    {
        // Holding the .lock file beside the database stands in for a second window that has it
        // open. The block releases the lock at its end.
        QLockFile otherWindow(other + ".lock");
        // Zero turns off expiry by age, so the lock counts for as long as it is held.
        otherWindow.setStaleLockTime(0);
        ASSERT_TRUE(otherWindow.tryLock(0));
        EXPECT_EQ(Globals::BackupTargetRefusal(other), "Other.sqlite is open in another TSK window.");
    }

    // A location stored in the database file is checked again at every copy.
    App::Options.BackupLocation = notes;
    App::CopyDatabase({}, {}, {}, false);
    EXPECT_EQ(platform.messages, QStringList({QDir::toNativeSeparators(notes) +
                                              " is not a TSK database and is not replaced."}));
    QFile kept(notes);
    // The content is read back because the message alone would not prove that the file was left as
    // it was.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "my notes");
    EXPECT_TRUE(App::isConnected);
}

TEST_F(DatabaseCopiesTest, AFailedBackupCopyLeavesTheOldBackup) {
    const QString automatic = InData("Backups/auto.sqlite");
    App::Options.BackupLocation = automatic;
    // A good first backup is needed, so that there is something to lose when the next copy fails.
    App::CopyDatabase({}, {}, {}, false);
    ASSERT_EQ(NameIn(automatic, Globals::DatabaseKey()), "Ann");
    // The working file now says Bea and the backup Ann, so the final check can tell which of them
    // the backup holds.
    App::db->Execute("UPDATE Profiles SET Name = 'Bea'");
    // A folder in the place of the partial copy makes the copy fail.
    ASSERT_TRUE(QDir().mkpath(automatic + ".partial"));
    platform.messages.clear();
    App::CopyDatabase("Backed Up to auto.sqlite", {}, {}, false);
    // On failure the text passed in is not shown alone but with the failure notice added to it.
    EXPECT_EQ(platform.messages, QStringList({"Backed Up to auto.sqlite failed.  Please restart."}));
    EXPECT_EQ(NameIn(automatic, Globals::DatabaseKey()), "Ann");
}

}  // namespace
