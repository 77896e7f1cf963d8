#pragma once

#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/ShownNames.h"
#include "records/AncestorList.h"
#include "segments/MRCAMarking.h"
#include "segments/SegmentListRowStore.h"
#include "ui/ContextMenus.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomCheckBox;
class CustomComboBox;
class CustomPopupMenu;
class CustomRadioButton;
class CustomTextField;
class ListBox;
class QButtonGroup;
class QLabel;
class QPainter;
class RectangleShape;
class RelativeContainer;
class RowSet;

// The DNA Comparison tab of the relative page: the relative's segments on the
// left; on the right, for the chosen segment, its side, MRCAs, group, note and
// hidden flag, and the relatives that overlap it.
class MRCAContainer : public QWidget {
    Q_OBJECT

  public:
    // The display mode of OverlappingSegmentList that leaves it empty.
    static constexpr qint64 HideList = 8;
    // Display modes of OverlappingSegmentList that this tab switches between.
    static constexpr qint64 ICWOnSegment = 3;
    static constexpr qint64 ProfilesICW = 9;
    static constexpr qint64 AllICW = 11;

    // The columns of MatchList.
    enum Column {
        kProfileColumn = SegmentListRowStore::kProfile,
        kChrColumn = SegmentListRowStore::kChr,
        kStartColumn = SegmentListRowStore::kStart,
        kEndColumn = SegmentListRowStore::kEnd,
        kCMsColumn = SegmentListRowStore::kCMs,
        kSideColumn = SegmentListRowStore::kSide,
        kGroupColumn = SegmentListRowStore::kGroup,
        kSourceColumn = SegmentListRowStore::kSource,
        kProfileIdColumn = SegmentListRowStore::kProfileId,
        kColumnCount = SegmentListRowStore::kColumnCount
    };

    // The columns of OverlappingSegmentList; 7, 8, 9, 12 and 13 are never shown.
    enum RelativeColumn {
        kRelativeColumn = 0,
        kRelativeSideColumn = 1,
        kRelativeChrColumn = 2,
        kRelativeStartColumn = 3,
        kRelativeEndColumn = 4,
        kRelativeCMsColumn = 5,
        kRelationshipColumn = 6,
        kRelativeSourceColumn = 7,
        kSegmentIdColumn = 8,
        kRelativeGroupColumn = 10,
        kNoteColumn = 11,
        kTreeColumn = 12,
        kMutualColumn = 13,
        kStatusColumn = 14,
        kRelativeColumnCount = 15
    };

    // The page is the relative page the tab shows the relative of; a tab
    // without one shows none.
    explicit MRCAContainer(const RelativeContainer* page = nullptr, QWidget* parent = nullptr);

    // The segment list (MRCAContainerSegments.cpp)
    // Lists the relative's segments and shows the one with that Matches.Id,
    // or the first row when the list lacks it.
    void LoadMatches(qint64 relativeId, qint64 matchId);
    // Empties the tab's lists, titles and fields; no database access.
    void ClearMatchForm();
    // Refills the group box's rows from GroupNames, sorted.
    void LoadGroupNames();
    // Cells 0 to 7 of every row of MatchList, in the order shown.
    QVector<QStringList> ShownSegmentCells() const;
    QColor MatchList_TextColor(int row) const;
    std::optional<int> MatchList_CompareRows(int row1, int row2, int column) const;

    // The MRCA box (MRCAContainerBox.cpp)
    void MatchList_Change();
    // Shows the segment of row SelectedMatch: every control from its stored row.
    void LoadMRCABox();
    // True when the MRCA box holds no unsaved edit of its segment or the user
    // agrees to drop it; the box then shows the stored segment again.
    bool MayDropSegmentEdits();
    // The box shows a segment whose edits are not saved.
    bool HasSegmentEdits() const;
    // Reads the profile's tree into plist and mlist.
    void LoadAncestorList(qint64 profileId);
    // Refills both MRCA popups from the ancestors of one list or two.
    void AddAncestorsToList(const QVector<AncestorList>& first,
                            const QVector<AncestorList>& second = {});
    // Both MRCA popups down to their prompt rows.
    void ClearAncestors();
    // Shows the stored group and MRCAs of the segment's row.
    void FindGroup(const RowSet& row);
    void btnP_Action();
    void btnM_Action();
    void btnBoth_Action();
    void btnIBS_Action();
    void btnUnknown_Action();

