/*
 * Climbs from one person through the mother and father numbers and writes marks into the rows held
 * in memory, which the database overload then stores. MarkFrom seeds the root and drives a queue;
 * MarkParent derives a parent's marks from the child just taken off it and says whether the parent
 * goes back on the queue. A person can be reached through several children, so generation and side
 * are merged on later visits, and walking him again carries the merged marks further up.
 */
#include "import/gedcom/AncestorMarking.h"

#include <QQueue>
#include <QVector>

#include "import/gedcom/StagedAncestors.h"

namespace AncestorMarking {
namespace {

bool IsSex(const QString& sex, const char* letter) {
    return sex.compare(QLatin1String(letter), Qt::CaseInsensitive) == 0;
}

// A stored flag as the walk reads it: null and 0 are false.
bool Flag(const std::optional<qint64>& value) { return value.value_or(0) != 0; }

class Walk {
  public:
    Walk(StagedAncestors& staged, qint64 profileId)
        : m_staged(staged),
          m_people(staged.Rows()),
          m_profileId(profileId),
          m_reached(m_people.size(), false) {}

    void MarkFrom(int root) {
        StagedAncestor& person = m_people[root];
        Reach(root);
        person.Generation = 0;
        // The root alone takes its X flags from its own sex; with neither F nor M it keeps the
        // stored flags as Reach left them.
        if (IsSex(person.Sex, "F")) person.isXM = person.isXP = 1;
        if (IsSex(person.Sex, "M")) {
            person.isXM = 1;
            person.isXP = 0;
        }
        QQueue<int> work;
        work.enqueue(root);
        while (!work.isEmpty()) {
            const int child = work.dequeue();
            for (const bool mother : {true, false}) {
                const qint64 parentId =
                    (mother ? m_people[child].MotherId : m_people[child].FatherId).value_or(-1);
                if (parentId < 0) continue;
                const int parent = m_staged.FirstWithNumber(parentId);
                if (parent < 0) continue;
                if (MarkParent(m_people[child], parent, mother)) work.enqueue(parent);
            }
        }
    }

  private:
    // The first reach of a person gives him to the profile and turns his
    // stored marks into values.
    void Reach(int index) {
        // MarkParent dereferences Generation and Times_Marked of reached people without a check,
        // so both must hold a value from here on.
        m_reached[index] = true;
        StagedAncestor& person = m_people[index];
        person.ProfileId = m_profileId;
        person.Generation = person.Generation.value_or(0);
        for (std::optional<qint64>* flag :
             {&person.isPaternal, &person.isMaternal, &person.isXM, &person.isXP})
            *flag = Flag(*flag);
        person.Times_Marked = person.Times_Marked.value_or(0);
        person.changed = true;
    }

    // True when the parent is to be walked again.
    bool MarkParent(const StagedAncestor& child, int index, bool mother) {
        StagedAncestor& parent = m_people[index];
        const qint64 generation = *child.Generation + 1;
        const bool reached = m_reached[index];
        if (!reached) Reach(index);
        // A stored generation counts for nothing on the first reach; after that the smaller one
        // wins, so 4 followed by 3 gives 3.
        parent.Generation = reached ? qMin(*parent.Generation, generation) : generation;
        // Only the root's own parents get a side by their role; everyone above inherits it from
        // the child and can end up on both sides.
        if (*child.Generation == 0) {
            (mother ? parent.isMaternal : parent.isPaternal) = 1;
        } else {
            parent.isPaternal = Flag(parent.isPaternal) || Flag(child.isPaternal);
            parent.isMaternal = Flag(parent.isMaternal) || Flag(child.isMaternal);
        }
        if (mother) {
            // Reads the side marks, so it must come after they are set. For a male root with isXM
            // 1 and isXP 0, the mother has just become maternal and gets isXM 1 and isXP 0.
            parent.isXM = Flag(parent.isXM) || (Flag(parent.isMaternal) && Flag(child.isXM));
            parent.isXP = Flag(parent.isXP) || (Flag(parent.isPaternal) && Flag(child.isXP));
        } else if (IsSex(child.Sex, "F")) {
            parent.isXM = Flag(child.isXM);
            parent.isXP = Flag(child.isXP);
        } else if (IsSex(child.Sex, "M")) {
            // A man inherits no X chromosome from his father.
            parent.isXM = parent.isXP = 0;
        }
        parent.Times_Marked = *parent.Times_Marked + 1;
        // From a count of 0, the first nine marks queue the parent and the tenth does not.
        return *parent.Times_Marked < kMostTimesMarked;
    }

    StagedAncestors& m_staged;
    QVector<StagedAncestor>& m_people;
    qint64 m_profileId;
    QVector<bool> m_reached;
};

}  // namespace

std::optional<qint64> MarkAncestors(StagedAncestors& staged, qint64 profileId, qint64 rootId) {
    const int root = staged.IndexOfId(rootId);
    if (root < 0) return std::nullopt;
    const std::optional<qint64> gedcomId = staged.Rows()[root].GedcomId;
    if (gedcomId) Walk(staged, profileId).MarkFrom(root);
    return gedcomId;
}

std::optional<qint64> MarkAncestors(Database& staging, qint64 profileId, qint64 rootId) {
    StagedAncestors staged(staging);
    const std::optional<qint64> gedcomId = MarkAncestors(staged, profileId, rootId);
    staged.Store();
    return gedcomId;
}

}  // namespace AncestorMarking
