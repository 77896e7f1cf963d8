#include "import/gedcom/AncestorMarking.h"

#include <QHash>
#include <QQueue>
#include <QVector>

#include "db/Database.h"
#include "db/Statement.h"

namespace AncestorMarking {
namespace {

struct Person {
    qint64 Id = -1;
    qint64 FatherId = -1;
    qint64 MotherId = -1;
    qint64 Generation = -1;
    QString Sex;
    bool isPaternal = false;
    bool isMaternal = false;
    bool isXM = false;
    bool isXP = false;
    qint64 Times_Marked = 0;
    bool reached = false;  // in this walk
};

bool IsSex(const QString& sex, const char* letter) {
    return sex.compare(QLatin1String(letter), Qt::CaseInsensitive) == 0;
}

class Walk {
  public:
    explicit Walk(Database& staging) {
        Statement rows(staging,
                       "SELECT Id, GedcomId, FatherId, MotherId, Generation, Sex, isPaternal, "
                       "isMaternal, isXM, isXP, Times_Marked FROM Ancestors ORDER BY Id");
        Statement::SharedTexts sexes;
        while (rows.Step()) {
            const Statement& cells = rows;
            Person& person = m_people.emplace_back();
            person.Id = cells.Integer(0);
            person.FatherId = cells.IsNull(2) ? -1 : cells.Integer(2);
            person.MotherId = cells.IsNull(3) ? -1 : cells.Integer(3);
            person.Generation = cells.Integer(4);
            person.Sex = cells.Text(5, sexes);
            person.isPaternal = cells.Integer(6) != 0;
            person.isMaternal = cells.Integer(7) != 0;
            person.isXM = cells.Integer(8) != 0;
            person.isXP = cells.Integer(9) != 0;
            person.Times_Marked = cells.Integer(10);
            if (!cells.IsNull(1) && !m_byGedcomId.contains(cells.Integer(1)))
                m_byGedcomId.insert(cells.Integer(1), int(m_people.size() - 1));
        }
    }

    std::optional<int> Find(qint64 rowId) const {
        for (int i = 0; i < m_people.size(); ++i)
            if (m_people[i].Id == rowId) return i;
        return std::nullopt;
    }

    void MarkFrom(int root) {
        Person& person = m_people[root];
        person.Generation = 0;
        person.reached = true;
        if (IsSex(person.Sex, "F")) person.isXM = person.isXP = true;
        if (IsSex(person.Sex, "M")) {
            person.isXM = true;
            person.isXP = false;
        }
        m_touched.append(root);
        QQueue<int> work;
        work.enqueue(root);
        while (!work.isEmpty()) {
            const int child = work.dequeue();
            for (const bool mother : {true, false}) {
                const qint64 parentId =
                    mother ? m_people[child].MotherId : m_people[child].FatherId;
                if (parentId < 0) continue;
                const auto parent = m_byGedcomId.constFind(parentId);
                if (parent == m_byGedcomId.constEnd()) continue;
                if (MarkParent(m_people[child], *parent, mother)) work.enqueue(*parent);
            }
        }
    }

    void Store(Database& staging, qint64 profileId) {
        Statement update(staging,
                         "UPDATE Ancestors SET ProfileId = ?, Generation = ?, isPaternal = ?, "
                         "isMaternal = ?, isXM = ?, isXP = ?, Times_Marked = ? WHERE Id = ?");
        for (const int index : std::as_const(m_touched)) {
            const Person& p = m_people[index];
            update.Run(profileId, p.Generation, p.isPaternal, p.isMaternal, p.isXM, p.isXP,
                       p.Times_Marked, p.Id);
        }
    }

  private:
    // True when the parent is to be walked again.
    bool MarkParent(const Person& child, int index, bool mother) {
        Person& parent = m_people[index];
        if (!parent.reached) m_touched.append(index);
        const qint64 generation = child.Generation + 1;
        parent.Generation = parent.reached ? qMin(parent.Generation, generation) : generation;
        parent.reached = true;
        if (child.Generation == 0) {
            (mother ? parent.isMaternal : parent.isPaternal) = true;
        } else {
            parent.isPaternal = parent.isPaternal || child.isPaternal;
            parent.isMaternal = parent.isMaternal || child.isMaternal;
        }
        if (mother) {
            parent.isXM = parent.isXM || (parent.isMaternal && child.isXM);
            parent.isXP = parent.isXP || (parent.isPaternal && child.isXP);
        } else if (IsSex(child.Sex, "F")) {
            parent.isXM = child.isXM;
            parent.isXP = child.isXP;
        } else if (IsSex(child.Sex, "M")) {
            parent.isXM = parent.isXP = false;
        }
        ++parent.Times_Marked;
        return parent.Times_Marked < kMostTimesMarked;
    }

    QVector<Person> m_people;
    QHash<qint64, int> m_byGedcomId;
    QVector<int> m_touched;
};

}  // namespace

std::optional<qint64> MarkAncestors(Database& staging, qint64 profileId, qint64 rootId) {
    const std::optional<qint64> gedcomId =
        Statement(staging, "SELECT GedcomId FROM Ancestors WHERE Id = ?").FirstInteger(rootId);
    if (!gedcomId) return std::nullopt;
    Walk walk(staging);
    walk.MarkFrom(*walk.Find(rootId));
    walk.Store(staging, profileId);
    return gedcomId;
}

}  // namespace AncestorMarking
