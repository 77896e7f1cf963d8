/*
 * Builds and runs the window that adds or updates a relative with its key at one source, its
 * totals and a list of ICW rows. The constructor places the controls, fills them through
 * Event_Open and only then connects their signals; the name and id follow when ShowPageRelative is
 * called. Beside the fields the window remembers the text it showed and, for name and key, the
 * stored text behind it. MayClose compares the fields with the shown text to find unsaved input,
 * and FormValues uses the same comparison to send stored values for untouched fields.
 * SaveRelativeData passes that form to RelativeICWSave and closes the window after a successful
 * save.
 */
#include "relatives/ui/NewRelativeAdd.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "common/Conversions.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "common/RecordLookups.h"
#include "common/SourceLookups.h"
#include "relatives/RelativeICWSave.h"
#include "relatives/SharedMatchesPage.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/FieldFill.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// The rectangles given to the controls below are laid out for this size, which is also the one the
// resizer is started with.
constexpr int kDesignWidth = 600;
constexpr int kDesignHeight = 400;
const QColor kFrameFill{197, 228, 218};
const QColor kFrameTopLeft{64, 128, 128};
const QColor kFrameBottomRight{150, 203, 203};
const QColor kIdText{81, 81, 81};

// Sources whose keys the window never stores: the combined and the CoA data.
bool isListedSource(qint64 code) { return code != 0 && code != 4; }

// The frame fills the whole window. Qt stacks later siblings above earlier ones, so it has to be
// created before the controls that lie on it.
RectangleShape* Frame(QWidget* parent) {
    auto* frame = new RectangleShape(parent);
    frame->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    frame->SetBorderWidth(5);
    frame->SetFillColor(kFrameFill);
    frame->SetTopLeftColor(kFrameTopLeft);
    frame->SetBottomRightColor(kFrameBottomRight);
    return frame;
}

// The controls lie on the window itself, so that one resizer scales them all.
template <class Control>
Control* Place(Control* control, QWidget* parent, const QRect& place) {
    // Setting the parent moves a widget to the parent's origin, so the geometry has to come
    // second.
    control->setParent(parent);
    control->setGeometry(place);
    return control;
}

