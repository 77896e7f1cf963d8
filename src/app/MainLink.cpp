#include "app/MainLink.h"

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
