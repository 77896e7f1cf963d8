#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "ancestors/ProfileTree.h"

// The rows of the Ancestors list as plain data: which tree rows a side filter
// shows, the cells of each, and the ahnentafel walks over listed numbers.
namespace AncestorListing {

enum class Filter { Both, Paternal, Maternal, XList };

using Column = TreeListRow::Cell;
using enum TreeListRow::Cell;

bool IsShown(const ProfileTreeRow& row, Filter filter);
// "0" both sides (the profile person), "1" maternal, "2" paternal or none.
QString SideCode(const ProfileTreeRow& row);
// The surname without "_", ",", "?" and pairs of blanks, trimmed.
QString CleanedSurname(const QString& surname);

// What the two marker columns look up, read once for a whole list.
struct Markers {
    QSet<QString> narrativeGroups;  // lower case
    QSet<qint64> documentNumbers;   // of the profile
};
// The group names that have a narrative and the numbers of the profile that
// have a working document; a failed read is reported and marks nothing.
Markers ReadMarkers(qint64 profileId);

// The 13 cells of a listed row.
QStringList Cells(const ProfileTreeRow& row, const Markers& markers);

// The listed rows of the profile's tree under the filter, by Seq, then Id,
// with only the columns the list shows read; a failed read is reported and
// lists nothing.
QVector<ProfileTreeRow> ReadListedRows(qint64 profileId, Filter filter);

// True when n is an ancestor's number of s: n is s·2^k to s·2^k + 2^k - 1 for
// some k of at least 1. Numbers below 1 have no ancestors.
bool IsAncestorNumber(qint64 n, qint64 s);
// True for s itself and the numbers on the line from s down to 1.
bool IsOnLineDown(qint64 n, qint64 s);

// "Ancestor List", then "<number> <name>" per row, each line ended.
QString ClipboardText(const QVector<QPair<QString, QString>>& numbersAndNames);

}  // namespace AncestorListing
