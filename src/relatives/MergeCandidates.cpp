/*
 * Finds stored relatives that share a name or an e-mail address with the one given, by scanning
 * Relatives with normalised comparisons. Both searches start from the same column list and turn
 * each row into a candidate with CandidateOf; they only read.
 */
#include "relatives/MergeCandidates.h"

#include "app/App.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "relatives/RelativeListSets.h"

namespace {

// CandidateOf reads these columns by position, so their order is fixed and further columns go
// after them.
const QString kCandidateColumns = QStringLiteral("SELECT Id, Relative_Name, Data_Source");

MergeCandidate CandidateOf(const Statement& row) {
    return {row.Integer(0), row.Text(1), row.Integer(2)};
}

}  // namespace

namespace MergeCandidates {

QVector<MergeCandidate> IdenticalNames(const QString& name) {
    QVector<MergeCandidate> found;
    if (name.isEmpty()) return found;
    // No index holds names: the scan compares every name by its name key.
    App::EachRow(kCandidateColumns + " FROM Relatives WHERE NameKey(Relative_Name) = ?",
                 {Globals::NameKey(name)},
                 [&found](const Statement& row) { found.append(CandidateOf(row)); });
    return found;
}

QVector<MergeCandidate> IdenticalEmail(const QString& contactEmail) {
    QVector<MergeCandidate> found;
    QStringList pieces;
    for (const QString& address : RelativeList::EmailAddresses(contactEmail))
        pieces.append(Globals::CaseFold(address));
    if (pieces.isEmpty()) return found;
    QStringList conditions;
    QVariantList patterns;
    for (const QString& piece : pieces) {
        // "_" is a wildcard in LIKE and common in addresses; the escape character lets
        // LikeLiteral's pattern match it literally.
        conditions.append("CaseFold(Contact_Email) LIKE ? ESCAPE '\\'");
        patterns.append('%' + Globals::LikeLiteral(piece) + '%');
    }
    App::EachRow(kCandidateColumns + ", CaseFold(Contact_Email) FROM Relatives WHERE " +
                     conditions.join(" OR "),
                 patterns, [&found, &pieces](const Statement& row) {
                     const QString email = row.Text(3);
                     // A row is added once for each address it contains, so one holding two of
                     // them appears twice.
                     for (const QString& piece : pieces)
                         if (email.contains(piece)) found.append(CandidateOf(row));
                 });
    return found;
}

}  // namespace MergeCandidates
