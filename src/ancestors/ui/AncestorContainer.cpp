/*
 * Builds the ancestors page and keeps its list in step with the current profile's tree. A reload
 * reads the tree's rows and markers into m_stored and m_markers, then adds one keyed list row per
 * stored row, whose cells are made from those two members when first read. The list calls back
 * into the page for colours, underlines, sorting and editor text, so both members have to match
 * the listed rows while those exist. The filter buttons, a page or profile change and a successful
 * AddSequence lead to LoadAncestors, which notes the selected number before it empties the list.
 */
#include "ancestors/ui/AncestorContainer.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <algorithm>
#include <utility>

#include "ancestors/EventSummaries.h"
#include "ancestors/StagedTreeConversion.h"
#include "app/App.h"
#include "app/ListSort.h"
#include "common/Conversions.h"
#include "common/RecordAccess.h"
#include "ui/CustomButton.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/ScalingFrame.h"

namespace {

using namespace AncestorListing;

const QColor kBevelTopLeft{64, 128, 128};
const QColor kPanelBottomRight{170, 213, 213};
const QColor kButtonBottomRight{44, 88, 88};
// Per cent of the list's width; the Standard Surname takes what is left. The
// names of a real tree ("1st Earl Of Atholl, John (of Balvenie)") need a fifth
// of the width and its places as much, which four-digit years and ahnentafel
// numbers of five digits leave them.
const QList<int> kColumnShares = {4, 21, 5, 20, 5, 20, 0, 13, 12, 0, 0, 0, 0};

ScalingFrame* MakePanel(QWidget* parent) {
    auto* panel = new ScalingFrame(parent);
    panel->SetAlwaysScales(true);
    panel->setObjectName("Rectangle1");
    // The same size as the constructor gives PageContainer, so the panel covers the page. The
    // other controls are its children and their coordinates count from its corner.
    panel->setGeometry(0, 0, 1240, 570);
    panel->SetFillColor({236, 236, 236});
    panel->SetBorderWidth(5);
    panel->SetTopLeftColor(kBevelTopLeft);
    panel->SetBottomRightColor(kPanelBottomRight);
    return panel;
}

QLabel* MakeTitle(QWidget* parent) {
    auto* label = new QLabel("Ancestor List", parent);
    label->setObjectName("AncestorData1");
    label->setGeometry(10, 10, 1222, 20);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = Fonts::Georgia();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

CustomTextField* MakeSearch(QWidget* parent) {
    auto* field = new CustomTextField(parent);
    field->setObjectName("NameSearch");
    field->setGeometry(20, 540, 316, 22);
    field->setPlaceholderText("Enter Partial Name to Search and Press Enter");
    field->setAlignment(Qt::AlignCenter);
    field->setFont(Fonts::Georgia());
    return field;
}

CustomRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption,
                             const QString& help, const QRect& place) {
    auto* radio = new CustomRadioButton(caption, parent);
    radio->setObjectName(name);
    radio->SetHelp(help);
    radio->setGeometry(place);
    radio->setFont(Fonts::Georgia());
    return radio;
}

CustomButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& help, const QRect& place) {
    auto* button = new CustomButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setToolTip(help);
    button->SetTopLeft(kBevelTopLeft);
    button->SetBottomRight(kButtonBottomRight);
    button->setGeometry(place);
    button->setFont(Fonts::Georgia());
    return button;
}

}  // namespace

