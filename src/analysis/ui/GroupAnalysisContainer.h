#pragma once

#include "analysis/ui/AnalysisPanel.h"

// The family groups of a set of relatives, from the group names of their trees.
class GroupAnalysisContainer : public AnalysisPanel {
    Q_OBJECT

  public:
    explicit GroupAnalysisContainer(QWidget* parent = nullptr)
        : AnalysisPanel("GroupAnalysis", parent) {}

    // With profileOnly only the groups of the current profile's own tree count.
    void LoadRelatives(const QVector<qint64>& relativeIds, bool profileOnly) {
        ProfileOnly = profileOnly;
        ShowFor(relativeIds);
    }

    bool ProfileOnly = false;
};