QLabel* Label(QWidget* parent, const QRect& place, const QString& text, Qt::Alignment alignment,
              bool bold) {
    auto* label = Place(new QLabel(text), parent, place);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    // Field captions are bold and the two lines of instructions italic, both chosen by the one
    // flag.
    font.setItalic(!bold);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

CustomTextField* Field(QWidget* parent, const QString& name, const QRect& place,
                       const QString& hint) {
    auto* field = Place(new CustomTextField, parent, place);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setFont(Fonts::Georgia());
    FillAsField(field);
    return field;
}

CustomButton* Button(QWidget* parent, const QString& name, const QRect& place,
                     const QString& caption, const QString& help) {
    auto* button = Place(new CustomButton, parent, place);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setToolTip(help);
    return button;
}

CustomTextField* CMsField(QWidget* parent) {
    auto* field = Field(parent, "TotalCMS", {406, 39, 48, 22}, "Total cMs");
    // A decimal number: a shown total such as 123.5 must stay readable as it is.
    auto* number = new QDoubleValidator(0, 9999.99, 2, field);
    // Keeps out exponents such as 1e3, which the default notation would accept.
    number->setNotation(QDoubleValidator::StandardNotation);
    // The C locale reads the point as the decimal mark, which is how ShowStoredTotals writes the
    // number. Under a locale with a decimal comma, 123.5 would not be valid.
    number->setLocale(QLocale::c());
    field->setValidator(number);
    // Seven characters are just enough for the largest value, 9999.99.
    field->setMaxLength(7);
    field->setAlignment(Qt::AlignCenter);
    return field;
}

CustomTextField* SegmentsField(QWidget* parent) {
    auto* field = Field(parent, "NumSegments", {537, 39, 52, 22}, "# Segments");
    field->setValidator(new QIntValidator(0, 999, field));
    field->setMaxLength(3);
    field->setAlignment(Qt::AlignCenter);
    return field;
}

CustomPopupMenu* SourcePopup(QWidget* parent) {
    auto* list = Place(new CustomPopupMenu, parent, {380, 11, 138, 22});
    list->setObjectName("SourceList");
    list->setFont(Fonts::Georgia());
    list->setToolTip("Select the source of the family tree");
    // Row 0 stands for no source chosen. SourceList_Change and SaveRelativeData go by the row
    // number, so this entry must stay first.
    list->addItem("Source", qint64(-1));
    return list;
}

CustomCheckBox* CapsBox(QWidget* parent) {
    auto* box = Place(new CustomCheckBox("Capitalize Keys"), parent, {467, 74, 123, 20});
    box->setObjectName("btnCaps");
    QFont font = Fonts::Georgia();
    font.setItalic(true);
    box->setFont(font);
    return box;
}

ListBox* ICWList(QWidget* parent) {
    auto* list = Place(new ListBox, parent, {5, 98, 590, 272});
    list->setObjectName("ICWListbox");
    list->setFont(Fonts::Georgia());
    list->setToolTip("Right click to add row then enter ICW Name and Key");
    // CopyPaste adds its cells in this order. The fifth column has no heading and a share of 0; it
    // carries the hint that comes with a pasted match.
    list->SetColumnCount(5);
    list->SetHeadings({"Name", "Key", "Total cMs", "# Segments", ""});
    // The last share leaves room for the scroll bar.
    list->SetColumnShares({25, 42, 15, 15, 0});
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // This policy makes Qt emit customContextMenuRequested, on which ConnectControls builds the
    // menu.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

QLabel* IdLabel(QWidget* parent) {
    auto* label = Place(new QLabel("1"), parent, {9, 372, 55, 22});
    label->setObjectName("RelativeId");
    // It holds the relative's id for the window's logic; no user reads it.
    label->hide();
    label->setFont(Fonts::Calibri());
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, kIdText);
    grey.setColor(QPalette::Disabled, QPalette::WindowText, kIdText);
    label->setPalette(grey);
    label->setEnabled(false);
    return label;
}

// Setting the text raises textChanged, which calls this again through RelativeKey_TextChange while
// capitals are on. The second call finds nothing to change and returns, which ends the loop.
void UpperCase(QLineEdit* field) {
    const QString upper = field->text().toUpper();
    if (upper == field->text()) return;
    // setText puts the cursor at the end, so typing in the middle of a key would jump there
    // without this.
    const int cursor = field->cursorPosition();
    field->setText(upper);
    field->setCursorPosition(cursor);
}

}  // namespace

NewRelativeAdd::NewRelativeAdd(RelativeContainer& page, QWidget* parent)
    : AskingDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                               Qt::WindowMaximizeButtonHint),
      Rectangle1(Frame(this)),
      Label1(Label(this, {5, 11, 55, 20}, "Name", Qt::AlignRight, true)),
      RelativeName(Field(this, "RelativeName", {72, 11, 299, 22}, "Relative Name")),
      SourceList(SourcePopup(this)),
      btnNew(Button(this, "btnNew", {525, 11, 62, 22}, "New", "Click here to add New Relative")),
      Label3(Label(this, {5, 39, 55, 20}, "Key", Qt::AlignRight, true)),
      // The key field holds a MyHeritage key of 38 characters; the four and
      // three digits of the numbers beside it need less than their fields had.
      RelativeKey(Field(this, "RelativeKey", {72, 39, 297, 22}, "Relative Key")),
      Label5(Label(this, {370, 39, 34, 20}, "cMs", Qt::AlignRight, true)),
      TotalCMS(CMsField(this)),
      Label6(Label(this, {462, 39, 71, 20}, "Segments", Qt::AlignRight, true)),
      NumSegments(SegmentsField(this)),
      Label4(Label(this, {0, 74, 463, 20},
                   "Right Click to Add ICW Row, enter Name and Key then press Enter",
                   Qt::AlignHCenter, false)),
      btnCaps(CapsBox(this)),
      ICWListbox(ICWList(this)),
      RelativeId(IdLabel(this)),
      Label2(Label(this, {76, 372, 423, 20}, "ICW Relatives will be Added if Not Found",
                   Qt::AlignHCenter, false)),
      btnSave(Button(this, "btnSave", {503, 372, 45, 22}, "Save",
                     "Click here to Save Relative and ICWs")),
      btnClose(Button(this, "btnClose", {550, 372, 45, 22}, "Close", "Click here to close window")),
      m_page(page) {
    setObjectName("NewRelativeAdd");
    setFont(Fonts::Georgia());
    setMinimumSize(64, 64);
    resize(kDesignWidth, kDesignHeight);
    // Both fields start locked. ClearForNewRelative opens both, and SourceList_Change opens the
    // key when the relative has none at the chosen source.
    RelativeName->setEnabled(false);
    RelativeKey->setEnabled(false);
    ICWListbox_Open();
    // Runs before the signals are connected, so filling the controls starts no handler; where a
    // handler's work is needed, the opening code calls it directly.
    Event_Open();
    ConnectControls();
    Globals::PlaceWindow(this, 1.0, {kDesignWidth, kDesignHeight});
}

