/*
 * Switches the main window's pages and passes record changes on to them. The tab buttons choose a
 * page through SelectPage, and myPagePanel_Change prepares the page the panel has turned to.
 * RecordsChanged tells the pages of changed records, except for kinds that a window holds back
 * with HoldReloads. These gather in m_heldChanges until ReleaseReloads finds them free and sends
 * them through RecordsChanged again.
 */
#include <QCoreApplication>
#include <QDialog>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "profiles/ui/ProfileContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentMapContainer.h"
#include "ui/CustomTab.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

void Main::SelectPage(int page) {
    m_pagePanel->SetSelectedPanelIndex(page);
}

void Main::btnHelp_MouseUp(int, int) {
    SelectPage(kHelpPage);
}

void Main::btnProfiles_MouseUp(int, int) {
    SelectPage(kProfilesPage);
}

void Main::btnChrBrowser_MouseUp(int, int) {
    SelectPage(kChromosomesPage);
}

void Main::btnRelativeDetail_MouseUp(int, int) {
    SelectPage(kRelativeDetailPage);
}

void Main::btnAncestors_MouseUp(int, int) {
    // While the confirmation window exists, it comes to the front in place of the page.
    if (QWidget* confirmation = App::ConfirmAncestorsWindow) {
        // Going to a relative hid it.
        confirmation->show();
        confirmation->raise();
        confirmation->activateWindow();
        return;
    }
    SelectPage(kAncestorsPage);
}

void Main::btnSegmentMap_MouseUp(int, int) {
    SelectPage(kSegmentMapPage);
}

void Main::btnOptions_MouseUp(int, int) {
    SelectPage(kOptionsPage);
}

void Main::btnRelativeList_MouseUp(int, int) {
    ShowRelativeList();
}

// The page is told of a pending profile change before its OnPageChange, so that it refreshes for
// the new profile. The help page gets no OnPageChange. m_tabBar must keep its tabs in page order,
// as the page index picks the one to highlight.
void Main::myPagePanel_Change() {
    Globals::SetWaitCursor();
    m_chrMap->hide();
    m_relativePage->CheckForChange(false);
    App::Options.OpeningPage = m_pagePanel->SelectedPanelIndex();
    for (CustomTab* face : m_tabBar) {
        face->SetFillColor(App::ColorLightGrey);
        // Paint, but take no clicks while the pages change.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_tabBar.at(m_pagePanel->SelectedPanelIndex())->SetFillColor(App::ColorGrid);
    TellPageOfProfile(m_pagePanel->SelectedPanelIndex());
    if (m_pagePanel->SelectedPanelIndex() != kHelpPage)
        m_pagePanel->Page(m_pagePanel->SelectedPanelIndex())->OnPageChange();
    LastPage = m_pagePanel->SelectedPanelIndex();
    App::Options.OpeningPage = m_pagePanel->SelectedPanelIndex();
    Globals::SetPointerCursor();
}

// Renews the list row of the detail page's relative from its record. Without a current relative
// (-1), or when the list has no row for it, the rows stay as they are.
void Main::ShowRelativeList() {
    SelectPage(kRelativeListPage);
    const qint64 relativeId = m_relativePage->RelativeId;
    if (relativeId == -1 || !m_relativePage->RelativeRecord) return;
    ListBox* list = m_detailedList->RelativeListBox;
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->RowTag(row).toLongLong() != relativeId) continue;
        // The row is taken out, added anew and sorted into place; returning at once keeps the loop
        // off the changed rows.
        list->RemoveRow(row);
        m_detailedList->AddRelativeListRow(*m_relativePage->RelativeRecord);
        list->Sort();
        return;
    }
}

void Main::RemoveRelatives(const QSet<qint64>& relativeIds) {
    m_detailedList->RemoveDeletedRelatives(relativeIds);
    m_profilePage->ForgetRelatives(relativeIds);
    m_optionsPage->RecountStatistics();
}

