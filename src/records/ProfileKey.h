#pragma once

#include <QString>

// One key by which one source knows a profile person: a row of ProfileKeys.
// Built in the order Id, ProfileId, ProfileKey, SourceName.
struct ProfileKey {
    qint64 Id = -1;
    qint64 ProfileId = -1;
    QString ProfileKey;
    QString SourceName;
};