void NewRelativeAdd::ConnectControls() {
    connect(SourceList, &QComboBox::currentIndexChanged, this, &NewRelativeAdd::SourceList_Change);
    connect(RelativeKey, &QLineEdit::textChanged, this, &NewRelativeAdd::RelativeKey_TextChange);
    connect(btnCaps, &QCheckBox::toggled, this, &NewRelativeAdd::btnCaps_Action);
    connect(btnNew, &CustomButton::MouseUp, this, &NewRelativeAdd::btnNew_MouseUp);
    connect(btnSave, &CustomButton::MouseUp, this, &NewRelativeAdd::btnSave_MouseUp);
    connect(btnClose, &CustomButton::MouseUp, this, &NewRelativeAdd::btnClose_MouseUp);
    connect(ICWListbox, &ListBox::CellAction, this, &NewRelativeAdd::ICWListbox_CellAction);
    // The position arrives in the coordinates of the list's viewport, so the viewport and not the
    // list maps it to the screen.
    connect(ICWListbox, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(ICWListbox, ICWListbox_ConstructContextualMenu(),
                                 ICWListbox->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) ICWListbox_ContextualMenuAction(chosen);
    });
}

// Opening

void NewRelativeAdd::Event_Open() {
    // resizeEvent scales through the same object, so it must know the design size first.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    ShowProfile();
    LoadSources();
    // The opener fills the id label only after this step.
    const qint64 relativeId = m_page.RelativeId;
    // An id of -1 on the page means a new relative: the fields are emptied and unlocked instead of
    // loaded.
    if (relativeId == -1) {
        ClearForNewRelative();
    } else {
        ShowStoredTotals(relativeId);
        SelectSourceOf(relativeId);
    }
    // From here on SourceList_Change takes the id from the label instead of the page.
    isOpen = true;
}

// The save links the relative and its totals to the current profile: the
// title names it.
void NewRelativeAdd::ShowProfile() {
    const std::optional<qint64> profile = Globals::CurrentProfileId();
    setWindowTitle(profile ? "Add/Update Relative ICWs for profile " +
                                 Globals::ToPrivitizedName(Globals::ToProfileName(*profile))
                           : QString("Add/Update Relative ICWs (no profile selected)"));
}

void NewRelativeAdd::LoadSources() {
    // Without a database the list keeps only the "Source" entry it was created with.
    if (!App::isConnected) return;
    // Clearing and filling move the current row, which would otherwise signal a change of source.
    const QSignalBlocker quiet(SourceList);
    SourceList->clear();
    SourceList->addItem("Source", qint64(-1));
    for (const ::Sources& source : Globals::GetSources())
        if (isListedSource(source.SourceCode)) SourceList->addItem(source.Name, source.SourceCode);
    SourceList->setCurrentIndex(0);
}

// Fills the totals from the link between the relative and the current profile. Without a profile
// or a link the fields stay empty.
void NewRelativeAdd::ShowStoredTotals(qint64 relativeId) {
    const std::optional<qint64> profile = Globals::CurrentProfileId();
    if (!profile) return;
    const std::optional<RowSet> link = Globals::ToProfileToRelative(relativeId, *profile);
    if (!link) return;
    // One decimal is shown, so a stored 123.46 reads "123.5". The text is remembered so that
    // FormValues can tell this rounding from a number the user typed.
    m_shownCMs = QString::number(link->Double("DNA_Shared"), 'f', 1);
    m_shownSegments = QString::number(link->Integer("Segments"));
    TotalCMS->setText(m_shownCMs);
    NumSegments->setText(m_shownSegments);
}

