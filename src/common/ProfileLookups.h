#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Profiles by Id and by key, a profile's relatives and keys, and the note shown
// for a relative under a profile.
namespace Globals {

// The profile's Name; the empty text when there is no such profile.
QString ToProfileName(qint64 profileId);
// The profile's Profile_Initials; the empty text when there is no such profile.
QString ToProfileInitials(qint64 profileId);
// The profile of the first ProfileKeys row holding exactly that key; -1 for none.
qint64 ToProfileId(const QString& profileKey);
// True when no RelativeToProfile row of the relative names another profile.
bool IsOnlyProfile(qint64 relativeId, qint64 profileId);
// True when a profile's own person is this relative; with tell, the user is
// told first that such a record cannot be deleted. True also when that cannot
// be read (reported), so that a delete guarded by it does not go ahead.
bool IsProfileRelative(qint64 relativeId, bool tell);
// Tells the user that a profile's own person cannot be deleted.
void TellProfileRelative();
// The relatives of the profile, by shared cM from high to low (rows without a
// total last), one entry per RelativeToProfile row. With applyMinimum only
// totals of at least the option MinimumTotalCMS, or none at all, are taken.
QVector<qint64> GetProfileRelatives(qint64 profileId, bool applyMinimum);
// The profile's keys at the source name (letter case ignored), in the order stored.
QStringList GetProfileKeys(qint64 profileId, const QString& sourceName);
// Stores the key once per profile and source name (letter case ignored). False
// for a blank key and after a database error (reported); true otherwise.
bool AddProfileKeys(qint64 profileId, const QString& key, const QString& sourceName);
// The relative's short note, or "~" and the pair's own note when the pair's
// Specific_Note is set. The empty text while no profile is current.
QString GetProfileMRCANote(qint64 profileId, qint64 relativeId);

}  // namespace Globals
