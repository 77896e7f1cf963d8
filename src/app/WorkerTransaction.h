#pragma once

#include <QString>
#include <functional>

#include "app/WorkMeter.h"

namespace Globals {

// Runs the work in one transaction on a worker thread over the one
// connection, as the import does, while this thread keeps the window painted
// behind a box that names the work and shows how far it is. The box offers
// Cancel, which interrupts the running statement and rolls the whole work
// back; neither the commit nor the rollback is interrupted. True when the work
// was committed, false when it was cancelled; a failure inside the work is
// rolled back and thrown again here, after what its reported failures say.
// The work must touch no widget and ask nothing.
bool InTransactionOnWorker(const QString& label, const std::function<void(WorkMeter&)>& work);

// What the user is told once a Cancel has undone the work:
// "Cancelled: nothing was changed." (or deleted, removed, as the work was).
void ShowCancelled(const QString& nothingWas = "changed");

}  // namespace Globals
