#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

class Database;
class GedcomStaging;
class StagedAncestors;

// Saves the staged ancestors of one profile person into the user's database
// and the profile's tree.
namespace GedcomSave {

// Replaces the profile's surname list and records the spellings; false when
// it could not (having reported why).
using SurnameUpdate = std::function<bool(qint64 profileId, const QStringList& surnames)>;

// The staged rows marked for the profile at generation 15 or below, as rows
// for the user's table Ancestors (all columns but Id, ProfileId and SeqNum),
// in the order of their Ids; they are released (in memory) for another profile.
QVector<QVariantList> TakeMarkedRows(StagedAncestors& staged, qint64 profileId);
// Inserts the rows for the profile, each with its SeqNum from seqNums (null
// where none), gives their new Ids in ids, and hands their surnames,
// title-cased, sorted and each once, to updateSurnames; false when that
// refused them.
bool SaveAncestorsToDisk(const QVector<QVariantList>& rows, qint64 profileId,
                         const QVector<std::optional<qint64>>& seqNums, QVector<qint64>& ids,
                         const SurnameUpdate& updateSurnames);

// The whole save: the profile's earlier rows deleted, the person with the
// staging Id rootId and his ancestors marked, their marriages and summaries
// completed, copied and converted into the trees. It happens as a whole or
// not at all: a failure is reported and leaves both databases as they were.
// False after a failure.
bool Save(GedcomStaging& staging, qint64 profileId, qint64 rootId,
          const SurnameUpdate& updateSurnames);

}  // namespace GedcomSave
