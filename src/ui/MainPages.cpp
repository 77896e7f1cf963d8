#include <QCoreApplication>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "profiles/ui/ProfileContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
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

void Main::ShowRelativeList() {
    SelectPage(kRelativeListPage);
    const qint64 relativeId = m_relativePage->RelativeId;
    if (relativeId == -1 || !m_relativePage->RelativeRecord) return;
    ListBox* list = m_detailedList->RelativeListBox;
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->RowTag(row).toLongLong() != relativeId) continue;
        list->RemoveRow(row);
        m_detailedList->AddRelativeListRow(*m_relativePage->RelativeRecord);
        list->Sort();
        return;
    }
}

void Main::RemoveRelatives(const QSet<qint64>& relativeIds) {
    m_detailedList->RemoveDeletedRelatives(relativeIds);
    m_profilePage->ForgetRelatives(relativeIds);
}

void Main::RecordsChanged(const RecordChanges& changes) {
    if (changes.Has(RecordChanges::Sources)) LoadSources();
    const std::optional<qint64> profileId = CurrentProfileId();
    if (changes.Has(RecordChanges::ProfileTree) && profileId &&
        changes.profileIds.contains(*profileId)) {
        m_ancestorPage->LoadAncestors();
        m_ancestorPage->UpdateDropDownList();
    }
    if (changes.Has(RecordChanges::NameForm)) ShowNamesAnew();
    m_relativePage->ShowChanges(changes);
    m_detailedList->ShowChanges(changes);
    m_matchPage->ShowChanges(changes);
}

// The pages that list profiles or the profile's tree show their names in the
// new form; a hidden page shows them when it is next shown.
void Main::ShowNamesAnew() {
    LoadProfileNames();
    if (m_profilePage->isVisible()) m_profilePage->OnPageChange();
    if (m_ancestorPage->isVisible()) m_ancestorPage->LoadAncestors();
    m_optionsPage->DatabaseCleanupPage->ShowProfileNames();
}
