#pragma once

#include <QHash>
#include <QWidget>
#include <optional>

#include "analysis/AnalysisRelatives.h"
#include "analysis/GroupComparison.h"
#include "common/ShownNames.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomRadioButton;
class ListBox;
class QLabel;

// One family group compared across the relatives of the current profile
// whose trees carry it: the relatives with their notes, the segments of the
// selected ones with the profile, and their lines of descent from the couple.
class GroupCompareContainer : public QWidget {
    Q_OBJECT

  public:
    // The columns of SegmentListBox and DescendantList.
    enum SegmentColumn { kSegRelative, kSegGroup, kSegSide, kChr, kStart, kEnd, kCMs, kSegNote };
    enum DescentColumn { kLineRelative, kSeq, kAncestor, kSpouse, kBorn, kBirthPlace, kDied };

    explicit GroupCompareContainer(QWidget* parent = nullptr);

    // Brings the panel forward for the group, to return to the relative list
    // page's sub-page returnPage; an empty group is refused with a message.
    void ShowGroup(const QString& groupName, int returnPage);
    // Lists the profile's relatives whose trees carry the group of GrpName;
    // in segment mode only those with segments. A group no tree carries
    // leaves the list as it was.
    void AddRelatives();
    void ShowRelativeRecord(qint64 relativeId);

    // Handlers
    // Lists the segments of the selected relatives with the current profile.
    void RelativeListBox_Change();
    QStringList RelativeListBox_ConstructContextualMenu(const QPoint& at) const;
    // "Show Line of Descent"; false without a selection or a current profile.
    bool RelativeListBox_ContextualMenuAction(const QString& item);
    void btnSegment_Action();
    void btnAll_Action();
    void btnClose_MouseUp(int x, int y);
    void RelativeListBox_DoubleClick();
    void SegmentListBox_DoubleClick();
    std::optional<int> SegmentListBox_CompareRows(int row1, int row2, int column) const;
    std::optional<int> DescendantList_CompareRows(int row1, int row2, int column) const;
    // The band colour of a row: grid and white alternate from one relative to the next.
    QColor DescendantList_RowBackground(int row);
    void Event_Open();
    void Event_Resized();

    QLabel* const GrpName;
    QLabel* const Title1;
    CustomButton* const btnClose;
    CustomRadioButton* const btnSegment;
    CustomRadioButton* const btnAll;
    QLabel* const SegTitle;
    ListBox* const RelativeListBox;
    ListBox* const SegmentListBox;
    ListBox* const DescendantList;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();
    void RelativeListBox_Open();
    void SegmentListBox_Open();
    void DescendantList_Open();
    void AddLine(const GroupComparison::Ancestor& ancestor);
    // Appends a row whose first cell's tag is the relative, for its colour and band.
    int AddRelativeRow(ListBox* list, qint64 relativeId, QStringList cells);
    qint64 RowRelative(const ListBox* list, int row) const;
    // The colour of the relative's source.
    QColor SourceColor(const ListBox* list, int row) const;

    // The relatives listed since the panel was last closed, with the name
    // each shows under the privacy option, made once per relative.
    QHash<qint64, AnalysisRelatives::Relative> m_relatives;
    QHash<qint64, QString> m_shownNames;
    // The privacy option and the initials choice that the shown names were
    // made under; a switch makes them anew.
    std::pair<bool, bool> m_shownNameForm = {false, false};
    // The ancestors' and spouses' names as the lines of descent show them.
    ShownNames m_shownAncestors;
    // The band of each row of DescendantList; worked out again when its rows change.
    QVector<bool> m_bands;
    bool m_bandsStale = true;
    ProportionalResizer ResizeMyControls1;
};
