#pragma once

#include <QString>
#include <QVector>
#include <utility>

// The chromosome browser's writes to stored segments. Each runs in one
// transaction, so a failure (a DatabaseError, passed to the caller) leaves
// every segment as it was; the counts are of committed rows.
namespace SegmentCommands {

// Inverts the stored hidden flag of the segments among the ids; gives how
// many segments were found.
qint64 ToggleHidden(const QVector<qint64>& segmentIds);
// Deletes the segments among the ids; gives how many were deleted.
qint64 DeleteSegments(const QVector<qint64>& segmentIds);
// Deletes the profile's segments of side "?" on the chromosome; gives how many.
qint64 DeleteUnknownSegments(qint64 profileId, qint64 chr);
// The note that a relative's rows show for a profile, as stored: the MRCA note
// of the pair's first row when it is the profile's own, else the relative's note.
struct RelativeNote {
    QString text;
    qint64 pairId = -1;  // the RelativeToProfile row holding the profile's own note
    bool isProfileNote() const { return pairId >= 0; }
};
RelativeNote StoredNote(qint64 profileId, qint64 relativeId);
// Stores the note's text where it came from, always as text.
void StoreNote(qint64 relativeId, const RelativeNote& note);

// How many of the ids are stored segments of each profile: the profile's name
// and the count, by name.
QVector<std::pair<QString, qint64>> SegmentsPerProfile(const QVector<qint64>& segmentIds);

// A side and a group as the list shows them; the group is stored without quotes.
struct Mark {
    QString side;
    QString group;
};
// Writes the side, and the group unless it is empty, to the segments among the
// ids whose side is not "B" (in any case) and that carry no MRCA name; gives how many.
qint64 MarkListedSegments(const QVector<qint64>& segmentIds, const Mark& mark);
// Writes side, and group unless it is empty, to the profile's segments of side "?" without an MRCA
// name that belong to either relative of a triangulation of the relative and
// overlap its stretch (isOverlap); in-common-with rows are passed over.
qint64 MarkUnknownTriangulated(qint64 profileId, qint64 relativeId, const Mark& mark);
// Writes the group alone to the relative's segments of every profile on the
// chromosome that overlap start to end by more than OverlappingLength at both
// ends; an empty group writes nothing.
qint64 MarkRelativeGroup(qint64 relativeId, qint64 chr, double start, double end,
                         const QString& group);

// A listed segment whose group is passed on, with its ends in whole megabases.
struct ListedGroup {
    QString side;
    QString group;
    qint64 chr = 0;
    qint64 start = 0;
    qint64 end = 0;
    qint64 relativeId = 0;
};
// For each listed segment of side "M" or "P" with a group, gives the group to
// every segment of its relative, in any profile, on its chromosome that
// overlaps it (isOverlap), and sets their side from the group's side in their
// own profile's tree, keeping the stored side where the tree does not know it.
// Gives how many segment writes were made.
qint64 PropagateGroups(const QVector<ListedGroup>& listed);

}  // namespace SegmentCommands
