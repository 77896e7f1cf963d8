#pragma once

#include <QStringList>
#include <optional>

#include "analysis/ui/AnalysisPanel.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomPopupMenu;
class ListBox;

// The standard surnames in the trees of a set of relatives, listed in one of
// three modes, and for the chosen surname every ancestor who bears it with
// the relative whose tree holds the ancestor.
class SurnameAnalysisContainer : public AnalysisPanel {
    Q_OBJECT

  public:
    // The columns of RelativeListBox; the last three are hidden.
    enum Column {
        kRelative,
        kAncestor,
        kBorn,
        kBirthPlace,
        kDied,
        kDeathPlace,
        kGroup,
        kNote,
        kSource,
        kFamilyGroup
    };

    explicit SurnameAnalysisContainer(QWidget* parent = nullptr);

    // Collects the surnames of the relatives' trees, lists the common ones
    // and shows the panel; fewer than two Ids do nothing.
    void LoadSurnames(const QVector<qint64>& relativeIds);
    void DisplayType_Open();
    // Lists the surnames of the mode chosen in DisplayType.
    void DisplayType_Change();
    // Lists the ancestors bearing the surname, read in one query.
    void GetSurnameRelatives(const QString& surname);
    // Opens the selected row's relative on the relative page as the Merge tab's target.
    void ShowRelativeRecord(const QString& criterion);

    // Handlers
    void SurnameList_Change();
    // Shows the selected relative's note, or else its family group, on the status line.
    void RelativeListBox_Change();
    QStringList RelativeListBox_ConstructContextualMenu(const QPoint& at) const;
    // False when nothing could run: no selected row or no current profile.
    bool RelativeListBox_ContextualMenuAction(const QString& item);
    void RelativeListBox_DoubleClick();
    std::optional<int> RelativeListBox_CompareRows(int row1, int row2, int column) const;
    QColor RelativeListBox_CellTextColor(int row, int column) const;
    void btnClose_MouseUp(int x, int y);
    void Event_Open();
    void Event_Resized();

    // One entry per collected tree row: its standard surname and its relative,
    // kept together and sorted by surname.
    QStringList Surnames;
    QVector<qint64> SurnameIds;

    ListBox* const RelativeListBox;
    CustomPopupMenu* const DisplayType;
    ListBox* const SurnameList;
    CustomButton* const btnClose;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void RelativeListBox_Open();
    void SurnameList_Open();
    void CompareGroupRelatives();
    void ExportRelatives();

    // The surname whose ancestors RelativeListBox holds; it names the export
    // also after a mode change has cleared the surname's row.
    QString m_listedSurname;
    ProportionalResizer ResizeMyControls1;
};
