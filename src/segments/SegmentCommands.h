#pragma once

#include <QString>
#include <QVector>
#include <utility>

// The chromosome browser's writes to stored segments. Each runs as one set
// statement in one transaction, so a failure (a DatabaseError, passed to the
// caller) leaves every segment as it was; the counts are of committed rows.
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

}  // namespace SegmentCommands
