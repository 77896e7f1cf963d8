#pragma once

#include <QVector>

// Deletes that take a record's dependent rows along, each in one transaction:
// either everything goes or nothing does. They ask nothing; callers ask first.
namespace Globals {

// The relative with its rows in RelativeToProfile, MatchKeys, Matches,
// Triangulations (either side), Ahnentafel, RelativeLinks and RelativeNotes;
// then the relative list page drops its row. Nothing is deleted for an Id
// without a Relatives row, but the list still drops the row. After a database
// error (reported) nothing is deleted, the list keeps the row and the result is
// false; otherwise the relative is no longer stored and the result is true.
bool DeleteRelative(qint64 relativeId);
// The same rows for all of the relatives at once, one statement per table,
// within the caller's transaction; a database error is thrown. The relative
// list page is not told.
void DeleteRelativeRows(const QVector<qint64>& relativeIds);
// The segment with the triangulations of its relative that lie within it on its
// chromosome, both ends included.
void DeleteMatch(qint64 matchId);
// A permanent map segment; -1 (a temporary one) does nothing. The user is told
// when the delete succeeded; false when nothing was deleted.
bool DeleteSegment(qint64 segmentId);

}  // namespace Globals
