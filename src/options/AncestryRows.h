#pragma once

#include <QStringList>
#include <QVector>

#include "options/AncestryFile.h"

// The AncestrySegments rows of a profile and its ancestry layer on the segment
// map (the Segments rows of layer -1). Each change runs in one transaction;
// database errors are thrown to the caller, unreported.
namespace AncestryRows {

inline constexpr qint64 kAncestryLayer = -1;

// The profile's rows in stored order, each with its Id.
QVector<AncestryRow> Read(qint64 profileId);
// Adds the rows for the profile, after deleting its earlier rows when asked
// to replace them; each row's Id becomes its new row's.
void Add(qint64 profileId, QVector<AncestryRow>& rows, bool replace);
// The number of the profile's stored rows.
qint64 Count(qint64 profileId);
void Delete(const QVector<qint64>& ids);
void StoreSide(qint64 id, const QString& side);
// Replaces the profile's rows and its map layer by the rows, each map segment
// coloured with its group's colour (a new group takes a random palette one);
// each row's Id becomes its new row's.
void Replace(qint64 profileId, QVector<AncestryRow>& rows);
// Deletes the profile's map layer.
void RemoveLayer(qint64 profileId);

}  // namespace AncestryRows
