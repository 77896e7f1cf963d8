#pragma once

#include <QString>

// Side codes: "P" paternal, "M" maternal, "B" both, "I" IBS, "?" undetermined;
// a relative's side for a profile may also be one of the line codes "MGM",
// "MGF", "PGM", "PGF", "MGP", "PGP".
namespace Globals {

// The first character upper-cased when it is a side code, else "?" (also for
// the empty text); no trimming.
QString ToSideCode(const QString& text);
// Stores the segment's side: a single code letter as given (either case), any
// other text as "?". Gives what it stored (also without a row); the empty text
// after a database error (reported).
QString SetMatchSide(qint64 segmentId, const QString& side);
// Stores the segment's group without quotes; gives the name as given, or the
// empty text after a database error (reported).
QString SetMatchGroup(qint64 segmentId, const QString& groupName);
// The side of a relative: the text upper-cased when it is a line code or a
// single code letter, else "?".
QString ToRelativeSideCode(const QString& side);
// Stores ToRelativeSideCode of the side for the current profile. Gives what
// SetRTPField gives.
QString SetRelativeSide(qint64 relativeId, const QString& side);
// The side of person n in a tree rooted at 1: "P" for the father's line, "M"
// for the mother's, "B" for the root and below. With isX the empty text.
QString isSideorX(qint64 number, bool isX);
// The side of the group in the profile's tree: "P" for the father's line, "M"
// for the mother's, "?" when neither or not found; the empty text after a
// database error (reported).
QString GetProfileGroupSide(qint64 profileId, const QString& groupName);

}  // namespace Globals
