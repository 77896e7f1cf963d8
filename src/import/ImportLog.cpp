/*
 * Keeps the log of an import: a text file of CSV entries and a counter for each outcome word.
 * App::AddToLog leads to StartLog, AddEntry or EndLog, which write through WriteLine. Importing
 * code and the window share this state under logLock; the mutex is not recursive, so code that
 * holds it must call WriteLine and not App::WriteToLog. StartBatch marks a position that
 * TakeBackBatch returns to, and BeginRun has to supply the profile before WriteImportList can
 * store a row.
 */
#include "import/ImportLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <mutex>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Files.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/AddedAgain.h"
#include "import/CsvExport.h"
#include "import/ImportLink.h"
#include "import/ImportThread.h"
#include "import/PairOutcome.h"
#include "import/RepeatedKeys.h"
#include "import/SegmentImport.h"

namespace {

using eLogFile = App::eLogFile;

// Which success outcomes get an entry line.
struct LogChoices {
    bool successes = false;
    bool merges = false;
    bool duplicates = false;
};

std::mutex logLock;  // the file, the counters, RecordsAdded and the choices
LogChoices choices;
// Below zero until BeginRun sets it; WriteImportList stores nothing while it is.
qint64 runProfileId = -1;

// Where the counters and the file stood when the open batch started.
struct BatchMark {
    QVector<ErrorMessage> counters;
    qint64 recordsAdded = 0;
    qint64 fileSize = 0;
};
BatchMark batchMark;

QFile& LogFile() {
    static QFile file;
    return file;
}

QString Now() { return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"); }

bool Is(const QString& word, const char* text) {
    return word.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

bool Is(const QString& word, const QString& text) {
    return word.compare(text, Qt::CaseInsensitive) == 0;
}

// The words that count no line as skipped; a repeated key is a warning
// about lines that were stored.
bool IsSuccess(const QString& word) {
    for (const char* success : {"Added", "Updated", "Match Merged", "Duplicate", "Updates",
                                "Triangulation/ICW Added", "Triangulation/ICW Updated"}) {
        if (Is(word, success)) return true;
    }
    // These words come from constants of the modules that log them, so a changed constant is still
    // recognised here.
    return Is(word, RepeatedKeys::kWord) || Is(word, SegmentImport::kNoSegmentWord) ||
           Is(word, AddedAgain::kWord) || Is(word, PairOutcome::kAlreadyStored);
}

LogChoices ChoicesOf(const UserOptions& options) {
    return {options.LogSuccesses, options.LogMerges, options.LogDuplicates};
}

// The caller holds logLock.
void WriteLine(const QString& line, eLogFile mode) {
    QFile& file = LogFile();
    // QFile takes a new name only while closed, so the old log is closed first.
    if (mode == eLogFile::StartLog) file.close();
    // Without an available log file only the writing is dropped; AddEntry and AddCount have
    // already counted by then.
    if (App::LogFileAvailable) {
        if (mode == eLogFile::StartLog) {
            file.setFileName(ImportLog::FilePath());
            Globals::CreateOwnerOnlyFile(file);
        } else if (!file.isOpen()) {
            // An import that was started without a new log appends to the old one.
            file.setFileName(ImportLog::FilePath());
            if (file.exists()) file.open(QIODevice::WriteOnly | QIODevice::Append);
        }
        if (file.isOpen()) file.write((line + Globals::EndOfLine()).toUtf8());
    }
    if (mode == eLogFile::EndLog) file.close();
}

// The longest import line that an entry holds; a longer one is cut and the
// entry says so, so that one huge refused line cannot fill the disk.
constexpr qsizetype kLoggedLineLength = 1000;

QString EntryLine(const QString& word, const QString& importLine) {
    QString line = Globals::toCSV(word, false);
    if (importLine.isEmpty()) return line;
    qsizetype kept = std::min(importLine.size(), kLoggedLineLength);
    // A cut between the two halves of a surrogate pair would leave half a character, so it moves
    // back by one: 999 units are kept instead of 1000. The size test comes first because at(kept)
    // needs an index inside the line.
    if (kept < importLine.size() && importLine.at(kept).isLowSurrogate()) --kept;
    // Each "~" starts a new cell, so the refused line appears in the log as separate columns after
    // the word.
    for (const QStringView field : QStringView(importLine).first(kept).tokenize(u'~'))
        line += Globals::toCSV(Globals::SpreadsheetCell(field.toString()), false);
    // A line of 1500 characters gets a last cell reading "(line cut at 1000 of its 1500
    // characters)".
    if (kept < importLine.size())
        line += Globals::toCSV(QString("(line cut at %1 of its %2 characters)")
                                   .arg(kLoggedLineLength)
                                   .arg(importLine.size()),
                               false);
    return line;
}

void StartLog(const QString& title) {
    App::ImportTitle = title;
    std::lock_guard lock(logLock);
    // Taken from the current options; a later BeginRun replaces them with those of its run.
    choices = ChoicesOf(App::Options);
    WriteLine("-----   " + title + " " + Now() + "  -----", eLogFile::StartLog);
    App::ErrorMessages.clear();
    App::RecordsAdded = 0;
}

// Counts the word, then decides whether it also gets a line. "Updates" is the exception: it is
// written but not counted.
void AddEntry(const QString& word, const QString& detail) {
    std::lock_guard lock(logLock);
    if (Is(word, "Updates")) {
        WriteLine("Chromosomes Updated:  " + detail, eLogFile::AddEntry);
        return;
    }
    ErrorMessage::AddError(App::ErrorMessages, word);
    // Stays true for words not named below, so refusals and warnings are written whatever the
    // options say.
    bool write = true;
    if (Is(word, "Added")) {
        ++App::RecordsAdded;
        write = choices.successes;
    } else if (Is(word, "Updated") || Is(word, "Triangulation/ICW Added") ||
               Is(word, "Triangulation/ICW Updated")) {
        write = choices.successes;
    } else if (Is(word, "Match Merged")) {
        write = choices.merges;
    } else if (Is(word, "Duplicate") || Is(word, PairOutcome::kAlreadyStored)) {
        write = choices.duplicates;
    }
    if (write) WriteLine(EntryLine(word, detail), eLogFile::AddEntry);
}

bool HasCounters() {
    std::lock_guard lock(logLock);
    return !App::ErrorMessages.isEmpty();
}

// Waits for the import thread, then closes the log, shows the result and stores the import list
// row. logLock must not be held during the wait, since the running import needs it for its
// entries.
void EndLog(const QString& endWord) {
    while (App::ImportState == App::ImportThreadState::Running) {
        MainLink::Current().SetStatus("Updating database.  Please be patient.");
        // Handles window events during the wait, so the window keeps responding; the short sleep
        // keeps the loop from using a full processor core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    App::WriteToLog("-----   Finished at " + Now() + "  -----", eLogFile::EndLog);
    Globals::SetPointerCursor();
    ImportLink::Current().Beep();
    // HasCounters releases the lock before the modal window opens, so logging is not blocked while
    // the user reads the summary.
    if (HasCounters()) {
        ImportLink::Current().ShowImportSummary();
    } else if (!ImportThread::isImportRunning()) {
        Globals::ShowMsg(endWord == "Aborted" ? "Import aborted" : "Import complete");
    }
    if (!App::ImportTitle.isEmpty()) App::WriteImportList(App::ImportTitle, App::RecordsAdded);
    // An empty title keeps a repeated EndLog from storing a second row.
    App::ImportTitle.clear();
}

}  // namespace

QString ImportLog::FilePath() {
    return QDir(App::DataFolderPath()).filePath("TSK_Import_Logfile.csv");
}

void ImportLog::BeginRun(const UserOptions& options, qint64 profileId) {
    std::lock_guard lock(logLock);
    choices = ChoicesOf(options);
    runProfileId = profileId;
}

void ImportLog::Flush() {
    std::lock_guard lock(logLock);
    if (LogFile().isOpen()) LogFile().flush();
}

void ImportLog::StartBatch() {
    std::lock_guard lock(logLock);
    QFile& file = LogFile();
    // Buffered entries have to reach the file first, so that the size taken as the mark includes
    // them.
    if (file.isOpen()) file.flush();
    batchMark = {App::ErrorMessages, App::RecordsAdded, file.isOpen() ? file.size() : 0};
}

// Undoes the counts and log lines made since StartBatch. With a mark at 2000 bytes and a file
// grown to 2600, the last 600 bytes go and the next entry starts at 2000.
void ImportLog::TakeBackBatch() {
    std::lock_guard lock(logLock);
    App::ErrorMessages = batchMark.counters;
    App::RecordsAdded = batchMark.recordsAdded;
    QFile& file = LogFile();
    // The counters are already restored here, so they go back even without an open log.
    if (!file.isOpen()) return;
    file.flush();
    file.resize(batchMark.fileSize);
    file.seek(batchMark.fileSize);
}

// Adds many lines under one word at once. If the word stands at 5 and quantity is 3, the counter
// becomes 8 while the entry shows 3. The logging choices are not consulted, so the entry is
// written whatever they say.
void ImportLog::AddCount(const QString& word, qint64 quantity, const QString& note) {
    std::lock_guard lock(logLock);
    QVector<ErrorMessage>& counters = App::ErrorMessages;
    const auto counter = std::find_if(counters.begin(), counters.end(),
                                      [&word](const ErrorMessage& c) { return Is(c.Desc, word); });
    if (counter != counters.end()) {
        counter->Qty += quantity;
    } else {
        counters.append(ErrorMessage(word));
        // Assigned, not added, so the total does not depend on the quantity a new ErrorMessage
        // starts with.
        counters.last().Qty = quantity;
    }
    WriteLine(EntryLine(word, QString::number(quantity) + u'~' + note), eLogFile::AddEntry);
}

QVector<ErrorMessage> ImportLog::TakeCounters() {
    std::lock_guard lock(logLock);
    QVector<ErrorMessage> counters;
    // The swap leaves the shared list empty, so later entries count from zero and an EndLog
    // without new ones shows no summary. RecordsAdded keeps its value.
    counters.swap(App::ErrorMessages);
    return counters;
}

void App::AddToLog(const QString& status, const QString& detail, eLogFile mode) {
    try {
        // Only AddEntry uses status; for the other modes detail carries the title or the end word.
        switch (mode) {
            case eLogFile::StartLog:
                StartLog(detail);
                break;
            case eLogFile::AddEntry:
                AddEntry(status, detail);
                break;
            case eLogFile::EndLog:
                EndLog(detail);
                break;
        }
    } catch (...) {
        // The log never stops an import; what was counted stays counted.
    }
}

void App::WriteToLog(const QString& line, eLogFile mode) {
    std::lock_guard lock(logLock);
    WriteLine(line, mode);
}

// Adds up the counters whose word is no success: "Added" 40, "Duplicate" 2 and "Import Aborted" 1
// give 1.
qint64 App::CheckForErrors() {
    std::lock_guard lock(logLock);
    qint64 skipped = 0;
    for (const ErrorMessage& counter : ErrorMessages) {
        if (!IsSuccess(counter.Desc)) skipped += counter.Qty;
    }
    return skipped;
}

void App::WriteImportList(const QString& templateName, qint64 addedCount) {
    // Without a profile or a connected database the row is skipped silently.
    if (runProfileId < 0 || !isConnected || !db) return;
    try {
        db->InsertRow("ImportList", {"ProfileId", "TemplateName", "ImportDate", "Added"},
                      {runProfileId, templateName, Now(), addedCount});
    } catch (const DatabaseError& error) {
        // A failed row is reported here instead of reaching EndLog, which still has the title to
        // clear.
        Globals::myDatabaseException("WriteImportList", error, false);
    }
}
