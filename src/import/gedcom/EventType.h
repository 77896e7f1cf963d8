#pragma once

#include <QtGlobal>

namespace Globals {
// The kinds of facts and of event-summary lines.
enum class eEventType : qint64 {
    Birth = 0,
    Marriage = 1,
    Residence = 2,
    Death = 3,
    NoFact = 4,  // no such event met yet
    Parents = 5,
    Spouse = 6,
};
}  // namespace Globals
