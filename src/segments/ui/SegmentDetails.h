#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/MapSegment.h"
#include "segments/MapSegmentEdit.h"
#include "ui/AskingDialog.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomCheckBox;
class CustomLabelAction;
class CustomPopupMenu;
class CustomRadioButton;
class CustomTextField;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class RectangleShape;
class SegmentContainer;

// "Segment Details": adds, edits, recolours, makes permanent or deletes one
// map segment of the segment map page, or marks or unmarks its whole group.
// The segment lives in the controls; the values it was loaded with are kept
// so that a save changes only what the user edited.
class SegmentDetails : public AskingDialog {
    Q_OBJECT

  public:
    // mainRatio: the main window's scale, which scales the opening size.
    SegmentDetails(SegmentContainer& page, float mainRatio, QWidget* parent = nullptr);

    // The three ways the page fills the form before showing it.
    void AddForm();
    void LoadForm(const MapSegment& segment);
    // The page list's selected row; nothing without one.
    void LoadForm(qint64 row);
    // Enables the controls the loaded segment lets the user change.
    void EnableFormFields();
    void ClearForm();
    void LoadGroupNames();

    void btnClose_MouseUp(int x, int y);
    void btnSave_MouseUp(int x, int y);
    void btnDelete_MouseUp(int x, int y);
    void btnMark_MouseUp(int x, int y);
    void btnUnMark_MouseUp(int x, int y);
    void Permanent_Action();
    void SegmentColor_MouseUp(int x, int y);
    void btnChr_Open();
    void GroupName_KeyUp(const QString& key);

    // The segment colour: the text colour of SegmentColor and the fill of ColorMe.
    QColor ShownColor() const;

    RectangleShape* const Rectangle1;
    // The parent of every editing control; disabling it disables them all.
    RectangleShape* const SegmentGroupBox;
    QLabel* const Label1;
    CustomPopupMenu* const btnChr;
    QLabel* const Label10;
    QComboBox* const GroupName;
    QLabel* const Label2;
    CustomTextField* const Generation;
    QLabel* const Label3;
    CustomTextField* const StartPoint;
    QLabel* const Label4;
    CustomTextField* const EndPoint;
    CustomRadioButton* const btnM;
    CustomRadioButton* const btnP;
    CustomCheckBox* const Permanent;
    CustomCheckBox* const Confirmed;
    CustomLabelAction* const SegmentColor;
    RectangleShape* const ColorMe;
    CustomButton* const btnMark;
    CustomButton* const btnUnMark;
    QLabel* const Label7;
    QPlainTextEdit* const ResearchNotes;
    // The segment's Segments Id as text; "-1" for one that is not stored.
    QLabel* const Id;
    // The segment's MRCA names; while empty its place, group and side may change.
    QLabel* const MRCAs;
    CustomButton* const btnDelete;
    CustomButton* const btnSave;
    CustomButton* const btnClose;

  protected:
    // True when the research notes are as loaded or saved, or the user agrees to drop them.
    bool MayClose() const override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // As MayClose, for a command that ends the window; with groupIsUsed the
    // typed group is the command's own and is not asked about.
    bool MayDropTypedTexts(bool groupIsUsed) const;
    void BuildControls();
    void ConnectHandlers();
    void Event_Open(float mainRatio);
    void SetShownColor(const QColor& color);
    // The colour that Save stores: the one shown once loaded or picked, else
    // the group's painting colour, so that a new form's black never recolours
    // a group.
    QColor StoredColor(const QString& group, qint64 generation) const;
    // The fault message of the first check that fails, in Save's order; the
    // place, group and generation checked go into the edit.
    std::optional<QString> CheckForm(MapSegmentEdit& edit);
    // A position: the loaded value while its text is the one loaded, else the typed number.
    double Position(const CustomTextField& field, const QString& loadedText,
                    double loadedValue) const;
    void ShowPositions(double start, double end);
    // The segment's notes: the shown text, read-only while it differs from
    // the stored one that Save keeps.
    void ShowNotes(const QString& shown, const QString& stored);
    // The notes that Save stores.
    QString NotesToStore() const;
    QString ChosenSide() const;
    void Repaint();

    SegmentContainer& m_page;
    // The segment as it was loaded: exact positions, its MRCA names and, from
    // the list, a temporary segment's notes, all as stored.
    MapSegment m_loaded;
    QString m_loadedStartText;
    QString m_loadedEndText;
    // What the user can type, as loaded: group, generation, points and notes.
    QStringList TypedTexts() const;
    QStringList m_loadedTexts;
    // The colour shown is the loaded segment's or one picked, not a new form's black.
    bool m_colorChosen = false;
    ProportionalResizer ResizeMyControls1;
    ProportionalResizer m_groupBoxResizer;
};
