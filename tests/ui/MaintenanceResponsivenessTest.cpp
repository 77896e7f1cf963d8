/*
 * Runs the long database commands on a large generated database and checks that the window stays
 * responsive and that a cancel undoes the work. The first test fills a new database and saves it
 * as a file for the whole program; SetUp then copies that file over each test's own database and
 * reopens it. Two tables, kCommands and kCancellable, describe the commands, and each entry
 * becomes a test of its own. Answers and file names have to be queued before a command runs,
 * because the command takes them while it works.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "app/App.h"
#include "db/DatabaseFiles.h"
#include "db/DatabaseKey.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "maintenance/CleanupRoutines.h"
#include "maintenance/RelativeRoutines.h"
#include "support/UiGapProbe.h"
#include "support/WorkerProbe.h"
#include "ui/MainFixture.h"

namespace {

// The size of the generated database: large enough that each command below
// runs for seconds on the test machine.
constexpr int kRelatives = 8000;
constexpr int kSegments = 450000;
constexpr int kTriangulations = 550000;

// Start of a statement that counts from 1 to the number put in for %1; the caller appends an
// INSERT that selects from n. The recursion adds i + 1 while i is below the limit, so with 8000
// the last row is 8000. The blank at the end keeps the two parts of the statement apart.
const QString kNumbers =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ";

// Writes more than a million rows in one transaction, because a commit for each statement or row
// would cost far more time. It expects an empty database: the rows below refer to profile 1, which
// is the Id that Ann gets only as the first profile.
void Fill() {
    Transaction fill(*App::db);
    App::db->Execute("INSERT INTO Profiles (Name, Profile_Order) VALUES ('Ann', 1)");
    // The Ids are set explicitly to 1 to 8000, so the expression i % 8000 + 1 used further down
    // always meets an existing relative.
    App::db->Execute(kNumbers.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    App::db->Execute(kNumbers.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (RelativeId, ProfileId) SELECT i, 1 FROM n");
    // Spreads the segments over the relatives and 22 chromosomes. For i = 8000 this gives relative
    // 1, chromosome 8000 % 22 + 1 = 15, start 296000, end 1196000 and 7 cMs. The largest start is
    // 450000 * 37 = 16650000, below the modulus, so no two segments share a start.
    App::db->Execute(kNumbers.arg(kSegments) +
                     "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, "
                     "Match_Source, Chr, Start_Point, End_Point, cMs, SNPs) SELECT 1, 'Ann', "
                     "i % " +
                     QString::number(kRelatives) +
                     " + 1, 'Relative ' || i, 1, "
                     "i % 22 + 1, i * 37 % 100000000, i * 37 % 100000000 + 900000, 7 + i % 40, 800 "
                     "FROM n");
    // Pairs relatives that lie 7 apart, wrapping at the end, so a relative is never paired with
    // itself. For i = 7999 the pair is 8000 and 7.
    App::db->Execute(kNumbers.arg(kTriangulations) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr, Start_Point, "
                     "End_Point, cMs) SELECT i % " +
                     QString::number(kRelatives) + " + 1, (i + 7) % " +
                     QString::number(kRelatives) +
                     " + 1, i % 22 + 1, i * 41 % 100000000, i * 41 % 100000000 + 700000, 9 FROM n");
    fill.Commit();
}

class MaintenanceResponsivenessTest : public MainFixture {
  protected:
    // The order matters. The new database supplies the path and the tables, BigFile may still need
    // it open to fill it, and it has to be closed before the copy replaces its file. A fatal
    // failure here makes gtest skip the test body.
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Big.sqlite");
        // Despite its name, dbFolder holds the path of the database file itself, as its use as a
        // copy target shows.
        const QString working = App::Options.dbFolder;
        const QString big = BigFile();
        // In the first test BigFile has closed the database already; in later ones the big file is
        // ready and the new database is still open, so this call is needed for those.
        App::db->Close();
        QString error;
        ASSERT_TRUE(Globals::CopyDatabaseFile(big, working, error)) << error.toStdString();
        App::isConnected = App::OpenDatabase();
        ASSERT_TRUE(App::isConnected);
        App::GetBackupFolder();
        window->show();
        // The cancel test compares the complete list of messages, so what opening the database may
        // have reported must not remain in it.
        platform.messages.clear();
    }

    // Made once for the test program from the open database, copied for each test.
    static QString BigFile() {
        // Both objects are static, so the folder and its file last until the program ends and
        // serve both test suites.
        static QTemporaryDir folder;
        // The initialiser runs once, on the first call. It closes the database before copying, so
        // that the copy is taken from a finished file.
        static const QString path = [] {
            const QString made = folder.filePath("Big.sqlite");
            Fill();
            App::db->Close();
            QString error;
            // ADD_FAILURE is used because an ASSERT macro needs a function without a return value,
            // and this lambda returns the path.
            if (!Globals::CopyDatabaseFile(App::Options.dbFolder, made, error))
                ADD_FAILURE() << error.toStdString();
            return made;
        }();
        return path;
    }

    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    // The table name is put straight into the statement, since SQL can't bind a name as a
    // parameter.
    qint64 Count(const QString& table) {
        return App::db->Query("SELECT count(*) AS n FROM " + table).Integer("n");
    }
};

// One row of the command table. The shown texts are regular expressions that must match a complete
// painted line, which is why the dots in file names are escaped.
struct Command {
    // Also becomes the last part of the test's name, so it must be unique in the table and consist
    // of letters, digits or underscores.
    const char* name;
    // A line that the box paints while the command works: what runs and how far.
    const char* shown;
    // Scripts the answers and file names and runs the command.
    std::function<void(Main&, ScriptedPlatform&, const QString& dataFolder)> run;
    // Makes the files that the command needs, before it is timed.
    std::function<void(const QString& dataFolder)> prepare = [](const QString&) {};
    // A second line that the box paints, of a later step of the command.
    const char* shownLater = nullptr;
};

// Shared by the step that makes the file and the step that opens it, so both use the same path.
QString OtherFile(const QString& dataFolder) { return QDir(dataFolder).filePath("Other.sqlite"); }

QString RestoredBackup(const QString& dataFolder) {
    return QDir(dataFolder).filePath("Backups/Big_Backup_0.sqlite");
}

// gtest finds this overload through the type's namespace and prints the name in its reports in
// place of the raw bytes of the struct.
void PrintTo(const Command& command, std::ostream* out) { *out << command.name; }

const Command kCommands[] = {
    {"Defrag", "Defragmenting Big\\.sqlite: \\d+ s",
     [](Main&, ScriptedPlatform& platform, const QString&) {
         platform.answers = {Platform::Answer::Action};
         Globals::Vacuum();
     }},
    {"BackupDatabase", "Copying Big\\.sqlite: \\d+ of \\d+ MB",
     [](Main& window, ScriptedPlatform& platform, const QString& data) {
         platform.fileNames = {QDir(data).filePath("Backups/Big_Backup_1.sqlite")};
         window.BackupDatabase_Action();
     }},
    {"RestoreDatabase", "Restoring Big\\.sqlite: \\d+ of \\d+ MB",
     [](Main& window, ScriptedPlatform& platform, const QString& data) {
         platform.fileNames = {RestoredBackup(data)};
         platform.answers = {Platform::Answer::Action};
         window.RestoreDatabase_Action();
     },
     [](const QString& data) {
         QString error;
         // Copies the working database while it is open, so the restore brings back the same rows.
         // An ASSERT that fails in here leaves only this lambda, and the test goes on to run the
         // command.
         ASSERT_TRUE(Globals::CopyDatabaseFile(App::Options.dbFolder, RestoredBackup(data), error));
     },
     // The restored file is opened on the worker too.
     "Opening Big\\.sqlite: \\d+ s"},
    {"OpenDatabase", "Opening Other\\.sqlite: \\d+ s",
     [](Main& window, ScriptedPlatform& platform, const QString& data) {
         platform.fileNames = {OtherFile(data)};
         window.OpenMenu_Action();
     },
     [](const QString& data) {
         QString error;
         ASSERT_TRUE(Globals::CopyDatabaseFile(App::Options.dbFolder, OtherFile(data), error));
     }},
    {"SaveAs", "Copying Big\\.sqlite: \\d+ of \\d+ MB",
     [](Main& window, ScriptedPlatform& platform, const QString& data) {
         // Nothing prepares this file: the command makes it and then opens it, hence the second
         // line about opening. The empty prepare function is written out only to reach the field
         // after it.
         platform.fileNames = {OtherFile(data)};
         window.SaveAs_Action();
     },
     [](const QString&) {}, "Opening Other\\.sqlite: \\d+ s"},
    {"DecryptDatabase", "Writing a decrypted copy of Big\\.sqlite: \\d+ s",
     [](Main& window, ScriptedPlatform& platform, const QString& data) {
         platform.answers = {Platform::Answer::Action};
         platform.fileNames = {QDir(data).filePath("Plain.sqlite")};
         window.DecryptDatabase_Action();
     }},
    {"DeleteAllRelativeData", "Deleting all relative and segment data \\(step \\d of 8\\): \\d+ s",
     [](Main&, ScriptedPlatform& platform, const QString&) {
         platform.answers = {Platform::Answer::Action};
         RelativeRoutines::DeleteAllRelativeData([](qint64) {});
     }},
    {"RemoveSegmentData", "Removing DNA segments: \\d+ s",
     [](Main&, ScriptedPlatform& platform, const QString&) {
         // Two answers are queued because a second question, about defragmenting, can follow once
         // the segments are gone.
         platform.answers = {Platform::Answer::Action, Platform::Answer::Action};
         CleanupRoutines::RemoveSegmentData();
     }},
};

class MaintenanceCommandResponsiveness : public MaintenanceResponsivenessTest,
                                         public ::testing::WithParamInterface<Command> {};

// The command works off the window thread while the window keeps handling
// its events, and every box it shows has been painted before its work begins.
TEST_P(MaintenanceCommandResponsiveness, KeepsTheWindowAnsweringBehindAPaintedBox) {
    // Runs before the probe exists, so copying files for the command isn't counted as its work.
    GetParam().prepare(DataFolder());
    // The scripts of the command go to this platform and not to the fixture's own, so its boxes
    // and answers are the ones that count here.
    PaintedBoxPlatform boxes(window.get());
    const WorkerProbe worker;
    GetParam().run(*window, boxes, DataFolder());
    EXPECT_FALSE(boxes.works.isEmpty()) << "the command shows a box while it works";
    EXPECT_GE(worker.Works(), 1) << "the command works off the window thread";
    // Works() counts the pieces of work done off the window thread and Served() those during which
    // the window answered. Equality means that no piece held the window up.
    EXPECT_EQ(worker.Served(), worker.Works())
        << "the window handled its events while the work ran; boxes: "
        << boxes.ShownTexts().join(" | ").toStdString();
    for (const char* shown : {GetParam().shown, GetParam().shownLater}) {
        // The later line is null for a command that has no second step to look for.
        if (!shown) continue;
        EXPECT_TRUE(boxes.ShownTexts().indexOf(
                        QRegularExpression(QRegularExpression::anchoredPattern(shown))) >= 0)
            << shown << " in " << boxes.ShownTexts().join(" | ").toStdString();
    }
    EXPECT_EQ(boxes.paintedBeforeWork.count(false), 0) << boxes.works.join(" | ").toStdString();
    // A box whose work began but didn't end would make these numbers differ.
    EXPECT_EQ(boxes.endedWorks, boxes.works.size());
    EXPECT_TRUE(App::isConnected);
    // By now another file may be the open one, such as Other.sqlite after SaveAs, so this checks
    // the database that the command left behind.
    EXPECT_EQ(App::db->QuickCheck(), "ok");
}

// A command that can be cancelled, with the one message it must leave after the cancel. The
// answers are queued by the test, since both commands get the same ones.
struct Cancelled {
    const char* name;
    std::function<void()> run;
    const char* message;
};

void PrintTo(const Cancelled& command, std::ostream* out) { *out << command.name; }

const Cancelled kCancellable[] = {
    {"DeleteAllRelativeData", [] { RelativeRoutines::DeleteAllRelativeData([](qint64) {}); },
     "Cancelled: nothing was deleted."},
    {"RemoveSegmentData", [] { CleanupRoutines::RemoveSegmentData(); },
     "Cancelled: nothing was removed."},
};

class MaintenanceCommandCancel : public MaintenanceResponsivenessTest,
                                 public ::testing::WithParamInterface<Cancelled> {};

// A Cancel while the rows go undoes the whole command: every table keeps every row.
TEST_P(MaintenanceCommandCancel, LeavesTheDatabaseAsItWas) {
    const QStringList tables = {"Relatives", "RelativeToProfile", "Matches", "Triangulations",
                                "Profiles"};
    QVector<qint64> before;
    for (const QString& table : tables) before.append(Count(table));
    platform.answers = {Platform::Answer::Action, Platform::Answer::Action};
    // The work asks again and again whether to stop, and the third time the platform says yes. By
    // then rows may already have gone, so the counts below test the undoing and not just a refusal
    // to start.
    platform.cancelAtAsk = 3;
    GetParam().run();
    // If the work had ended before the third question, no cancel would have happened and the
    // checks below would prove nothing.
    ASSERT_GE(platform.workAsks, 3) << "the work ran long enough to be cancelled";
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(Count(tables[i]), before[i]) << tables[i].toStdString();
    EXPECT_EQ(platform.messages, QStringList({GetParam().message}));
    // Two answers were queued but only the first is used up, by the question before the work.
    EXPECT_EQ(platform.questions.size(), 1) << "nothing is defragmented after a cancel";
    EXPECT_EQ(App::db->QuickCheck(), "ok");
}

// The lambda names each test after its command, so a failure reads
// LeavesTheDatabaseAsItWas/RemoveSegmentData and not a bare index.
INSTANTIATE_TEST_SUITE_P(Commands, MaintenanceCommandCancel, ::testing::ValuesIn(kCancellable),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Commands, MaintenanceCommandResponsiveness, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
