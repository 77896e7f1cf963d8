#include "ancestors/ui/AncestorContainer.h"

#include "ancestors/EventSummaries.h"
#include "ancestors/StagedTreeConversion.h"
#include "common/RecordAccess.h"

AncestorContainer::AncestorContainer(QWidget* parent) : PageContainer(parent, {1240, 570}) {
    setObjectName("AncestorPage");
    SetBackgroundColor(QColor(0xA5, 0xD6, 0xC6));
    InitResizing();
}

void AncestorContainer::ClearForm() {}

void AncestorContainer::LoadAncestors() {}

void AncestorContainer::UpgradeAncestors() { StagedTreeConversion::UpgradeAncestors(); }

void AncestorContainer::AddSequence(qint64 number, qint64 childId) {
    if (!ProfileTree::AddSequence(number, childId)) return;
    UpdateDropDownList();
    UpdateNewProfileSurnames();
    LoadAncestors();
}

void AncestorContainer::UpdateEventSummary() {
    if (const std::optional<qint64> profileId = Globals::CurrentProfileId())
        EventSummaries::UpdateEventSummary(*profileId);
}

void AncestorContainer::UpdateDropDownList() {}

