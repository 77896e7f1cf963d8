#include "ancestors/ui/AncestorContainer.h"

AncestorContainer::AncestorContainer(QWidget* parent) : PageContainer(parent, {1240, 570}) {
    setObjectName("AncestorPage");
    SetBackgroundColor(QColor(0xA5, 0xD6, 0xC6));
    InitResizing();
}

void AncestorContainer::ClearForm() {}

void AncestorContainer::LoadAncestors() {}

void AncestorContainer::UpgradeAncestors() {}
