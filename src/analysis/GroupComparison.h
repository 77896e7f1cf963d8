#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// One family group compared across the relatives whose trees carry it: the
// relatives linked to the profile, their segments with it and each one's
// line of descent from the couple. Group names compare case-blind
// (Globals::CaseFold); each read is one query for the whole list.
class GroupComparison {
  public:
    // A relative whose tree carries the group, at the place of its first such row.
    struct Carrier {
        qint64 relativeId = -1;
        bool hasSegments = false;
    };
    struct Segment {
        qint64 relativeId = -1;
        QString group;
        QString side;
        qint64 chr = 0;
        double start = 0;
        double end = 0;
        double cMs = 0;
    };
    // One ancestor on a relative's line of descent.
    struct Ancestor {
        qint64 rowId = -1;
        qint64 relativeId = -1;
        qint64 sequence = 0;
        QString name;
        // The other parent's name, "Unknown" when the tree lacks that row.
        QString spouse;
        qint64 born = 0;
        QString birthPlace;
        qint64 died = 0;
        QString deathPlace;
    };

    // The relatives linked to the profile whose trees carry the group, each
    // once; hasSegments tells whether any profile has segments of it. None
    // when no tree row carries the group at all.
    static std::optional<QVector<Carrier>> Carriers(const QString& groupName, qint64 profileId);
    // The segments of the relatives with the profile.
    static QVector<Segment> Segments(const QVector<qint64>& relativeIds, qint64 profileId);
    // The lines of descent of the relatives in their order: from the husband
    // of the couple that the relative's first row of the group names, down
    // child by child to a parent of the relative; a missing row ends a line.
    static QVector<Ancestor> LinesOfDescent(const QVector<qint64>& relativeIds,
                                            const QString& groupName);
    // The numbers of the line that starts at the couple of person n: 2n, n,
    // n / 2 and on while above 1.
    static QVector<qint64> DescentNumbers(qint64 n);
    // The band of each row: it changes wherever the relative's name (letter
    // case ignored) differs from the row above; the first row is band false.
    static QVector<bool> Bands(const QStringList& relativeNames);
};
