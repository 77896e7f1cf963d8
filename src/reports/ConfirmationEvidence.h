#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// What the confirmation report's two lists show of the current profile's
// data: the relatives of a couple's group with their overlapping segments, or
// the relatives of its family group and those in common with them. Each list
// reads its relatives' cells once, in one query for all of them.
namespace ConfirmationEvidence {

constexpr qint64 kMRCAStatus = 5;
constexpr qint64 kNoTreeStatus = 13;
constexpr qint64 kArchivedSource = 5;

// A relative as the lists show it; note is the profile's note for the
// relative, "~" first when it is the profile's own.
struct RelativeCells {
    QString name;
    qint64 status = -1;
    QString note;
    QString familyGroup;
    bool hasKey = false;
    bool hasArchivedKey = false;
};
using Cells = QHash<qint64, RelativeCells>;

// The cells of those relatives that have a row, of that status only when one
// is given; nothing after a failed read (reported).
std::optional<Cells> ReadCells(qint64 profileId, const QVector<qint64>& relativeIds,
                               std::optional<qint64> status = std::nullopt);

// The note as one line: every line feed, then every carriage return, a "/".
QString NoteCell(const QString& note);

// The relatives with status MRCA among those of the profile's segments in the
// group (case ignored), once each, in the order of their first segment.
QVector<qint64> GroupSegmentRelatives(qint64 profileId, const QString& groupName, Cells& cells);

struct SegmentRow {
    qint64 relativeId = -1;
    QString grp;
    QString side;
    qint64 chr = 0;
    double start = 0;
    double end = 0;
    double cMs = 0;
};
// For each of the relative's segments, every segment of the profile that
// overlaps it, belongs to one of the groups (case-folded) and to a relative
// with status MRCA: a segment overlapping several of them once for each; cells
// gets those relatives'.
QVector<SegmentRow> OverlappingGroupSegments(qint64 profileId, qint64 relativeId,
                                             const QSet<QString>& foldedGroups, Cells& cells);

// The profile's relatives with status MRCA and a key of any source whose
// family group is the group (case ignored), in the order stored.
QVector<qint64> FamilyGroupRelatives(qint64 profileId, const QString& groupName,
                                     const QSet<qint64>& profileRelatives, Cells& cells);

// The relatives in common with every selected one, each selected one counting
// as in common with itself; only the profile's relatives, ascending, once each.
// icw gives a relative's partners.
QVector<qint64> CommonICWRelatives(const QVector<qint64>& selected,
                                   const QSet<qint64>& profileRelatives,
                                   const std::function<QVector<qint64>(qint64)>& icw);

// Those of the relatives whose family group is one of the groups
// (case-folded), with a key of the source Archived, not marked No Tree, and of
// status MRCA while mrcaOnly is set; in the given order.
QVector<qint64> ArchivedFamilyRelatives(const QVector<qint64>& relativeIds,
                                        const QSet<QString>& foldedGroups, bool mrcaOnly,
                                        const Cells& cells);

}  // namespace ConfirmationEvidence
