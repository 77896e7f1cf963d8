#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The group names that a confirmation report of one couple filters by: the
// couple's own group, the groups of its line of descent, then those of all its
// ancestors, each person's before its ancestors', the father's line first.
namespace ConfirmationGroups {

// A profile's tree as number -> group name in lower case, the first row of each
// number; nothing after a failed read (reported).
using TreeGroups = QHash<qint64, QString>;
std::optional<TreeGroups> ReadTreeGroups(qint64 profileId);

// True when the parents of person seq have numbers: seq is at least 1 and its
// mother's number fits.
bool HasParentNumbers(qint64 seq);

// The lower-case groups for the couple above person seq: seq's own and those
// of its line down to the profile's parents (the profile person's own group is
// left out), then those of seq's father's and mother's trees up to the limit,
// depth first. Empty names are dropped; repeats are kept.
QStringList AssociatedGroups(const TreeGroups& tree, qint64 seq, qint64 limit);

}  // namespace ConfirmationGroups