namespace {

// Adds the changes of a notice to those gathered so far.
void Gather(RecordChanges& gathered, const RecordChanges& changes) {
    // No kinds means nothing is waiting, so ids and writer left over from delivered changes are
    // replaced, not merged.
    if (gathered.kinds == 0) {
        gathered = changes;
        return;
    }
    gathered.kinds |= changes.kinds;
    gathered.relativeIds.unite(changes.relativeIds);
    gathered.allRelatives = gathered.allRelatives || changes.allRelatives;
    gathered.profileIds.unite(changes.profileIds);
    // Changes of two writers reach every page, each writer's own included.
    if (gathered.writer != changes.writer) gathered.writer = nullptr;
}

}  // namespace

// A dialog can finish long before it is destroyed, so whichever comes first releases the hold. A
// window that is no dialog holds until it is destroyed.
void Main::HoldReloads(QWidget* window, unsigned kinds) {
    m_reloadHolds.append({window, kinds});
    const auto release = [this, window] { ReleaseReloads(window); };
    if (auto* dialog = qobject_cast<QDialog*>(window))
        connect(dialog, &QDialog::finished, this, release);
    connect(window, &QObject::destroyed, this, release);
}

unsigned Main::HeldKinds() const {
    unsigned kinds = 0;
    for (const ReloadHold& hold : m_reloadHolds)
        if (hold.window) kinds |= hold.kinds;
    return kinds;
}

void Main::ReleaseReloads(const QObject* window) {
    m_reloadHolds.removeIf(
        [window](const ReloadHold& hold) { return !hold.window || hold.window == window; });
    RecordChanges due = m_heldChanges;
    // Only kinds that no remaining hold covers are due: with 6 waiting and 4 still held, 2 goes
    // out and 4 stays.
    due.kinds &= ~HeldKinds();
    if (due.kinds == 0) return;
    // Cleared before the call, so that a release during it does not send them twice.
    m_heldChanges.kinds &= ~due.kinds;
    RecordsChanged(due);
}

void Main::RecordsChanged(const RecordChanges& notice) {
    // The kinds are bits: of a notice with 7, while 5 is held, 5 waits and 2 goes on now.
    const unsigned held = notice.kinds & HeldKinds();
    if (held != 0) {
        RecordChanges waiting = notice;
        waiting.kinds = held;
        Gather(m_heldChanges, waiting);
    }
    RecordChanges changes = notice;
    changes.kinds &= ~held;
    // A notice ends here only if all its kinds wait; one that came without kinds still reaches the
    // pages.
    if (held != 0 && changes.kinds == 0) return;
    if (changes.Has(RecordChanges::Sources)) LoadSources();
    const std::optional<qint64> profileId = CurrentProfileId();
    if (changes.Has(RecordChanges::ProfileTree) && profileId &&
        changes.profileIds.contains(*profileId)) {
        m_ancestorPage->LoadAncestors();
        m_ancestorPage->UpdateDropDownList();
    }
    if (changes.Has(RecordChanges::GroupNames)) ShowGroupNames();
    if (changes.Has(RecordChanges::NameForm)) ShowNamesAnew();
    m_relativePage->ShowChanges(changes);
    m_detailedList->ShowChanges(changes);
    m_matchPage->ShowChanges(changes);
    m_optionsPage->ShowChanges(changes);
}

void Main::ShowGroupNames() {
    LoadGroupNames();
    m_detailedList->LoadGroups(false);
    m_segmentPage->ShowGroupNameChanges();
}

// The pages that list profiles or the profile's tree show their names in the
// new form; a hidden page shows them when it is next shown.
void Main::ShowNamesAnew() {
    LoadProfileNames();
    if (m_profilePage->isVisible()) m_profilePage->OnPageChange();
    if (m_ancestorPage->isVisible()) m_ancestorPage->LoadAncestors();
    m_optionsPage->DatabaseCleanupPage->ShowNamesAnew();
}
