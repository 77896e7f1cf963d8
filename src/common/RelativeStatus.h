#pragma once

#include <QString>

// The research status of a relative: codes 0 to 15 with their names, and the
// one-line note made from a relative's short note or status.
namespace Globals {

// "New" for 0 to "Adopted" for 15; "None" for any other code.
QString ToStatusName(qint64 code);
// The name of the relative's status; the empty text when there is no such relative.
QString ToRelativeStatus(qint64 relativeId);
// The relative's short note, trimmed; when that is empty a sentence made from
// the status and its date. The empty text when there is no such relative.
QString ToRelativeNote(qint64 relativeId);

}  // namespace Globals
