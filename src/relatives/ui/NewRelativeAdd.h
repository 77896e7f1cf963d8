#pragma once


#include "relatives/RelativeICWSave.h"
#include "ui/AskingDialog.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomCheckBox;
class CustomPopupMenu;
class CustomTextField;
class ListBox;
class QLabel;
class QPainter;
class RectangleShape;
class RelativeContainer;

// "Add/Update Relative ICWs": adds a new relative or updates the one that the
// relative page shows, with its key at one source, its shared cM and segments
// with the current profile and its ICW list, typed or pasted.
class NewRelativeAdd : public AskingDialog {
    Q_OBJECT

  public:
    // The open step reads the relative from the page that opens the window.
    NewRelativeAdd(RelativeContainer& page, QWidget* parent = nullptr);

    // The relative the form stands for; -1 for a new one or none known yet.
    qint64 Id = -1;
    // True once the open step has finished.
    bool isOpen = false;

    // The ICW list's columns.
    enum Column { colName = 0, colKey = 1, colCMs = 2, colSegments = 3, colHint = 4 };

    RectangleShape* const Rectangle1;
    QLabel* const Label1;
    CustomTextField* const RelativeName;
    CustomPopupMenu* const SourceList;
    CustomButton* const btnNew;
    QLabel* const Label3;
    CustomTextField* const RelativeKey;
    QLabel* const Label5;
    CustomTextField* const TotalCMS;
    QLabel* const Label6;
    CustomTextField* const NumSegments;
    QLabel* const Label4;
    CustomCheckBox* const btnCaps;
    ListBox* const ICWListbox;
    // The relative's Id as decimal text; "-1" for a new relative.
    QLabel* const RelativeId;
    QLabel* const Label2;
    CustomButton* const btnSave;
    CustomButton* const btnClose;

    void LoadSources();
    void SourceList_Change();
    void RelativeKey_TextChange();
    void btnNew_MouseUp(int x, int y);
    void btnCaps_Action();
    void btnSave_MouseUp(int x, int y);
    void btnClose_MouseUp(int x, int y);
    QStringList ICWListbox_ConstructContextualMenu() const;
    bool ICWListbox_ContextualMenuAction(const QString& item);
    bool ICWListbox_CellClick(int row, int column);
    void ICWListbox_CellAction(int row, int column);
    bool ICWListbox_CellBackgroundPaint(QPainter& g, const QRect& area, int row, int column);

    // The opener's step: the page's relative into the id label and its name,
    // as the page shows it, into the name field; while the field keeps that
    // text a save stores the relative's stored name.
    void ShowPageRelative();

    // Fills the ICW list from a shared-matches page on the clipboard; false
    // when the clipboard held no page that fits.
    bool CopyPaste();
    void SaveRelativeData();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // Close, the close box and Escape ask before unsaved ICWs or typed fields go.
    bool MayClose() const override;

  private:
    void Event_Open();
    void ShowProfile();
    void ICWListbox_Open();
    void ConnectControls();
    void ShowStoredTotals(qint64 relativeId);
    void SelectSourceOf(qint64 relativeId);
    void ClearForNewRelative();
    ICWForm FormValues() const;

    RelativeContainer& m_page;
    ProportionalResizer ResizeMyControls1;
    // The texts that the open step wrote into the total fields, so that a save
    // can tell what the user changed.
    QString m_shownCMs;
    QString m_shownSegments;
    // The name field's text as shown (privatised under the privacy option) and
    // the stored name behind it.
    QString m_shownName;
    QString m_storedName;
    // The same for the key field; the key's capitals button may upper-case
    // the shown key.
    QString m_shownKey;
    QString m_storedKey;
};
