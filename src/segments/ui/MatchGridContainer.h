#pragma once

#include <QColor>
#include <QHash>
#include <QVector>

#include "app/MatchPageControls.h"
#include "segments/SegmentList.h"
#include "ui/PageContainer.h"

class CustomButton;
class CustomCheckBox;
class CustomPopupMenu;
class CustomTextField;
class ListBox;
class QLabel;
class QMenu;
class QPainter;
class RectangleShape;

// The chromosome browser (page 2): the current profile's segments on one
// chromosome with their bars, in display modes that narrow or widen them,
// under a toolbar of filters.
class MatchGridContainer : public PageContainer, public MatchPageControls {
    Q_OBJECT

  public:
    explicit MatchGridContainer(QWidget* parent = nullptr);

    // Page protocol
    void OnPageChange() override;
    void OnProfileChange() override;
    void ClearForm() override;

    // Rebuilds the segment list for the display mode, the reference segment
    // and the toolbar as they stand.
    virtual void AddMatches();
    // Refills SourceList, keeping the chosen source by name; ends in a reload.
    void LoadSources();
    // The heading of the bar column follows the notes option.
    void SetGraphHeading();

    // The option list's view of the toolbar
    qint64 ChromosomeRow() const override;
    bool SelectChromosomeRow(qint64 row) override;
    bool IsChecked(CheckBox box) const override;
    void SetChecked(CheckBox box, bool ticked) override;

    // Toolbar handlers
    void btncMs_ConstructContextualMenu(QMenu& menu) const;
    void btncMs_ContextualMenuAction(const QString& item);
    void SearchBox_KeyUp(const QString& key);
    void btnSurnamesSearch_MouseUp();
    void SourceList_Change();
    void btnChr_Change();
    void ShowGen_Change();

    // Painting of the segment list
    bool MatchListBox_CellBackgroundPaint(QPainter& painter, const QRect& area, int row,
                                          int column);
    bool MatchListBox_CellTextPaint(QPainter& painter, const QRect& area, int row, int column);

    // The request of a rebuild from the page's state and toolbar.
    SegmentListRequest CurrentRequest() const;
    // Replaces the list's rows by the read ones, each tagged with its Matches.Id.
    static void FillRows(ListBox& list, QVector<SegmentListRow>&& rows);

    RectangleShape* const Rectangle1;
    QLabel* const Label1;
    CustomCheckBox* const btncMs;
    CustomCheckBox* const btnMaternal;
    CustomCheckBox* const btnPaternal;
    CustomCheckBox* const btnUnknown;
    CustomCheckBox* const btnHidden;
    CustomCheckBox* const btnMaxCMS;
    CustomTextField* const SearchBox;
    CustomButton* const btnSurnamesSearch;
    CustomPopupMenu* const SourceList;
    CustomPopupMenu* const ShowGen;
    QLabel* const Label2;
    CustomPopupMenu* const btnChr;
    ListBox* const MatchListBox;

    // A Globals::eSelectBy value.
    qint64 DisplayOption = Globals::eSelectBy::ProfileChromosome;
    // The reference segment (megabases) and relative of the comparing modes.
    double StartPoint = -1.0;
    double EndPoint = -1.0;
    qint64 Chr = -1;
    qint64 RelativeId = -1;
    // The row a rebuild scrolls to; -1 for none.
    qint64 ScrollIndex = -1;
    // The relatives found by the last surname search.
    QVector<qint64> RelativeList;
    QString MergeList;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildToolbar();
    void BuildList();
    void ConnectToolbar();
    void ApplyColumnShares();
    void ShowThresholds();
    // The list's rows replaced by the selection's; the finishing steps follow.
    void ShowRows(SegmentList&& list);
    void FinishRebuild();
    QStringList RowCells(int row) const;
    CustomCheckBox* Box(CheckBox box) const;
    qint64 CurrentProfileId() const;

    // The colours of the listed groups, resolved when the rows were read.
    QHash<QString, QColor> m_groupColors;
};
