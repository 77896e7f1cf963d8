#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "import/gedcom/GedcomStaging.h"

// One load of a GEDCOM file: its text read, its lines classified as they come
// and its people and families staged in a new staging database.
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
    bool readAsLatin1 = false;
    QString failure;
    std::unique_ptr<GedcomStaging> staging;  // none when the file was unreadable
};

// yield is called about every 100 ms.
Result StageFile(const QString& path, const std::function<void()>& yield);

}  // namespace GedcomLoad
