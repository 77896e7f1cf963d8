#pragma once

#include <QStringList>
#include <optional>

#include "analysis/GroupAnalysis.h"
#include "analysis/ui/AnalysisPanel.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class ListBox;

// The family groups of a set of relatives, from the group names of their
// trees, with their counts and, for the chosen group, its relatives.
class GroupAnalysisContainer : public AnalysisPanel {
    Q_OBJECT

  public:
    // The columns of RelativeListBox.
    enum Column { kRelative, kPaternal, kMaternal, kGen, kStatus, kNote, kSource };

    explicit GroupAnalysisContainer(QWidget* parent = nullptr);

    // Collects the relatives' entries, lists their groups and shows the
    // panel; with profileOnly only the groups of the profile's own tree count.
    void LoadRelatives(const QVector<qint64>& relativeIds, bool profileOnly);
    void LoadProfileGroups();
    // Lists the groups of the entries; the normal mode first keeps one entry
    // per couple and leaves out the groups of fewer than two relatives.
    void LoadGroupNames();
    // Lists the relatives of the group's entries, in one read.
    void GetGrpRelatives(const QString& groupName);
    // Opens the first selected relative on the relative page as the Merge
    // tab's target; false when the page did not open it.
    bool ShowRelativeRecord(const QString& criterion);

    // Handlers
    void GroupList_Change();
    QStringList GroupList_ConstructContextualMenu(const QPoint& at) const;
    // "Compare Group Relatives"; false when it could not run.
    bool GroupList_ContextualMenuAction(const QString& item);
    void GroupList_DoubleClick();
    std::optional<int> GroupList_CompareRows(int row1, int row2, int column) const;
    QStringList RelativeListBox_ConstructContextualMenu(const QPoint& at) const;
    // False when nothing could run: no selected row or no current profile.
    bool RelativeListBox_ContextualMenuAction(const QString& item);
    void RelativeListBox_DoubleClick();
    std::optional<int> RelativeListBox_CompareRows(int row1, int row2, int column) const;
    QColor RelativeListBox_CellTextColor(int row, int column) const;
    void btnClose_MouseUp(int x, int y);
    void Event_Open();
    void Event_Resized();

    // The entries of the last load, sorted by group: the group names and
    // entry data, kept together.
    QVector<GroupAnalysis::Entry> Entries;
    QStringList ProfileGroups;
    bool ProfileOnly = false;

    ListBox* const RelativeListBox;
    ListBox* const GroupList;
    CustomButton* const btnClose;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void RelativeListBox_Open();
    void GroupList_Open();
    void CompareGroupRelatives();
    void MergeSelectedRelatives();
    void ExportRelatives();
    // The group chosen in GroupList; empty when none is.
    QString SelectedGroup() const;

    ProportionalResizer ResizeMyControls1;
};
