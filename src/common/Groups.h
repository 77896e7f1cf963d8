#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Family groups derived from trees, generations, and the relatives and
// surnames that belong to a group.
namespace Globals {

// A parent of a couple as its group name needs it.
struct CoupleParent {
    QString name;
    QString stdSurname;
};
// The group name of a couple (nullptr for a parent the tree lacks): the
// father's standard surname or "Unknown", "-", and the mother's standard
// surname, her cleaned name and " LNU" when she has none, or "Unknown" when
// she is missing. "Unknown-Unknown" gives the empty text.
QString CoupleGroupName(const CoupleParent* father, const CoupleParent* mother);
// The group name of the parents of person n of the relative's tree: the
// father's standard surname or "Unknown", "-", and the mother's standard
// surname, her cleaned name and " LNU" when she has none, or "Unknown" when she
// has no row. "Unknown-Unknown" gives the empty text.
QString GetGroupNames(qint64 relativeId, qint64 number);
// Fills the standard surnames of the relative's tree, then gives every row the
// group name of its parents (quotes removed), in one transaction. A database
// error is shown and leaves the group names as they were.
void AssignGroupNames(qint64 relativeId);
// The generation of ahnentafel number n: 1 for the root (and below), 2 for the
// parents, 3 for the grandparents, and so on.
qint64 ToGeneration(qint64 number);
// The generation of the first person of the profile's tree whose GrpName equals
// the name, letter case ignored: the generation of the couple's child. -1 for none.
// Each profile's tree is read once and kept until a row of ProfileAhnentafel is written.
qint64 ToGeneration(const QString& groupName, qint64 profileId);
// The distinct relatives with segments in the group (exact name), in the order
// of their first segment; only the current profile's segments with the option
// ProfileSpecificSearchResults. Empty while no profile is current.
QVector<qint64> GetGroupRelatives(const QString& groupName);
// The entries of the relative's surname list that belong to the group's
// surnames (directly or through the surname dictionary), in list order.
QStringList GetGroupSurnames(const QString& groupName, qint64 relativeId);

}  // namespace Globals
