/*
 * Keeps one installed link by bare pointer, with a silent default behind it.
 */
#include "import/ImportLink.h"

namespace {
ImportLink silent;
ImportLink* installed = nullptr;
}  // namespace

ImportLink& ImportLink::Current() {
    return installed ? *installed : silent;
}

void ImportLink::Install(ImportLink* link) {
    installed = link;
}
