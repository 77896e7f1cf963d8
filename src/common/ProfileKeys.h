#pragma once

#include <QString>
#include <QStringList>

// The keys of a profile at the sources, kept in ProfileKeys.
namespace Globals {
// The profile's keys under the source name (compared ignoring case), oldest first.
QStringList GetProfileKeys(qint64 profileId, const QString& sourceName);
// Stores a key of the profile at a source once. False for a blank key and when
// the insert fails; true when the key is stored, now or before (in any case).
bool AddProfileKeys(qint64 profileId, const QString& key, const QString& sourceName);
}  // namespace Globals
