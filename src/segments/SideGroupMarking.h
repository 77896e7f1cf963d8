#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "app/UserOptions.h"

// Passing a known side and group on: from a segment of the relative onto the
// overlapping segments that the MRCA tab's relative list shows for it, or from
// a relative onto other relatives. The callers hold the transaction; a
// database error is thrown.
namespace SideGroupMarking {

// The segment whose side and group are passed on.
struct Source {
    QString side;
    QString group;
};

// What the relative list shows: its mode, the relative on the relative page
// and the options of the mode's tests.
struct Display {
    qint64 mode = 0;
    qint64 currentRelative = -1;
    UserOptions options;
};

// The stored side and group of the segment; nothing when it is not stored.
std::optional<Source> StoredSource(qint64 segmentId);
// Writes the source's side ("P" or "M" only) and group (Globals::CleanGroupName) onto
// each listed segment that has no male or female MRCA, is not "B" and, with
// undeterminedOnly, is "?". Ids of no segment (profiles rows) are passed over.
void MarkSegments(const QVector<qint64>& listed, const Source& source, bool undeterminedOnly);
// MarkSegments for each source segment in turn, onto the segments the list
// would show for it in the display's mode; the overlaps come from one sweep.
void MarkAllSegments(const QVector<qint64>& sources, const Display& display, bool undeterminedOnly);
// The relatives' side for the profile and their family group, for those that
// have a row with the profile.
void MarkRelatives(const QVector<qint64>& relatives, qint64 profileId, const QString& side,
                   const QString& familyGroup);

}  // namespace SideGroupMarking
