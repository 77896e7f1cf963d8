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

// Replaces the rows of the standard surname, and of the former one after a
// rename, by one row with the spellings, in one transaction: a failure leaves
// the table as it was.
void StoreRow(const QString& former, const QString& standard, const QString& spellings);

// Deletes every row of the standard surname in one transaction.
void DeleteRows(const QString& standard);

}  // namespace SurnameSpellings
