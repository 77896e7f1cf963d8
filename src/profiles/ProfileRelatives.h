#pragma once

#include <QString>

// The relative that stands for a profile person belongs to that one profile:
// two profiles never share one relative record.
namespace Globals {

// The profile other than profileId whose own person is the relative; -1 when
// no other profile has it.
qint64 OtherProfileOfRelative(qint64 relativeId, qint64 profileId);
// The key at the source "Combined" of the relative of a profile that has no
// keys of its own: the profile's name, unless an earlier profile of the same
// name or another profile's relative already goes by it; then the name
// followed by the profile's Id, so that each profile keeps one relative.
QString ProfileNameKey(qint64 profileId, const QString& name);

}  // namespace Globals
