#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "app/ListSort.h"

// The facts of the segments listed on the DNA Comparison tab, kept so that a
// row's cells are made only when the list first needs them. The key of a row
// is its place in the store; keys stay valid until Reset. The profile's
// initials and name (as the tooltip shows it) are kept once per profile.
class SegmentListRowStore {
  public:
    // The columns of the list, in the order of Cells.
    enum Column {
        kProfile = 0,
        kChr = 1,
        kStart = 2,
        kEnd = 3,
        kCMs = 4,
        kSide = 5,
        kGroup = 6,
        kSource = 7,
        kProfileId = 8,
        kColumnCount = 9
    };

    struct Segment {
        qint64 profileId = 0;
        qint64 source = 0;
        qint64 chr = 0;
        double start = 0;
        double end = 0;
        double cMs = 0;
        QString side;
        QString group;
    };

    void Reset();
    void Reserve(qsizetype more) { m_segments.reserve(m_segments.size() + more); }
    // Keeps the profile's initials and name the first time the profile is seen.
    void AddProfile(qint64 profileId, const QString& initials, const QString& name);
    bool HasProfile(qint64 profileId) const { return m_profileSlots.contains(profileId); }
    // The profile of the segment must have been added first.
    int Add(Segment&& segment);
    int Size() const { return int(m_segments.size()); }
    QStringList Cells(int key) const;
    // The profile's name for the profile column; empty for the others.
    QString ToolTip(int key, int column) const;
    // Orders two rows as the cells of the sort column sort, without making
    // them; none for a column the store does not sort.
    std::optional<int> Compare(int key1, int key2, int column) const;

  private:
    struct Profile {
        QString initials;
        QString name;
        Globals::SortKey initialsOrder;
    };
    struct Stored {
        Segment segment;
        int profileSlot = 0;
    };

    int CompareColumn(const Stored& first, const Stored& second, int column) const;

    QVector<Stored> m_segments;
    QVector<Profile> m_profiles;
    QHash<qint64, int> m_profileSlots;
};