// Members are initialised in the order the header declares them, so Rectangle1 has to stay
// declared before the controls that take it as parent. Qt's parent ownership deletes them all with
// the page.
AncestorContainer::AncestorContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      Rectangle1(MakePanel(this)),
      AncestorData1(MakeTitle(Rectangle1)),
      AncestorList(new ListBox(Rectangle1)),
      NameSearch(MakeSearch(Rectangle1)),
      btnMaternal(MakeRadio(Rectangle1, "btnMaternal", "Maternal",
                            "Show maternal ancestors of selected profile", {372, 540, 89, 20})),
      btnPaternal(MakeRadio(Rectangle1, "btnPaternal", "Paternal",
                            "Show paternal ancestors of selected profile", {473, 540, 86, 20})),
      btnBoth(MakeRadio(Rectangle1, "btnBoth", "Both", "Show all ancestors of selected profile",
                        {571, 540, 60, 20})),
      btnXList(MakeRadio(Rectangle1, "btnXList", "X List",
                         "Show ancestors of selected profile on X inheritance path",
                         {643, 540, 69, 20})),
      btnUpdateSurnames(MakeButton(Rectangle1, "btnUpdateSurnames", "Update Surnames",
                                   "Update alternate surname spelling", {914, 540, 174, 22})),
      btnLoadGedcom(MakeButton(Rectangle1, "btnLoadGedcom", "Load Gedcom",
                               "Load gedcom file to populate ancestors and surnames",
                               {1100, 540, 120, 22})) {
    setObjectName("AncestorPage");
    SetBackgroundColor(QColor(0xA5, 0xD6, 0xC6));
    // setChecked does not emit clicked, so the initial choice loads nothing; the first load comes
    // with a page or profile change.
    btnBoth->setChecked(true);
    BuildList();
    ConnectControls();
    // Each call continues from the control the previous one ended on. The chain starts at Both,
    // although Maternal stands leftmost on the panel.
    setTabOrder(btnBoth, btnPaternal);
    setTabOrder(btnPaternal, btnMaternal);
    setTabOrder(btnMaternal, btnXList);
    setTabOrder(btnXList, NameSearch);
    setTabOrder(NameSearch, AncestorList);
    // The page scales with the window whatever the window-resizing option says.
    ResizeMyControls1.SetAlwaysScales(true);
    Rectangle1->InitResizing();
    InitResizing();
}

void AncestorContainer::BuildList() {
    AncestorList->setObjectName("AncestorList");
    AncestorList->setGeometry(10, 31, 1222, 502);
    AncestorList->setFont(Fonts::Georgia());
    AncestorList->SetColumnCount(ColumnCount);
    AncestorList->SetHeadings({"#", "Name", "Born", "Birth Place", "Died", "Death Place", "*",
                               "Group Name", "Standard Surname"});
    AncestorList->SetColumnShares(kColumnShares);
    AncestorList->SetMultipleSelection(true);
    AncestorList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AncestorList->verticalHeader()->setDefaultSectionSize(20);
    AncestorList->setContextMenuPolicy(Qt::CustomContextMenu);
    for (const int column : {Name, Born, BirthPlace, Died, DeathPlace, GroupName, StandardSurname})
        AncestorList->SetColumnEditable(column, true);
    // Editing starts only from a click on a cell.
    AncestorList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The callbacks below capture the page itself and read its state at each call, so a reload
    // needs no new wiring.
    AncestorList->RowTextColor = [this](int row) { return RowTextColor(row); };
    AncestorList->UnderlineCell = [this](int row, int column) {
        return UnderlineCell(row, column);
    };
    // The column is dropped because the highlight depends on the row alone and covers all its
    // cells.
    AncestorList->CellBackgroundPaint = [this](QPainter& painter, const QRect& area, int row, int) {
        return AncestorList_CellBackgroundPaint(painter, area, row);
    };
    AncestorList->CellClick = [this](int row, int column) {
        return AncestorList_CellClick(row, column);
    };
    AncestorList->EditText = [this](int row, int column) { return StoredText(row, column); };
    AncestorList->CompareRows = [this](int row1, int row2, int column) {
        return AncestorList_CompareRows(row1, row2, column);
    };
    // A row's key is its place in m_stored; its cells are made when first read.
    AncestorList->Model().SetRowBuilder([this](qint64 key) {
        return key < m_stored.size() ? Cells(m_stored.at(key), m_markers) : QStringList();
    });
}

