#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// List texts: several entries in one text. Sorting ignores letter case, and of
// entries equal without regard to case only the first is kept.
namespace Globals {
// A surname list cleaned, each entry cut before a bracket and title-cased,
// sorted, unique, joined with ";".
QString ToFormatedSurnameList(const QString& list, const QString& separator);
// An ethnicity or place list cleaned, split at ";", slashes and line ends,
// title-cased, sorted, unique, joined with ";".
QString ToFormatedData(const QString& list);
// A ";"-separated list trimmed, sorted, unique, joined with ";".
QString SortedAncestorList(const QString& list);
// The text split at the separator, trimmed, without empty entries, sorted, unique.
QStringList ToUniqueSortedList(const QString& list, const QString& separator);
// Trims and sorts the caller's list in place; gives its entries once each.
// Empty entries stay (they sort first).
QStringList ToSortedList(QStringList& list);
// The distinct numbers of the list, ascending; the list is used up.
QVector<qint64> ToSortedIntegerList(QVector<qint64> list);
}  // namespace Globals
