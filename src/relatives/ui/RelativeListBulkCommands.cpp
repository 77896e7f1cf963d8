/*
 * Ties the menu texts of the bulk commands to the functions that run them, and gives those
 * functions their common helpers. Relatives are identified by the id in each row's tag, both when
 * ids are gathered from the list and when new texts are put back into its cells.
 */
#include "app/Dialogs.h"
#include "relatives/ui/RelativeListBulkSteps.h"
#include "relatives/ui/RelativeListCommand.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/ListBox.h"

const QVector<RelativeListCommand>& RelativeListBulkCommands() {
    using namespace RelativeListBulk;
    // CleanUpNames stands under two items, so the text passed to it is what tells the two calls
    // apart.
    static const QVector<RelativeListCommand> commands = {
        {"Set the Side Values", &SetSideValues},
        {"Mark Family Group for Selected Relatives", &MarkGroupForSelected},
        {"Mark Family Group from DNA Segments", &MarkGroupFromSegments},
        {"Remove * and () from Relative Names", &CleanUpNames},
        {"Remove Titles from Relative Names", &CleanUpNames},
        {"Compute Shared cMs", &ComputeSharedCMs},
        {"Set Relative Lists to Ahnentafel Values", &SetListsToAhnentafel},
        {"Remove Relative to Profile Association", &RemoveProfileAssociation},
        {"Remove Ahnentafel for Displayed Relatives", &RemoveAhnentafels},
        {"Delete Selected Relatives", &DeleteSelected},
        {"Remove Relatives < Minimum cMs", &RemoveBelowMinimum},
        {"Delete Relatives without Chromosome Data", &DeleteWithoutChromosomeData},
    };
    return commands;
}

namespace RelativeListBulk {

QVector<qint64> ShownRelatives(const RelativeListContainer& page) {
    const ListBox* list = page.RelativeListBox;
    QVector<qint64> ids;
    ids.reserve(list->RowCount());
    for (int row = 0; row < list->RowCount(); ++row) ids.append(list->RowTag(row).toLongLong());
    return ids;
}

QVector<qint64> SelectedRelatives(const RelativeListContainer& page) {
    return page.RelativeListBox->SelectedIds();
}

// Returning false makes the dispatcher skip its common end, so the cursor has to be restored here,
// before the message.
bool StopAfterCancel() {
    Globals::SetPointerCursor();
    Globals::ShowCancelled();
    return false;
}

// Rows are matched by id, not by position, so the list may have been reordered since the ids were
// taken. A relative absent from texts keeps its cell; an empty text that is present clears it.
void SetCells(RelativeListContainer& page, int column, const QHash<qint64, QString>& texts) {
    ListBox* list = page.RelativeListBox;
    for (int row = 0; row < list->RowCount(); ++row) {
        const auto text = texts.constFind(list->RowTag(row).toLongLong());
        if (text != texts.cend()) list->SetCell(row, column, *text);
    }
}

}  // namespace RelativeListBulk
