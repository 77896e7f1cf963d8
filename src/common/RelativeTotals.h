#pragma once

#include <QString>

class Database;

namespace Globals {

// The relationship that a pair's row keeps when its total moves from storedCM
// to sharedCM without a text of its own: only for a total above 0, an empty
// relationship gets the band, a band follows a greater total and "Distant
// Cousin" follows any total, while a typed relationship stays.
QString FollowedRelationship(const QString& stored, double storedCM, double sharedCM);
// Makes FollowedRelationship(stored, storedCM, sharedCM) an SQL function of the
// connection, so that one statement can recount many rows by the same rule;
// cheap once it is made.
void RegisterFollowedRelationship(Database& db);

// The segment totals of the relatives that the condition on Matches picks, per
// relative and profile in that order: RelativeId, ProfileId, Segments, Total
// and Largest, of the segments with a profile, chromosome 23 only when the
// value bound after the condition's own is true.
QString SegmentTotalsQuery(const QString& relatives);

// Creates or updates the pair's RelativeToProfile row with its totals. A new
// row takes the numbers as given and the relationship text, or the band of the
// total when the text is empty. On an existing row (the first of the pair) a
// given text replaces the relationship; without one, and only for a total
// above 0, an empty relationship gets the band, a band follows a greater total
// and "Distant Cousin" follows any total, while a typed relationship stays.
// The count, total and largest segment are written only when above 0. A
// database error passes to the caller; a failed lookup never adds a row.
void UpdateProfileToRelative(qint64 relativeId, qint64 profileId, qint64 segments, double sharedCM,
                             double largestCM, const QString& relationship);

}  // namespace Globals
