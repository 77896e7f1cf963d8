#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

// Relatives found by text in one chosen place: a column of Relatives, their own
// trees, match keys, segment groups, tree links or research-note pages.
namespace Globals {

// The kinds: "AhnentafelGroups", "AhnentafelLocations", "Ahnentafel",
// "MatchKey", "Grp", "Family_Tree_URL", "RelativeNotes", or one of the
// searchable Relatives columns ("Relative_Name", "Contact_Email",
// "Surname_List", ...). Another kind is refused and reported.
//
// The terms are the text split at ";" ("; " counting as ";"), empty terms
// dropped; a term without "%" is looked for anywhere, one with "%" is a LIKE
// pattern whose "%" alone is a wildcard ("_" matches only itself), letter case
// ignored. "Surname_List" counts a relative only when a whole entry of its list
// matches the term itself.
//
// In all mode (matchAll) the result holds, ascending, the relatives hit by
// every term; given a previous result (a chain of criteria) only those of it.
// std::nullopt means that no criterion ran before, so nothing narrows the hits.
// In any mode, and always for "RelativeNotes", the new hits are appended to the
// previous result. With the option ProfileSpecificSearchResults only relatives
// of the current profile remain. Without a term the previous result comes back.
QVector<qint64> SearchResults(const QString& kind, const QString& terms, bool matchAll,
                              const std::optional<QVector<qint64>>& previous = std::nullopt);
// For a kind that searches one column of Relatives alone (not "Surname_List"),
// the condition on a Relatives row that finds what SearchResults finds in all
// mode without a previous result, its bound values appended to values. None for
// the other kinds and without a term.
std::optional<QString> RelativesCondition(const QString& kind, const QString& terms,
                                          QVariantList& values);
// The values that occur exactly count times in the list, ascending, once each;
// the list is sorted in place.
QVector<qint64> MultiMatch(QVector<qint64>& ids, qint64 count);

}  // namespace Globals
