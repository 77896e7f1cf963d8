#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <limits>
#include <optional>

#include "ancestors/ProfileTreeRow.h"

// One row of the Ancestors list as plain data: its cells and, once stored, the
// Id of its ProfileAhnentafel row (its tag).
struct TreeListRow {
    // Side and the cells from Surname on are not shown.
    enum Cell {
        Number = 0,
        Name = 1,
        Born = 2,
        BirthPlace = 3,
        Died = 4,
        DeathPlace = 5,
        Side = 6,
        GroupName = 7,
        StandardSurname = 8,
        Surname = 9,
        Generation = 10,
        Narrative = 11,
        WorkingDocument = 12,
        ColumnCount = 13
    };

    QString Text(Cell cell) const { return Cells.value(cell); }
    // The whole part of the number in the first cell.
    qint64 Seq() const;

    QStringList Cells;
    qint64 Id = -1;
};

// The rules of the profile trees (the profile person 1, the father of n 2n,
// the mother 2n + 1) and the commands that add persons to them or prune them.
// They work on the current profile.
namespace ProfileTree {

// The number of the child of n: n div 2 (0 for the profile person).
inline qint64 ChildSeq(qint64 n) { return n / 2; }
// Whether the numbers of n's father and mother (2n, 2n + 1) can be formed.
inline bool HasParentNumbers(qint64 n) {
    return n >= 0 && n <= std::numeric_limits<qint64>::max() / 2 - 1;
}
// The generation that the number stands in: 0 for 1, 1 for 2 and 3, and so on.
qint64 GenerationOf(qint64 n);

// A new row numbered n of the profile, with the sex, generation, sides and
// X-path flags that follow from the number and the child's row; every text but
// Sex empty. For number 1 (no child) isMale decides the sex.
ProfileTreeRow DeriveAncestorRow(qint64 profileId, qint64 n, const ProfileTreeRow* child,
                                 bool isMale);
// The surname, name and standard surname of a person added by hand: from the
// profile's name for number 1, from the child for a father or a mother.
void SetHandAddedNames(ProfileTreeRow& row, const QString& profileName,
                       const ProfileTreeRow* child);
// The names, births and deaths of a pasted row, from the list row's cells.
void SetPastedValues(ProfileTreeRow& row, const TreeListRow& pasted);

// Adds the person numbered n above the row childId (-1 for number 1) by hand.
// False when nothing was stored: no current profile, no child row, the number
// already in the tree (the user is told), or a database error (reported).
bool AddSequence(qint64 n, qint64 childId);
// The Id of the current profile's row numbered n div 2; -1 when there is none.
qint64 GetChildId(qint64 n);
// Stores a pasted list row as number n above the row childId (-1 for number 1)
// and tags it with the new Id. False when nothing was stored.
bool AddAncestorRow(qint64 n, TreeListRow& pasted, qint64 childId);
// Asks the user whether the profile person is male.
bool AskIsMale();
// Deletes the profile's numbers m·2^k to m·2^k + 2^k - 1, generation by
// generation, while a level starts at or below the highest stored number.
// Database errors pass to the caller.
void DeleteAncestorsOf(qint64 profileId, qint64 m);
// Deletes the selected row's person (nullptr: none selected) and all of that
// person's ancestors in the current profile's tree, whatever the list shows,
// in one transaction.
void RemoveAncestors(const TreeListRow* selected);

}  // namespace ProfileTree
