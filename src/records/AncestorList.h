#pragma once

#include <QString>

// One person of the profile's tree as the MRCA lists hold it.
struct AncestorList {
    AncestorList(qint64 id, const QString& name, qint64 generation, const QString& side,
                 const QString& group, const QString& sex)
        : Name(name), Generation(generation), Side(side), Id(id), Group(group), Sex(sex) {}

    QString Name;
    qint64 Generation = -1;
    QString Side;    // "M", "P" or "B"
    qint64 Id = -1;  // the row of the profile's tree
    QString Group;
    QString Sex;
};
