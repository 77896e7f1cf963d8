/*
 * Looks the key up in the environment afresh on each call.
 */
#include "db/DatabaseKey.h"

#include <QtGlobal>

namespace Globals {

QByteArray DatabaseKey() {
    const QByteArray configured = qgetenv("TSK_DATABASE_KEY");
    // An unset variable also reads as empty.
    if (!configured.isEmpty()) return configured;
    return QByteArrayLiteral("TskDnaKey");
}

}  // namespace Globals
