#pragma once

#include <QString>
#include <QVector>

#include "records/ErrorMessage.h"

class UserOptions;

// The import log file "TSK_Import_Logfile.csv" and the guard around the
// outcome counters. Entries come from the import thread, the start, the end
// and the skipped count from the user-interface thread; the file stays open
// from the start of an import to its end.
class ImportLog {
public:
    ImportLog() = delete;

    static QString FilePath();
    // Takes what the entries of a run read: the logging options and the
    // profile of the import-list row (-1: none).
    static void BeginRun(const UserOptions& options, qint64 profileId);
    // Writes what is buffered to the file.
    static void Flush();
    // The outcomes of a batch of records are provisional until its work is
    // stored: StartBatch marks where the counters and the file stand, and
    // TakeBackBatch returns both to that mark when the batch is rolled back.
    static void StartBatch();
    static void TakeBackBatch();
    // Counts the word quantity times at once and writes one entry of the word,
    // the quantity and the note.
    static void AddCount(const QString& word, qint64 quantity, const QString& note);
    // Empties the counters and gives them, in the order their words came.
    static QVector<ErrorMessage> TakeCounters();
};
