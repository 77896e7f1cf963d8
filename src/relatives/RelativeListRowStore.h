#pragma once

#include <QStringList>
#include <QVector>

#include "relatives/RelativeListRow.h"

namespace RelativeList {

// The facts of the listed relatives and the settings of their load, kept so
// that a row's cells are made only when the list first needs them. The key of
// a row is its place in the store; keys stay valid until Reset.
class RowStore {
  public:
    // Empties the store for a new list made with the settings.
    void Reset(const RowSettings& settings);
    // Makes room for that many more facts.
    void Reserve(qsizetype more) { m_facts.reserve(m_facts.size() + more); }
    int Add(Facts&& facts);
    int Size() const { return int(m_facts.size()); }
    const Facts& At(int key) const { return m_facts.at(key); }
    QStringList Cells(int key) const;
    // Orders two rows as their cM and segments cells sort, without making them.
    int CompareSharedCM(int key1, int key2) const;
    int CompareSegments(int key1, int key2) const;

  private:
    QVector<Facts> m_facts;
    RowSettings m_settings;
};

}  // namespace RelativeList
