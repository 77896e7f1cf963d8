#pragma once

#include <QtGlobal>
#include <optional>

class Database;
class StagedAncestors;

// Marks a staged person's ancestors for a profile: generation, side of the
// tree, X-chromosome lines and how often each was reached.
namespace AncestorMarking {

// A person reached this often is not walked again, which also ends a walk
// round a loop of parent links.
constexpr qint64 kMostTimesMarked = 10;

// Walks the parent links up from the staged row rootId, breadth first, mother
// before father, and marks every person reached (in memory, each marked row
// flagged as changed). A person keeps the smallest generation that reaches
// him. Gives the root's GEDCOM number; nothing (and no change) when there is
// no such row or it has no number.
std::optional<qint64> MarkAncestors(StagedAncestors& staged, qint64 profileId, qint64 rootId);
// The same on the staging database, the marks stored. A database error
// passes to the caller.
std::optional<qint64> MarkAncestors(Database& staging, qint64 profileId, qint64 rootId);

}  // namespace AncestorMarking
