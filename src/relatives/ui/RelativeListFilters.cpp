// The status, side and family-group popups of the relative list.

#include <QSignalBlocker>
#include <numeric>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/RelativeListReader.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

using namespace RelativeList;

// A chosen group that is still stored stays chosen.
void RelativeListContainer::LoadGroups(bool alreadyLoaded) {
    if (alreadyLoaded) return;
    // Clearing and refilling moves the current index, which would otherwise signal a choice the
    // user did not make.
    const QSignalBlocker quiet(btnSelectGroup);
    // Row 0 is the heading, so an index of 0 or -1 counts as no group chosen.
    const QString chosen = btnSelectGroup->currentIndex() > 0 ? btnSelectGroup->currentText() : "";
    btnSelectGroup->clear();
    btnSelectGroup->addItem("Select Group");
    btnSelectGroup->setCurrentIndex(0);
    std::optional<RowSet> groups = App::GetData("SELECT * FROM GroupNames ORDER BY GroupName");
    // Leaves just the heading and returns before the loaded flag is set.
    if (!groups) return;
    for (; !groups->AfterLastRow(); groups->MoveToNextRow())
        btnSelectGroup->addItem(groups->Text("GroupName"));
    // A group that is gone is found at -1, which the max turns into 0, the heading.
    if (!chosen.isEmpty())
        btnSelectGroup->setCurrentIndex(std::max(0, btnSelectGroup->findText(chosen)));
    areGroupsLoaded = true;
}

void RelativeListContainer::btnStatusSelect_Change() {
    if (App::SearchOn) return;
    // Choosing the same entry again does not reload; the index is remembered below for the next
    // comparison.
    if (btnStatusSelect->currentIndex() != LastStatusIdx) LoadRelatives();
    LastStatusIdx = btnStatusSelect->currentIndex();
}

void RelativeListContainer::btnSelectSide_Change() {
    if (App::SearchOn) return;
    if (btnSelectSide->currentIndex() != LastSideIndx) LoadRelatives();
    LastSideIndx = btnSelectSide->currentIndex();
}

void RelativeListContainer::btnSelectGroup_Change() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    const int row = btnSelectGroup->currentIndex();
    // A row below 1 is the heading or an empty popup, so there is no group to list.
    if (!App::AppLoaded || !profileId || row < 1 || App::SearchOn || m_reloadsHeld) return;
    if (SourceList->currentIndex() != 0) {
        ResetToNoSource();
        const QSignalBlocker quiet(btnSelectGroup);
        // Resetting the source may move this popup as well, so the row taken earlier is put back
        // without signalling.
        btnSelectGroup->setCurrentIndex(row);
    }
    Globals::SetWaitCursor();
    try {
        ListGroup(*profileId, btnSelectGroup->itemText(row));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RelativeList/btnSelectGroup", error, false);
    }
    Globals::SetPointerCursor();
}

void RelativeListContainer::ListGroup(qint64 profileId, const QString& groupName) {
    QVector<Entry> entries =
        ReadGroupEntries(profileId, groupName, App::Options.ProfileSpecificSearchResults);
    // The old rows go only after the read succeeded; if it throws, they stay listed.
    ClearRows();
    // The keys are positions in the entries, 0, 1, 2 for three of them, and are sized before the
    // entries are moved away.
    QVector<int> keys(entries.size());
    std::iota(keys.begin(), keys.end(), 0);
    m_listed.Entries() = std::move(entries);
    AddEntryRows(keys, profileId);
    RelativeListBox->Sort();
}
