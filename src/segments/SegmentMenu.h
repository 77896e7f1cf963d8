#pragma once

#include <QString>
#include <QVector>
#include <optional>

// The context menu of the chromosome browser's segment list: one table of
// entries read both to build the menu and to find the command of a chosen text.
namespace SegmentMenu {

enum class Command {
    OpenRelativePage,
    ToggleNotes,
    ShowTriangulations,
    ShowICW,
    ShowNotICW,
    ShowOverlapping,
    ShowUniqueToProfile,
    CompareGroups,  // "Compare Ahnentafel Groups" and "Compare Profile Groups"
    CompareSurnames,
    MarkShown,
    MarkTriangulateWith,
    MarkTriangulateWithDisplayed,
    MarkUnknownTriangulated,
    CreatePermanentMapSegment,
    MergeSelected,
    MergeIdenticalNames,
    MergeIdenticalEmails,
    CopyToClipboard,
    ExportCSV,
    HideUnhide,
    DeleteSegment,
    DeleteDisplayed,
    DeleteUnknown,
};

// An entry of a menu; the text "-" is a separator.
struct Entry {
    QString text;
    bool isSeparator() const { return text == "-"; }
};

// A submenu with its entries; the top level has an empty title.
struct Submenu {
    QString title;
    QVector<Entry> entries;
};

// The menu offered in a display mode: the top level first, then the submenus
// that hold entries, in the order they are attached.
QVector<Submenu> MenuFor(qint64 displayMode);
// The command whose entry text equals the text, letter case ignored.
std::optional<Command> CommandOf(const QString& text);

}  // namespace SegmentMenu
