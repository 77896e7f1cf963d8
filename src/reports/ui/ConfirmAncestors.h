#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

#include "reports/ConfirmationEvidence.h"
#include "reports/NarrativeDocument.h"
#include "reports/ReportSections.h"
#include "ui/ProportionalResizer.h"

class AncestorContainer;
class CustomButton;
class CustomCheckBox;
class CustomRadioButton;
class ListBox;
class NarrativeStore;
class NarrativeTextArea;
class QLabel;
class QTextDocument;
class RectangleShape;

// "Ancestors Confirmation Information": the DNA confirmation report of one
// couple of the current profile's tree, kept under the couple's group name,
// beside two lists of the evidence: the relatives sharing segments of the
// couple's groups, or those of its family group and their ICW relatives.
// The window is modeless: going to a relative hides it, the Ancestors tab
// brings it back as it was.
class ConfirmAncestors : public QWidget {
    Q_OBJECT

  public:
    // ratio: the main window's resizing ratio, which scales the opening size.
    explicit ConfirmAncestors(QWidget* parent = nullptr, double ratio = 1.0);

    // The couple's associated groups and own group, lower case.
    QStringList GrpNames;
    QString GrpName;
    bool isfromArchived = false;
    bool hasChanged = false;
    // The page whose list gives the walk's limit and marks the reports.
    AncestorContainer* AncestorPage = nullptr;

    RectangleShape* const Rectangle1;
    NarrativeTextArea* const Narrative;
    CustomButton* const btnDelete;
    CustomButton* const btnBold;
    CustomButton* const btnItilac;
    CustomButton* const btnUnderline;
    CustomButton* const btnLeft;
    CustomButton* const btnCenter;
    CustomButton* const btnRight;
    CustomButton* const btnSave;
    QLabel* const GrpTitle;
    QLabel* const PaternalAncestorName;
    QLabel* const MaternalAncestorName;
    QLabel* const GrpTitle1;
    CustomRadioButton* const btnDNASegment;
    CustomRadioButton* const btnFamilyGroup;
    CustomCheckBox* const MRCAOnly;
    // Row tag: the relative's Id.
    ListBox* const RelativeListBox;
    QLabel* const SegTitle;
    // Row tag: the relative's Id, also on segment rows.
    ListBox* const SegmentListBox;
    QLabel* const Msg;
    CustomButton* const btnCancel;

    // Sets the window up for the parents of person seq of the current profile's tree.
    void AddGroups(qint64 seq);
    // The lower-case group name of the current profile's person seq; empty for none.
    QString ReturnGrpName(qint64 seq) const;
    // Loads the relative on the relative page and hides this window.
    void ShowRelativeRecord(qint64 relativeId);
    // Shows the window again as it was left.
    void ShowAgain();
    // Closes the window; a report with unsaved changes is first asked about.
    // False when the user keeps it open.
    bool CloseAsked();
    // The profile or the database changes: asks as Close does, and a No saves
    // the report first. The window then closes unless that save failed.
    void CloseForProfileChange();

    // DNA segment view
    void AddRelatives();
    void btnDNASegment_Action();
    void RelativeListBox_Change();
    std::optional<int> SegmentListBox_CompareRows(int row1, int row2, int column) const;

    // Family group view
    void btnFamilyGroup_Action();
    void MRCAOnly_Action();
    void DisplayICWRelatives();
    QVector<qint64> CommonICWRelatives();

    // Report sections
    QStringList SegmentListBox_ConstructContextualMenu(const QPoint& at) const;
    bool SegmentListBox_ContextualMenuAction(const QString& item);

    // The report
    void LoadNarrative();
    void AddNarrativeTitle();
    void BoldAndCenter(bool underline);
    void Boldit();
    void AlignIt(const QString& letter, qint64 position);
    void Narrative_TextChange() { hasChanged = true; }

    void RelativeListBox_DoubleClick();
    void SegmentListBox_DoubleClick();
    void btnSave_MouseUp(int x, int y);
    void btnDelete_MouseUp(int x, int y);
    void btnBold_MouseUp(int x, int y);
    void btnItilac_MouseUp(int x, int y);
    void btnUnderline_MouseUp(int x, int y);
    void btnLeft_MouseUp(int x, int y);
    void btnCenter_MouseUp(int x, int y);
    void btnRight_MouseUp(int x, int y);
    void btnCancel_MouseUp(int x, int y);

  protected:
    // Every close asks as Close does; one the user declines leaves the window open.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Event_Open(double ratio);
    void ConnectControls();
    NarrativeDocument Document() const;
    NarrativeStore Store() const;
    // The report that Save stores: the narrative, or under the privacy option
    // the stored report behind it.
    QTextDocument& StoredDocument() const;
    // Makes the change to the stored report and, under the privacy option, to
    // the narrative, which then shows the couple as the labels do; the change
    // writes the names of persons it adds in the form it is given.
    void Change(const std::function<void(NarrativeDocument, const ReportSections::NameForm&)>&
                    change);
    void DisguiseCouple();
    // Under the privacy option the narrative is read-only, and so its toolbar.
    void ShowAsEditable(bool editable);
    // False when a report with changes is kept open by a No.
    bool MayClose();
    void ShowSelectedRelative(const ListBox& list);
    QSet<QString> FoldedGroups() const;
    QSet<qint64> ProfileRelatives() const;
    void AddRelativeRow(qint64 id, const ConfirmationEvidence::RelativeCells& cells);
    void AddSegmentRow(const ConfirmationEvidence::SegmentRow& segment,
                       const ConfirmationEvidence::RelativeCells& cells);
    QVector<qint64> SelectedRelatives() const;
    bool AnySegmentSelected() const;

    qint64 m_profileId = -1;
    // The couple's names as stored; the labels may show them disguised.
    QString m_fatherName;
    QString m_motherName;
    // Under the privacy option, the report as stored; else null.
    QTextDocument* m_storedDocument = nullptr;
    // Set once the close was asked about, so that no second question follows.
    bool m_closeAsked = false;
    ProportionalResizer ResizeMyControls1;
};
