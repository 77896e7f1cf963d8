/*
 * The tests write to the import log through App::AddToLog, with StartLog, AddEntry and EndLog as
 * the kinds of call. They then check three places: the text of the log file, the counters in
 * App::ErrorMessages and App::RecordsAdded, and the messages, beeps and summaries that the
 * recording windows took. The log's state is static and outlives a test, so the fixture begins a
 * run before the test body and ends the log after it. Two tests also open a database, to see
 * whether an ended import leaves its row in ImportList.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/App.h"
#include "import/ImportLog.h"
#include "import/ImportRecorders.h"
#include "support/AppFixture.h"

namespace {

using eLogFile = App::eLogFile;

class ImportLogTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        QDir().mkpath(DataFolder());
        // A test may have turned this off, and the flag outlives that test.
        App::LogFileAvailable = true;
        // The -1 stands for no profile, and an import that ends this way adds no row to
        // ImportList. A test that wants the row calls BeginRun again with profile 1.
        ImportLog::BeginRun(App::Options, -1);
    }
    void TearDown() override {
        App::AddToLog({}, "Completed", eLogFile::EndLog);  // closes the file
        AppFixture::TearDown();
    }

    static void Entry(const QString& word, const QString& line = {}) {
        App::AddToLog(word, line, eLogFile::AddEntry);
    }
    // Flushes first, so that entries still held back reach the file before it is read. One line
    // end is taken off the text, because splitting "a\nb\n" would otherwise give a third, empty
    // line. A file that can't be opened gives an empty list.
    static QStringList LogLines() {
        ImportLog::Flush();
        QFile file(ImportLog::FilePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QString text = QString::fromUtf8(file.readAll());
        if (text.endsWith('\n')) text.chop(1);
        return text.split('\n');
    }
    // Keeps the order of App::ErrorMessages, so a comparison with this list also checks the order
    // in which the words first came.
    static QList<std::pair<QString, qint64>> Counters() {
        QList<std::pair<QString, qint64>> counters;
        for (const ErrorMessage& counter : App::ErrorMessages)
            counters.append({counter.Desc, counter.Qty});
        return counters;
    }

    // Its constructor installs it as both links and its destructor removes it, so as a member it
    // receives the window calls of the whole test, TearDown's closing entry included.
    ImportRecorders windows;
};

// Has no anchors of its own, so that it fits into longer patterns.
const QString kStamp = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d";

TEST_F(ImportLogTest, StartWritesTheHeaderAndResetsTheCounters) {
    Entry("Too few columns");
    // A value other than 0, without which the reset could not be seen.
    App::RecordsAdded = 9;
    App::AddToLog({}, "FTDNA: 1: Family Finder", eLogFile::StartLog);
    EXPECT_EQ(App::ImportTitle, "FTDNA: 1: Family Finder");
    EXPECT_TRUE(App::ErrorMessages.isEmpty());
    EXPECT_EQ(App::RecordsAdded, 0);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(QRegularExpression("^-----   FTDNA: 1: Family Finder " + kStamp + "  -----$")
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
}

// Fields are split at "~", a quote inside a field is doubled, and "\r" and "\n" become one
// semicolon apiece, hence ";;". "Updates" is the exception: its line follows a fixed heading,
// without quotes.
TEST_F(ImportLogTest, EntriesQuoteEveryFieldAndEndWithAComma) {
    App::AddToLog({}, "T", eLogFile::StartLog);
    Entry("Too few columns", "a~b~c");
    Entry("Bad Template");
    Entry("Key1 Relative Not Found", "Ann \"Nan\" Lee~line\r\nbreak");
    Entry("Updates", "1:12  2:3  ");
    // A line of more than 1,000 characters is cut there, and the entry says so.
    Entry("Too few columns", QString(998, 'x') + "~yz~tail");
    Entry("Too few columns", QString(200000, 'q'));
    // Exactly at the limit, so nothing is cut and no note is added.
    Entry("Too few columns", QString(1000, 'r'));
    const QString x998 = QString(998, 'x');
    EXPECT_EQ(LogLines().mid(1),
              QStringList({
                  R"("Too few columns","a","b","c",)",
                  R"("Bad Template",)",
                  R"("Key1 Relative Not Found","Ann ""Nan"" Lee","line;;break",)",
                  "Chromosomes Updated:  1:12  2:3  ",
                  R"("Too few columns",")" + x998 +
                      R"x(","y","(line cut at 1000 of its 1006 characters)",)x",
                  R"("Too few columns",")" + QString(1000, 'q') +
                      R"x(","(line cut at 1000 of its 200000 characters)",)x",
                  R"("Too few columns",")" + QString(1000, 'r') + R"(",)",
              }));
}

// With the options off, the log keeps just its header while the six words still get six counters.
// Of these words just "Added" raises RecordsAdded, and CheckForErrors counts none of them as an
// error.
TEST_F(ImportLogTest, SuccessWordsAreCountedAndWrittenOnlyWhenTheOptionsSaySo) {
    const QStringList words = {
        "Added",        "Updated",  "Triangulation/ICW Added", "Triangulation/ICW Updated",
        "Match Merged", "Duplicate"};
    App::AddToLog({}, "T", eLogFile::StartLog);
    for (const QString& word : words) Entry(word, "x");
    EXPECT_EQ(LogLines().size(), 1);
    EXPECT_EQ(App::ErrorMessages.size(), words.size());
    EXPECT_EQ(App::RecordsAdded, 1);
    EXPECT_EQ(App::CheckForErrors(), 0);

    App::Options.LogSuccesses = true;
    App::Options.LogMerges = true;
    App::Options.LogDuplicates = true;
    // Starting again replaces the file, so the expected size is one header plus six entries, with
    // nothing left from the first round.
    App::AddToLog({}, "T", eLogFile::StartLog);
    for (const QString& word : words) Entry(word, "x");
    EXPECT_EQ(LogLines().size(), 1 + words.size());
}

TEST_F(ImportLogTest, CountersMergeWordsThatDifferInCaseAndSkipUpdates) {
    App::AddToLog({}, "T", eLogFile::StartLog);
    Entry("Too few columns", "a");
    Entry("TOO FEW COLUMNS", "b");
    Entry("Updates", "1:1  ");
    Entry("Added");
    Entry("Database Error: disk I/O error");
    Entry("Database Error: no such table: X");
    EXPECT_EQ(Counters(),
              (QList<std::pair<QString, qint64>>{{"Too few columns", 2},
                                                 {"Added", 1},
                                                 {"Database Error: disk I/O error", 1},
                                                 {"Database Error: no such table: X", 1}}));
    // 2 + 1 + 1: the two short lines and the two database errors. "Added" has a counter but is no
    // error. Database errors with different texts are counted apart.
    EXPECT_EQ(App::CheckForErrors(), 4);
}

TEST_F(ImportLogTest, WithoutALogFileEverythingIsStillCounted) {
    // Set before StartLog, so that no file is created at the start. The counter of the one entry
    // is still there at the end, which is why a summary opens.
    App::LogFileAvailable = false;
    App::AddToLog({}, "T", eLogFile::StartLog);
    Entry("Too few columns", "a");
    App::AddToLog({}, "Completed", eLogFile::EndLog);
    EXPECT_FALSE(QFile::exists(ImportLog::FilePath()));
    EXPECT_EQ(windows.summaries, 1);
}

TEST_F(ImportLogTest, AnImportWithoutAStartAppendsToTheLastLog) {
    // No log file yet: entries are counted only.
    Entry("Too few columns", "a");
    EXPECT_FALSE(QFile::exists(ImportLog::FilePath()));

    App::AddToLog({}, "T", eLogFile::StartLog);
    App::AddToLog({}, "Completed", eLogFile::EndLog);
    // Comes after the end, so it lands as the third line, below the header and the closing line.
    Entry("Key2 Relative Not Found", "b");
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], R"("Key2 Relative Not Found","b",)");
}

// The new log is a new file, its owner's alone from the start: whoever held the old one open
// reads none of the new import.
TEST_F(ImportLogTest, ANewLogIsANewOwnerOnlyFile) {
    {
        QFile old(ImportLog::FilePath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old log\n");
        // Widens the permissions on purpose: a log that reused the old file, or took over its
        // permissions, would fail the last check.
        ASSERT_TRUE(old.setPermissions(old.permissions() | QFile::ReadGroup | QFile::ReadOther));
    }
    // Opened before the import starts, so this handle stays with the old file when a new one takes
    // its place.
    QFile reader(ImportLog::FilePath());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    App::AddToLog({}, "T", eLogFile::StartLog);
    Entry("Too few columns", "secret line");
    ImportLog::Flush();
    EXPECT_EQ(reader.readAll(), "old log\n");
    EXPECT_EQ(LogLines().size(), 2);
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFileInfo(ImportLog::FilePath()).permissions() & others);
}

TEST_F(ImportLogTest, EndWithoutCountersClosesWithAMessage) {
    for (const char* word : {"Completed", "Aborted"}) {
        platform.messages.clear();
        App::AddToLog({}, "T", eLogFile::StartLog);
        // Writes a line but makes no counter, so the end shows a message instead of the summary.
        Entry("Updates", "1:1  ");
        App::AddToLog({}, word, eLogFile::EndLog);
        EXPECT_EQ(
            platform.messages,
            QStringList({QString(word) == "Completed" ? "Import complete" : "Import aborted"}));
        const QStringList lines = LogLines();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(QRegularExpression("^-----   Finished at " + kStamp + "  -----$")
                        .match(lines[2])
                        .hasMatch());
    }
    // One beep for each of the two words; the recorder isn't reset between the rounds.
    EXPECT_EQ(windows.beeps, 2);
    EXPECT_EQ(windows.summaries, 0);
}

TEST_F(ImportLogTest, EndShowsTheSummaryAndRecordsTheImportOnce) {
    OpenNewDatabase();
    App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
    // Replaces the run without a profile that SetUp began.
    ImportLog::BeginRun(App::Options, 1);
    App::AddToLog({}, "FTDNA: Matches", eLogFile::StartLog);
    Entry("Added");
    Entry("Added");
    // Takes the counters away as the summary opens. The second end then finds none and shows a
    // message, and the row must hold the 2 added records all the same.
    windows.onSummary = [] { ImportLog::TakeCounters(); };
    App::AddToLog({}, "Completed", eLogFile::EndLog);
    EXPECT_EQ(windows.summaries, 1);
    EXPECT_TRUE(App::ImportTitle.isEmpty());

    // A second end without a start: a closing line and message, no second row.
    App::AddToLog({}, "Completed", eLogFile::EndLog);
    EXPECT_EQ(platform.messages, QStringList({"Import complete"}));
    // The header and two closing lines. The "Added" entries are missing because successes aren't
    // logged here.
    EXPECT_EQ(LogLines().size(), 3);

    RowSet rows = App::db->Query("SELECT * FROM ImportList");
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Integer("ProfileId"), 1);
    EXPECT_EQ(rows.Text("TemplateName"), "FTDNA: Matches");
    EXPECT_EQ(rows.Integer("Added"), 2);
    EXPECT_TRUE(QRegularExpression("^" + kStamp + "$").match(rows.Text("ImportDate")).hasMatch());
    EXPECT_TRUE(rows.Value("Generation").isNull());
}

TEST_F(ImportLogTest, NoImportRowWithoutAProfile) {
    // The database is open, so the missing profile is what keeps the row out.
    OpenNewDatabase();
    App::AddToLog({}, "T", eLogFile::StartLog);
    App::AddToLog({}, "Completed", eLogFile::EndLog);
    EXPECT_EQ(App::db->Query("SELECT count(*) AS n FROM ImportList").Integer("n"), 0);
}

TEST_F(ImportLogTest, TwoImportsInARowKeepOnlyTheSecond) {
    App::AddToLog({}, "First", eLogFile::StartLog);
    Entry("Too few columns", "a");
    // Starts without an end in between; the new header must still be the first line of a fresh
    // file.
    App::AddToLog({}, "Second", eLogFile::StartLog);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("-----   Second "));
}

}  // namespace
