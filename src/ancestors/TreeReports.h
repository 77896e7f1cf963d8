#pragma once

#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

namespace ProfileTree {
// A database error of a tree command, reported under the Ancestors page's
// title, which is empty, so the box begins with " Database Error: ".
inline void ReportDatabaseError(const DatabaseError& error) {
    Globals::myDatabaseException(QString(), error, false);
}
}  // namespace ProfileTree
