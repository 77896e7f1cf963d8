#pragma once

#include <QColor>
#include <QHash>
#include <QSet>
#include <QVector>

#include "app/MatchPageControls.h"
#include "segments/SegmentCommands.h"
#include "segments/SegmentList.h"
#include "segments/SegmentMenu.h"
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
struct RecordChanges;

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
    // A write elsewhere changed records: a shown list with a segment of one
    // of the relatives is rebuilt; a hidden one is rebuilt when next shown.
    void ShowChanges(const RecordChanges& changes);
    // Refills SourceList, keeping the chosen source by name; ends in a reload
    // of a shown list (a hidden one is reloaded when next shown).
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

    // The segment list's hover texts, sorting, in-place edits and mouse
    QString MatchListBox_HoverText(int row, int column) const;
    // True when the press is taken (a press in column 0 does nothing).
    bool MatchListBox_MouseDown(const QPoint& at) const;
    // True when the click started an in-place edit of a side, group or note.
    bool MatchListBox_CellClick(int row, int column);
    // Stores the ended edit of a cell.
    void MatchListBox_CellAction(int row, int column);
    std::optional<int> MatchListBox_CompareRows(int row1, int row2, int column) const;
    void MatchListBox_DoubleClick();

    // The selected row becomes the reference segment and its relative the reference relative.
    void SetRelativeData();
    // Passes the group of each listed maternal and paternal segment on to the
    // overlapping segments of its relative in every profile.
    void UpdateGroups();
    // Opens the selected row's relative on the relative page, its merge tab in
    // the choice's mode; false when the page did not open it.
    bool ShowRelativeRecord(const QString& choice);
    // Stores the permanent map segment of the selected row's group, spanning
    // its listed segments, after asking.
    void AddMapSegment();

    // The context menu, built for the row under the point; the commands act on that row.
    void MatchListBox_ConstructContextualMenu(QMenu& menu, const QPoint& point);
    void MatchListBox_ContextualMenuAction(const QString& text);

    // The request of a rebuild from the page's state and toolbar.
    SegmentListRequest CurrentRequest() const;
    // Replaces the list's rows by the read ones, each tagged with its Matches.Id;
    // a row's cells are made when they are first read.
    static void FillRows(ListBox& list, SegmentList&& rows);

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
    void hideEvent(QHideEvent* event) override;

  private:
    enum class CommandEnd { RanToEnd, Early };
    // The cell being edited in place: its text before, and for a note the
    // stored note behind the shown one.
    struct CellEdit {
        int row = -1;
        int column = -1;
        QString shown;
        qint64 relativeId = -1;
        SegmentCommands::RelativeNote note;
    };

    void BuildToolbar();
    void BuildList();
    void ConnectToolbar();
    void ApplyColumnShares();
    void ShowThresholds();
    // Refills SourceList, keeping the chosen source by name; true when the
    // chosen source is another one.
    bool RefillSources();
    // The list's rows replaced by the selection's; the finishing steps follow.
    void ShowRows(SegmentList&& list);
    void FinishRebuild();
    QStringList RowCells(int row) const;
    void ConnectListEvents();
    bool ListViewportEvent(QEvent* event);
    // The row a command or navigation acts on: the row the menu was opened on
    // while a command runs, otherwise the first selected row; -1 for none.
    int SelectedRow() const;
    qint64 SegmentIdOf(int row) const;
    void StoreSide(int row, const QString& text);
    void StoreGroup(int row, const QString& text);
    void StoreNote(const CellEdit& edit, const QString& text);

    // The commands of the context menu
    CommandEnd RunCommand(SegmentMenu::Command command, const QString& text);
    CommandEnd ShowDisplay(qint64 mode, const QString& hint);
    CommandEnd ShowUniqueToProfile();
    CommandEnd ToggleNotesDisplay();
    CommandEnd OpenRelativePage();
    CommandEnd HideUnhideSegment();
    CommandEnd DeleteSegment();
    CommandEnd DeleteDisplayedSegments();
    CommandEnd DeleteUnknownSegments();
    CommandEnd CreatePermanentMapSegment();
    CommandEnd MarkSegments(SegmentMenu::Command command);
    CommandEnd MarkShownSegments(const SegmentCommands::Mark& mark);
    CommandEnd MarkUnknownTriangulated(int row, const SegmentCommands::Mark& mark);
    CommandEnd MarkRelativeGroup(const QString& group);
    CommandEnd RunListTool(SegmentMenu::Command command, const QString& text);
    CommandEnd CompareRelatives(SegmentMenu::Command command, const QString& text);
    CommandEnd MergeRelatives(const QString& choice);
    QString DisplayedText() const;
    // The relative of a row, and those of every row.
    qint64 RelativeIdOf(int row) const;
    QSet<qint64> ListedRelatives() const;
    // Tells the other pages of committed segment writes, once per command or
    // edit; this page rebuilds its own list.
    void TellSegmentWrite(QSet<qint64> relativeIds, bool allRelatives = false) const;
    CustomCheckBox* Box(CheckBox box) const;
    qint64 CurrentProfileId() const;
    // The rows of the request: a whole chromosome of many segments is read
    // on the worker behind a box while the window goes on.
    SegmentList ReadList(const SegmentListRequest& request);

    // The colours of the listed groups, resolved when the rows were read.
    QHash<QString, QColor> m_groupColors;
    // The row under the pointer when the context menu was asked for.
    int m_menuRow = -1;
    // While a command runs the list is not rebuilt; a rebuild asked for
    // meanwhile follows the command.
    bool m_isCommandRunning = false;
    bool m_isRebuildWanted = false;
    // While a worker reads the list, a rebuild asked for meanwhile follows the read.
    bool m_isReading = false;
    bool m_isReadAgainWanted = false;
    // The list and the strip were loaded for a profile change while the page
    // was shown, and it has not been hidden since.
    bool m_isLoadedWhileShown = false;
  public:
    // From this many segments on the chromosome, its list is read on the worker.
    static constexpr qint64 kSegmentsReadOnWorker = 20000;

  private:
    // Told to the user once the list shows what a command committed.
    QString m_commandReport;
    CellEdit m_edit;
};
