/*
 * Holds the link that the core's calls go to, falling back to a silent one, and the core work done
 * without a window.
 */
#include "app/MainLink.h"

#include "ancestors/StagedTreeConversion.h"
#include "db/Transaction.h"
#include "import/SourceRows.h"

namespace {
MainLink silent;
MainLink* installed = nullptr;
}  // namespace

MainLink& MainLink::Current() {
    return installed ? *installed : silent;
}

void MainLink::Install(MainLink* link) {
    installed = link;
}

void MainLink::LoadSources() {
    SourceRows::LoadSourceList();
}

void MainLink::UpgradeAncestors() {
    StagedTreeConversion::UpgradeAncestors();
}

void MainLink::RecordsChanged(const RecordChanges& changes) {
    if (changes.Has(RecordChanges::Sources)) LoadSources();
}

void RecordChanges::Tell() const {
    // Captures a copy, since the call may come after this object is gone.
    Transaction::WhenDone([changes = *this] { MainLink::Current().RecordsChanged(changes); });
}
