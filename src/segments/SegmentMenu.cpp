/*
 * Builds the segment list's context menu from one static table and maps a chosen entry's text back
 * to its command. MenuFor walks the submenu titles in attach order and gathers the table entries
 * that the display mode allows. CommandOf searches the same table by text alone, so the wording
 * shown is also the lookup key.
 */
#include "segments/SegmentMenu.h"

#include "common/SelectBy.h"

namespace SegmentMenu {

namespace {

// A separator has no command. Its inSearchModes should agree with the entries around it: if it
// stayed while its neighbours were left out, a stray line would remain.
struct Item {
    const char* submenu;  // "" for the top level
    const char* text;     // "-" for a separator
    bool inSearchModes;
    std::optional<Command> command;
};

// Every entry in menu order within its submenu.
const Item kItems[] = {
    {"", "Open the Relative's page", true, Command::OpenRelativePage},
    {"", "-", true, {}},
    {"Display", "Toggle Notes display", true, Command::ToggleNotes},
    {"Display", "-", false, {}},
    {"Display", "Show Possible Triangulations", false, Command::ShowTriangulations},
    {"Display", "-", false, {}},
    {"Display", "Show ICW DNA segments", false, Command::ShowICW},
    {"Display", "Show Not ICW DNA segments", false, Command::ShowNotICW},
    {"Display", "-", false, {}},
    {"Display", "Show Overlapping DNA segments", false, Command::ShowOverlapping},
    {"Display", "-", false, {}},
    {"Display", "Show segments with Relatives Unique to this Profile", false,
     Command::ShowUniqueToProfile},
    {"Analysis Tools", "Compare Ahnentafel Groups", false, Command::CompareGroups},
    {"Analysis Tools", "Compare Ahnentafel Surnames", false, Command::CompareSurnames},
    {"Analysis Tools", "-", false, {}},
    {"Analysis Tools", "Compare Profile Groups", false, Command::CompareGroups},
    {"Mark Side/Group", "Mark shown DNA segments", false, Command::MarkShown},
    {"Mark Side/Group", "-", false, {}},
    {"Mark Side/Group", "Mark All Profiles that Triangulate With", false,
     Command::MarkTriangulateWith},
    {"Mark Side/Group", "Mark All Profiles that Triangulate With Displayed Segments", false,
     Command::MarkTriangulateWithDisplayed},
    {"Mark Side/Group", "-", false, {}},
    {"Mark Side/Group", "Mark All Unknown DNA Segments Triangulated With", false,
     Command::MarkUnknownTriangulated},
    {"Create Segment", "Create Permanent Map Segment", false, Command::CreatePermanentMapSegment},
    {"Merge", "Merge Selected Relatives", false, Command::MergeSelected},
    {"Merge", "-", false, {}},
    {"Merge", "Merge Relatives of Identical Names", false, Command::MergeIdenticalNames},
    {"Merge", "Merge Relatives of Identical Emails", false, Command::MergeIdenticalEmails},
    {"Export", "Copy Displayed Segments to Clipboard", false, Command::CopyToClipboard},
    {"Export", "Export Displayed Data to .csv file", false, Command::ExportCSV},
    {"Hide/Delete", "Hide/Unhide DNA segment", true, Command::HideUnhide},
    {"Hide/Delete", "-", true, {}},
    {"Hide/Delete", "Delete DNA segment", true, Command::DeleteSegment},
    {"Hide/Delete", "Delete DNA Segments Currently Displayed", true, Command::DeleteDisplayed},
    {"Hide/Delete", "-", false, {}},
    {"Hide/Delete", "Delete Unknown Segments on this Chromosome", false, Command::DeleteUnknown},
};

// Order in which the submenus are returned. An entry of kItems appears only if its submenu title
// is spelled exactly as here, case included; a title used in the table but absent from this list
// would never be shown.
const char* const kAttachOrder[] = {
    "",      "Display", "Analysis Tools", "Mark Side/Group", "Create Segment",
    "Merge", "Export",  "Hide/Delete"};

bool isSearchMode(qint64 mode) {
    return mode == Globals::eSelectBy::NameSearch || mode == Globals::eSelectBy::SurnameSearch;
}

}  // namespace

QVector<Submenu> MenuFor(qint64 displayMode) {
    const bool searching = isSearchMode(displayMode);
    QVector<Submenu> menu;
    // The whole table is scanned once per title, so entries of a submenu keep their table order
    // even if they do not stand together.
    for (const char* title : kAttachOrder) {
        Submenu submenu{title, {}};
        for (const Item& item : kItems) {
            if (QLatin1StringView(item.submenu) != QLatin1StringView(title)) continue;
            if (searching && !item.inSearchModes) continue;
            submenu.entries.append({item.text});
        }
        // Drops a submenu left without entries. In the search modes only the top level, Display
        // (with the notes toggle alone) and Hide/Delete remain, three of the eight.
        if (!submenu.entries.isEmpty()) menu.append(submenu);
    }
    return menu;
}

// Neither the submenu nor the display mode is considered, and the first match wins. Two entries
// with the same text in different submenus would therefore both give the first one's command.
// Different texts may share a command, as "Compare Ahnentafel Groups" and "Compare Profile Groups"
// do.
std::optional<Command> CommandOf(const QString& text) {
    for (const Item& item : kItems) {
        // Testing the command first passes over separators, so "-" gives no command, just as an
        // unknown text does.
        if (item.command && text.compare(QLatin1StringView(item.text), Qt::CaseInsensitive) == 0)
            return item.command;
    }
    return std::nullopt;
}

}  // namespace SegmentMenu
