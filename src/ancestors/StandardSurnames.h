#pragma once

#include <QString>
#include <optional>

// The standard surname of every person of a profile's tree: a father takes his
// child's, so it passes up each male line from its lowest member.
namespace StandardSurnames {

// The standard surname of a person with that surname, given the standard
// surname stored for the child when the person is a father whose child is in
// the tree. A child's "LNU" or empty standard surname is not passed on.
QString StandardSurnameOf(const QString& surname, const std::optional<QString>& childStandard);
// Fills StandardSurname of every row of the profile in number order, in one
// transaction, teaching the surname dictionary each spelling as it goes; the
// dictionary is saved once at the end. A database error is reported and
// leaves the rows as they were.
void StandardizeSurnames(qint64 profileId);
// Tells the user, then gives the ancestor (its row Id) and the fathers above
// in the current profile the standard surname, and puts it in place of the
// old one in their group names. False when nothing changed: no such row, or
// the same name in any letter case.
bool UpdateStdName(qint64 ancestorId, const QString& standardSurname);

}  // namespace StandardSurnames
