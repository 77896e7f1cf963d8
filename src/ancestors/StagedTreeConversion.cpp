/*
 * Moves persons from the staging table into ahnentafel trees, where number 1 is the profile person
 * and person n has father 2n and mother 2n + 1. UpgradeAncestors reads the staged rows with lower
 * generations first, then Numbering walks them once and hands numbers up the parent links through
 * an index from profile and GEDCOM number to row. That order matters: apart from a profile person,
 * a row passes numbers on only if a child gave it one before its turn.
 */
#include "ancestors/StagedTreeConversion.h"

#include <QHash>
#include <QPair>
#include <algorithm>
#include <compare>
#include <numeric>
#include <optional>
#include <utility>

#include "ancestors/ProfileTree.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/Dates.h"
#include "common/Places.h"
#include "common/RecordAccess.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace StagedTreeConversion {
namespace {

std::optional<QVector<StagedPerson>> ReadStagedReported() {
    try {
        return ReadStaged();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return std::nullopt;
    }
}

}  // namespace

namespace {

// The order the conversion takes persons in: by profile (none first), then
// generation, then Id.
struct StagedOrder {
    bool hasProfile;
    qint64 profileId;
    qint64 generation;
    // The defaulted comparison goes through the members in the order declared, so moving one
    // changes the sort. False sorts before true, which puts rows without a profile first.
    auto operator<=>(const StagedOrder&) const = default;
};

// The staged persons read by Id (the rows of exceptProfile left out) and the
// added ones after them, put in the conversion's order by a stable sort,
// which is cheaper than the engine's sorter over every column.
QVector<StagedPerson> ReadInOrder(std::optional<qint64> exceptProfile,
                                  QVector<StagedPerson> added) {
    // IS NOT keeps the rows whose ProfileId is null; with <> the comparison would give null and
    // drop them.
    Statement query(*App::db,
                    "SELECT Id, ProfileId, GedcomId, FatherId, MotherId, Generation, Surname, "
                    "Given_Name, " +
                        PersonFacts::Columns() + " FROM Ancestors WHERE Generation <= ?" +
                        (exceptProfile ? " AND ProfileId IS NOT ?" : "") + " ORDER BY Id");
    query.Bind(exceptProfile ? QVariantList{kTopGeneration, *exceptProfile}
                             : QVariantList{kTopGeneration});
    QVector<StagedPerson> staged;
    QVector<StagedOrder> order;
    while (query.Step()) {
        const Statement& cells = query;
        StagedPerson& person = staged.emplace_back();
        person.Id = cells.Integer(0);
        person.ProfileId = cells.Integer(1);
        person.GedcomId = cells.IsNull(2) ? -1 : cells.Integer(2);
        person.FatherId = cells.IsNull(3) ? -1 : cells.Integer(3);
        person.MotherId = cells.IsNull(4) ? -1 : cells.Integer(4);
        person.Generation = cells.Integer(5);
        person.Surname = cells.Text(6);
        person.Given_Name = cells.Text(7);
        // The facts start at column 8 because the query names eight columns, 0 to 7, before them;
        // a column added there shifts this number.
        person.ReadFacts(query, 8);
        order.append({!cells.IsNull(1), person.ProfileId, person.Generation});
    }
    // Added persons do not pass through the generation limit of the query. Each needs its own key,
    // because staged and order share their indexes.
    for (StagedPerson& person : added) {
        order.append({true, person.ProfileId, person.Generation});
        staged.append(std::move(person));
    }
    if (std::is_sorted(order.cbegin(), order.cend())) return staged;
    // Sorts indexes rather than whole persons, since the keys live in a separate vector. Keys of
    // profiles 2, 1, 1 with generations 0, 1, 0 give the places 2, 1, 0.
    QVector<int> places(staged.size());
    std::iota(places.begin(), places.end(), 0);
    std::stable_sort(places.begin(), places.end(),
                     [&order](int a, int b) { return order[a] < order[b]; });
    QVector<StagedPerson> sorted;
    sorted.reserve(staged.size());
    for (const int place : std::as_const(places)) sorted.append(std::move(staged[place]));
    return sorted;
}

}  // namespace

QVector<StagedPerson> ReadStaged() { return ReadInOrder(std::nullopt, {}); }

QVector<StagedPerson> ReadStaged(qint64 profileId, QVector<StagedPerson> stored) {
    return ReadInOrder(profileId, std::move(stored));
}

QHash<PersonKey, int> IndexByGedcomId(const QVector<StagedPerson>& staged) {
    QHash<PersonKey, int> byGedcomId;
    for (int i = 0; i < staged.size(); ++i) {
        const PersonKey key{staged[i].ProfileId, staged[i].GedcomId};
        const auto found = byGedcomId.constFind(key);
        // The Id decides, not the position: Ids 7 and 4 under one key leave the index of 4,
        // whichever comes first.
        if (found == byGedcomId.constEnd() || staged[i].Id < staged[*found].Id)
            byGedcomId.insert(key, i);
    }
    return byGedcomId;
}

