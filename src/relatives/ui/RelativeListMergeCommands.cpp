// The merge commands of the relative list: the first selected relative becomes
// the merge target on the relative page's Merge tab, and the candidates are
// the other selected relatives or those of the same name or e-mail address.

#include "relatives/RelativeCriteria.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativeListPageCommands.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

bool MergeByCriterion(RelativeListContainer& page, const QString& text) {
    const QString criterion = text.contains("Emails", Qt::CaseInsensitive)
                                  ? RelativeCriteria::kIdenticalEmails
                                  : RelativeCriteria::kIdenticalNames;
    if (!page.ShowRelativeRecord(criterion)) return false;
    Main::Instance().RelativePage()->ShowMergeCandidates(criterion);
    return true;
}

bool MergeSelected(RelativeListContainer& page, const QString&) {
    QVector<qint64> selected;
    for (int row = 0; row < page.RelativeListBox->RowCount(); ++row) {
        if (page.RelativeListBox->Selected(row))
            selected.append(page.RelativeListBox->RowTag(row).toLongLong());
    }
    // The relative page is shown first: only then does it list what it is handed.
    if (!page.ShowRelativeRecord({})) return false;
    Main::Instance().RelativePage()->OfferForMerge(selected);
    return true;
}

}  // namespace

namespace RelativeListPageCommands {

const QVector<RelativeListCommand>& Merge() {
    static const QVector<RelativeListCommand> commands = {
        {"Merge Selected Relatives", &MergeSelected},
        {"Merge Relatives of Identical Names", &MergeByCriterion},
        {"Merge Relatives of Identical Emails", &MergeByCriterion},
    };
    return commands;
}

}  // namespace RelativeListPageCommands
