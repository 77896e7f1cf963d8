// Bulk commands over the ahnentafel trees of the listed relatives.

#include "app/Dialogs.h"
#include "db/DatabaseReport.h"
#include "relatives/RelativeBulkChanges.h"
#include "relatives/ui/RelativeListBulkSteps.h"
#include "relatives/ui/RelativeListContainer.h"

using namespace RelativeList;

namespace RelativeListBulk {

bool SetListsToAhnentafel(RelativeListContainer& page, const QString& text) {
    // The Ids are taken before the question is asked, so the command works on the relatives that
    // were listed when it started.
    const QVector<qint64> ids = ShownRelatives(page);
    // Held until the function returns, which covers the question, the transaction and the closing
    // message.
    const auto hold = page.HoldReloads();
    if (!Globals::YesNo("Update Relative Lists?",
                        "Do you want to replace the Relative's surname, location and ancestor "
                        "list with the values from their ahnentafel for all Relatives listed?"))
        return false;
    Globals::SetWaitCursor();
    const std::optional<qsizetype> updated =
        InOneTransaction(text, [&] { return StoreTreeLists(ids); });
    // Only a missing result counts as stopped; a count of 0 is a finished run and is still
    // reported.
    if (!updated) return StopAfterCancel();
    Globals::ShowMsg(
        QString("Set the lists of %1 Relatives to their Ahnentafel values").arg(*updated));
    return true;
}

// The inner block limits the hold on reloads to the question and the transaction, unlike
// SetListsToAhnentafel, which keeps it to the end.
bool RemoveAhnentafels(RelativeListContainer& page, const QString& text) {
    const QVector<qint64> ids = ShownRelatives(page);
    qint64 removed = 0;
    {
        const auto hold = page.HoldReloads();
        if (!Globals::YesNo("Remove Ahnentafels?",
                            "Remove Ahnentafel data for Relatives displayed?",
                            "Backup first!  This will permanently remove them from the database."))
            return false;
        Globals::SetWaitCursor();
        const std::optional<qsizetype> count =
            InOneTransaction(text, [&] { return RemoveTrees(ids); });
        if (!count) return StopAfterCancel();
        // Copied to the outer variable because count and hold both end with this block, before the
        // message is shown.
        removed = *count;
    }
    Globals::ShowMsg(QString("Removed the Ahnentafels of %1 Relatives").arg(removed));
    // Comes last, with the transaction over; answering No or a cancelled run has returned earlier
    // and skips it.
    Globals::Vacuum();
    return true;
}

}  // namespace RelativeListBulk
