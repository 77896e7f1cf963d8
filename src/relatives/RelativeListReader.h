#pragma once

#include <QString>
#include <QVector>
#include <utility>

#include "relatives/RelativeListRow.h"

class RowSet;

// Reads the facts of relative list rows. A whole list comes from one joined
// query, with the profiles' initials, the links to other profiles and the
// trees read once for it; a single relative from its own rows. Database
// errors pass to the caller.
namespace RelativeList {

// The source code that stands for every source.
constexpr qint64 kAllSources = 9999;

// The places of the entries of a list read among the entries, by relative Id.
class EntryPlaces {
  public:
    void Reserve(qsizetype size) { m_byId.reserve(size); }
    void Add(qint64 relativeId, int place) { m_byId.append({relativeId, place}); }
    // Orders the places by Id once every one was added, each Id once.
    void Sort();
    // The place of the relative's entry; -1 for none.
    int Find(qint64 relativeId) const;
    qsizetype Size() const { return m_byId.size(); }

  private:
    QVector<std::pair<qint64, int>> m_byId;
};

// Appends an entry for every relative linked to the profile, in the order of
// their Ids, and gives the place of each one's entry.
EntryPlaces ReadProfileEntries(qint64 profileId, qint64 sourceCode, QVector<Entry>& entries);
// The relatives with a segment in the group, whose name is compared ignoring
// case, in the order of their first segment; with profileOnly only the
// profile's segments count. They need no link to the profile.
QVector<Entry> ReadGroupEntries(qint64 profileId, const QString& groupName, bool profileOnly);
// Appends the entries of the relatives of the Ids that have a Relatives row, in
// the order of their Ids, and gives their places; they need no link to the profile.
EntryPlaces ReadEntriesOf(qint64 profileId, const QVector<qint64>& relativeIds,
                          QVector<Entry>& entries);
// Recounts the relative's totals from its segments and reads its link row again.
void RecountTotals(Facts& facts, qint64 profileId);
// One relative from its Relatives row, its totals recounted first when they
// are missing.
Facts ReadFacts(const RowSet& relative, qint64 profileId);
// Stores the family group "Hint" for the relatives, in one transaction.
void StoreHintGroups(const QVector<qint64>& relativeIds);

}  // namespace RelativeList