void AncestorContainer::ConnectControls() {
    // A button group is exclusive by default, so checking one filter unchecks the others.
    // CurrentFilter relies on that.
    auto* filters = new QButtonGroup(this);
    for (CustomRadioButton* radio : {btnMaternal, btnPaternal, btnBoth, btnXList})
        filters->addButton(radio);
    connect(btnBoth, &QRadioButton::clicked, this, &AncestorContainer::btnBoth_Action);
    connect(btnPaternal, &QRadioButton::clicked, this, &AncestorContainer::btnPaternal_Action);
    connect(btnMaternal, &QRadioButton::clicked, this, &AncestorContainer::btnMaternal_Action);
    connect(btnXList, &QRadioButton::clicked, this, &AncestorContainer::btnXList_Action);
    connect(NameSearch, &CustomTextField::KeyUp, this, &AncestorContainer::NameSearch_KeyUp);
    connect(btnLoadGedcom, &CustomButton::MouseUp, this, &AncestorContainer::btnLoadGedcom_MouseUp);
    connect(btnUpdateSurnames, &CustomButton::MouseUp, this,
            &AncestorContainer::btnUpdateSurnames_MouseUp);
    connect(AncestorList, &ListBox::CellAction, this, &AncestorContainer::AncestorList_CellAction);
    connect(AncestorList, &ListBox::DoubleClick, this,
            &AncestorContainer::AncestorList_DoubleClick);
    connect(AncestorList, &QWidget::customContextMenuRequested, this,
            &AncestorContainer::ShowContextMenu);
}

// The rows go first because their keys are indexes into m_stored, which must not shrink under rows
// that can still be read.
void AncestorContainer::ClearForm() {
    AncestorList->DeleteAllRows();
    m_stored.clear();
    m_markers = {};
}

// Both is also the answer when no button is checked.
AncestorListing::Filter AncestorContainer::CurrentFilter() const {
    if (btnXList->isChecked()) return Filter::XList;
    if (btnMaternal->isChecked()) return Filter::Maternal;
    if (btnPaternal->isChecked()) return Filter::Paternal;
    return Filter::Both;
}

// Without a current profile the list stays as it was. With one, the list is emptied before the
// tree is read, so a profile without matching rows ends with an empty list and an updated
// CurrentSeq.
void AncestorContainer::LoadAncestors() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    const int selected = AncestorList->ListIndex();
    // This has to precede ClearForm, which removes the selected row. With nothing selected the
    // number becomes 0, which no ancestor has.
    CurrentSeq = selected >= 0 ? SeqOf(selected) : 0;
    ClearForm();
    QVector<ProfileTreeRow> rows = ReadListedRows(*profileId, CurrentFilter());
    if (rows.isEmpty()) return;
    m_markers = ReadMarkers(*profileId);
    // Both members are filled before the first row is added: AddListedRow takes the Id from
    // m_stored, and the cells are made from both.
    m_stored = std::move(rows);
    for (qsizetype key = 0; key < m_stored.size(); ++key) AddListedRow(key);
    // A sort by number keeps its direction over the reload, while a sort by another column falls
    // back to ascending numbers. For example, a list sorted by name comes back as 1, 2, 3, and one
    // sorted by descending number is sorted that way again below.
    AncestorList->SetSortedColumn(Number, AncestorList->SortedColumn() == Number
                                              ? AncestorList->SortDirection()
                                              : Qt::AscendingOrder);
    // The tree is read in ascending order of number already.
    if (AncestorList->SortDirection() != Qt::AscendingOrder) AncestorList->Sort();
    // Aims five numbers before the current one to keep some context above it: for 12 it looks for
    // 7. ScrollIt wants an exact match, so if 7 is not listed, or the current number is 5 or less,
    // the view does not move.
    ScrollIt(CurrentSeq - 5);
}

// The key is an index into m_stored. The Id goes into the tag because it must still identify the
// row after an edited cell has cost it its key.
void AncestorContainer::AddListedRow(qsizetype key) {
    const int row = AncestorList->Model().AddKeyedRow(key);
    AncestorList->SetRowTag(row, m_stored.at(key).Id);
}

