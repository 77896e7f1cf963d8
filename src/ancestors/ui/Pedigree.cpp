/*
 * Shows one person and four generations of ancestors in 31 boxes, with a panel for the details of
 * one of them. The opener first names a list and an id through SetRelativeTree or SetProfileTree,
 * then roots the chart with AddSeqNums or AddAncestorSeqNums. Root clears the panel, numbers the
 * boxes from the root upward and reads their stored persons. ListedRow finds a number's row in the
 * opener's list, by halves if the list is sorted by number and otherwise through an index built on
 * demand. FollowChanges listens to the list's model to keep that choice valid.
 */
#include "ancestors/ui/Pedigree.h"

#include <QLabel>
#include <QRegularExpressionValidator>
#include <QStyle>

#include "ancestors/ui/PedigreeContainer.h"
#include "app/App.h"
#include "common/Conversions.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/ui/TemplateControls.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/FittedLabel.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"

namespace {

// Box places and field geometry are in this design size; the resizer scales them when the widget
// changes size.
constexpr int kDesignWidth = 1020;
constexpr int kDesignHeight = 513;

// The places of the boxes p1 to p31: the root at the left, one column per
// generation, the father's side above the mother's.
constexpr QPoint kBoxPlaces[PedigreePersons::kBoxes] = {
    {190, 244}, {320, 117}, {320, 370}, {414, 55},  {414, 179}, {414, 308}, {414, 432}, {616, 24},
    {616, 86},  {616, 148}, {616, 210}, {616, 277}, {616, 339}, {616, 401}, {616, 463}, {818, 9},
    {818, 40},  {818, 71},  {818, 102}, {818, 133}, {818, 164}, {818, 195}, {818, 226}, {818, 262},
    {818, 293}, {818, 324}, {818, 355}, {818, 386}, {818, 417}, {818, 448}, {818, 479}};

RectangleShape* Background(QWidget* parent) {
    auto* shape = new RectangleShape(parent);
    shape->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    shape->SetFillColor({229, 229, 229});
    shape->SetBorderWidth(5);
    shape->SetTopLeftColor({64, 128, 128});
    shape->SetBottomRightColor({141, 199, 199});
    return shape;
}

RectangleShape* Panel(QWidget* parent) {
    auto* shape = new RectangleShape(parent);
    shape->setGeometry(9, 339, 285, 145);
    shape->SetFillColor({229, 229, 229});
    shape->SetTopLeftColor({64, 128, 128});
    shape->SetCornerSize(16);
    return shape;
}

QLabel* Label(QWidget* parent, const QRect& place, const QString& text, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(Fonts::Georgia());
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

QLabel* Heading(QWidget* parent) {
    QLabel* label = Label(parent, {20, 9, 288, 49}, "Pedigree Chart", Qt::AlignLeft);
    QFont font = Fonts::Georgia(20);
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    return label;
}

QLabel* Hint(QWidget* parent) {
    QLabel* label =
        Label(parent, {9, 485, 285, 20}, "Click on Ancestor to view details", Qt::AlignHCenter);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

CustomTextField* Field(QWidget* parent, const QRect& place, const QString& hint) {
    auto* field = new CustomTextField(parent);
    field->setGeometry(place);
    field->setFont(Fonts::Georgia());
    field->setPlaceholderText(hint);
    return field;
}

// Up to four digits; empty stands for 0.
CustomTextField* YearField(QWidget* parent, const QRect& place, const QString& hint) {
    CustomTextField* field = Field(parent, place, hint);
    // The field is the validator's parent, so the two are destroyed together.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), field));
    return field;
}

}  // namespace

Pedigree::Pedigree(QWidget* parent)
    : QWidget(parent),
      Rectangle1(Background(this)),
      Label1(Heading(this)),
      UpdateBox(Panel(this)),
      BoxTitle(Label(this, {21, 344, 262, 20}, "Ancestor Details", Qt::AlignHCenter)),
      SeqSelected(Label(this, {9, 369, 45, 20}, "#", Qt::AlignRight)),
      Name(Field(this, {59, 368, 126, 22}, "Given Name")),
      Surname(Field(this, {188, 368, 95, 22}, "Surname")),
      Label2(Label(this, {9, 396, 45, 20}, "born", Qt::AlignRight)),
      Birth(YearField(this, {59, 395, 44, 22}, "Born")),
      BirthPlace(Field(this, {105, 395, 178, 22}, "Birth Location")),
      Label3(Label(this, {9, 423, 45, 20}, "died", Qt::AlignRight)),
      Death(YearField(this, {59, 422, 44, 22}, "Died")),
      DeathPlace(Field(this, {105, 422, 178, 22}, "Death Location")),
      btnSave(TemplateControls::Button(this, {223, 455, 60, 22}, "Save", {})),
      Instruction(Hint(this)),
      btnClose(TemplateControls::Button(this, {480, 486, 60, 22}, "Close", {})) {
    setObjectName("ThePedigree");
    setFont(Fonts::Georgia());
    resize(kDesignWidth, kDesignHeight);
    for (int k = 1; k <= PedigreePersons::kBoxes; ++k) {
        // Made after the background, so Qt stacks the boxes above it.
        auto* box = new PedigreeContainer(*this, this);
        box->setObjectName("p" + QString::number(k));
        box->move(kBoxPlaces[k - 1]);
        // The first three boxes start with the numbers 1 to 3 and the rest with 0, until Root
        // numbers them all.
        box->Sequence = k <= 3 ? k : 0;
        m_boxes.append(box);
    }
    setTabOrder(Name, Surname);
    setTabOrder(Surname, Birth);
    setTabOrder(Birth, BirthPlace);
    setTabOrder(BirthPlace, Death);
    setTabOrder(Death, DeathPlace);
    SetPanelEditable(false);
    for (CustomTextField* field : {Name, Surname, Birth, BirthPlace, Death, DeathPlace})
        connect(field, &QLineEdit::textChanged, this, &Pedigree::FitDetails);
    connect(btnSave, &CustomButton::MouseUp, this, &Pedigree::btnSave_MouseUp);
    connect(btnClose, &CustomButton::MouseUp, this, &Pedigree::btnClose_MouseUp);
    // Runs once every control exists at its design place, since the resizer takes its starting
    // layout from here.
    Event_Open();
}

Pedigree::~Pedigree() = default;

void Pedigree::Event_Open() { ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight); }

void Pedigree::Event_Resized() { ResizeMyControls1.SizAll(this); }

void Pedigree::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Event_Resized();
    // Must follow the resizing, because the room for each text depends on the field's new width.
    FitDetails();
}

