#pragma once

#include <QStringList>

// Surname data derived from ahnentafel trees (the root is 1, the father of n is
// 2n, the mother 2n + 1).
namespace Globals {
// Gives every person of a relative's tree (or of every tree, for -1) the
// standard surname of his or her surname in StdSurname; a father takes his
// child's standard surname when his own surname starts with the same letter.
void AssignStdSurnames(qint64 relativeId);
// The surnames of a person of a profile's tree and of all of that person's
// ancestors there, sorted, each once; empty when the row does not exist.
QStringList ToAncestorSurnames(qint64 profileAhnentafelId);
}  // namespace Globals
