#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include "relatives/RelativeListRow.h"

class RowSet;

// Reads the facts of relative list rows. A whole list comes from one joined
// query, with the profiles' initials, the links to other profiles and the
// trees read once for it; a single relative from its own rows. Database
// errors pass to the caller.
namespace RelativeList {

// The source code that stands for every source.
constexpr qint64 kAllSources = 9999;

// Appends an entry for every relative linked to the profile, in no particular
// order, and gives the place of each one's entry by its Id.
QHash<qint64, int> ReadProfileEntries(qint64 profileId, qint64 sourceCode,
                                      QVector<Entry>& entries);
// The relatives with a segment in the group, whose name is compared ignoring
// case, in the order of their first segment; with profileOnly only the
// profile's segments count. They need no link to the profile.
QVector<Entry> ReadGroupEntries(qint64 profileId, const QString& groupName, bool profileOnly);
// The relatives of the Ids that have a Relatives row, in the order given, each
// once; they need no link to the profile.
QVector<Entry> ReadEntriesOf(qint64 profileId, const QVector<qint64>& relativeIds);
// Recounts the relative's totals from its segments and reads its link row again.
void RecountTotals(Facts& facts, qint64 profileId);
// One relative from its Relatives row, its totals recounted first when they
// are missing.
Facts ReadFacts(const RowSet& relative, qint64 profileId);
// Stores the family group "Hint" for the relatives, in one transaction.
void StoreHintGroups(const QVector<qint64>& relativeIds);

}  // namespace RelativeList
