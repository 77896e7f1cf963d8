/*
 * Fills the form blank for a new segment, from a MapSegment, or from the selected row of the
 * page's list. Both loads put what is shown into the controls and the exact or stored values into
 * m_loaded, so that saving can tell an edit from a rounded position or a name in privacy form.
 * They set Id, MRCAs and Permanent before calling EnableFormFields, which reads all three to
 * decide what the user may change. TypedTexts is taken last, as the baseline for later edits.
 */
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

#include "app/App.h"
#include "common/Colors.h"
#include "common/Conversions.h"
#include "common/GroupNames.h"
#include "common/Names.h"
#include "common/TextHelpers.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentDetails.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"

namespace {

// The page list's columns that the form reads.
enum ListColumn {
    kGroup = 0,
    kGeneration = 1,
    kChr = 2,
    kStart = 3,
    kEnd = 4,
    kMaleMRCA = 5,
    kFemaleMRCA = 6,
    kSide = 7,
    kConfirmed = 9,
    kColor = 10,
    kNotes = 11,
};

// One decimal only, so 12.3456 becomes "12.3"; the exact value has to be kept elsewhere.
QString PointText(double megabases) { return QString::number(megabases, 'f', 1); }

// "A and B"; one name alone when the other is empty.
QString JoinedMRCAs(const QString& paternal, const QString& maternal) {
    if (paternal.isEmpty()) return maternal;
    if (maternal.isEmpty()) return paternal;
    return paternal + " and " + maternal;
}

bool SameText(const QString& a, const QString& b) {
    // Folding the case lets a side stored as "p" match "P".
    return Globals::CaseFold(a) == Globals::CaseFold(b);
}

// A position the list row carries exactly; the shown text's number otherwise.
double ListPosition(const ListBox& list, int row, int column) {
    const QVariant exact = list.CellTag(row, column);
    return exact.isValid() ? exact.toDouble() : Globals::LeadingNumber(list.Cell(row, column));
}

}  // namespace

void SegmentDetails::AddForm() {
    m_page.SegmentList->SetListIndex(-1);
    Id->setText("-1");
    ClearForm();
    SegmentGroupBox->setEnabled(true);
    btnChr->setFocus();
    EnableFormFields();
    Permanent->setChecked(true);
    // A new segment can only be a permanent one, so the box is ticked and locked. This must follow
    // EnableFormFields, which sets the enabled state of the same box.
    Permanent->setEnabled(false);
    for (CustomButton* button : {btnDelete, btnMark, btnUnMark}) button->hide();
    // Taken once the form is blank, so that only what the user types from here on differs from it.
    m_loadedTexts = TypedTexts();
}

void SegmentDetails::LoadForm(const MapSegment& segment) {
    m_loaded = segment;
    SegmentGroupBox->setEnabled(true);
    // Chromosomes count from 1 and the menu from 0: chromosome 1 is index 0, and X, stored as 23,
    // is index 22.
    btnChr->setCurrentIndex(int(segment.Chr - 1));
    GroupName->setEditText(segment.Grp);
    Generation->setText(QString::number(segment.Generation));
    ShowPositions(segment.StartPoint, segment.EndPoint);
    MRCAs->setText(JoinedMRCAs(Globals::ToPrivitizedName(segment.PaternalMRCA),
                               Globals::ToPrivitizedName(segment.MaternalMRCA)));
    btnP->setChecked(SameText(segment.Side, "P"));
    btnM->setChecked(SameText(segment.Side, "M"));
    // A temporary segment has a negative id; it loads with Permanent unticked and Delete disabled.
    const bool stored = segment.Id >= 0;
    Permanent->setChecked(stored);
    btnDelete->setEnabled(stored);
    if (stored) ShowNotes(m_page.ShownNotes(segment), segment.Notes);
    Confirmed->setChecked(segment.isConfirmed);
    // Reading the colour adds no group row: the group gets one when it is saved.
    SetShownColor(Globals::GroupColorForPainting(segment.Grp, 0));
    // Tells StoredColor that the colour shown belongs to this segment and may be saved.
    m_colorChosen = true;
    Id->setText(QString::number(segment.Id));
    EnableFormFields();
    btnDelete->show();
    m_loadedTexts = TypedTexts();
}

