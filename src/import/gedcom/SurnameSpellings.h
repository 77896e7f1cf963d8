#pragma once

#include <QString>

// The stored rows of the surname table as the alternate spellings window edits
// them: one row per standard surname with its spellings joined with ", ".
// Standard surnames are matched case-folded, so that "Øster" and "ØSTER" are
// one surname. Database errors are thrown to the caller.
namespace SurnameSpellings {

// Typed spellings as stored: without double quotes, split at ",", trimmed,
// without empty parts, sorted and each once (ignoring case), joined with ", ".
QString SpellingList(const QString& typed);

// Stores the spellings in the row of the former standard surname (or, when it
// has none, of the new one), updated in place under the new name; the other
// rows of both names are deleted and a row is added only when neither has one.
// One transaction: a failure leaves the table as it was.
void StoreRow(const QString& former, const QString& standard, const QString& spellings);

// Deletes every row of the standard surname in one transaction.
void DeleteRows(const QString& standard);

}  // namespace SurnameSpellings
