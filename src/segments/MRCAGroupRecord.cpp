/*
 * Updates a group's stored row with a colour, a surname list and the names of a couple, merging
 * the new choices with what is already stored. The reads and the final update run inside one
 * transaction.
 */
#include "segments/MRCAGroupRecord.h"

#include "app/App.h"
#include "common/GroupNames.h"
#include "common/Lists.h"
#include "common/RecordAccess.h"
#include "common/TreeSurnames.h"
#include "db/Transaction.h"
#include "segments/MRCATexts.h"

namespace MRCAGroupRecord {

namespace {

struct StoredCouple {
    QString paternal;
    QString maternal;
};

StoredCouple ReadCouple(const QString& group) {
    // Should several rows carry the name, the one with the lowest Id counts.
    const std::optional<RowSet> row = App::GetData(
        "SELECT Paternal_MRCA, Maternal_MRCA FROM GroupNames WHERE GroupName = ? ORDER BY Id "
        "LIMIT 1",
        {group});
    if (!row) return {};
    return {row->Text("Paternal_MRCA"), row->Text("Maternal_MRCA")};
}

}  // namespace

void SaveGroupSurnames(const QString& groupText, const Choice& male, const Choice& female,
                       const QString& paternalMRCA, const QString& maternalMRCA) {
    const QString group = Globals::CleanGroupName(groupText);
    if (group.isEmpty() || !Globals::DatabaseReady()) return;
    // One write, told to the pages once.
    Transaction transaction(*App::db);
    QColor color = Globals::GetGroupColor(group, 0);
    qint64 generation = 0;
    QStringList surnames;
    // Male before female, so the last one chosen decides: generations 3 and 5 leave 5 for the
    // colour.
    for (const Choice* choice : {&male, &female}) {
        if (choice->ancestorId < 0) continue;
        surnames += Globals::ToAncestorSurnames(choice->ancestorId);
        generation = MRCATexts::GetGenNum(choice->text);
        color = Globals::GetGroupColor(group, generation);
    }
    // Without a chosen generation above 0, black stays.
    if (color == App::ColorBlack && generation > 0) color = App::GetColor(generation);
    const QString list = Globals::ToUniqueSortedList(surnames.join(','), ",").join(',');
    StoredCouple couple{paternalMRCA, maternalMRCA};
    // The stored names are read only if one is missing, and each fills just its own gap.
    if (couple.paternal.isEmpty() || couple.maternal.isEmpty()) {
        const StoredCouple stored = ReadCouple(group);
        if (couple.paternal.isEmpty()) couple.paternal = stored.paternal;
        if (couple.maternal.isEmpty()) couple.maternal = stored.maternal;
    }
    Globals::UpdateGroup(group, color, list, couple.paternal, couple.maternal);
    transaction.Commit();
}

}  // namespace MRCAGroupRecord
