#include <QComboBox>
#include <QSignalBlocker>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Names.h"
#include "db/DatabaseError.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "reports/ui/ConfirmAncestors.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

void Main::LoadProfileNames() {
    {
        const QSignalBlocker quiet(m_profile);
        m_profile->clear();
    }
    m_profile->setEnabled(false);
    ProfileIds.clear();
    try {
        AddProfileRows();
    } catch (const DatabaseError& error) {
        Globals::ShowMsg("Error: " + error.Message());
        return;
    }
    if (!m_profile->isEnabled()) return;
    // A database without a current profile (a new one, say) takes the first.
    const std::shared_ptr<const Profile> shown = CurrentProfile();
    if (!shown || shown->Id < 0) SetCurrentProfile(ProfileIds.first());
    if (const std::shared_ptr<const Profile> current = CurrentProfile()) SetProfile(current->Id);
}

void Main::AddProfileRows() {
    std::optional<RowSet> profiles = App::GetData("SELECT * FROM Profiles Order By Profile_Order");
    if (!profiles) return;
    for (; !profiles->AfterLastRow(); profiles->MoveToNextRow()) {
        const qint64 id = profiles->Integer("Id");
        {
            // Rows are added without a selection; the final selection tells the pages.
            const QSignalBlocker quiet(m_profile);
            m_profile->addItem(Globals::ToPrivitizedName(profiles->Text("Name")), id);
            m_profile->setCurrentIndex(-1);
        }
        ProfileIds.append(id);
        m_profile->setEnabled(true);
        UpgradeProfileKeys(*profiles);
        FixProfileRelatives(id);
    }
}

void Main::SetCurrentProfile(qint64 profileId) {
    if (profileId < 0) return;
    const std::optional<RowSet> row =
        App::GetData("SELECT Id, Name, RelativeId FROM Profiles WHERE Id = ?", {profileId});
    if (!row) return;
    auto profile = std::make_shared<Profile>();
    profile->Id = row->Integer("Id");
    profile->ProfileName = row->Text("Name");
    profile->RelativeId = row->Value("RelativeId").isNull() ? -1 : row->Integer("RelativeId");
    std::optional<RowSet> keys = App::GetData(
        "SELECT Id, ProfileId, ProfileKey, SourceName FROM ProfileKeys WHERE ProfileId = ?",
        {profileId});
    for (; keys && !keys->AfterLastRow(); keys->MoveToNextRow()) {
        profile->ProfileKeys.append({keys->Integer("Id"), keys->Integer("ProfileId"),
                                     keys->Text("ProfileKey"), keys->Text("SourceName")});
    }
    const std::shared_ptr<const Profile> before = CurrentProfile();
    m_currentProfile.store(std::move(profile));
    // Reading the same profile again (its keys changed) keeps the map's group choice.
    if (!before || before->Id != profileId) m_segmentPage->CurrentGroup.clear();
}

void Main::SetProfile(qint64 profileId) {
    const int row = int(ProfileIds.indexOf(profileId));
    if (row >= 0) m_profile->setCurrentIndex(row);
}

void Main::OnProfileChange() {
    const int row = m_profile->currentIndex();
    const qint64 id = row >= 0 ? m_profile->itemData(row).toLongLong() : -1;
    const std::shared_ptr<const Profile> current = CurrentProfile();
    if (current && current->Id == id) return;
    SetProfile(id);
    SetCurrentProfile(id);
    LastPage = -1;
}

void Main::myProfile_Change() {
    // Pending edits of the relative page belong to the profile being left; a
    // refused save keeps that profile and its page as they are.
    if (!m_relativePage->CheckForChange(false) && KeepShownProfile()) return;
    OnProfileChange();
    TellPagesOfProfile();
}

bool Main::KeepShownProfile() {
    const std::shared_ptr<const Profile> current = CurrentProfile();
    const int row = m_profile->currentIndex();
    const qint64 chosen = row >= 0 ? m_profile->itemData(row).toLongLong() : -1;
    if (!current || current->Id == chosen || !ProfileIds.contains(current->Id)) return false;
    const QSignalBlocker quiet(m_profile);
    SetProfile(current->Id);
    return true;
}

void Main::CloseConfirmationReport() {
    if (auto* report = qobject_cast<ConfirmAncestors*>(App::ConfirmAncestorsWindow.data()))
        report->CloseForProfileChange();
}

void Main::TellPagesOfProfile() {
    // Its lists belong to the profile being left.
    CloseConfirmationReport();
    // A hidden page reads nothing until it is shown: it is told then. The
    // segment map loads at every showing and so is told only while shown.
    m_pagesToTellOfProfile = {kChromosomesPage, kRelativeListPage, kOptionsPage,
                              kRelativeDetailPage, kAncestorsPage};
    if (m_pagePanel->SelectedPanelIndex() == kSegmentMapPage)
        m_segmentPage->OnProfileChange();
    else
        TellPageOfProfile(m_pagePanel->SelectedPanelIndex());
}

void Main::TellPageOfProfile(int page) {
    if (m_pagesToTellOfProfile.remove(page)) m_pagePanel->Page(page)->OnProfileChange();
}
