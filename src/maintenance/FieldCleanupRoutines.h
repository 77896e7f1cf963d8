#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "maintenance/CleanupRoutines.h"

// The routines of the database routines page that put single fields of the
// relatives right, over every relative and key. Questions and messages come
// outside transactions; database errors that a routine does not report
// itself are thrown.
namespace FieldCleanupRoutines {

// The ";"-separated parts of a field without those that are exactly "True" or
// "False", letter case ignored; the other parts stay as they are, empty ones
// included.
QString WithoutTrueFalse(const QString& field);

// Removes True and False from both haplogroups and the MRCA note of every
// relative, one transaction per field, then resets the relative list's source
// through resetSources.
void RemoveTrueFalse(const std::function<void()>& resetSources);

// Gives every segment its relative's stored name in one statement. False when
// the user declined or there is no relative.
bool ResetSegmentNames();

// The match keys that hold a blank, as "Remove Keys" review rows sorted by
// text. None when the user declined or none was found (the user is told).
std::optional<QVector<CleanupRoutines::ReviewRow>> RemoveNameFromKeys();

}  // namespace FieldCleanupRoutines