void Pedigree::FitDetails() {
    for (CustomTextField* field : {Name, Surname, Birth, BirthPlace, Death, DeathPlace}) {
        // Qt keeps two pixels free at either end of a field's text.
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        const QMargins margins = field->textMargins() + field->contentsMargins();
        // A field 126 wide with a frame of 2 and no margins leaves 126 - 4 - 4 = 118 for the text.
        const int room = field->width() - 2 * frame - 4 - margins.left() - margins.right();
        // Starts from the label's font and not the field's own, which may already be reduced; a
        // shorter text or a wider field can so return to full size.
        const QFont fitted = FittedFont(Label2->font(), field->text(), room);
        if (fitted != field->font()) field->setFont(fitted);
    }
}

// The chart does not close itself: it only asks, and whoever listens to the signal closes it.
void Pedigree::btnClose_MouseUp() { emit CloseRequested(); }

// Replaces the list, the id and the reload callback together. The ancestor list has its own index,
// so one chart can hold both trees at once.
void Pedigree::SetRelativeTree(ListBox* list, qint64 relativeId, std::function<void()> reload) {
    m_relativeList = list;
    m_relativeId = relativeId;
    m_reloadRelativeTree = std::move(reload);
    // Forces a new index, as the rows of an earlier list mean nothing in this one.
    m_relativeIndex.stale = true;
    FollowChanges(list, m_relativeIndex);
}

void Pedigree::SetProfileTree(ListBox* list, qint64 profileId) {
    m_ancestorList = list;
    m_profileId = profileId;
    m_ancestorIndex.stale = true;
    FollowChanges(list, m_ancestorIndex);
}

// The result may be null, for instance when that tree was never set, so callers test it as
// ListedRow does.
ListBox* Pedigree::TreeList(bool relativeTree) const {
    return relativeTree ? m_relativeList.data() : m_ancestorList.data();
}

bool Pedigree::AddSeqNums(qint64 seq) { return Root(seq, true); }

bool Pedigree::AddAncestorSeqNums(qint64 seq) { return Root(seq, false); }

bool Pedigree::Root(qint64 seq, bool relativeTree) {
    // The range is tested first, so a number out of range is refused without MayDropDetails being
    // called. A refusal leaves the chart as it was. The limit also bounds the numbers formed
    // below, the largest of which is 16 * seq + 15.
    if (seq < 1 || seq > kLargestRoot || !MayDropDetails()) return false;
    // A panel left filled would show, and save, a person under another number.
    ClearPanel();
    p(1)->SetName(seq, relativeTree);
    for (int k = 2; k <= PedigreePersons::kBoxes; ++k) {
        // An even box takes twice the number of box k / 2, and an odd one follows the box before
        // it. From root 5, boxes 2 and 3 get 10 and 11, box 6 gets 22 and box 31 gets 95. The loop
        // must run upward, since each number is built from a lower box.
        const qint64 number = k % 2 == 0 ? 2 * p(k / 2)->Sequence : p(k - 1)->Sequence + 1;
        p(k)->SetName(number, relativeTree);
    }
    // Comes after the loop because it collects the numbers just given to the boxes.
    ReadStoredPersons(relativeTree);
    return true;
}

