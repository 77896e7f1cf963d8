#pragma once

#include <QVector>
#include <QtGlobal>
#include <optional>

struct StagedPerson;

// Turns the rows that GEDCOM saves left in the user database's table
// Ancestors into the profiles' ahnentafel trees.
namespace GedcomTreeConversion {

// The highest number a tree takes: generation 15's last.
constexpr qint64 kHighestSeq = 65535;

// For every profile person (generation 0) in the table: replaces the
// profile's tree with the person as 1 and, mother's line first, each ancestor
// once per line that reaches him, the father of n as 2n and the mother as
// 2n + 1. A line ends at a missing parent, above kHighestSeq, or at a person
// already on it. Each row's SeqNum keeps its last number. Rows above
// generation 15 are deleted first. A database error passes to the caller.
void UpgradeAncestors();
// The SeqNum each of one profile's rows, given in the order of their Ids (as
// they will be stored), takes in that walk; none for a row it does not reach.
QVector<std::optional<qint64>> Numbers(const QVector<StagedPerson>& rows);
// The same conversion where the profile's rows are the ones given (stored
// already with the SeqNum that Numbers gave them) instead of read back.
void UpgradeAncestors(qint64 profileId, QVector<StagedPerson> stored);

}  // namespace GedcomTreeConversion
