#pragma once

#include <QString>
#include <memory>

#include "import/ImportFields.h"
#include "import/ImportLoop.h"
#include "import/ImportType.h"

// Which import loop reads the lines of a template's data type.
namespace ImportLoops {

// The import type of a template's data type (compared ignoring case); None
// for a data type that no import reads.
Globals::eImportType TypeOf(const QString& databaseTable);
// The loop of that import type over those settings; nullptr for None. A
// relative's triangulations are stored for the relative of openRelativeId.
std::unique_ptr<ImportLoop> Make(Globals::eImportType type, const ImportFields::Settings& settings,
                                 qint64 openRelativeId = -1);

}  // namespace ImportLoops
