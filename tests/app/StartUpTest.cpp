/*
 * Runs the start of the application, from the options file to the open database, with scripted
 * answers in place of the dialogs. The tests prepare files in a private data folder, queue the
 * answers and file names, call App::Event_Open or App::OpenDatabase, and then check the questions,
 * the messages, the recorded window calls and the bytes on disk. Much of the code makes bad files:
 * foreign, damaged, cut short, under another key, or left with a journal. A refused file must stay
 * byte for byte as it was, so hashes are taken before and after, with the connection closed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <functional>

#include "app/App.h"
#include "app/DatabaseLock.h"
#include "app/MainLink.h"
#include "db/Database.h"
#include "db/DatabaseFiles.h"
#include "db/DatabaseKey.h"
#include "support/AppFixture.h"
#include "support/DamagedPages.h"
#include "support/OldPageFiles.h"

namespace {

// Records what the application core asked of the main window.
class RecordingMain : public MainLink {
public:
    // The object installs itself as the link to the main window and removes itself when destroyed,
    // so two of them must not overlap. The texts keep only their last value, while calls keeps the
    // order of the requests.
    RecordingMain() { Install(this); }
    ~RecordingMain() override { Install(nullptr); }
    void SetTitle(const QString& text) override { title = text; }
    void SetVersionFooter(const QString& text) override { footer = text; }
    void SetStatus(const QString& text) override { status = text; }
    void DisplayVersionMsg() override { calls.append("DisplayVersionMsg"); }
    void UpgradeAncestors() override { calls.append("UpgradeAncestors"); }
    void StartTimers() override { calls.append("StartTimers"); }
    void InstallMenuBar() override { calls.append("InstallMenuBar"); }
    QString title, footer, status;
    QStringList calls;
};

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    // The split keeps an empty last element after a final line end, so a file of three ended lines
    // gives four elements. A file that cannot be opened gives none.
    return QString::fromUtf8(file.readAll()).split('\n');
}

void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // A failure here leaves only the helper, and the calling test goes on. The file is opened
    // without text translation, so the bytes arrive as given, and an existing file is replaced.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// No database is opened in SetUp, unlike in the fixtures for saved settings and sources, because
// most tests here need to arrange the files before the first open.
class StartUpTest : public AppFixture {
protected:
    QString OptionsFile() const { return QDir(DataFolder()).filePath("TSKOptions.txt"); }
    // The titles in the order asked, which lets a test check the whole course of the dialogs in
    // one comparison.
    QStringList QuestionTitles() const {
        QStringList titles;
        for (const auto& question : platform.questions) titles.append(question.title);
        return titles;
    }
    RecordingMain main;
};

TEST_F(StartUpTest, FirstStartMakesTheFoldersAsksAndCreatesTheDatabase) {
    // The name has no extension; the start adds ".sqlite" and remembers the full name.
    const QString chosen = QDir(HomeFolder()).filePath("Documents/Tesselkin/Family");
    platform.answers = {Platform::Answer::Alternate};  // "New"
    platform.fileNames = {chosen};
    App::Event_Open();

    EXPECT_TRUE(QFileInfo(DataFolder()).isDir());
    EXPECT_TRUE(QFileInfo(QDir(DataFolder()).filePath("Backups")).isDir());
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "TSK Database");
    EXPECT_EQ(platform.questions.first().message, "A TSK database could not be found.");
    EXPECT_EQ(platform.questions.first().cancelCaption, "Quit");
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_TRUE(platform.fileDialogs.first().suggestedName.startsWith("TSKDatabase_created_on_"));

    EXPECT_TRUE(App::isConnected);
    EXPECT_TRUE(App::AppLoaded);
    EXPECT_TRUE(QFileInfo::exists(chosen + ".sqlite"));
    EXPECT_EQ(main.title, "TSK 2020r12a (Family.sqlite)");
    EXPECT_EQ(main.footer, "TSK 2020r12a");
    EXPECT_EQ(main.status, App::CreditLine());
    // The order matters: the version message and the ancestor upgrade come before the timers and
    // the menu bar.
    EXPECT_EQ(main.calls,
              QStringList({"DisplayVersionMsg", "UpgradeAncestors", "StartTimers", "InstallMenuBar"}));

    const QStringList lines = ReadLines(OptionsFile());
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(0), "Family.sqlite");
    EXPECT_EQ(lines.at(1), QDir::toNativeSeparators(chosen + ".sqlite"));
    EXPECT_EQ(lines.at(2), "False");
}

TEST_F(StartUpTest, AMissingDocumentsFolderIsMade) {
    // rmdir removes only an empty folder, so this relies on nothing having been put into Documents
    // yet.
    QDir(HomeFolder()).rmdir("Documents");
    App::GetDefaultFolder();
    App::GetBackupFolder();
    EXPECT_TRUE(QFileInfo(QDir(DataFolder()).filePath("Backups")).isDir());
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(platform.quitCount, 0);
}

TEST_F(StartUpTest, FreshOptionsFileHasAnEmptyNameAndTheDataFolder) {
    App::GetDefaultFolder();
    App::CreateOptionsFile();
    const QStringList lines = ReadLines(OptionsFile());
    ASSERT_EQ(lines.size(), 4);  // three lines, each ended
    EXPECT_EQ(lines.at(0), "");
    EXPECT_EQ(lines.at(1), QDir::toNativeSeparators(DataFolder()));
    EXPECT_EQ(lines.at(2), "False");
    // An existing file is left as it is.
    WriteText(OptionsFile(), "x\ny\nTrue\n");
    App::CreateOptionsFile();
    EXPECT_EQ(ReadLines(OptionsFile()).at(0), "x");
}

TEST_F(StartUpTest, RetryLoopAsksItsQuestionsInOrder) {
    // The remembered file is not a database.
    App::GetDefaultFolder();
    const QString bad = QDir(DataFolder()).filePath("Broken.sqlite");
    // The text has 15 bytes, so the file is 3000 bytes long, which is the size compared at the
    // end.
    WriteText(bad, QByteArray("not a database\n").repeated(200));
    WriteText(OptionsFile(), ("Broken.sqlite\n" + bad + "\nFalse\n").toUtf8());

    const QString good = QDir(DataFolder()).filePath("Good.sqlite");
    platform.answers = {
        Platform::Answer::Action,     // "Database Open Issue": Yes
        Platform::Answer::Action,     // "TSK Database": Open, then the dialog is cancelled
        Platform::Answer::Alternate,  // the next pass asks at once: New
    };
    // Answers and file names are used up in order. The empty name is what a cancelled Open dialog
    // returns; the second name goes to New.
    platform.fileNames = {QString(), good};
    App::Event_Open();

    EXPECT_EQ(QuestionTitles(), QStringList({"Database Open Issue", "TSK Database", "TSK Database"}));
    EXPECT_EQ(platform.questions.first().message,
              "Unable to open or create database.  Do you want to try again?");
    EXPECT_EQ(platform.questions.first().alternateCaption, "Quit");
    // An empty caption means that the question has only two buttons, Yes and Quit.
    EXPECT_TRUE(platform.questions.first().cancelCaption.isEmpty());
    EXPECT_TRUE(App::isConnected);
    EXPECT_EQ(App::Options.CurrentDatabase, "Good.sqlite");
    // The four window calls of a finished start, made once although the open took several passes.
    EXPECT_EQ(main.calls.size(), 4);
    // The file that was not a database is untouched.
    EXPECT_EQ(QFileInfo(bad).size(), qint64(QByteArray("not a database\n").size() * 200));
}

TEST_F(StartUpTest, QuitAtTheRetryQuestionDeletesTheOptionsFile) {
    App::GetDefaultFolder();
    const QString bad = QDir(DataFolder()).filePath("Broken.sqlite");
    WriteText(bad, "garbage garbage garbage garbage garbage garbage");
    WriteText(OptionsFile(), ("Broken.sqlite\n" + bad + "\nFalse\n").toUtf8());
    platform.answers = {Platform::Answer::Alternate};  // "Quit"
    App::Event_Open();
    EXPECT_FALSE(App::isConnected);
    EXPECT_EQ(platform.quitCount, 1);
    // With the options file gone, the next start does not go back to the broken path. A refusal
    // because another window has the database open keeps the file instead.
    EXPECT_FALSE(QFileInfo::exists(OptionsFile()));
    EXPECT_TRUE(main.calls.isEmpty());
}

TEST_F(StartUpTest, WrongKeyFailsSilently) {
    OpenNewDatabase("Keyed.sqlite");
    // The first connection must be gone before the key changes, so that OpenDatabase has to apply
    // the key to the file again.
    App::db.reset();
    platform.messages.clear();
    qputenv("TSK_DATABASE_KEY", "another-key");
    EXPECT_FALSE(App::OpenDatabase());
    // The variable belongs to the whole process. It has to be removed before the second open below
    // and before later tests, which need the normal key.
    qunsetenv("TSK_DATABASE_KEY");
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(App::OpenDatabase());
}

QByteArray FileHash(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty result, whereas an empty file still has a hash. Two failed
    // reads would compare equal, so a test may first check that its hash is not empty.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QByteArray RandomBytes(int size) {
    // The size is also the seed, so the same size gives the same bytes in every run and a failure
    // can be repeated.
    QRandomGenerator random(size);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) byte = char(random.bounded(256));
    return bytes;
}

// A database of many pages with a table of rows, under the key (none when empty).
void WriteDatabase(const QString& path, const QByteArray& key) {
    Database db(path);
    db.Create(key);
    db.Execute("CREATE TABLE Filler (Text TEXT)");
    // One transaction around the 200 inserts avoids a commit for each row. The rows hold 100,000
    // characters, enough to spread over many pages.
    db.Execute("BEGIN");
    for (int i = 0; i < 200; ++i) db.Execute("INSERT INTO Filler VALUES (?)", {QString(500, 'x')});
    db.Execute("COMMIT");
}

void Truncate(const QString& path) {
    QFile file(path);
    // Half of the file keeps the first page, so the key still fits and only the missing rest gives
    // the file away.
    ASSERT_TRUE(file.resize(file.size() / 2));
}

// A way to make one bad file and the reason that the start must give for it. make gets a path
// where no file exists yet.
struct BadFileCase {
    const char* name;
    std::function<void(const QString&)> make;
    QString reason;
};

// GoogleTest finds this function by the argument's type and prints the name of the case instead of
// its raw bytes, so it has to stay in the same namespace as the struct.
void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class BadFileAtStartUp : public StartUpTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileAtStartUp, TheQuestionNamesTheReasonAndTheFileStaysAsItWas) {
    App::GetDefaultFolder();
    const QString path = QDir(DataFolder()).filePath("Bad.sqlite");
    GetParam().make(path);
    WriteText(OptionsFile(), ("Bad.sqlite\n" + path + "\nFalse\n").toUtf8());
    const QByteArray before = FileHash(path);
    // Shows that the case really made a readable file; without it two failed reads would pass as
    // an unchanged file.
    ASSERT_FALSE(before.isEmpty());
    platform.answers = {Platform::Answer::Alternate};  // "Quit"
    App::Event_Open();

    ASSERT_EQ(QuestionTitles(), QStringList({"Database Open Issue"}));
    EXPECT_EQ(platform.questions.first().message,
              "Unable to open or create database.  Do you want to try again?");
    // The explanation is the reason for this file followed by a fixed hint about the Documents
    // folder.
    EXPECT_EQ(platform.questions.first().explanation,
              GetParam().reason +
                  "\n\nTSK for the 64-bit Mac requires the database to be located in the "
                  "Documents folder.");
    EXPECT_EQ(FileHash(path), before);
    EXPECT_FALSE(App::isConnected);
}

TEST_F(StartUpTest, OpeningAnIntactCurrentFileWritesNothing) {
    OpenNewDatabase("Family.sqlite");
    // These saves write beforehand what an open would otherwise complete, so the open below has
    // nothing left to write.
    App::SaveSettings();
    App::SaveSources();
    App::SaveProviders();
    App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
    App::SaveOptions();
    App::db.reset();
    App::isConnected = false;
    const QString path = QDir(DataFolder()).filePath("Family.sqlite");
    const QByteArray before = FileHash(path);
    App::Event_Open();
    ASSERT_TRUE(App::isConnected);
    // SQLite counts here the rows inserted, updated or deleted since the connection was opened.
    // Changes to the schema are not in the count; the hash below covers those.
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), 0);
    App::SaveSettings();
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), 0) << "the same settings again";
    // Closed first, so that the hash is taken from a file that no connection is using.
    App::db->Close();
    EXPECT_EQ(FileHash(path), before);
    EXPECT_TRUE(platform.questions.isEmpty());

    // The new connection starts counting from zero, so the 1 below stands for the single update of
    // the Settings row.
    ASSERT_TRUE(App::db->Connect(Globals::DatabaseKey()));
    App::Options.Privatize = !App::Options.Privatize;
    App::SaveSettings();
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), 1) << "a changed setting is written";
}

// A current file as the program leaves it, with its Settings row, a relative
// and pages of research notes; closed. Before it is closed, the change makes
// it a file that the open has to write.
struct CurrentFile {
    QString path;
    qint64 notesPage = 0;       // the root page of the notes
    qint64 notesIndexPage = 0;  // the root page of their index
};

// App::db must already be open on Family.sqlite in this folder: the path is built from the folder
// and not taken from the connection.
CurrentFile MakeCurrentFile(
    const QString& dataFolder, const std::function<void()>& change = [] {}) {
    CurrentFile file{QDir(dataFolder).filePath("Family.sqlite")};
    App::SaveSettings();
    App::SaveSources();
    App::SaveProviders();
    // ConvertedLinks is 1 so that the open finds no links to convert; the case LinksToConvert sets
    // it back to 0.
    App::db->Execute("INSERT INTO Relatives (Relative_Name, ConvertedLinks) VALUES ('Ann Lee', 1)");
    App::db->Execute("BEGIN");
    // The 300 notes hold 150,000 characters, so the notes take many pages and their index is
    // stored apart from them.
    for (int i = 0; i < 300; ++i)
        App::db->Execute("INSERT INTO RelativeNotes (RelativeId, Research_Notes) VALUES (1, ?)",
                         {QString(500, 'x')});
    App::db->Execute("COMMIT");
    // SQLite lists the root page of each table and index in sqlite_master. It must be read while
    // the connection is open, before the file is damaged.
    const auto root = [](const char* name) {
        return App::db->Query("SELECT rootpage FROM sqlite_master WHERE name = ?", {name})
            .Value(0)
            .toLongLong();
    };
    file.notesPage = root("RelativeNotes");
    file.notesIndexPage = root("NotesIndex");
    change();
    // Remembers the path in the options file, so that Event_Open finds this file without asking.
    App::SaveOptions();
    // The connection is dropped before the caller damages or hashes the file.
    App::db.reset();
    App::isConnected = false;
    return file;
}

// A current file, closed, with a page of its research notes damaged.
QString CurrentFileWithADamagedPage(const QString& dataFolder) {
    const CurrentFile file = MakeCurrentFile(dataFolder);
    // SQLite numbers pages from 1 but DamagePage counts from 0, so root page 12 would be passed as
    // 11.
    DamagePage(file.path, file.notesPage - 1);
    return file.path;
}

// Damage done to the closed file, after MakeCurrentFile has returned.
struct DamageCase {
    const char* name;
    std::function<void(const CurrentFile&)> make;
};

// A change made through App::db while the file is still open. Each one leaves the open something
// to write.
struct WriteCase {
    const char* name;
    std::function<void()> change;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// Each test gets one kind of damage together with one reason to write, so the three of each make
// nine tests.
class DamagedFileThatTheOpenWrites
    : public StartUpTest,
      public ::testing::WithParamInterface<std::tuple<DamageCase, WriteCase>> {};

// The open finds the damage before its first change reaches the file, and
// refuses the file without writing it or showing a message of its own.
TEST_P(DamagedFileThatTheOpenWrites, TheOpenFailsAndTheFileStaysAsItWas) {
    const auto& [damage, write] = GetParam();
    OpenNewDatabase("Family.sqlite");
    const CurrentFile file = MakeCurrentFile(DataFolder(), write.change);
    damage.make(file);
    // Taken after the damage, so that it stands for the file as the open finds it.
    const QByteArray before = FileHash(file.path);
    platform.messages.clear();
    EXPECT_FALSE(App::OpenDatabase());
    // OpenDatabase shows nothing itself and leaves the reason here; Event_Open puts it into its
    // question.
    EXPECT_EQ(App::OpenFailure, "The file is damaged.");
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join("|").toStdString();
    EXPECT_EQ(FileHash(file.path), before);
    // A journal left beside the file would show that a write had been started.
    EXPECT_FALSE(QFileInfo::exists(file.path + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFileThatTheOpenWrites,
    ::testing::Combine(
        ::testing::Values(DamageCase{"DataPage",
                                     [](const CurrentFile& file) {
                                         DamagePage(file.path, file.notesPage - 1);
                                     }},
                          DamageCase{"IndexPage",
                                     [](const CurrentFile& file) {
                                         // The table's own pages are intact here, so a check that
                                         // read only the rows and not the index would miss this
                                         // damage.
                                         DamagePage(file.path, file.notesIndexPage - 1);
                                     }},
                          DamageCase{"CutInsideTheLastPage",
                                     [](const CurrentFile& file) {
                                         // Less than one page is removed, so the file no longer
                                         // ends on a page boundary although nearly all its content
                                         // is there.
                                         QFile cut(file.path);
                                         ASSERT_TRUE(cut.resize(cut.size() - 1000));
                                     }}),
        ::testing::Values(
            // The settings saved at the open complete the option list.
            WriteCase{"SettingsToComplete",
                      [] { App::db->Execute("UPDATE Settings SET DisplayOptions = ''"); }},
            WriteCase{"IndexToMake", [] { App::db->Execute("DROP INDEX emailIndex"); }},
            WriteCase{"LinksToConvert",
                      [] { App::db->Execute("UPDATE Relatives SET ConvertedLinks = 0"); }})),
    [](const auto& info) {
        // Joins the two names, as in DataPageIndexToMake. GoogleTest accepts only letters, digits
        // and underscores, and each name must be unique.
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// The remembered file is refused at the open as damaged, and left as it was.
void ExpectRefusedAsDamaged(ScriptedPlatform& platform, const QString& path) {
    const QByteArray before = FileHash(path);
    platform.answers = {Platform::Answer::Alternate};  // "Quit"
    App::Event_Open();
    EXPECT_FALSE(App::isConnected);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "Database Open Issue");
    EXPECT_TRUE(platform.questions.first().explanation.startsWith("The file is damaged."));
    EXPECT_EQ(FileHash(path), before);
}

// The open reads an intact current file only where it uses it: a damaged page
// elsewhere is reported when it is read. After a write that did not finish the
// engine writes the file at its first read, so the file is checked whole.
TEST_F(StartUpTest, ACurrentFileIsCheckedWholeOnlyAfterAnUnfinishedWrite) {
    OpenNewDatabase("Family.sqlite");
    const QString path = CurrentFileWithADamagedPage(DataFolder());
    const QByteArray before = FileHash(path);
    platform.messages.clear();
    App::Event_Open();
    EXPECT_TRUE(App::isConnected) << platform.messages.join("|").toStdString();
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join("|").toStdString();
    // The same file that opened without complaint fails the check of the whole database, which
    // shows that the damage was there and was not looked for at the open.
    EXPECT_EQ(Globals::DamageReason(*App::db), "The file is damaged.");
    App::db->Close();
    EXPECT_EQ(FileHash(path), before);
    App::db.reset();
    App::isConnected = false;

    // The bytes are no usable journal; its presence beside the database is enough to make the open
    // check everything. The database itself is the same file that was accepted above.
    WriteText(path + "-journal", RandomBytes(600));
    ExpectRefusedAsDamaged(platform, path);
}

// A file that the open must upgrade is checked whole before the first write.
TEST_F(StartUpTest, AFileThatTheOpenMustUpgradeIsCheckedBeforeItIsWritten) {
    OpenNewDatabase("Family.sqlite");
    // The extra table makes the file one that needs an upgrade. It has to be created while the new
    // database is still open, which is before the helper closes it.
    App::db->Execute("CREATE TABLE Marriages (Id INTEGER)");
    ExpectRefusedAsDamaged(platform, CurrentFileWithADamagedPage(DataFolder()));
}

// An encrypted first page that cannot be read looks the same under a wrong key, after damage, or
// in a foreign file, so the text has to name the three possibilities.
const QString kKeyOrNot =
    "The database key does not fit this file, or the file's first page is damaged, or the file "
    "is not a TSK database. A damaged database can be replaced by a backup (File -> Restore "
    "Database).";

// SQLite page sizes are powers of two from 512 to 65536. The 5000 random bytes are no multiple of
// any of them, so that file is known to be foreign, while 8192 bytes could be whole encrypted
// pages. That is why the two random files get different reasons.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFileAtStartUp,
    ::testing::Values(
        BadFileCase{"RandomBytes", [](const QString& path) { WriteText(path, RandomBytes(5000)); },
                    "The file is not a TSK database."},
        // Whole pages of random bytes cannot be told from a file under another key.
        BadFileCase{"RandomWholePages",
                    [](const QString& path) { WriteText(path, RandomBytes(8192)); }, kKeyOrNot},
        BadFileCase{"AnotherKey", [](const QString& path) { WriteDatabase(path, "OtherKey1"); },
                    kKeyOrNot},
        BadFileCase{"AnotherKeyOldPages",
                    [](const QString& path) { OldPageFiles::Make(path, "OtherKey1"); }, kKeyOrNot},
        BadFileCase{"NoEncryption", [](const QString& path) { WriteDatabase(path, {}); },
                    "The file is not a TSK database."},
        BadFileCase{"OneDamagedPage",
                    [](const QString& path) {
                        WriteDatabase(path, Globals::DatabaseKey());
                        // Without a page number the damage falls outside the first page: the key
                        // still fits, and the reason can be stated exactly.
                        DamagePage(path);
                    },
                    "The file is damaged."},
        BadFileCase{"DamagedFirstPage",
                    [](const QString& path) {
                        WriteDatabase(path, Globals::DatabaseKey());
                        // Page 0 is the first one, on which the key is tried, so this damage looks
                        // like a wrong key.
                        DamagePage(path, 0);
                    },
                    kKeyOrNot},
        BadFileCase{"Truncated",
                    [](const QString& path) {
                        WriteDatabase(path, Globals::DatabaseKey());
                        // The first page survives the cut, so this counts as damage and not as a
                        // question of the key.
                        Truncate(path);
                    },
                    "The file is damaged."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, AnEmptyFileAtTheRememberedPathBecomesAnOwnerOnlyDatabase) {
    App::GetDefaultFolder();
    const QString path = QDir(DataFolder()).filePath("Empty.sqlite");
    // A file of zero bytes holds nothing to lose, so the open treats it as a new database instead
    // of refusing it.
    WriteText(path, "");
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // The permissions are opened to everyone first, so the check below shows that the open narrows
    // them even on a file it did not create.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | others));
    App::Options.CurrentDatabase = "Empty.sqlite";
    App::Options.dbFolder = path;
    EXPECT_TRUE(App::OpenDatabase());
    EXPECT_TRUE(App::db->HasTable("Relatives"));
    App::db->Close();
    EXPECT_GT(QFileInfo(path).size(), 0);
    // True if even one of the four bits is left.
    EXPECT_FALSE(QFileInfo(path).permissions() & others);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(StartUpTest, ACreationThatTheFileSystemRefusesIsReported) {
    App::GetDefaultFolder();
    platform.answers = {Platform::Answer::Alternate};  // "New"
    // The parent folder does not exist, and the open does not make it; the end of the message is
    // SQLite's own text for a file it cannot open.
    platform.fileNames = {QDir(HomeFolder()).filePath("no such folder/Family.sqlite")};
    EXPECT_FALSE(App::OpenDatabase());
    EXPECT_EQ(
        platform.messages,
        QStringList({"The database file could not be created: unable to open database file"}));
    // The chosen name stays in the options although no file was made.
    EXPECT_EQ(App::Options.CurrentDatabase, "Family.sqlite");
}

// A damaged options file: the remembered path names no file.
TEST_F(StartUpTest, ARememberedPathThatNamesNoFileAsksForTheDatabase) {
    OpenNewDatabase("Family.sqlite");
    App::db.reset();
    const QString family = QDir(DataFolder()).filePath("Family.sqlite");
    const QString home = HomeFolder();
    // Nine characters off the end of Family.sqlite leave "Fami", and seven leave "Family", to
    // which the tab is added. A call that takes C strings stops at a NUL, so the file that must
    // not appear there is "Fam". neverMade is empty where the path, or its part before the NUL,
    // names something that exists.
    const struct {
        const char* what;
        QString path;
        QString neverMade;  // a file that the open must not create
    } cases[] = {
        {"missing", QDir(DataFolder()).filePath("Gone.sqlite"),
         QDir(DataFolder()).filePath("Gone.sqlite")},
        {"cut short", family.left(family.size() - 9), family.left(family.size() - 9)},
        {"a folder", DataFolder(), {}},
        {"a control character", QDir(DataFolder()).filePath("Fam\x01ily.sqlite"),
         QDir(DataFolder()).filePath("Fam\x01ily.sqlite")},
        {"a tab", family.left(family.size() - 7) + "\t.sqlite",
         family.left(family.size() - 7) + "\t.sqlite"},
        {"a NUL", home + "/Fam" + QChar(0) + "ily.sqlite", home + "/Fam"},
        {"a NUL after the file's name", family + QChar(0) + "x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an application that is not connected and has not been asked to
        // quit; leftovers of the case before would change the course of the dialogs.
        App::db.reset();
        App::isConnected = false;
        App::QuitRequested = false;
        platform.questions.clear();
        platform.answers = {Platform::Answer::Action};  // "Open"
        // Family.sqlite from the first line of the test is picked in the dialog, so every case
        // ends with the same open database.
        platform.fileNames = {family};
        WriteText(OptionsFile(), "Family.sqlite\n" + c.path.toUtf8() + "\nFalse\n");
        App::Event_Open();
        EXPECT_EQ(QuestionTitles(), QStringList({"TSK Database"}));
        EXPECT_TRUE(App::isConnected);
        EXPECT_EQ(App::db->Path(), family);
        if (!c.neverMade.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.neverMade));
        }
        // The bad path is replaced by the chosen one, so the next start does not ask again.
        // value() gives an empty text if the file has fewer lines.
        EXPECT_EQ(ReadLines(OptionsFile()).value(1), QDir::toNativeSeparators(family));
    }
    // One case remembers the data folder itself as the database; it must still be a folder
    // afterwards.
    EXPECT_TRUE(QFileInfo(DataFolder()).isDir());
}

TEST_F(StartUpTest, CreatedFilesAndFoldersAreOwnerOnly) {
    OpenNewDatabase("Private.sqlite");
    App::SaveOptions();
    const auto group = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    for (const QString& path : {DataFolder(), QDir(DataFolder()).filePath("Private.sqlite"),
                                OptionsFile()}) {
        EXPECT_FALSE(QFileInfo(path).permissions() & group) << path.toStdString();
    }
}

TEST_F(StartUpTest, OptionsFileLinesAndTheDeltaSwitch) {
    // The third line of the options file turns on the resize switch and the first line of
    // Delta.txt the other. "True", "TRUE" and "true" count, while " True" with a space, "1",
    // "yes", an empty line and a missing line do not. Lines after the third are ignored.
    struct Case {
        QByteArray options;
        QByteArray delta;  // empty: no Delta.txt
        // The value expected in UseResizeMyControls; extra is the one expected in App::Delta.
        bool resize;
        bool extra;
        QString database;
    };
    const Case cases[] = {
        {"a.sqlite\n/x/a.sqlite\n", "", false, false, "a.sqlite"},
        {"a.sqlite\n/x/a.sqlite\nTRUE\nFalse\nignored\n", "True\nFalse\n", true, true, "a.sqlite"},
        {"\n/x/a.sqlite\n True\n", "true", false, true, ""},
        {"b\n/x/b\n1\n", "yes", false, false, "b"},
        {"b\n/x/b\ntrue\n", "\n", true, false, "b"},
    };
    App::GetDefaultFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.toStdString());
        // The switches are global, so they are set to false before each load; otherwise a true
        // from the case before could hide a line that was not understood.
        App::UseResizeMyControls = false;
        App::Delta = false;
        App::Options = UserOptions();
        WriteText(OptionsFile(), c.options);
        const QString delta = QDir(DataFolder()).filePath("Delta.txt");
        // A file left by the case before would be read again in a case that wants none.
        QFile::remove(delta);
        if (!c.delta.isEmpty()) WriteText(delta, c.delta);
        App::LoadOptions();
        EXPECT_EQ(App::UseResizeMyControls, c.resize);
        EXPECT_EQ(App::Delta, c.extra);
        EXPECT_EQ(App::Options.CurrentDatabase, c.database);
    }
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(StartUpTest, UnhandledErrorShowsItsMessageDeletesOptionsAndQuits) {
    App::GetDefaultFolder();
    App::CreateOptionsFile();
    // The error text goes after the fixed message. Deleting the options file means that the next
    // start does not go straight back to the same database.
    App::Event_UnhandledException("x");
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(platform.messages.first(),
              "TSK has encountered an unexpected error and needs to shut down.  Please restart and "
              "remember to backup your database frequently.  \n\nx");
    EXPECT_FALSE(QFileInfo::exists(OptionsFile()));
    EXPECT_EQ(platform.quitCount, 1);
}

TEST_F(StartUpTest, ConstantsAndRandomColours) {
    ASSERT_EQ(App::ChrSize.size(), 23);
    EXPECT_EQ(App::ChrSize.at(0), 250);
    EXPECT_EQ(App::ChrSize.at(20), 48);
    EXPECT_EQ(App::ChrSize.at(21), 52);
    EXPECT_EQ(App::ChrSize.at(22), 155);
    EXPECT_EQ(App::CRLF(), QString("\r\n"));
    EXPECT_EQ(App::Comma(), ",");
    EXPECT_EQ(App::VersionText(), "TSK 2020r12a");
    // Both ends, 2 and 18, are allowed. The values are random, so many draws are made to bring out
    // one that lies outside.
    for (int i = 0; i < 2000; ++i) {
        const int value = App::RandomGen();
        ASSERT_GE(value, 2);
        ASSERT_LE(value, 18);
    }
    // An index below zero and the first one past the end both give black instead of reading
    // outside the list.
    EXPECT_EQ(App::GetColor(-1), App::ColorBlack);
    EXPECT_EQ(App::GetColor(App::DefaultColors.size()), App::ColorBlack);
}

TEST_F(StartUpTest, FileDialogFiltersCarryTheFileTypesNames) {
    const struct {
        // A reference to the application's own object, so the filter is built from the definition
        // in use and not from a copy.
        const App::FileType& type;
        const char* filter;
    } cases[] = {
        {App::dbType, "sqlite database/sqlite (*.sqlite)"},
        {App::dbDecrypted, "decrypted database/db (*.db)"},
        {App::csvType, "comma separated values/csv (*.csv)"},
        {App::textType, "text file/txt (*.txt)"},
        {App::gedcomType, "gedcom/ged (*.ged)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type.Filter(), c.filter);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    // A missing file and an empty one give the same result, so a comparison means something only
    // after a check that the first reading was not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A second start while another program has the database open changes nothing
// that the other program owns, and tells only why.
TEST_F(StartUpTest, ARefusedSecondStartLeavesTheOptionsFileAndTheLock) {
    OpenNewDatabase("Family.sqlite");
    const QString path = App::db->Path();
    App::db.reset();
    // Closing the database does not give up its lock. This process must release it before the
    // other lock object can take it.
    Globals::UnlockDatabase();
    App::isConnected = false;
    QLockFile other(path + ".lock");
    // Zero turns off the expiry by age, so the lock cannot be taken for a leftover while the test
    // runs.
    other.setStaleLockTime(0);
    // A wait of zero milliseconds: the lock is free now, or the test stops here.
    ASSERT_TRUE(other.tryLock(0));
    const QByteArray options = Bytes(OptionsFile());
    const QByteArray lock = Bytes(path + ".lock");
    ASSERT_FALSE(options.isEmpty());

    platform.answers = {Platform::Answer::Alternate};  // "Quit"
    App::Event_Open();
    // The close is part of the test too: it must neither save the options nor remove a lock that
    // belongs to the other holder.
    App::Event_Close();

    EXPECT_FALSE(App::isConnected);
    // One quit for both calls, so the close after a refused start does not ask for another.
    EXPECT_EQ(platform.quitCount, 1);
    ASSERT_EQ(QuestionTitles(), QStringList({"Database Open Issue"}));
    EXPECT_EQ(platform.questions.first().explanation, "Family.sqlite is open in another TSK window.");
    EXPECT_EQ(Bytes(OptionsFile()), options);
    EXPECT_EQ(Bytes(path + ".lock"), lock);
    EXPECT_TRUE(other.isLocked());
}

// A write that did not finish left its journal: the file and the journal are
// kept in the backups folder as they stood before the engine replays the journal.
TEST_F(StartUpTest, AnUnfinishedWriteIsKeptInTheBackupsBeforeTheOpen) {
    OpenNewDatabase("Family.sqlite");
    const QString path = App::db->Path();
    App::db.reset();
    App::isConnected = false;
    const QByteArray journal = RandomBytes(600);
    WriteText(path + "-journal", journal);
    // Read before the open, because the engine may change the database or delete the journal while
    // it recovers.
    const QByteArray file = Bytes(path);

    App::Event_Open();
    ASSERT_TRUE(App::isConnected) << App::OpenFailure.toStdString();

    const QDir backups(QDir(DataFolder()).filePath("Backups"));
    // The name starts with that of the database, and the rest is matched by a wildcard. Exactly
    // one copy may be made for one open.
    const QStringList kept = backups.entryList({"Family_Before_Recovery_*.sqlite"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << backups.entryList().join(" ").toStdString();
    const QString copy = backups.filePath(kept.first());
    EXPECT_EQ(Bytes(copy), file);
    // The journal keeps the name of its database with "-journal" added, so the engine would find
    // the pair together if the copy were opened.
    EXPECT_EQ(Bytes(copy + "-journal"), journal);
    for (const QString& each : {copy, copy + "-journal"}) {
        // The copies hold the same data as the database, so group and others must have no access
        // to either of them.
        EXPECT_EQ(QFileInfo(each).permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions())
            << each.toStdString();
    }
}

}  // namespace