// Returns a negative, zero or positive order for the name, surname and number columns. Numbers are
// compared as integers, since as text "10" would come before "9".
std::optional<int> AncestorContainer::AncestorList_CompareRows(int row1, int row2,
                                                               int column) const {
    // Disguised cells sort by the texts they stand for.
    if (column == Name || column == StandardSurname)
        return Globals::ListboxSort(StoredText(row1, column), StoredText(row2, column));
    if (column != Number) return std::nullopt;
    // The reload writes every number as plain decimal text.
    const qint64 first = SeqOf(row1);
    const qint64 second = SeqOf(row2);
    // Compared rather than subtracted, because a difference of two 64-bit numbers may not fit the
    // int that is returned.
    return first < second ? -1 : first > second ? 1 : 0;
}

// Scans from the top because the list may be sorted by any column; the first row with the number
// wins.
void AncestorContainer::ScrollIt(qint64 seq) {
    for (int row = 0; row < AncestorList->RowCount(); ++row) {
        if (SeqOf(row) == seq) {
            AncestorList->ScrollToRow(row);
            return;
        }
    }
}

// The pointer leads into m_stored, so it must not be kept across ClearForm or LoadAncestors.
const ProfileTreeRow* AncestorContainer::KeyedRow(int row) const {
    const qint64 key = AncestorList->Model().RowKey(row);
    return key >= 0 && key < m_stored.size() ? &m_stored.at(key) : nullptr;
}

// A keyed row answers from m_stored without having its cells made, which keeps scans over a long
// list cheap. Other rows have their number parsed from the cell.
qint64 AncestorContainer::SeqOf(int row) const {
    if (const ProfileTreeRow* const stored = KeyedRow(row)) return stored->Seq;
    return Globals::LeadingInteger(AncestorList->Cell(row, Number));
}

// A row that has lost its key is searched for by number, then by Id. The binary search needs
// m_stored in ascending Seq order; sorting the list moves only the listed rows, so that order
// holds.
const ProfileTreeRow* AncestorContainer::StoredRow(int row) const {
    if (const ProfileTreeRow* const stored = KeyedRow(row)) return stored;
    const qint64 seq = SeqOf(row);
    const qint64 id = IdOf(row);
    const auto bySeq = [](const ProfileTreeRow& stored, qint64 number) { return stored.Seq < number; };
    // Several rows may share a number. With stored numbers 1, 2, 3, 3, 6 and a wanted 3, the
    // search lands on the first 3, the loop compares the Id of both and stops at 6.
    for (auto stored = std::lower_bound(m_stored.cbegin(), m_stored.cend(), seq, bySeq);
         stored != m_stored.cend() && stored->Seq == seq; ++stored) {
        if (stored->Id == id) return &*stored;
    }
    return nullptr;
}

ProfileTreeRow* AncestorContainer::StoredRow(int row) {
    // as_const picks the const overload; without it this method would call itself endlessly.
    // Casting const away is legal because m_stored is not const in a non-const page.
    return const_cast<ProfileTreeRow*>(std::as_const(*this).StoredRow(row));
}

// A tag that holds no number gives 0.
qint64 AncestorContainer::IdOf(int row) const { return AncestorList->RowTag(row).toLongLong(); }

void AncestorContainer::UpgradeAncestors() {
    // The rows of an open GEDCOM window are its own saves, converted already.
    if (!GedcomWindow.isNull()) return;
    StagedTreeConversion::UpgradeAncestors();
}

void AncestorContainer::AddSequence(qint64 number, qint64 childId) {
    // When the tree takes no new person, nothing that follows from it is refreshed.
    if (!ProfileTree::AddSequence(number, childId)) return;
    UpdateDropDownList();
    UpdateNewProfileSurnames();
    LoadAncestors();
}

void AncestorContainer::UpdateEventSummary() {
    if (const std::optional<qint64> profileId = Globals::CurrentProfileId())
        EventSummaries::UpdateEventSummary(*profileId);
}
