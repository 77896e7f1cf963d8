#pragma once

#include <QString>

class ListBox;

// A list of a relative's keys at the testing companies, as the relative page
// and the Merge tab show them: the source's short name, its code (hidden) and
// the key, bold when it is the primary one, with the match name as its tip.
namespace KeyList {
enum Column { kSourceColumn = 0, kCodeColumn = 1, kKeyColumn = 2 };

// Fills the list with the relative's keys, sorted by source; the row tag is
// the key row's Id. A failed read (reported) leaves the list empty.
void Load(ListBox& list, qint64 relativeId);
// "Copy Key to Clipboard": the row's key, as a spreadsheet may safely take it.
QString CopiedKey(const ListBox& list, int row);
// "Copy All Keys to Clipboard": "<name> keys", then per row its source and key,
// each as a spreadsheet may safely take it.
QString CopiedKeys(const ListBox& list, const QString& name);
// "Delete Source Key": asks about the list's row, then deletes its key row.
// True when the key row was deleted; false after No, for a key row gone
// meanwhile, or after a database error, reported under the context.
bool DeleteSourceKey(const ListBox& list, int row, const QString& context);
}  // namespace KeyList
