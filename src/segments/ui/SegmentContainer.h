#pragma once

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

#include "common/ShownNames.h"
#include "segments/GroupColorCache.h"
#include "segments/MapSegmentSelection.h"
#include "ui/PageContainer.h"

class ChrSegmentContainer;
class CustomBevelButton;
class CustomCheckBox;
class CustomComboBox;
class CustomPopupMenu;
class ListBox;
class QLabel;
class QPainter;
class RectangleShape;

// The segment map (page 5): the current profile's map segments listed at the
// left and painted on 23 chromosome strips at the right, with the group list
// and the generation filter.
class SegmentContainer : public PageContainer {
    Q_OBJECT

  public:
    explicit SegmentContainer(QWidget* parent = nullptr);

    // Page protocol
    void OnPageChange() override;
    void OnProfileChange() override;
    void ClearForm() override { ClearMap(); }

    // Rebuilds the strips from the current profile's map segments, then the
    // group list and the segment list.
    void LoadSegmentMap();
    // Group names changed: a map on show is drawn again with its group list;
    // a hidden one is drawn again when it is next shown.
    void ShowGroupNameChanges();
    // Every strip drops its tiles; the page's lists stay as they are.
    void ClearMap();
    // Brings the group list and the group choices up to date with the map.
    void LoadGroupList();
    // Refills the segment list from MapSegments under the list's filters.
    void LoadSegments();
    // Opens the Segment Details window: empty when adding, else with the given
    // segment or, without one, the segment list's selected row.
    void OpenSegmentWindow(bool adding, const std::shared_ptr<MapSegment>& segment);

    // The segment list's events and filters.
    void btnChr_Open();
    std::optional<int> SegmentList_CompareRows(int row1, int row2, int column) const;
    QStringList SegmentList_ConstructContextualMenu(const QPoint& at) const;
    void SegmentList_ContextualMenuAction(const QString& item);
    void SegmentList_DoubleClick();
    void ConnectMapMenu(QWidget* area);
    // The side, permanence and chromosome filters: drop the group choice and relist.
    void FilterChanged();

    // The group list and the group and generation filters; each choice sets
    // CurrentGroup and reloads the map.
    void GroupListBox_Change();
    bool GroupListBox_CellTextPaint(QPainter& painter, const QRect& area, int row, int column);
    bool GroupListBox_CellBackgroundPaint(QPainter& painter, const QRect& area, int row,
                                          int column);
    void ShowGroup_Change();
    void numGenerations_Open();
    void numGenerations_Change();

    // Store the selected row's group as permanent map segments, or drop its
    // stored ones; delete every stored map segment of the profile.
    void MarkSegments();
    void UnMarkSegments();
    void btnDeleteAll_Action();

    // The notes as the tiles, the list and the Segment Details window show
    // them: those of a temporary segment name its relatives, one a line; a
    // permanent segment's lines that are a relative's stored name are the
    // relatives that widened it. Each name is shown as this load shows names.
    QString ShownNotes(const MapSegment& segment);

    // Shows or hides the right half with the strips.
    void SetMapVisible(bool visible);
    bool isMapVisible() const;

    // The last load's map segments of all strips, in the order of the strips.
    MapSegmentList MapSegments;
    // The strips in the order they opened: chromosomes 1 to 20, 23, 22, 21.
    QVector<ChrSegmentContainer*> ChrSegmentContainers;
    // The groups chosen in the page's group filter; empty for every group.
    QStringList CurrentGroup;
    QStringList grpList;
    qint64 GrpIndx = 0;
    // The map segment the Segment Details window works on.
    std::shared_ptr<MapSegment> CurrentSegment;
    // True until the first load, and while the page changes filter controls
    // itself; the filter handlers do nothing meanwhile.
    bool FirstTimeThru = true;
    // The group colours of the last map load, for the strips and the lists.
    GroupColorCache GroupColors;

    RectangleShape* const Rectangle2;
    CustomPopupMenu* const btnChr;
    CustomCheckBox* const btnP;
    CustomCheckBox* const btnM;
    CustomCheckBox* const btnPerm;
    CustomCheckBox* const btnTemp;
    CustomComboBox* const ShowGroup;
    ListBox* const SegmentList;
    RectangleShape* const SegmentMap;
    QLabel* const Label8;
    CustomPopupMenu* const numGenerations;
    QLabel* const Label9;
    ListBox* const GroupListBox;
    CustomBevelButton* const btnDeleteAll;

  private:
    void BuildLeftHalf();
    void ConnectSegmentList();
    bool isListed(const MapSegment& segment);
    void BuildRightHalf();
    void BuildStrips();
    void ConnectFilters();
    void FillGroupListBox();
    void ChooseAllGroups();

    // The right half's controls, shown and hidden with SegmentMap.
    QVector<QWidget*> m_mapControls;
    // The persons' names as the last map load shows them.
    ShownNames m_shownNames;
    // Under the privacy option, the relatives' stored names by their case
    // fold, read once a map load.
    QHash<QString, QString> m_relativeNames;
};
