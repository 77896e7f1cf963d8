#pragma once

#include <QByteArray>

namespace Globals {
// The key of every database file: TSK_DATABASE_KEY when it is set and not
// empty, otherwise the built-in default that existing files were made with.
QByteArray DatabaseKey();
}  // namespace Globals