void Pedigree::ReadStoredPersons(bool relativeTree) {
    if (!App::db) return;
    // The reader is kept from one root to the next and is replaced only when the kind of tree
    // changes or an earlier read failed.
    if (!m_stored || m_storedRelative != relativeTree)
        m_stored = std::make_unique<PedigreePersons>(*App::db, relativeTree);
    m_storedRelative = relativeTree;
    PedigreePersons::Numbers numbers{};
    for (int k = 1; k <= PedigreePersons::kBoxes; ++k) numbers[k - 1] = p(k)->Sequence;
    try {
        m_stored->Read(relativeTree ? m_relativeId : m_profileId, numbers);
    } catch (const DatabaseError& error) {
        // A reader whose query failed is dropped, so the next root starts with a new one. The
        // error is reported here and not passed on, so the chart still opens.
        m_stored.reset();
        Globals::myDatabaseException("Pedigree.ReadStoredPersons", error, false);
    }
}

std::optional<int> Pedigree::ListedRow(bool relativeTree, qint64 seq) {
    ListBox* list = TreeList(relativeTree);
    if (!list) return std::nullopt;
    ListIndex& index = relativeTree ? m_relativeIndex : m_ancestorIndex;
    // While the list is ordered its index is not needed, so it may stay stale without harm.
    if (index.ordered) return FindInOrder(*list, seq);
    // The row count is compared as well, as a second sign that the index no longer fits the list.
    if (index.stale || index.rowCount != list->RowCount()) IndexList(*list, index);
    const auto found = index.rows.constFind(QString::number(seq));
    if (found == index.rows.constEnd()) return std::nullopt;
    return *found;
}

// A list sorted by number is searched by halves: the first row, in list
// order, whose number cell reads as the number.
std::optional<int> Pedigree::FindInOrder(const ListBox& list, qint64 seq) {
    const bool descending = list.SortDirection() == Qt::DescendingOrder;
    if (list.RowCount() == 0) return std::nullopt;
    const double target = double(seq);
    auto numberAt = [&list](int row) { return Globals::LeadingNumber(list.Cell(row, 0)); };
    // Cells are matched by text as well as by leading number, so a cell that merely begins with
    // the same number is not taken for it.
    const QString text = QString::number(seq);
    // A tree listed without gaps has the number at its distance from the first.
    const qint64 guess = descending ? qint64(numberAt(0)) - seq : seq - qint64(numberAt(0));
    // In a list ascending from 1, number 9 is tried at row 8; descending from 31, it is tried at
    // row 22. The row before must hold another number, or an earlier match would be missed; row 0
    // has none before it to test.
    if (guess >= 0 && guess < list.RowCount() && list.Cell(int(guess), 0) == text &&
        (guess == 0 || numberAt(int(guess) - 1) != target))
        return int(guess);
    int low = 0;
    int high = list.RowCount();
    // Keeps the sought row within low up to, but not including, high. For rows 1, 2, 5, 9 and
    // target 5, middle 2 lowers high to 2, then middle 1 raises low to 2, the row of 5. Descending
    // lists use the reversed comparison.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const double number = numberAt(middle);
        if (descending ? number > target : number < target)
            low = middle + 1;
        else
            high = middle;
    }
    // Walks the rows that share the number until the text fits too. For a missing number, low
    // rests on a different number or past the end, and nothing is found.
    for (int row = low; row < list.RowCount() && numberAt(row) == target; ++row)
        if (list.Cell(row, 0) == text) return row;
    return std::nullopt;
}

// Any other list is walked once, until it changes.
void Pedigree::IndexList(const ListBox& list, ListIndex& index) {
    index.rows.clear();
    index.rows.reserve(list.RowCount());
    // Goes from the last row to the first, so that of rows with the same number the first one is
    // inserted last and wins, as in FindInOrder.
    for (int row = list.RowCount() - 1; row >= 0; --row) index.rows.insert(list.Cell(row, 0), row);
    index.rowCount = list.RowCount();
    index.stale = false;
}

// Sorting, editing or reloading a list moves or changes its rows; only a
// sort by number leaves them in the order that FindInOrder needs.
void Pedigree::FollowChanges(ListBox* list, ListIndex& index) {
    if (!list) return;
    // The order is taken from the list as it is now; after this only the signals below change it.
    index.ordered = IsSortedByNumber(*list);
    const QAbstractItemModel* model = &list->Model();
    // The index is held by reference, so it must be a member that lives as long as this widget,
    // whose destruction ends the connections.
    const auto changed = [&index] {
        index.stale = true;
        index.ordered = false;
    };
    // Sorting reports a changed layout, so this is where a list can become ordered again as well
    // as lose its order.
    connect(model, &QAbstractItemModel::layoutChanged, this, [&index, list] {
        index.stale = true;
        index.ordered = IsSortedByNumber(*list);
    });
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    // Taking rows out leaves the others in order, so the ordered flag stays; inserted or edited
    // rows may break the order and clear it.
    connect(model, &QAbstractItemModel::rowsRemoved, this, [&index] { index.stale = true; });
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
}

// Column 0 holds the number that FindInOrder and IndexList read, in either sort direction.
bool Pedigree::IsSortedByNumber(const ListBox& list) { return list.SortedColumn() == 0; }
