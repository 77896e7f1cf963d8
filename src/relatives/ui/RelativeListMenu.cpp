// The context menu of the relative list and the dispatch of its commands.

#include <QSet>

#include "app/Dialogs.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativeListPageCommands.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"

namespace {

// Shared by the menu entry and the lookup, so the two texts cannot drift apart.
const QString kExport = QStringLiteral("Export Displayed Data to .csv file");

// A "-" is a separator, and an entry with an empty second part is a plain item without a submenu.
// Each item text doubles as the key for FindCommand, so it must equal a command's text apart from
// case.
const QVector<ContextMenus::Entry>& MenuEntries() {
    static const QVector<ContextMenus::Entry> entries = {
        {"Open the Relative's page", {}},
        {"Capitalize Relative Name", {}},
        {"-", {}},
        {"Display",
         {"Show Relatives ICW", "-", "Show Recent Relative Adds", "Show Relatives with same Email",
          "-", "Show Relatives with Ahnentafel", "Show Relatives without an Ahnentafel", "-",
          "Show Relatives with Tree URLs", "Show Relatives without Tree URLs", "-",
          "Show Relatives Unique to this Profile", "Show Relatives on Multiple Profiles", "-",
          "Show Relatives Without ICW"}},
        {"Analysis Tools",
         {"Show Relative's Top Relationships", "Show Mutually ICW for Selected", "-",
          "Show Common Ahnentafel Groups", "Show Common Ahnentafel Surnames", "-",
          "Show Profile Ahnentafel Groups"}},
        {"Mark Side/Group",
         {"Set the Side Values", "Mark Family Group for Selected Relatives",
          "Mark Family Group from DNA Segments"}},
        {"Merge Relatives",
         {"Merge Selected Relatives", "-", "Merge Relatives of Identical Names",
          "Merge Relatives of Identical Emails"}},
        {"Modify Relative Data",
         {"Remove * and () from Relative Names", "Remove Titles from Relative Names", "-",
          "Compute Shared cMs", "Set Relative Lists to Ahnentafel Values", "-",
          "Remove Relative to Profile Association", "Remove Ahnentafel for Displayed Relatives"}},
        {"Delete Relatives",
         {"Delete Selected Relatives", "Remove Relatives < Minimum cMs",
          "Delete Relatives without Chromosome Data"}},
        {"-", {}},
        {kExport, {}},
    };
    return entries;
}

// Exports from the list box and not from the database, so rows removed by a display filter are
// left out of the file.
bool ExportDisplayed(RelativeListContainer& page, const QString&) {
    Globals::ExportCSV(ListBoxExport(*page.RelativeListBox), "xxx");
    return true;
}

// The analyses show their panel and leave the cursor as it is.
bool KeepsCursor(const QString& text) {
    static const QStringList texts = {"Show Common Ahnentafel Groups",
                                      "Show Common Ahnentafel Surnames",
                                      "Show Profile Ahnentafel Groups"};
    return texts.contains(text, Qt::CaseInsensitive);
}

// Goes through the tables in turn and returns the first command whose text matches, or null when
// there is none. The caller keeps only a pointer, which is why the export command is static and
// the tables are taken by reference.
const RelativeListCommand* FindCommand(const QString& text) {
    static const RelativeListCommand exportCommand{kExport, &ExportDisplayed};
    if (text.compare(kExport, Qt::CaseInsensitive) == 0) return &exportCommand;
    for (const QVector<RelativeListCommand>* table :
         {&RelativeListPageCommands::Display(), &RelativeListPageCommands::Analysis(),
          &RelativeListPageCommands::Merge(), &RelativeListBulkCommands()}) {
        for (const RelativeListCommand& command : *table) {
            if (command.text.compare(text, Qt::CaseInsensitive) == 0) return &command;
        }
    }
    return nullptr;
}

}  // namespace

QVector<ContextMenus::Entry> RelativeListContainer::RelativeListBox_ConstructContextualMenu(
    const QPoint& at) const {
    // No menu without a selected row, nor for a point below the last row, where rowAt gives -1.
    if (RelativeListBox->ListIndex() < 0 || RelativeListBox->rowAt(at.y()) < 0) return {};
    return MenuEntries();
}

// Answers true when a command did its work or failed with a reported database error, and false
// when nothing was selected, the item is unknown or the command itself returned false.
bool RelativeListContainer::RelativeListBox_ContextualMenuAction(const QString& item) {
    const int selected = RelativeListBox->ListIndex();
    if (selected < 0 || !Globals::CurrentProfileId()) return false;
    // Noted before the command runs, since a command may remove rows or fill the list anew.
    ScrollIndex = selected;
    const RelativeListCommand* command = FindCommand(item);
    // An item whose command is not built yet runs nothing.
    if (!command) return false;
    try {
        // A false result skips the cursor reset below, so a command that set the wait cursor and
        // returns false has to restore the pointer itself, as MarkGroupForSelected does.
        if (!command->run(*this, item)) return false;
    } catch (const DatabaseError& error) {
        // The error is reported here and goes no further, and the item then counts as handled.
        Globals::myDatabaseException("RelativeListBox/MenuAction", error, false);
        return true;
    }
    if (!KeepsCursor(item)) Globals::SetPointerCursor();
    return true;
}

// Gives -1 when no row is selected, so callers that need a real relative must check for it.
qint64 RelativeListContainer::FirstSelectedId() const {
    const int row = RelativeListBox->ListIndex();
    return row < 0 ? -1 : RelativeListBox->RowTag(row).toLongLong();
}

QSet<qint64> RelativeListContainer::ListedAmong(const QVector<qint64>& relativeIds) const {
    // Turned into a set so that each row costs one lookup, however many ids were asked for.
    const QSet<qint64> wanted(relativeIds.begin(), relativeIds.end());
    QSet<qint64> listed;
    for (int row = 0; row < RelativeListBox->RowCount(); ++row) {
        const qint64 id = RelativeListBox->RowTag(row).toLongLong();
        if (wanted.contains(id)) listed.insert(id);
    }
    return listed;
}

// The ids come in the order of the rows, so the result follows the current sorting, and an empty
// list gives an empty vector.
QVector<qint64> RelativeListContainer::ListedIds() const {
    QVector<qint64> ids;
    ids.reserve(RelativeListBox->RowCount());
    for (int row = 0; row < RelativeListBox->RowCount(); ++row)
        ids.append(RelativeListBox->RowTag(row).toLongLong());
    return ids;
}
