#pragma once

#include <QVector>
#include <functional>
#include <optional>

#include "maintenance/CleanupRoutines.h"

// The routines of the database routines page that delete relatives or
// recompute their totals, over every profile and source. Questions and
// messages come before or after the writes, never while a transaction is
// open. Database errors that a routine does not report itself are thrown.
namespace RelativeRoutines {

// Rebuilds one profile's own relative record from its keys.
using FixProfile = std::function<void(qint64 profileId)>;

// The relatives that no profile is linked with and that are no profile's own
// person, as "Delete Relatives" review rows; anyRelative is false when the
// Relatives table is empty. None when the user declined.
struct Unassociated {
    bool anyRelative = false;
    QVector<CleanupRoutines::ReviewRow> rows;
};
std::optional<Unassociated> UnassociatedRelatives();

// Of the listed relatives, those that are still stored and still meet that
// rule; kept counts the stored ones that no longer do (linked to a profile,
// or made a profile's own person, since they were listed).
struct Rechecked {
    QVector<qint64> deletable;
    qsizetype kept = 0;
};
Rechecked StillUnassociated(const QVector<qint64>& listed);

// Deletes every relative with its segments, triangulations, keys, notes,
// links, trees and profile links in one transaction, then rebuilds the
// profiles' own relatives. False when the user declined.
bool DeleteAllRelativeData(const FixProfile& fixProfile);

// Deletes, after asking, the relatives without a segment under any profile,
// sparing the Archived source and the profiles' own persons, in one
// transaction; then rebuilds the profiles' own relatives and offers a defrag.
void DeleteRelativesWithoutSegments(const FixProfile& fixProfile);

// Calls fixProfile for every profile in profile order.
void CreateProfileRelativeRecords(const FixProfile& fixProfile);

// Stores every relative's segment count, total and largest segment with each
// profile it has segments with, and with the user's consent the band of the
// total as its relationship: one aggregate scan written in one transaction,
// all or nothing. False when the user cancelled the recount.
bool AddProfileToRelativeForAll();

}  // namespace RelativeRoutines
