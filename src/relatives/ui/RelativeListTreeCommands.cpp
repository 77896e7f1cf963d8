// Bulk commands over the ahnentafel trees of the listed relatives.

#include "app/Dialogs.h"
#include "db/DatabaseReport.h"
#include "relatives/RelativeBulkChanges.h"
#include "relatives/ui/RelativeListBulkSteps.h"
#include "relatives/ui/RelativeListContainer.h"

using namespace RelativeList;

namespace RelativeListBulk {

bool SetListsToAhnentafel(RelativeListContainer& page, const QString& text) {
    const QVector<qint64> ids = ShownRelatives(page);
    const auto hold = page.HoldReloads();
    if (!Globals::YesNo("Update Relative Lists?",
                        "Do you want to replace the Relative's surname, location and ancestor "
                        "list with the values from their ahnentafel for all Relatives listed?"))
        return false;
    Globals::SetWaitCursor();
    if (!InOneTransaction(text, [&] { StoreTreeLists(ids); })) return StopAfterCancel();
    return true;
}

bool RemoveAhnentafels(RelativeListContainer& page, const QString& text) {
    const QVector<qint64> ids = ShownRelatives(page);
    {
        const auto hold = page.HoldReloads();
        if (!Globals::YesNo("Remove Ahnentafels?",
                            "Remove Ahnentafel data for Relatives displayed?",
                            "Backup first!  This will permanently remove them from the database."))
            return false;
        Globals::SetWaitCursor();
        if (!InOneTransaction(text, [&] { RemoveTrees(ids); })) return StopAfterCancel();
    }
    Globals::Vacuum();
    return true;
}

}  // namespace RelativeListBulk
