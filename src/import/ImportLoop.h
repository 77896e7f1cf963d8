#pragma once

#include <QString>
#include <QStringList>
#include <exception>

#include "app/UserOptions.h"
#include "import/ImportType.h"
#include "import/Utf8Lines.h"

// What a run reads, taken on the user-interface thread when it starts, so the
// import thread never reads the windows or the options that the pages edit.
struct ImportSnapshot {
    Globals::eImportType ImportType = Globals::eImportType::None;
    // The import lines, fields joined with "~".
    Utf8Lines Lines;
    qint64 ProfileId = -1;
    QString ProfileName;
    UserOptions Options;
};

// Raised by ImportContext::ProgressUpdate when the import is to stop.
class ImportStopped : public std::exception {
public:
    const char* what() const noexcept override { return "Import stopped"; }
};

// Raised when a batch of the run could not be stored: the run ends.
class BatchFailed : public ImportStopped {
public:
    const char* what() const noexcept override { return "Import batch failed"; }
};

// What the import thread gives a loop.
class ImportContext {
public:
    virtual const ImportSnapshot& Snapshot() const = 0;
    // The snapshot's lines, for a loop that lets each go once it has read it:
    // a context that can leaves the snapshot without them.
    virtual Utf8Lines TakeLines() { return Snapshot().Lines; }
    // Once per record processed, with the kind of record ("DNA Segments",
    // "Triangulations", "ICWs", "Relatives", "Ahnentafels"). Throws
    // ImportStopped when the import is aborted.
    virtual void ProgressUpdate(const QString& updateType) = 0;
    // Counts the records of a further pass from nothing against their own total.
    virtual void ProgressRestart(qint64 /*total*/) {}

protected:
    ~ImportContext() = default;
};

// One import loop: runs on the import thread over the snapshot's lines and
// hands every outcome to App::AddToLog in its entry mode. It must not touch
// a window or show a message.
class ImportLoop {
public:
    virtual ~ImportLoop() = default;
    virtual void Run(ImportContext& context) = 0;
};
