#include "app/MainLink.h"

#include "ancestors/StagedTreeConversion.h"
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