void NewRelativeAdd::SelectSourceOf(qint64 relativeId) {
    // Only one key record decides here which source is preselected. If its source is not in the
    // list, as with codes 0 and 4, the loop ends without a match and "Source" stays selected.
    const std::optional<RowSet> keys = Globals::ToMatchKeyRecords(relativeId);
    if (!keys) return;
    const qint64 source = keys->Integer("MatchSource");
    for (int row = 0; row < SourceList->count(); ++row) {
        if (SourceList->itemData(row).toLongLong() != source) continue;
        // The list's signals are connected after opening: the change runs here.
        SourceList->setCurrentIndex(row);
        SourceList_Change();
        return;
    }
}

// Takes over the name as the page shows it and looks up the stored one beside it. A negative id
// has no record, so its stored name is empty.
void NewRelativeAdd::ShowPageRelative() {
    const qint64 relativeId = m_page.RelativeId;
    RelativeId->setText(QString::number(relativeId));
    m_shownName = m_page.RelativeName->text();
    m_storedName =
        relativeId < 0 ? QString() : Globals::ToRelativeField(relativeId, "Relative_Name");
    RelativeName->setText(m_shownName);
}

// The remembered texts are cleared with the fields. Otherwise MayClose would take the empty window
// for changed, and a typed name equal to the old shown one would be saved as the old stored name.
// The chosen source stays.
void NewRelativeAdd::ClearForNewRelative() {
    RelativeName->clear();
    m_shownName.clear();
    m_storedName.clear();
    RelativeName->setEnabled(true);
    RelativeKey->clear();
    m_shownKey.clear();
    m_storedKey.clear();
    RelativeKey->setEnabled(true);
    TotalCMS->clear();
    NumSegments->clear();
    m_shownCMs.clear();
    m_shownSegments.clear();
    ICWListbox->DeleteAllRows();
}

// The relative's key at a source

void NewRelativeAdd::SourceList_Change() {
    // Covers both the "Source" entry at row 0 and -1, the index of a combo box with no current
    // item.
    if (SourceList->currentIndex() <= 0) return;
    // While the window opens, the label does not hold the relative's id yet, so the page supplies
    // it.
    Id = isOpen ? RelativeId->text().toLongLong() : m_page.RelativeId;
    const qint64 source = SourceList->currentData().toLongLong();
    const std::optional<RowSet> key = App::GetData(
        "SELECT MatchKey FROM MatchKeys WHERE RelativeId = ? AND MatchSource = ?", {Id, source});
    if (key) {
        // The field gets the privatized key, while the stored one is kept aside for FormValues.
        m_storedKey = key->Text("MatchKey");
        RelativeKey->setText(Globals::ToPrivitizedName(m_storedKey));
        // Read back from the field, because setText may have run RelativeKey_TextChange and turned
        // the key into capitals.
        m_shownKey = RelativeKey->text();
        return;
    }
    // With no key at this source, the one remembered from the previous source must go, or it could
    // be saved under this one.
    m_shownKey.clear();
    m_storedKey.clear();
    RelativeKey->clear();
    RelativeKey->setEnabled(true);
    RelativeKey->setFocus();
    Globals::ShowMsg("Relative Key not found for selected source.  Please enter.");
}

void NewRelativeAdd::btnNew_MouseUp(int, int) {
    ClearForNewRelative();
    // Id and label are set together: SourceList_Change and SaveRelativeData take the id from the
    // label, while btnClose_MouseUp looks at Id.
    Id = -1;
    RelativeId->setText("-1");
}

// Key capitals

void NewRelativeAdd::RelativeKey_TextChange() {
    if (btnCaps->isChecked()) UpperCase(RelativeKey);
}

void NewRelativeAdd::btnCaps_Action() {
    // Unticking changes nothing: keys already in capitals stay so.
    if (!btnCaps->isChecked()) return;
    UpperCase(RelativeKey);
    for (int row = 0; row < ICWListbox->RowCount(); ++row)
        ICWListbox->SetCell(row, colKey, ICWListbox->Cell(row, colKey).toUpper());
}

