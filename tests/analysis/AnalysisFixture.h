#pragma once

#include "common/RecordFixture.h"

// Repeatable picks for generated trees.
class Picks {
  public:
    explicit Picks(quint32 seed) : m_seed(seed) {}
    // A number from 0 to below - 1.
    int Below(int below) {
        m_seed = m_seed * 1103515245u + 12345u;
        return int((m_seed >> 16) % quint32(below));
    }

  private:
    quint32 m_seed;
};

// Relatives with trees and links to profile 1, the current one.
class AnalysisFixture : public RecordFixture {
  protected:
    static qint64 Relative(const QString& name, bool linked = true) {
        const qint64 id = Add("Relatives", {{"Relative_Name", name}});
        if (linked) Add("RelativeToProfile", {{"RelativeId", id}, {"ProfileId", 1}});
        return id;
    }
    // A person of the relative's tree; the group names the person's parents.
    static qint64 Person(qint64 relativeId, qint64 sequence, const QString& name,
                         const QString& group = {}) {
        return Add("Ahnentafel", {{"RelativeId", relativeId},
                                  {"Sequence", sequence},
                                  {"Name", name},
                                  {"BirthYear", 1800 + sequence},
                                  {"BirthPlace", "Born " + name},
                                  {"DeathYear", 0},
                                  {"DeathPlace", "Died " + name},
                                  {"GrpName", group}});
    }
    // A person whose parents, 2n and 2n+1, are named too.
    static void Couple(qint64 relativeId, qint64 child, const QString& group,
                       const QString& husband, const QString& wife) {
        Person(relativeId, child, "Child " + QString::number(child), group);
        if (!husband.isNull()) Person(relativeId, 2 * child, husband);
        if (!wife.isNull()) Person(relativeId, 2 * child + 1, wife);
    }
};
