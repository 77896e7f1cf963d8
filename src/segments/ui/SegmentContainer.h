#pragma once

#include <QStringList>

#include "ui/PageContainer.h"

// The segment map (page 5): the current profile's chromosome strips with their
// assigned segments.
class SegmentContainer : public PageContainer {
    Q_OBJECT

public:
    explicit SegmentContainer(QWidget* parent = nullptr);

    void OnPageChange() override;
    void OnProfileChange() override;
    void ClearForm() override { ClearMap(); }
    void LoadSegmentMap();
    void ClearMap();

    // The groups chosen in the page's group filter.
    QStringList CurrentGroup;
    qint64 Row1 = -1;
    qint64 Row2 = -1;
    qint64 GrpIndx = 0;
    bool FirstTimeThru = true;
};
