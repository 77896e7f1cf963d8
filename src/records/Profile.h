#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "import/gedcom/Individual.h"
#include "records/ProfileKey.h"

// The current profile of the main window: a test kit with its keys at the
// sources. An Id below 0 means that no profile is current.
struct Profile {
    // The GEDCOM identifier of the profile person, read from the Profiles row
    // of the profile's name (trimmed) at every call; -1 when there is none.
    qint64 GedcomId() const;
    // Stores the identifier in that row; nothing without one. False after a
    // database error (reported).
    bool SetGedcomId(qint64 gedcomId) const;

    QVector<ProfileKey> ProfileKeys;
    qint64 Id = -1;
    QString ProfileName;
    QStringList Surnames;
    QList<Individual> Ancestors;  // persons of the profile's tree
    qint64 RelativeId = -1;  // the profile person's own relative, or -1
};
