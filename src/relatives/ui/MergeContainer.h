#pragma once

#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>

#include "common/ShownNames.h"
#include "db/RowSet.h"
#include "records/FieldData.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomCheckBox;
class CustomPopupMenu;
class CustomRadioButton;
class ListBox;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class RectangleShape;
class RelativeContainer;

// The Merge tab of the relative page: the shown relative is the To relative,
// a duplicate picked from the candidates is the From relative; the field grid
// shows both relatives' merge fields and which From values are taken over.
class MergeContainer : public QWidget {
    Q_OBJECT

  public:
    // The columns of FieldListBox.
    enum FieldColumn { kItemColumn = 0, kCheckColumn = 1, kFromColumn = 2, kToColumn = 3 };
    // The rows of DisplayChoice.
    enum Mode { kSearchResults = 0, kIdenticalNames = 1, kIdenticalEmail = 2 };

    // relativePageList is the relative page's own list of relatives.
    explicit MergeContainer(const ListBox* relativePageList, QWidget* parent = nullptr);

    // Loading (MergeContainerLoading.cpp)

    // Makes the relative the To relative: the grid gets its values, the
    // candidates the mode of the criterion (the relative page's list
    // criterion), and a candidate may be chosen: the first one by name or
    // e-mail, else the page list's row before selected. A relative that is
    // not stored leaves the page empty. Nothing is written.
    void LoadToRelative(qint64 relativeId, const QString& criterion, qint64 selected);
    // Makes the relative the From relative: the From column, the Auto Check
    // ticks and the left segment pane. Nothing changes for a relative that is
    // not stored; without a To relative it is only recorded.
    void LoadFromRelative(qint64 relativeId);
    // Empties the page; the modes and Auto Check keep their state.
    void ResetMergeForm();
    // Reads the To relative's stored values again, after a write elsewhere:
    // the ticks are cleared and Auto Check runs again on the From relative,
    // also read again. Nothing is done without a To relative.
    void ReloadToValues();

    // The field grid (MergeContainerGrid.cpp)

    // Unticks every row and shows the To relative's stored values again.
    void ClearCheckMarks();

    // The candidates (MergeContainerCandidates.cpp)

    // Lists the candidate unless it is the To relative (targetId) or listed already.
    void AddMergeListRow(qint64 candidateId, const QString& name, qint64 dataSource,
                         qint64 targetId);

    // The From relative's keys (MergeContainerKeys.cpp)

    void LoadMergeKeys(qint64 relativeId);

    // Events

    // The tick rule: the list raises it for the user's ticks only.
    void FieldListBox_CellAction(int row, int column);
    // "Other" unticks Auto Check and every row.
    void btnOther_Action();
    // Refills the candidates for the popup's mode.
    void DisplayChoice_Change();
    // A chosen candidate becomes the From relative, on a grid without ticks.
    void MergeFromList_Change();
    // Asks, then merges the From relative into the To relative and shows the
    // To relative again (MergeContainerMerge.cpp).
    void btnMergeRelatives_MouseUp();
    QStringList MergeKeys_ConstructContextualMenu(const QPoint& at) const;
    void MergeKeys_ContextualMenuAction(const QString& item);

    const QVector<FieldData> Fields;
    qint64 MergeTo = -1;
    qint64 MergeFrom = -1;
    std::optional<RowSet> ToRelative;
    std::optional<RowSet> FromRelative;

    RectangleShape* const BoxMerge;
    RectangleShape* const Rectangle26;
    CustomPopupMenu* const DisplayChoice;
    // The candidates, "Select Relative To Merge"; the row tag is the relative's Id.
    ListBox* const MergeFromList;
    ListBox* const MergeKeys;
    ListBox* const FieldListBox;
    QPlainTextEdit* const r1Matches;
    QPlainTextEdit* const r2Matches;
    CustomCheckBox* const AutoCheck;
    CustomButton* const btnClearChecks;
    QLabel* const Label2;
    CustomRadioButton* const btnSame;
    CustomRadioButton* const btnOther;
    CustomButton* const btnMergeRelatives;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildCandidateControls();
    void BuildFieldGrid();
    void BuildLowerControls();
    void ConnectControls();

    // Loading
    void ChooseMode(const QString& criterion, qint64 selected);
    void LoadFromRow(const RowSet& relative);
    // The To relative's row and values read again into the grid, unticked;
    // false when it is no longer stored.
    bool ReadToValues();
    // The To relative's segment pane, written when the tab is shown: a load
    // while the tab is hidden leaves it due.
    void ShowToSegments();
    // Rules A and B of Auto Check on one grid row.
    void AutoTick(int row);

    // The To cell shows the value, bold when a tick changed it.
    void ShowToValue(int row, const QString& value, bool changed);
    // A value as the grid row shows it: names and addresses under the privacy rule.
    QString ShownValue(int row, const QString& value);
    void AddSearchResults();
    bool isCandidateListed(qint64 candidateId);

    // Merging
    void MergeTheseTwo();
    QSet<QString> TickedFields();
    std::optional<QString> MergeExplanation() const;
    void RemoveMergedRows(RelativeContainer& relativePage, qint64 from, qint64 to);

    const ListBox* const m_relativePageList;
    QButtonGroup* const m_modes;
    // The To relative's values of the fields as loaded, row by row.
    QStringList m_storedValues;
    // What the To and From columns stand for, row by row: stored values, never
    // the disguise that the cells may show.
    QStringList m_toValues;
    QStringList m_fromValues;
    // The names the page shows while its To relative stays.
    ShownNames m_shownNames;
    // The Ids of MergeFromList's rows, rebuilt whenever the list changed elsewhere.
    QSet<qint64> m_listedCandidates;
    bool m_toSegmentsDue = false;
    // While the To relative's load chooses the first candidate: its values were just read.
    bool m_toValuesFresh = false;
    ProportionalResizer ResizeMyControls1;
};
