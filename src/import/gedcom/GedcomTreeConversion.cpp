#include "import/gedcom/GedcomTreeConversion.h"

#include <optional>

#include "ancestors/ProfileTree.h"
#include "ancestors/StagedTreeConversion.h"
#include "app/App.h"
#include "db/Statement.h"

namespace GedcomTreeConversion {
namespace {

using StagedTreeConversion::PersonKey;

class TreeWalk {
  public:
    explicit TreeWalk(const QVector<StagedPerson>& people)
        : m_people(people),
          m_byGedcomId(StagedTreeConversion::IndexByGedcomId(people)),
          m_seq(people.size()),
          m_built(people.size()),
          m_insert(*App::db) {}

    void Run() {
        Statement clearTree(*App::db, "DELETE FROM ProfileAhnentafel WHERE ProfileId = ?");
        for (int i = 0; i < m_people.size(); ++i) {
            if (m_people[i].Generation != 0) continue;
            clearTree.Run(m_people[i].ProfileId);
            Visit(i, 1);
        }
        Statement number(*App::db, "UPDATE Ancestors SET SeqNum = ? WHERE Id = ?");
        for (int i = 0; i < m_people.size(); ++i)
            if (m_seq[i]) number.Run(*m_seq[i], m_people[i].Id);
    }

  private:
    void Visit(int index, qint64 n) {
        const StagedPerson& person = m_people[index];
        m_seq[index] = n;
        m_insert.Insert(Row(index, n));
        m_path.append(index);
        AddParent(person.ProfileId, person.MotherId, 2 * n + 1);
        AddParent(person.ProfileId, person.FatherId, 2 * n);
        m_path.removeLast();
    }

    // A collapsed person is written under many numbers: his row is built once.
    const ProfileTreeRow& Row(int index, qint64 n) {
        std::optional<ProfileTreeRow>& row = m_built[index];
        if (!row) row = m_rows.Build(m_people[index], n);
        row->Seq = n;
        row->Generation = ProfileTree::GenerationOf(n);
        return *row;
    }

    void AddParent(qint64 profileId, qint64 gedcomId, qint64 n) {
        if (gedcomId < 0 || n > kHighestSeq) return;
        const auto found = m_byGedcomId.constFind(PersonKey{profileId, gedcomId});
        if (found == m_byGedcomId.constEnd() || m_path.contains(*found)) return;
        Visit(*found, n);
    }

    const QVector<StagedPerson>& m_people;
    const QHash<PersonKey, int> m_byGedcomId;
    QVector<std::optional<qint64>> m_seq;
    QVector<std::optional<ProfileTreeRow>> m_built;
    QVector<int> m_path;  // the persons from the profile person up to the one visited
    StagedTreeConversion::RowBuilder m_rows;
    ProfileTreeRowInserter m_insert;
};

}  // namespace

void UpgradeAncestors() {
    App::db->Execute("DELETE FROM Ancestors WHERE Generation > ?",
                     {StagedTreeConversion::kTopGeneration});
    const QVector<StagedPerson> people = StagedTreeConversion::ReadStaged();
    TreeWalk(people).Run();
}

}  // namespace GedcomTreeConversion