// The ICW list

void NewRelativeAdd::ICWListbox_Open() {
    ICWListbox->SetColumnAlignment(colCMs, Qt::AlignRight | Qt::AlignVCenter);
    ICWListbox->SetColumnAlignment(colSegments, Qt::AlignRight | Qt::AlignVCenter);
    ICWListbox->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list calls these three functions through its own members, not through signals, so they
    // are set here and not in ConnectControls.
    ICWListbox->CellClick = [this](int row, int column) {
        return ICWListbox_CellClick(row, column);
    };
    ICWListbox->CellBackgroundPaint = [this](QPainter& g, const QRect& area, int row, int column) {
        return ICWListbox_CellBackgroundPaint(g, area, row, column);
    };
    // Totals are typed as whole numbers of at most four digits.
    ICWListbox->PrepareEditor = [](QLineEdit& editor, int, int column) {
        if (column != colCMs && column != colSegments) return;
        // The pattern also accepts no digits, so a total can be emptied again. The editor owns the
        // validator, which is deleted with it.
        editor.setValidator(
            new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), &editor));
        editor.setMaxLength(4);
    };
}

QStringList NewRelativeAdd::ICWListbox_ConstructContextualMenu() const {
    QStringList items{"Add ICW"};
    // The paste entry is offered only while App::Delta is set.
    if (App::Delta) items.append("Copy/Paste");
    return items;
}

bool NewRelativeAdd::ICWListbox_ContextualMenuAction(const QString& item) {
    if (item.compare("Add ICW", Qt::CaseInsensitive) == 0) {
        // The new row is blank and selected, ready for its cells to be clicked. MayClose does not
        // count it as input until a cell has text.
        const int row = ICWListbox->AddRow({{}, {}, {}, {}, {}});
        ICWListbox->SetListIndex(row);
    } else if (item.compare("Copy/Paste", Qt::CaseInsensitive) == 0) {
        if (!CopyPaste()) Globals::ShowMsg("Data format issue");
    }
    return true;
}

bool NewRelativeAdd::ICWListbox_CellClick(int row, int column) {
    // The hint column is not opened for typing; a click in another column makes that column
    // editable and starts the editor in the clicked cell.
    if (column == colHint) return true;
    ICWListbox->SetColumnEditable(column, true);
    ICWListbox->EditCell(row, column);
    return true;
}

void NewRelativeAdd::ICWListbox_CellAction(int row, int column) {
    if (column != colKey || !btnCaps->isChecked()) return;
    const QString key = ICWListbox->Cell(row, colKey);
    // Writes the cell only if capitals change it, so a key already in capitals is not set again.
    if (key != key.toUpper()) ICWListbox->SetCell(row, colKey, key.toUpper());
}

bool NewRelativeAdd::ICWListbox_CellBackgroundPaint(QPainter& g, const QRect& area, int row, int) {
    // Reports false, with nothing painted, for positions outside the existing rows.
    if (row < 0 || row >= ICWListbox->RowCount()) return false;
    g.fillRect(area, App::ColorGrid);
    return true;
}

// The shared-matches page

bool NewRelativeAdd::CopyPaste() {
    // The message comes before the clipboard is read, which gives the user the time to copy the
    // page.
    Globals::ShowMsg("Copy page then hit Okay");
    const std::optional<SharedMatchesPage> copied =
        ReadSharedMatchesPage(Platform::Current().ClipboardHtml(), App::ICWDomain);
    if (!copied) return false;
    // The owner's key and name are taken over even if the page then turns out not to fit, in which
    // case no ICW rows are added and the caller reports a format issue.
    if (copied->ownerKey) RelativeKey->setText(*copied->ownerKey);
    if (copied->ownerName) RelativeName->setText(*copied->ownerName);
    if (!copied->fits) return false;
    // Pasted matches are added below the rows already in the list, so several pages can be pasted
    // one after another.
    for (const ICWEntry& match : copied->matches)
        ICWListbox->AddRow({match.name, match.key, match.cMs, match.segments, match.hint});
    return true;
}

// Saving and closing

void NewRelativeAdd::btnSave_MouseUp(int, int) { SaveRelativeData(); }

