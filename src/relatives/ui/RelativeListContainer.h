#pragma once

#include <QHash>
#include <QPair>
#include <QScopedValueRollback>
#include <QSet>
#include <QVector>
#include <functional>
#include <optional>

#include "relatives/RelativeListReader.h"
#include "relatives/RelativeListRowStore.h"
#include "ui/ContextMenus.h"
#include "ui/PageContainer.h"

class CustomButton;
class GroupAnalysisContainer;
class GroupCompareContainer;
class CustomPopupMenu;
class CustomTextField;
class ListBox;
class QPainter;
class QPushButton;
class QStackedWidget;
class RowSet;
class SurnameAnalysisContainer;

// The relative list page (page 7): the current profile's relatives by source,
// status and side, or the relatives of a family group, one row of sixteen
// columns each, with in-place edits of the side, group, relationship and note.
struct RecordChanges;

class RelativeListContainer : public PageContainer {
    Q_OBJECT

  public:
    explicit RelativeListContainer(QWidget* parent = nullptr);

    // Fills the list from the current profile's relatives through the source,
    // status and side popups.
    virtual void LoadRelatives();
    // Appends the relative's row unless the side popup leaves it out; its tag is the Id.
    void AddRelativeListRow(const RowSet& relative);
    // Back to no source chosen: the list emptied, the popups on their first rows.
    void ClearList();
    // Puts the source popup on its first row and clears the page, also when it was there.
    void ResetToNoSource();
    void LoadGroups(bool alreadyLoaded);
    // Opens the relative of the first selected row on the relative page; a
    // criterion also chooses the merge panel's candidates. False when no row
    // is selected or the page did not open the relative (a refused save).
    bool ShowRelativeRecord(const QString& criterion);
    void OnProfileChange() override;
    void OnPageChange() override;
    void ClearForm() override { ClearList(); }
    void LoadSources(bool alreadyLoaded);

    // Handlers
    void RelativeListBox_Open();
    void RelativeListBox_DoubleClick();
    bool RelativeListBox_CellBackgroundPaint(QPainter& painter, const QRect& area, int row);
    // The order of rows by their cells; rows made from the store sort by RelativeListBox_SortOrder.
    std::optional<int> RelativeListBox_CompareRows(int row1, int row2, int column);
    std::function<std::optional<int>(int row1, int row2)> RelativeListBox_SortOrder(int column) const;
    bool RelativeListBox_CellClick(int row, int column);
    void RelativeListBox_CellAction(int row, int column);
    void SourceList_Change();
    void btnStatusSelect_Open();
    void btnStatusSelect_Change();
    void btnSelectSide_Open();
    void btnSelectSide_Change();
    void btnSelectGroup_Change();

    // Controls
    QStackedWidget* const rlistPanel;
    QPushButton* const btnSearch;
    CustomPopupMenu* const btnSelectGroup;
    CustomPopupMenu* const btnSelectSide;
    CustomPopupMenu* const btnStatusSelect;
    CustomTextField* const Search;
    CustomPopupMenu* const SourceList;
    ListBox* const RelativeListBox;
    CustomButton* const btnAdvancedSearch;
    SurnameAnalysisContainer* const SurnameAnalysis;
    CustomPopupMenu* const btnSearchSelection;
    GroupAnalysisContainer* const GroupAnalysis;
    GroupCompareContainer* const GroupCompare;

    // Page state
    qint64 ScrollIndex = -1;
    qint64 SourceIndex = -1;
    qint64 LastSideIndx = 0;
    qint64 LastStatusIdx = 0;
    bool areSourcesLoaded = false;
    bool areGroupsLoaded = false;
    // The current profile's relatives, largest shared cM first; refilled only when empty.
    QVector<qint64> ProfileRelatives;
    qint64 SelectedRelative = -1;
    bool MutuallyICW = false;
    QVector<qint64> MutuallyICWs;
    QVector<qint64> MutualrIds;
    // The sub-page of rlistPanel that the group comparison's Close shows: the
    // analysis panel that opened it.
    qint64 LastListPage = 0;

