#pragma once

#include <QString>

class Database;

// The research notes of a relative are dated pages, rows of RelativeNotes.
namespace Globals {
// Newest page first: the latest creation, then the latest update, then the
// later row, so that pages made in one second keep one order everywhere.
inline const QString kNotePageOrder = QStringLiteral("DateCreated DESC, DateUpdated DESC, Id DESC");

// The local date and time of the moment as a page's date text.
QString NotePageNow();

// An SQL expression of one text holding every page with text of the relative
// whose Id the column gives, in page order: each its creation date, a line
// break and its text, pages parted by a blank line; NULL without such pages.
QString JoinedNotePages(const QString& relativeIdColumn);

// Every relative's non-empty old single notes text (Relatives.Research_Notes)
// becomes a new page dated now, stripped of the white space around it, also
// beside the pages it has, and the old text is emptied: one insert and one
// update in one transaction. A text of white space only is emptied and makes
// no page, as a relative without old text gets none. A database error passes
// to the caller with nothing of the conversion kept.
void ConvertNotes(Database& db);
}  // namespace Globals