void NewRelativeAdd::btnClose_MouseUp(int, int) {
    if (!MayClose()) return;
    // The page shows the relative again as it is stored. With an Id of -1 there is no record to
    // load.
    if (Id != -1) m_page.LoadRelativeRecord(Id, -1);
    CloseAgreed();
}

bool NewRelativeAdd::MayClose() const {
    // Compares with what the window itself filled in, not with empty fields. The key is compared
    // without regard to case, since the capitals box may have changed it.
    bool typed = RelativeName->text() != m_shownName ||
                 RelativeKey->text().compare(m_shownKey, Qt::CaseInsensitive) != 0 ||
                 TotalCMS->text() != m_shownCMs || NumSegments->text() != m_shownSegments;
    // The window never fills this list on opening, so one cell with more than blanks counts as
    // unsaved input.
    for (int row = 0; row < ICWListbox->RowCount(); ++row)
        for (int column = 0; column < ICWListbox->ColumnCount(); ++column)
            if (!ICWListbox->Cell(row, column).trimmed().isEmpty()) typed = true;
    // The question is asked only if something was entered; otherwise the window may close at once.
    return !typed || Globals::YesNo("ICWs Not Saved",
                                    "The relative and its ICWs have not been saved.  Do you "
                                    "want to close without saving?");
}

void NewRelativeAdd::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QDialog::resizeEvent(event);
}

void NewRelativeAdd::SaveRelativeData() {
    if (SourceList->currentIndex() < 1) {
        Globals::ShowMsg("Select Source");
        return;
    }
    // Must come before FormValues, which copies Id into the form.
    Id = Globals::LeadingInteger(RelativeId->text());
    RelativeICWSave save(FormValues());
    Globals::SetWaitCursor();
    const RelativeICWSave::Outcome outcome = save.Save();
    Globals::SetPointerCursor();
    // With another outcome the window stays open and keeps its entries, so the user can correct
    // them and save again.
    if (outcome != RelativeICWSave::Outcome::Saved) return;
    // A new relative went in with -1; the page below has to be loaded with the id that the save
    // object holds now.
    Id = save.Id;
    Globals::ShowMsg("ICWs added: " + QString::number(save.Added));
    m_page.LoadRelativeRecord(Id, -1);
    CloseAgreed();
}

// Collects the input for the save and puts stored text back where the user left a field alone. If
// the window showed "Ann L." for a stored "Ann Lee", the unchanged field sends "Ann Lee", while a
// field edited to "Ann B." sends that text. When nothing was shown, the field goes in as typed.
ICWForm NewRelativeAdd::FormValues() const {
    ICWForm form;
    form.relativeId = Id;
    form.source = SourceList->currentData().toLongLong();
    // What the page showed is never stored: its stored name stands behind it.
    const QString name = RelativeName->text();
    form.name = !m_shownName.isEmpty() && name == m_shownName ? m_storedName : name;
    const QString key = RelativeKey->text();
    // A key that differs from the shown one only in case counts as unchanged, so ticking the
    // capitals box does not replace the stored key with the shown text.
    form.key = !m_shownKey.isEmpty() && key.compare(m_shownKey, Qt::CaseInsensitive) == 0
                   ? m_storedKey
                   : key;
    // A total is written only as the user entered it: an empty field or the
    // rounded text that the window showed keeps the stored value.
    if (!TotalCMS->text().isEmpty() && TotalCMS->text() != m_shownCMs)
        form.cMs = Globals::LeadingNumber(TotalCMS->text());
    // If "12" was shown and still stands there, form.segments is not assigned; "13" is passed on
    // as the number 13.
    if (!NumSegments->text().isEmpty() && NumSegments->text() != m_shownSegments)
        form.segments = Globals::LeadingInteger(NumSegments->text());
    // The rows are passed on as they stand, blank ones included; nothing is trimmed or left out
    // here.
    for (int row = 0; row < ICWListbox->RowCount(); ++row)
        form.icws.append({ICWListbox->Cell(row, colName), ICWListbox->Cell(row, colKey),
                          ICWListbox->Cell(row, colCMs), ICWListbox->Cell(row, colSegments),
                          ICWListbox->Cell(row, colHint)});
    return form;
}
