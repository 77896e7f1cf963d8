#pragma once

#include <QPoint>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

#include "maintenance/CleanupRoutines.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomTextField;
class ListBox;
class QComboBox;
class QLabel;
class RectangleShape;

// The database routines sub-page of the options page: the criteria, the
// catalogue of routines that a double click runs, and the review list in
// which some routines first show what they would change.
class DatabaseCleanup : public QWidget {
    Q_OBJECT

  public:
    explicit DatabaseCleanup(QWidget* parent = nullptr);

    RectangleShape* const Rectangle10;
    RectangleShape* const Rectangle9;
    QLabel* const Label20;
    QComboBox* const SelectProfile;
    QLabel* const Label25;
    QLabel* const Label26;
    CustomTextField* const cmsCriteria;
    CustomTextField* const snpsCriteria;
    QLabel* const Label27;
    CustomTextField* const lengthCriteria;
    QComboBox* const SelectSource;
    QLabel* const Label40;
    QLabel* const Label41;
    QLabel* const Label39;
    RectangleShape* const Rectangle8;
    ListBox* const DatabaseRoutines;
    RectangleShape* const Rectangle5;
    CustomButton* const btnCancelCleanUp;
    CustomButton* const btnCleanUp;
    ListBox* const ChangeList;
    ProportionalResizer ResizeMyControls1;

    qint64 ProfileId = -1;
    // The explanations that the routines' questions show.
    const QString Review = CleanupRoutines::kReview;
    const QString NoReview = CleanupRoutines::kNoReview;

    // What the common end of a routine reaches on the main window;
    // tests replace them.
    std::function<void()> ClearRelativeList;
    // The main window's rebuild of a profile's own relative, and the reset of
    // the relative list page's source filter; tests replace them.
    std::function<void(qint64)> FixProfileRelatives;
    std::function<void()> ResetRelativeSources;

    void Event_Open();
    void Event_Resized();
    void AddRoutineRow(const QString& id, const QString& title);
    void LoadProfiles();
    // The profile choices and the review's rows show the names as names are
    // now shown; the choice stays.
    void ShowNamesAnew();
    void UpdateSources();
    void SelectProfile_Change();
    void SelectSource_Open();

    // Runs the routine of the first selected row.
    void DatabaseRoutines_DoubleClick();

    // The review list.
    // Another database was opened: the review of the one before goes, and the
    // profile picker lists the new one's profiles.
    void ForgetReview();
    void ShowReview(const QVector<CleanupRoutines::ReviewRow>& rows);
    void btnCleanUp_MouseUp(int x, int y);
    void btnCancelCleanUp_MouseUp(int x, int y);
    // The items for a right-click at a point of the list's viewport.
    QStringList ChangeList_ConstructContextualMenu(const QPoint& at) const;
    void ChangeList_ContextualMenuAction(const QString& item);
    // Opens the relative of a "Delete Relatives" row on the relative page.
    void ChangeList_DoubleClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildCriteria();
    void BuildLists();
    void ConnectHandlers();
    // Database errors that the routine does not report itself are thrown.
    void RunRoutine(qint64 id);
    void CommonEnd();
    CleanupRoutines::Criteria TakeCriteria() const;
    void RunSegmentReview(qint64 id);
    void RunUnassociatedReview();
    void FillReview(const QVector<CleanupRoutines::ReviewRow>& rows);
    void ShowProfileNames();
    // The review rows still listed, in the list's order.
    QVector<CleanupRoutines::ReviewRow> ListedRows() const;
    const CleanupRoutines::ReviewRow& ListedRow(int row) const;
    void EmptyReview();
    void SetReviewButtons(bool enabled);
    bool ReviewedHere() const;
    void RemoveFirstSelected();
    void RemoveSelected();
    void CopyList();

    // The connection that the listed rows were read from.
    quint64 m_reviewedConnection = 0;
    // The rows the review list was filled with; each listed row is keyed by
    // its place here, so that the list makes the cells of the rows shown only.
    QVector<CleanupRoutines::ReviewRow> m_review;
};
