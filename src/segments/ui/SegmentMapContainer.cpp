#include "segments/ui/SegmentMapContainer.h"

SegmentMapContainer::SegmentMapContainer(QWidget* parent) : QWidget(parent) {
    setObjectName("ChrMap");
}

void SegmentMapContainer::AddMapSegments() {
    update();
}
