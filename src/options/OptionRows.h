#pragma once

#include <QString>
#include <span>

// The rows of the application options list: five section headings and thirty-
// one options, each known by its id, with how the user changes it and the text its
// value shows as. The values live in App::Options, except the window-resizing
// switch, which is App::UseResizeMyControls.
namespace OptionRows {

enum class Kind {
    Heading,    // a section title, id -1
    Number,     // a whole number edited in place
    Toggle,     // "True" or "False", flipped by a click
    Text,       // the archived domain, edited in place
    Resizing,   // the window-resizing switch, changed through its question
    Backup,     // the automatic backup, flipped and then given its file
    Signature,  // the documents' signature line, edited in place
};

struct Row {
    qint64 id;
    const char* label;
    Kind kind;
};

constexpr qint64 kHeadingId = -1;
constexpr qint64 kMinimumTotalCMS = 3;
constexpr qint64 kPrivatize = 19;
constexpr qint64 kWindowResizing = 20;
constexpr qint64 kArchivedDomain = 21;
constexpr qint64 kAutomaticBackup = 22;
constexpr qint64 kPrimaryKeys = 28;
constexpr qint64 kSignatureText = 31;

// In the order the list shows them.
std::span<const Row> Rows();
// How the option of that id is changed; Heading for an id that is no option.
Kind KindOf(qint64 id);

// The value as the list shows it: digits, "True"/"False", or the text; empty
// for a heading.
QString ValueText(qint64 id);
// The on/off options (Toggle and Backup rows).
bool Flag(qint64 id);
void SetFlag(qint64 id, bool on);
// Stores the number that the typed text begins with, cut toward zero to its
// whole part; a text that begins with no number stores 0.
void SetNumber(qint64 id, const QString& typed);

}  // namespace OptionRows
