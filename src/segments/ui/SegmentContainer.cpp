#include "segments/ui/SegmentContainer.h"

SegmentContainer::SegmentContainer(QWidget* parent) : PageContainer(parent, {1240, 570}) {
    setObjectName("SegmentPage");
    InitResizing();
}

void SegmentContainer::OnPageChange() {
    LoadSegmentMap();
}

void SegmentContainer::OnProfileChange() {
    ClearMap();
    LoadSegmentMap();
}

void SegmentContainer::LoadSegmentMap() {}

void SegmentContainer::ClearMap() {}
