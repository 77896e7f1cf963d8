#pragma once

#include "ui/PageContainer.h"

class ListBox;

// The chromosome browser (page 2): the current profile's segments on one
// chromosome, in display modes that filter them.
class MatchGridContainer : public PageContainer {
    Q_OBJECT

public:
    explicit MatchGridContainer(QWidget* parent = nullptr);

    void OnPageChange() override;
    void OnProfileChange() override;
    void ClearForm() override;
    // Reloads the segment list for the current profile, chromosome and display mode.
    virtual void AddMatches();
    // Refills the page's source choice after the sources changed.
    void LoadSources();

    ListBox* const MatchListBox;

    // 0 shows every segment of the chromosome; other values are filtered displays.
    qint64 DisplayOption = 0;
    double StartPoint = -1.0;
    double EndPoint = -1.0;
    qint64 Chr = -1;
    qint64 RelativeId = -1;
    // The row a reload selects; -1 selects none.
    qint64 ScrollIndex = 0;
    QString MergeList;
};