    // The relatives list (MRCAContainerRelatives.cpp)
    // Stores the display mode and fills the relatives list and its title for it.
    void ShowRelatives(qint64 mode);
    // Stores the view and applies the widths of the mode and view.
    void SetColumnWidths(bool noteOn);
    // The segments of the profile's chromosome that the mode shows for the
    // segment from startPoint to endPoint.
    void LoadOverlappingSegments(qint64 profileId, qint64 chr, double startPoint, double endPoint,
                                 qint64 mode);
    // Every relative ICW with the relative, or a further mutual step.
    void ShowAllICWs();

    // Saving a segment (MRCAContainerSave.cpp)
    void btnSaveMatch_MouseUp(int x, int y);
    // Keeps the group's GroupNames row for the MRCA texts just stored.
    void SaveGroupSurnames(const QString& paternalMRCA, const QString& maternalMRCA);
    static qint64 GetGenNum(const QString& text);
    static QString GetGroupSurname(const QString& surname);
    // An MRCA popup row's text as stored in Matches; the row shows the
    // ancestor's name as the privacy option has it.
    static QString StoredChoice(const CustomPopupMenu* popup, int row);
    static constexpr int kStoredChoiceRole = Qt::UserRole + 1;
    void MatchNote_KeyUp(const QString& key);
    void GroupName_KeyUp(const QString& key);
    QStringList DNAComparison_ConstructContextualMenu() const;
    void DNAComparison_ContextualMenuAction(const QString& item);

    // In-place edits and the way to the chromosome browser (MRCAContainerEdits.cpp)
    // True when the click opened a Side or Group cell for editing.
    bool MatchList_CellClick(int row, int column);
    // Stores the ended edit of a Side or Group cell.
    void MatchList_CellAction(int row, int column);
    void MatchList_DoubleClick();

    // Bulk marking (MRCAContainerMarking.cpp)
    // The box's assignment onto one segment (matchId), or after a question onto
    // the relative's segments of the selected row's profile or of every profile.
    void MarkSideGroup(bool allProfiles, qint64 matchId);
    // The box's group onto every segment of the relative, after a question.
    void MarkGroupNames();

    // The segment list's context menu (MRCAContainerMenu.cpp); no entries when
    // no row is selected or the point is over no row.
    QVector<ContextMenus::Entry> MatchList_ConstructContextualMenu(const QPoint& at) const;
    bool MatchList_ContextualMenuAction(const QString& item);

    // The relatives list's menu and commands (MRCAContainerRelativeMenu.cpp)
    QVector<ContextMenus::Entry> OverlappingSegmentList_ConstructContextualMenu() const;
    bool OverlappingSegmentList_ContextualMenuAction(const QString& item);
    // The side and group of the segment of MatchList's row onto the listed segments.
    void SetSideGroup(qint64 segmentRow, bool undeterminedOnly);

    // The relatives list's painting, edits and navigation (MRCAContainerRelativeEdits.cpp)
    bool OverlappingSegmentList_CellBackgroundPaint(QPainter& painter, const QRect& area,
                                                    int row) const;
    bool OverlappingSegmentList_CellClick(int row, int column);
    void OverlappingSegmentList_CellAction(int row, int column);
    void OverlappingSegmentList_Change();
    std::optional<int> OverlappingSegmentList_CompareRows(int row1, int row2, int column) const;
    void OverlappingSegmentList_DoubleClick();
    void btnCalc_Action();

    RectangleShape* const BoxMRCA;
    RectangleShape* const BoxDNASegments;
    QLabel* const SegmentTitle;
    ListBox* const MatchList;
    RectangleShape* const xBoxMatchComparison;
    QLabel* const DNAComparison;
    RectangleShape* const SideAndGroup;
    CustomRadioButton* const btnP;
    CustomRadioButton* const btnM;
    CustomRadioButton* const btnBoth;
    CustomRadioButton* const btnIBS;
    CustomRadioButton* const btnUnknown;
    RectangleShape* const Rectangle32;
    QLabel* const Label27;
    CustomComboBox* const GroupName;
    RectangleShape* const MRCABox;
    CustomPopupMenu* const PaternalMRCA;
    CustomPopupMenu* const MaternalMRCA;
    CustomCheckBox* const Hidden;
    CustomTextField* const MatchNote;
    CustomButton* const btnSaveMatch;
    QLabel* const SegmentsLabel;
    CustomCheckBox* const btnCalc;
    ListBox* const OverlappingSegmentList;
    ProportionalResizer ResizeMyControls1;

