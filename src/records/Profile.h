#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "records/ProfileKey.h"

// The current profile of the main window: a test kit with its keys at the
// sources. An Id below 0 means that no profile is current.
struct Profile {
    qint64 Id = -1;
    QString ProfileName;
    qint64 RelativeId = -1;
    QVector<ProfileKey> ProfileKeys;
    QStringList Surnames;
};
