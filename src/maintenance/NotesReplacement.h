#pragma once

#include <QString>
#include <optional>

// The replacement of a text in the relatives' notes: the MRCA note and the
// research notes of every relative, its note pages, and the profile-specific
// MRCA note of every link between a relative and a profile.
namespace NotesReplacement {

// The text with every occurrence of the old text, letter case ignored,
// replaced by the new one in one pass; unchanged for an empty old text.
QString Replaced(const QString& text, const QString& oldText, const QString& newText);

// Replaces in every note in one transaction; the number of rows changed (a
// relative counts once for both its notes). None when there is no relative.
// Database errors are thrown with every note as it was.
std::optional<qint64> ReplaceInNotes(const QString& oldText, const QString& newText);

}  // namespace NotesReplacement
