/*
 * Holds the one installed platform; asking for it before Install throws an exception.
 */
#include "app/Platform.h"

#include <stdexcept>

namespace {
Platform* installed = nullptr;
}

Platform& Platform::Current() {
    if (!installed) throw std::logic_error("no platform installed");
    return *installed;
}

void Platform::Install(Platform* platform) {
    installed = platform;
}
