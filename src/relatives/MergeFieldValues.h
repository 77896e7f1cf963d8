#pragma once

#include <QString>
#include <QStringList>

class RowSet;

// The values of the merge fields of one relative, as text. They are read
// only: the old single notes text was made a note page when the file was
// opened, so the research notes are the newest page's text.
namespace MergeFieldValues {
// Every merge field's value in the fields' order, from the relative's
// Relatives row and one read of its newest note page. A failed read of the
// page is reported and gives empty notes.
QStringList ValuesOf(const RowSet& relative);
// One merge field of the relative; empty for no such relative, a name that
// is no merge field, or a failed read (reported).
QString GetRelativeValue(qint64 relativeId, const QString& fieldName);
// The text of the relative's newest note page; empty without pages.
QString GetRelativeNote(qint64 relativeId);
// Whether any note page of the relative holds text, the pages a merge moves.
bool HasNoteText(qint64 relativeId);
// The merge field of the note pages.
bool IsNotesField(const QString& fieldName);
}  // namespace MergeFieldValues