    // Context menu and its commands
    // The menu's entries; none when no row is selected or the point is below the rows.
    QVector<ContextMenus::Entry> RelativeListBox_ConstructContextualMenu(const QPoint& at) const;
    // Runs the command the text names, letter case ignored; false when none ran to its end.
    bool RelativeListBox_ContextualMenuAction(const QString& item);
    void btnSearchSelection_Open();
    void btnSearchSelection_Change();
    void btnSearch_Action();
    void Search_KeyUp(const QString& key);
    // Opens the advanced-search window, one at a time, modally.
    void btnAdvancedSearch_MouseUp(int x, int y);
    // Lists the relatives that the box's text finds in the field chosen.
    void SearchForIt();
    void LoadSearchResults(const QString& searchType);
    void AddSearchRow(const RowSet& relative);
    // The relatives ICW with the first selected one; mutual narrows the list step by step.
    void ShowRelativesICW(bool mutual);
    void ShowRelativeRelationships(qint64 relativeId);
    // Replaces the rows by those of the relatives of the Ids, in their order.
    void ShowRelatives(const QVector<qint64>& relativeIds);
    // True while the rows are the chosen source's list, not a list of chosen
    // relatives (ICWs, an e-mail, a search) that keeps the source shown.
    bool ListsTheSource() const { return m_listsTheSource; }
    // The relative of the first selected row; -1 for none.
    qint64 FirstSelectedId() const;
    // The relatives of every row, from the top.
    QVector<qint64> ListedIds() const;
    // Those of the relatives that a row lists.
    QSet<qint64> ListedAmong(const QVector<qint64>& relativeIds) const;
    // Forgets the relatives picked and kept by mutual ICW steps.
    void ResetMutualICW();

    // Bulk commands
    // Drops every row of the deleted relatives in one pass; the relative page
    // shows nothing once its relative is gone.
    void RemoveDeletedRelatives(const QSet<qint64>& relativeIds);
    // Drops every row of these relatives in one pass.
    void RemoveRows(const QSet<qint64>& relativeIds);
    // Lists the source's relatives again, also those that the display minimum
    // of shared cM keeps off the list; the next load applies it again.
    void LoadWithoutDisplayMinimum();
    // A write elsewhere changed records: a new link or a merge empties the
    // cache of the profile's relatives, and a source list that shows one of
    // them is read again now while the page is shown, else when it is next shown.
    void ShowChanges(const RecordChanges& changes);
    // Detaches the relative from the current profile and empties the cache of
    // the profile's relatives; false after a database error (reported).
    bool RemoveRTP(qint64 relativeId);
    // While held, reloads and clears of the list do nothing: a bulk command
    // works on the rows it took at its start, also while it asks a question.
    [[nodiscard]] QScopedValueRollback<bool> HoldReloads() {
        return QScopedValueRollback<bool>(m_reloadsHeld, true);
    }

  private:
    void BuildControls();
    void ConnectControls();
    void AddProfileRows(qint64 profileId, qint64 sourceCode);
    void ListGroup(qint64 profileId, const QString& groupName);
    // Appends the rows of the stored entries of the keys that pass the side popup, in order.
    void AddEntryRows(const QVector<int>& keys, qint64 profileId);
    void AppendRow(const RelativeList::Facts& facts, const RelativeList::RowSettings& settings);
    // Appends the row of the stored entry, its cells made from the facts when first shown.
    void AppendListedRow(int key);
    // Empties the list and the facts of its rows.
    void ClearRows();
    RelativeList::RowSettings RowSettings() const;
    // The side that the side popup lets through; empty for every side.
    QString SideFilter() const;
    void ToggleNote(int row, qint64 relativeId);
    // Stores an edited cell; false when the store failed.
    bool StoreEdit(int row, int column, qint64 relativeId, const QString& text);
    void ShowNote(int row, const QString& note);

    // The texts before the in-place edits started, by row and column: a click
    // on another cell starts its edit before the open editor ends its own.
    QHash<QPair<int, int>, QString> m_edited;
    bool m_listsTheSource = false;
    // The rows show a relative that a write elsewhere has changed since.
    bool m_isStale = false;
    RelativeList::RowStore m_listed;
    // Bulk commands
    bool m_reloadsHeld = false;
};