    // The shown segment's stored MRCA texts while FindGroup looks them up.
    QString pMRCA;
    QString mMRCA;
    // The profile whose tree plist and mlist hold; -1 to read it again.
    qint64 MatchProfileId = -1;
    qint64 SelectBy = HideList;
    QVector<AncestorList> mlist;
    QVector<AncestorList> plist;
    // The row of MatchList that the MRCA box shows; -1 for none.
    qint64 SelectedMatch = -1;
    // The side whose ancestors the MRCA popups hold; empty for none.
    QString SideSet = "?";
    // The form of the names that the MRCA choices were filled in.
    std::pair<bool, bool> m_choiceNameForm = ShownNames::Form();
    bool MutuallyICW = false;
    bool NoteOn = true;
    QString TheColumnWidths;
    // The relatives picked in the mutual steps, in order, and the candidates of the next step.
    QVector<qint64> MutualrIds;
    QVector<qint64> MutuallyICWs;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // Shown again after being hidden, the tab reads its segments again, since
    // another page may have changed them, unless the MRCA box holds an edit.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the MRCA box showed when it was loaded: a save writes only what differs.
    struct ShownSegment {
        qint64 id = -1;
        QString side;
        QString group;
        int paternalIndex = 0;
        int maternalIndex = 0;
        QString notes;
        bool hidden = false;
    };

    void BuildSegmentList();
    void BuildSideAndGroup();
    void BuildMRCABox();
    void BuildRelativeList();
    void ConnectControls();
    void ApplyColumnShares();
    void SetBoxesEnabled(bool enabled);
    void ShowNoSegment();
    // Tells the other pages of committed writes; the tab shows its own.
    void TellWrite(unsigned kinds, QSet<qint64> relativeIds, bool allRelatives = false) const;
    void ShowBoldRow();
    QString SegmentTitleOf(int row, const RowSet& match) const;
    // Turns the side's button on and runs its handler, also when it was on.
    void TurnOnSide(const QString& side);
    void TurnOffSides();
    void RunSideHandler(const CustomRadioButton* button);
    CustomRadioButton* SideButton(const QString& side) const;
    // The code of the side button that is on; empty when none is.
    QString CheckedSide() const;
    void ClearPopups();
    // The chosen MRCA's stored text; empty while the prompt or no row is chosen.
    static QString ChosenText(const CustomPopupMenu* popup);
    // Step 1 of a save: a group formed from newly chosen MRCAs when none is
    // typed; false when one is needed and none can be formed.
    bool FormGroup();
    bool StoreShownSegment(const RowSet& match);
    MRCAMarking::Assignment CurrentAssignment() const;
    // The segments of the rows that the filter keeps, with their profiles.
    QVector<MRCAMarking::Segment> ListedSegments(const std::function<bool(int row)>& keeps) const;
    // Runs a bulk write with the tab disabled; a database error is reported.
    // The other pages are told once it has succeeded that it changed records
    // of these kinds (RecordChanges::Kind), of any relative.
    bool RunBulk(unsigned changedKinds, const std::function<void()>& write);
    bool DeleteSegment(qint64 segmentId);
    void DeleteSelectedSegments();
    void MarkSelectedSegments();
    void CopySurnamesToNote();
    bool CopyGroupSurnames();
    void CopyMatches();
    void SummarizeSharedCMs();
    bool isValidSelection() const;
    qint64 SelectedSegment() const;
    QVector<qint64> SelectedSegments() const;
    void ShowProfilesICW();
    void FillAllICWs(const QVector<qint64>& ids);
    // The Ids of a mutual step; none when it ends without a new list.
    std::optional<QVector<qint64>> MutualStep();
    QVector<qint64> ListedRelatives() const;
    bool CompareRelatives(const QString& item);
    void MarkFamilyGroup();
    void MarkAllSegments(bool undeterminedOnly);
    void CopyList();
    bool CopyTriangulations();
    void DeleteTriangulations();
    bool ImportSegmentSearch();
    bool ListSegments(qint64 relativeId);
    qint64 PageRelativeId() const;
    QString PageRelativeName() const;

    QButtonGroup* const m_sides;
    const RelativeContainer* const m_page;
    ShownSegment m_shown;
    // The segment list is being filled: its selection changes are no user's.
    bool m_listingSegments = false;
    // Whether the MRCA box differs from what it showed when loaded.
    bool isBoxEdited() const;
    // Hidden since the last load of the segments.
    bool m_reloadDue = false;
    int m_boldRow = -1;
    // The facts of MatchList's rows added by key.
    SegmentListRowStore m_segments;
};
