#pragma once

#include <QString>

// Group names of a profile's tree: each person carries the couple name of his
// or her parents ("Smith-Jones", "Smith-Unknown", "Unknown-Jones",
// "Smith-Mary LNU"), which keys the family group of DNA and map segments.
namespace TreeGroupNames {

// The couple name of the parents of person seq of the profile's tree, quotes
// not yet removed; a failed read counts as a missing parent.
QString GetGroupNames(qint64 profileId, qint64 seq);
// Gives every row of the profile below generation 16 the couple name of its
// parents, from their standard surnames as stored, in one transaction. True
// when rows were written; a database error is reported and leaves them as
// they were.
bool SetGroupNames(qint64 profileId);
// Gives the row (its Id, in the current profile) the group name, cleaned, and
// records the row's parents as the group's couple; asks first when the group
// belongs to another couple. Gives the name the row holds afterwards, or the
// empty text when nothing was stored.
QString UpdateGroupName(qint64 ancestorId, const QString& groupName);

}  // namespace TreeGroupNames
