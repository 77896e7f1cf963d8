/*
 * Numbers ancestors by walking up from each generation 0 person through MotherId and FatherId, and
 * in a writing walk stores the tree rows and SeqNums as well. Numbers runs the walk without
 * writing, so a save can insert its rows with their SeqNum already set and then hand the same rows
 * to the second UpgradeAncestors, which does not update them again. No transaction is opened in
 * this code; the caller needs one if a failure is to leave nothing half done.
 */
#include "import/gedcom/GedcomTreeConversion.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>

#include "ancestors/ProfileTree.h"
#include "ancestors/StagedTreeConversion.h"
#include "app/App.h"
#include "db/Statement.h"

namespace GedcomTreeConversion {
namespace {

using StagedTreeConversion::PersonKey;

// A walk that does not write only numbers.
class TreeWalk {
  public:
    // Without writes, m_insert is null and m_built is empty, so Row may be called only in a
    // writing walk. The people are held by reference and must outlive the walk.
    TreeWalk(const QVector<StagedPerson>& people, bool writes)
        : m_people(people),
          m_byGedcomId(StagedTreeConversion::IndexByGedcomId(people)),
          m_seq(people.size()),
          m_built(writes ? people.size() : 0),
          m_insert(writes ? std::make_unique<ProfileTreeRowInserter>(*App::db) : nullptr) {}

    // The rows of numberedProfile have their SeqNum already.
    void Run(std::optional<qint64> numberedProfile = std::nullopt) {
        std::optional<Statement> clearTree;
        if (m_insert)
            clearTree.emplace(*App::db, "DELETE FROM ProfileAhnentafel WHERE ProfileId = ?");
        for (int i = 0; i < m_people.size(); ++i) {
            if (m_people[i].Generation != 0) continue;
            // Clears the old tree before Visit inserts the new rows under the same profile.
            if (clearTree) clearTree->Run(m_people[i].ProfileId);
            Visit(i, 1);
        }
        if (!m_insert) return;
        Statement number(*App::db, "UPDATE Ancestors SET SeqNum = ? WHERE Id = ?");
        // Without a numberedProfile the comparison is true for each row, so all reached rows are
        // updated. Rows that the walk did not reach keep the SeqNum they had.
        for (int i = 0; i < m_people.size(); ++i)
            if (m_seq[i] && m_people[i].ProfileId != numberedProfile)
                number.Run(*m_seq[i], m_people[i].Id);
    }

    const QVector<std::optional<qint64>>& Numbers() const { return m_seq; }

  private:
    // The number at least doubles with each step up, so kHighestSeq limits the recursion to 16
    // levels (1, 2, 4 up to 32768).
    void Visit(int index, qint64 n) {
        const StagedPerson& person = m_people[index];
        // A later visit overwrites the number. The order is 1, 3, 7, 6, 2, 5, 4, so a man who is
        // both the mother's father (6) and the father's father (4) ends with 4.
        m_seq[index] = n;
        if (m_insert) m_insert->Insert(Row(index, n));
        m_path.append(index);
        AddParent(person.ProfileId, person.MotherId, 2 * n + 1);
        AddParent(person.ProfileId, person.FatherId, 2 * n);
        m_path.removeLast();
    }

    // A collapsed person is written under many numbers: his row is built once.
    const ProfileTreeRow& Row(int index, qint64 n) {
        // Only Seq and Generation are renewed on later visits. The reference is to the cached row,
        // which the person's next visit changes.
        std::optional<ProfileTreeRow>& row = m_built[index];
        if (!row) row = m_rows.Build(m_people[index], n);
        row->Seq = n;
        row->Generation = ProfileTree::GenerationOf(n);
        return *row;
    }

    void AddParent(qint64 profileId, qint64 gedcomId, qint64 n) {
        if (gedcomId < 0 || n > kHighestSeq) return;
        const auto found = m_byGedcomId.constFind(PersonKey{profileId, gedcomId});
        // Only the current line is searched: this ends a loop in the parent links, yet lets the
        // same ancestor appear again through another line.
        if (found == m_byGedcomId.constEnd() || m_path.contains(*found)) return;
        Visit(*found, n);
    }

    const QVector<StagedPerson>& m_people;
    const QHash<PersonKey, int> m_byGedcomId;
    QVector<std::optional<qint64>> m_seq;
    QVector<std::optional<ProfileTreeRow>> m_built;
    QVector<int> m_path;  // the persons from the profile person up to the one visited
    StagedTreeConversion::RowBuilder m_rows;
    std::unique_ptr<ProfileTreeRowInserter> m_insert;
};

// Covers the whole table, not just one profile.
void DeleteAboveTop() {
    App::db->Execute("DELETE FROM Ancestors WHERE Generation > ?",
                     {StagedTreeConversion::kTopGeneration});
}

}  // namespace

void UpgradeAncestors() {
    DeleteAboveTop();
    const QVector<StagedPerson> people = StagedTreeConversion::ReadStaged();
    TreeWalk(people, true).Run();
}

QVector<std::optional<qint64>> Numbers(const QVector<StagedPerson>& rows) {
    // The walk takes them by generation, then Id.
    const auto byGeneration = [](const StagedPerson& a, const StagedPerson& b) {
        return a.Generation < b.Generation;
    };
    if (std::is_sorted(rows.cbegin(), rows.cend(), byGeneration)) {
        TreeWalk walk(rows, false);
        walk.Run();
        return walk.Numbers();
    }
    // places[i] is the original position of the row sorted to i: generations 1, 0, 1 give 1, 0, 2.
    // The stable sort keeps the Id order within a generation.
    QVector<int> places(rows.size());
    std::iota(places.begin(), places.end(), 0);
    std::stable_sort(places.begin(), places.end(),
                     [&](int a, int b) { return byGeneration(rows[a], rows[b]); });
    QVector<StagedPerson> people;
    people.reserve(rows.size());
    for (const int place : std::as_const(places)) people.append(rows[place]);
    TreeWalk walk(people, false);
    walk.Run();
    QVector<std::optional<qint64>> numbers(rows.size());
    // Puts each number back at its row's original position, so the result runs parallel to rows.
    for (int i = 0; i < places.size(); ++i) numbers[places[i]] = walk.Numbers()[i];
    return numbers;
}

void UpgradeAncestors(qint64 profileId, QVector<StagedPerson> stored) {
    DeleteAboveTop();
    const QVector<StagedPerson> people =
        StagedTreeConversion::ReadStaged(profileId, std::move(stored));
    // Passing profileId leaves out the SeqNum updates for the rows just stored; reached rows of
    // any other profile still get theirs.
    TreeWalk(people, true).Run(profileId);
}

}  // namespace GedcomTreeConversion
