#pragma once

#include "analysis/ui/AnalysisPanel.h"

// The surnames of the trees of a set of relatives.
class SurnameAnalysisContainer : public AnalysisPanel {
    Q_OBJECT

  public:
    explicit SurnameAnalysisContainer(QWidget* parent = nullptr)
        : AnalysisPanel("SurnameAnalysis", parent) {}

    void LoadSurnames(const QVector<qint64>& relativeIds) { ShowFor(relativeIds); }
};
