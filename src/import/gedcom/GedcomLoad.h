#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "import/gedcom/GedcomStaging.h"

// One load of a GEDCOM file: its lines decoded and read as they come, its
// people staged as each record ends and its families at the end, all in one
// transaction of a new staging database.
namespace GedcomLoad {

enum class Outcome {
    Unreadable,   // no staging made
    SetUpFailed,  // the staging tables could not be made (already shown)
    NoPeople,     // nothing staged
    StageFailed,  // staging stopped at a database error, kept in failure
    Staged,
};

struct Result {
    Outcome outcome = Outcome::Unreadable;
    // The file's character set was guessed: letters may be shown wrongly.
    bool isDecodedByGuess = false;
    // Records left out because an earlier one had the same id.
    QStringList repeatedIds;
    // Without people: whether the file opened any person record, and the
    // first such line that could not be read.
    bool hasPersonRecord = false;
    QString firstUnreadPerson;
    QString failure;
    std::unique_ptr<GedcomStaging> staging;  // none when the file was unreadable
};

// yield is called about every 100 ms.
Result StageFile(const QString& path, const std::function<void()>& yield);
Result Stage(QIODevice& device, const std::function<void()>& yield);
// What the user is told of a load that could be read: why no people were
// found, the records left out, a guessed character set, a staging failure.
QStringList Messages(const Result& load);

}  // namespace GedcomLoad