// The reference points into the cache and may not outlive the next insertion; Build copies the
// text at once.
const QString& RowBuilder::Tidy(const QString& place) {
    auto found = m_tidied.find(place);
    if (found == m_tidied.end()) found = m_tidied.insert(place, Globals::FixLocationString(place));
    return *found;
}

ProfileTreeRow RowBuilder::Build(const StagedPerson& person, qint64 seq) {
    ProfileTreeRow row;
    // Copies the shared facts first; the short dates and tidied places below then overwrite the
    // raw ones.
    static_cast<PersonFacts&>(row) = person;
    row.ProfileId = person.ProfileId;
    row.Seq = seq;
    row.Generation = ProfileTree::GenerationOf(seq);
    row.Surname = person.Surname;
    row.Name = person.Surname + ", " + person.Given_Name;
    row.Birth_Date = Globals::ToShortDate(person.Birth_Date);
    row.Birth_Location = Tidy(person.Birth_Location);
    row.Marriage_Date = Globals::ToShortDate(person.Marriage_Date);
    row.Marriage_Location = Tidy(person.Marriage_Location);
    row.Death_Date = Globals::ToShortDate(person.Death_Date);
    row.Death_Location = Tidy(person.Death_Location);
    return row;
}

namespace {

// Numbers and stores the staged persons. Each staged row is visited once, in
// the order read; a row carries the number that the last of its children
// visited gave it, and a row that no profile person reaches stays unnumbered
// and adds nothing.
class Numbering {
  public:
    explicit Numbering(const QVector<StagedPerson>& staged)
        : m_staged(staged),
          m_seq(staged.size()),
          m_byGedcomId(IndexByGedcomId(staged)),
          m_insert(*App::db) {}

    // Visiting each row once ends the walk even when parent links form a loop. A parent whose row
    // was already passed, such as one of negative generation, is stored but hands no new numbers
    // on.
    void Run() {
        Statement clearTree(*App::db, "DELETE FROM ProfileAhnentafel WHERE ProfileId = ?");
        for (int i = 0; i < m_staged.size(); ++i) {
            const StagedPerson& person = m_staged[i];
            if (person.Generation == 0) {
                // The old tree has to go before number 1 is stored, since the delete takes every
                // row of the profile.
                clearTree.Run(person.ProfileId);
                Store(i, 1);
            }
            const std::optional<qint64> n = m_seq[i];
            // Parents of generation 15 would stand above the kept generations.
            if (!n || ProfileTree::GenerationOf(*n) >= kTopGeneration) continue;
            // For n = 5 the mother gets 11 and the father 10.
            AddParent(person.ProfileId, person.MotherId, 2 * *n + 1);
            AddParent(person.ProfileId, person.FatherId, 2 * *n);
        }
    }

  private:
    void AddParent(qint64 profileId, qint64 gedcomId, qint64 seq) {
        if (gedcomId < 0) return;
        // The key includes the profile because GEDCOM numbers may repeat between profiles. A
        // parent who is not staged ends that line.
        const auto found = m_byGedcomId.constFind(PersonKey{profileId, gedcomId});
        if (found != m_byGedcomId.constEnd()) Store(*found, seq);
    }

    // Adds a row on each call, so an ancestor reached through two children gets two rows, while
    // m_seq keeps the later number.
    void Store(int index, qint64 seq) {
        m_seq[index] = seq;
        m_insert.Insert(m_rows.Build(m_staged[index], seq));
    }

    const QVector<StagedPerson>& m_staged;
    QVector<std::optional<qint64>> m_seq;
    QHash<PersonKey, int> m_byGedcomId;
    RowBuilder m_rows;
    ProfileTreeRowInserter m_insert;
};

}  // namespace

ProfileTreeRow SetRowValues(const StagedPerson& person, qint64 seq) {
    return RowBuilder().Build(person, seq);
}

void UpgradeAncestors() {
    if (!Globals::DatabaseReady() || !App::GetData("SELECT 1 FROM Ancestors LIMIT 1")) return;
    // When only rows above the top generation were staged, this empties the table and the upgrade
    // ends without a message.
    App::dbExecute("DELETE FROM Ancestors WHERE Generation > ?", {kTopGeneration});
    const std::optional<QVector<StagedPerson>> staged = ReadStagedReported();
    if (!staged || staged->isEmpty()) return;
    Globals::ShowMsg(
        "Please wait while the Ancestor list is being upgraded to an Ahnentafel.  Press Okay to "
        "continue.");
    Globals::SetWaitCursor();
    try {
        Transaction conversion(*App::db);
        Numbering(*staged).Run();
        // Emptying the staging belongs to the same transaction as the trees, so the two change
        // together or not at all.
        Statement(*App::db, "DELETE FROM Ancestors").Execute();
        conversion.Commit();
    } catch (const DatabaseError& error) {
        // The page has no title, so the report starts with " Database Error: ".
        Globals::myDatabaseException({}, error, false);
    }
    // Reached after a failure too, because the handler does not return.
    Globals::SetPointerCursor();
}

}  // namespace StagedTreeConversion
