/*
 * Handles the Escape key from a timer step while the application is active, and enables the
 * relative page's save button once its data has changed. Escape aborts an import that is under
 * way; otherwise it resets the visible page and puts the credit line back in the status.
 */
#include <QComboBox>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/EscapeKeyFilter.h"
#include "ui/ImportControl.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

void Main::TheTimer_Action() {
    if (!App::IsAppActive) return;
    if (m_escapeKey->TakePress()) {
        // ESCHit stays set while a press is handled, so a step that comes in during the abort or
        // the reloads returns here.
        if (ESCHit) return;
        ESCHit = true;
        if (App::ImportState != App::ImportThreadState::NotRunning) {
            m_importControl->AbortImport();
            ESCHit = false;
            return;
        }
        ResetVisiblePage();
        SetStatus(App::CreditLine());
        ESCHit = false;
    }
    if (m_relativePage->isDataChanged && !m_relativePage->btnSave->isEnabled())
        m_relativePage->btnSave->setEnabled(true);
}

void Main::ResetVisiblePage() {
    // Matches are built again only if a display option other than 0 was chosen.
    if (m_pagePanel->SelectedPanelIndex() == kChromosomesPage && m_matchPage->DisplayOption != 0) {
        m_matchPage->DisplayOption = 0;
        m_matchPage->AddMatches();
    }
    if (m_pagePanel->SelectedPanelIndex() == kRelativeDetailPage &&
        m_relativePage->MayClearSearch()) {
        m_relativePage->ResetSearchSelection();
        m_relativePage->Search->clear();
        m_relativePage->RelativeStatus = -1;
        m_relativePage->ChooseListCriterion(0);
        m_relativePage->LoadRelatives();
    }
    if (m_pagePanel->SelectedPanelIndex() == kAncestorsPage) m_ancestorPage->LoadAncestors();
    if (m_pagePanel->SelectedPanelIndex() == kRelativeListPage) m_detailedList->LoadRelatives();
}
