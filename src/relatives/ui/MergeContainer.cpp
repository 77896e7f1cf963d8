#include "relatives/ui/MergeContainer.h"

MergeContainer::MergeContainer(QWidget* parent) : QWidget(parent) {
    setObjectName("MergeRelatives");
}

void MergeContainer::LoadToRelative(qint64 relativeId, const QString& criterion, qint64 selected) {
    (void)criterion;
    (void)selected;
    MergeTo = relativeId;
}

void MergeContainer::ResetMergeForm() {
    MergeTo = -1;
    MergeFrom = -1;
}