void SegmentDetails::LoadForm(qint64 row) {
    const ListBox& list = *m_page.SegmentList;
    const int selected = list.ListIndex();
    // The row asked for must also be the selected one; otherwise the form is left untouched.
    if (selected < 0 || selected >= list.RowCount() || row != selected) return;
    m_page.CurrentSegment = std::make_shared<MapSegment>();
    SegmentGroupBox->setEnabled(true);
    btnChr->setCurrentIndex(int(Globals::LeadingInteger(list.Cell(selected, kChr)) - 1));
    GroupName->setEditText(list.Cell(selected, kGroup));
    Generation->setText(list.Cell(selected, kGeneration));
    StartPoint->setText(list.Cell(selected, kStart));
    EndPoint->setText(list.Cell(selected, kEnd));
    QString names = list.Cell(selected, kMaleMRCA);
    if (!list.Cell(selected, kFemaleMRCA).isEmpty()) names += " m. " + list.Cell(selected, kFemaleMRCA);
    MRCAs->setText(names);
    if (SameText(list.Cell(selected, kSide), "P"))
        btnP->setChecked(true);
    else if (SameText(list.Cell(selected, kSide), "M"))
        btnM->setChecked(true);

    // Starting from an empty segment keeps values of an earlier load from being saved with this
    // row.
    m_loaded = MapSegment();
    m_loaded.Grp = list.Cell(selected, kGroup);
    // The list shows the names in their privacy form; the stored ones stand behind.
    m_loaded.PaternalMRCA = list.CellSortText(selected, kMaleMRCA).trimmed();
    m_loaded.MaternalMRCA = list.CellSortText(selected, kFemaleMRCA).trimmed();
    m_loaded.StartPoint = ListPosition(list, selected, kStart);
    m_loaded.EndPoint = ListPosition(list, selected, kEnd);
    // Position compares against these texts, so the exact positions just read are saved unless the
    // user changes the list's text.
    m_loadedStartText = StartPoint->text();
    m_loadedEndText = EndPoint->text();

    const qint64 id = list.RowTag(selected).toLongLong();
    if (id >= 0) {
        Permanent->setChecked(true);
        btnDelete->setEnabled(true);
        m_loaded.Id = id;
        // The notes as the map shows them: the stored description with the
        // names of the relatives whose segments widened it in this load.
        const auto shown = std::find_if(m_page.MapSegments.cbegin(), m_page.MapSegments.cend(),
                                        [id](const auto& segment) { return segment->Id == id; });
        // The map's copy comes first; the database is asked only when the page holds no segment
        // with this id.
        if (shown != m_page.MapSegments.cend()) {
            m_loaded.Notes = (*shown)->Notes;
        } else {
            const std::optional<RowSet> stored =
                App::GetData("SELECT Description FROM Segments WHERE Id = ?", {id});
            if (!stored) return;
            m_loaded.Notes = stored->Text("Description");
        }
        // ShownNotes is handed m_loaded, so its id, names and notes have to be in place before
        // this call.
        ShowNotes(m_page.ShownNotes(m_loaded), m_loaded.Notes);
    } else {
        Permanent->setChecked(false);
        btnDelete->setEnabled(false);
        // For a temporary segment the cell shows the notes, and its sort text carries them as
        // stored.
        ShowNotes(list.Cell(selected, kNotes), list.CellSortText(selected, kNotes));
    }
    Confirmed->setChecked(list.Cell(selected, kConfirmed) == "True");
    SetShownColor(Globals::TextToColor(list.Cell(selected, kColor)));
    m_colorChosen = true;
    Id->setText(QString::number(id));
    EnableFormFields();
    btnDelete->show();
    m_loadedTexts = TypedTexts();
}

// Equal texts leave the notes editable. If they differ, the box becomes read-only and NotesToStore
// returns the stored text kept here in m_loaded.
void SegmentDetails::ShowNotes(const QString& shown, const QString& stored) {
    m_loaded.Notes = stored;
    ResearchNotes->setPlainText(shown);
    // Names in their privacy form cannot be edited back into the stored ones.
    ResearchNotes->setReadOnly(shown != stored);
}

// Remembers the rounded texts as well as showing them: Position returns the exact loaded value for
// as long as a field still holds its remembered text.
void SegmentDetails::ShowPositions(double start, double end) {
    m_loadedStartText = PointText(start);
    m_loadedEndText = PointText(end);
    StartPoint->setText(m_loadedStartText);
    EndPoint->setText(m_loadedEndText);
}

void SegmentDetails::EnableFormFields() {
    const qint64 id = Globals::LeadingInteger(Id->text());
    btnMark->setEnabled(true);
    btnUnMark->setEnabled(true);
    // A segment with MRCA names keeps its chromosome, group, generation, points and side; only one
    // without them can be moved.
    const bool placeEditable = MRCAs->text().isEmpty();
    for (QWidget* control : std::initializer_list<QWidget*>{btnChr, GroupName, Generation,
                                                            StartPoint, EndPoint, btnM, btnP})
        control->setEnabled(placeEditable);
    SegmentColor->setEnabled(id >= 0);
    const bool permanent = Permanent->isChecked();
    // The box can be ticked here but not unticked: a temporary segment can be made permanent,
    // while a permanent one has its box locked.
    Permanent->setEnabled(!permanent);
    if (permanent) SegmentColor->setEnabled(true);
    // Save, notes and Confirmed stay locked for a temporary segment until Permanent is ticked;
    // Permanent_Action switches the same controls.
    btnSave->setEnabled(permanent);
    ResearchNotes->setEnabled(permanent);
    Confirmed->setEnabled(permanent);
    // Delete is only ever turned off here; the loads turn it on for a stored segment beforehand.
    if (!permanent) btnDelete->setEnabled(false);
}
