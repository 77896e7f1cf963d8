#pragma once

#include <QString>
#include <optional>

#include "records/FalsePositive.h"

// The false-positive regions of one profile as the tables page keeps them.
// Every change is followed by App::LoadFalsePositives, which swaps the whole
// in-memory set that the import thread reads.
namespace FalsePositiveRegions {

// The warning for a field's text as the user leaves it; empty when the value
// is accepted or the field is empty.
QString ChromosomeWarning(const QString& text);
QString StartWarning(const QString& text);
QString EndWarning(const QString& text);
// The region of the three field texts (megabases) for the profile, or the
// message that refuses it.
struct Checked {
    std::optional<FalsePositive> region;
    QString refusal;
};
Checked CheckRegion(qint64 profileId, const QString& chr, const QString& start, const QString& end);

// Replaces the profile's regions by the built-in ones, in one transaction;
// false after a database error (reported), when the regions stay as they were.
bool ResetToDefaults(qint64 profileId);
// Deletes one region, or every region of the profile (errors reported).
void DeleteRegion(qint64 id);
void DeleteProfileRegions(qint64 profileId);
// Deletes the regions placed on the segment map, of every profile; false
// after a database error (reported).
bool RemoveFromSegmentMap();

}  // namespace FalsePositiveRegions
