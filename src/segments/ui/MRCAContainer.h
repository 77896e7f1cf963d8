#pragma once

#include <QWidget>

class CustomCheckBox;
class ListBox;
class QLabel;

// The DNA Comparison tab of the relative page: the relative's segments and,
// for the chosen segment, the relatives that overlap it.
class MRCAContainer : public QWidget {
    Q_OBJECT

  public:
    // The display mode of OverlappingSegmentList that leaves it empty.
    static constexpr qint64 HideList = 8;

    explicit MRCAContainer(QWidget* parent = nullptr);

    // Lists the relative's segments and selects the one with that Matches.Id; -1 selects none.
    void LoadMatches(qint64 relativeId, qint64 matchId);
    // Refills the segment box from the stored row of the selected segment; nothing without one.
    void LoadMRCABox();
    // Empties the tab; no database access.
    void ClearMatchForm();

    ListBox* const MatchList;
    ListBox* const OverlappingSegmentList;
    QLabel* const DNAComparison;
    QLabel* const SegmentsLabel;
    QLabel* const SegmentTitle;
    CustomCheckBox* const btnCalc;

    // The selected row of MatchList; -1 for none.
    qint64 SelectedMatch = -1;
    bool MutuallyICW = false;
    qint64 SelectBy = 0;
};
