#pragma once

#include <QStringList>
#include <QVector>

#include "relatives/RelativeListRow.h"

namespace RelativeList {

// The entries a list was read from and the settings of their load, kept so
// that a row's cells are made only when the list first needs them. The key of
// a row is the place of its entry; keys stay valid until Reset.
class RowStore {
  public:
    // Empties the store for a new list made with the settings; the room the
    // entries took is kept for the next list.
    void Reset(const RowSettings& settings);
    // A list read appends to the entries; some may never be listed.
    QVector<Entry>& Entries() { return m_entries; }
    int Size() const { return int(m_entries.size()); }
    const Facts& At(int key) const { return m_entries.at(key).facts; }
    QStringList Cells(int key) const;
    // What the cM and segments cells of a row sort by.
    struct SortValues {
        double cm = 0;
        qint64 segments = 0;
        // An unknown cM shows a blank cell, which sorts first.
        bool cmKnown = true;
    };
    SortValues SortValuesOf(int key) const;
    // Orders two rows as their cM and segments cells sort, without making them.
    static int CompareSharedCM(const SortValues& first, const SortValues& second);
    static int CompareSegments(const SortValues& first, const SortValues& second);

  private:
    QVector<Entry> m_entries;
    RowSettings m_settings;
};

}  // namespace RelativeList
