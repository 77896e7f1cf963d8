#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The work of the relative tree tab that needs no widgets: the walks over
// ahnentafel numbers, the removals, the clean-up, the summary lists and the
// profile's ancestor-name keys. Person 1 is the relative, the father of n is
// 2n and the mother 2n+1; the ancestors of m are m·2^k to m·2^k + 2^k − 1.
namespace RelativeTree {

// A listed number as the list's "#" cell gives it: its full numeric value,
// so that a cell holding a fraction matches no whole number.
double CellNumber(const QString& cell);
// The person's number: the whole part of the cell's value.
qint64 PersonNumber(const QString& cell);

// True when number is an ancestor of person (both 1 or above).
bool IsAncestorOf(double number, qint64 person);

// The rows whose "Name" is bold after the direct line of the selected row:
// the selected row, the line down to 1 and the selected person's ancestors.
// Below 1 only the selected row.
QVector<bool> DirectLine(const QVector<double>& numbers, int selected);
// The rows that the ancestor view keeps: the selected row and the rows of the
// selected person's ancestors; below 1 only the selected row.
QVector<bool> WithAncestors(const QVector<double>& numbers, int selected);
// A listed "#" text as the X path reads it: the person's number, and whether
// the text is that number in plain decimal (only such a row is found by number).
struct ListedNumber {
    qint64 number = 0;
    bool plain = false;
};
ListedNumber ToListedNumber(const QString& cell);
// The rows on the relative's X-chromosome inheritance path, by the rows'
// "#" texts: a row stays only when every person below it down to 1 is listed.
QVector<bool> XPath(const QStringList& numberCells, bool relativeIsMale);
QVector<bool> XPath(const QVector<ListedNumber>& numbers, bool relativeIsMale);

// A listed person as the profile-name view compares it: the stored name.
struct ListedPerson {
    QString name;
    qint64 born = 0;
    qint64 died = 0;
};
enum class NameMatch { Absent, Plain, Bold };
// The profile's tree persons by lower-case name, each with the years of the
// first person so named.
struct NamedYears {
    qint64 born = 0;
    qint64 died = 0;
};
using ProfileNames = QHash<QString, NamedYears>;
// How each listed person meets the profile's names: absent, named there, or
// named with a birth year within 10 or a death year within 9.
QVector<NameMatch> MatchProfileNames(const QVector<ListedPerson>& persons,
                                     const ProfileNames& names);
// The same for the profile's keys (name~born~died); a key of other than three
// fields names no one.
QVector<NameMatch> MatchProfileNames(const QVector<ListedPerson>& persons, const QStringList& keys);

// The key of a profile tree person stored as "Surname, Given names":
// "given names surname~birth year~death year" in lower case; none without ", ".
std::optional<QString> ProfileAncestorKey(const QString& name, const QString& birthDate,
                                          const QString& deathDate);
// The keys of the profile's tree in stored order; database errors are thrown.
QStringList ProfileAncestorKeys(qint64 profileId);
// The names that the profile's keys give, read straight from its rows without
// making the keys; database errors are thrown.
ProfileNames ProfileAncestorNames(qint64 profileId);

// Deletes the person's stored ancestors from the relative's tree by number
// ranges, and with ancestorsOnly false the person's row (by Id, when 0 or
// more) too, in one transaction. Nothing below 1. Database errors are thrown.
void RemoveAncestors(qint64 relativeId, qint64 person, qint64 personRowId, bool ancestorsOnly);

// The name without the ", father" and ", mother" that hand-added parents carry.
QString WithoutParentPlaceholders(QString name);
// Cleans every name of the relative's tree and takes its surname anew, in one
// transaction. Database errors are thrown.
void CleanupNames(qint64 relativeId);

// Rewrites the relative's surname, ancestor and location lists from its tree;
// a list that comes out empty keeps its text. Database errors are thrown.
void UpdateLists(qint64 relativeId);

}  // namespace RelativeTree
