#pragma once

#include <QString>
#include <QVector>

// One person of a profile's ancestor tree, as the MRCA tab uses it.
struct ProfileTreePerson {
    qint64 Id = -1;  // the ProfileAhnentafel row
    qint64 Seq = 0;  // the ahnentafel number
    QString Name;    // surname first, a comma, the given names
    qint64 Generation = 0;
    QString Sex;
    bool isMaternal = false;
    bool isPaternal = false;
    QString GrpName;  // the group of the couple above the person
};

namespace ProfileTreeReader {
// Every person of the profile's tree in one query, by Name (the database's
// order), then by Id; empty when the tree has no row or cannot be read
// (reported by the database layer).
QVector<ProfileTreePerson> ReadProfileTree(qint64 profileId);
}  // namespace ProfileTreeReader
