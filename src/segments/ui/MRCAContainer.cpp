// The DNA Comparison tab: its controls, their places and their events.

#include "segments/ui/MRCAContainer.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "common/GroupNames.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/OverlapDisplay.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/FittedLabel.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"

namespace {

const QString kNoSegment = "No Segment Selected";
const QString kDisplayOption = "Right click to set Relative's Display Option";
const QColor kDarkRed(102, 0, 0);
const QColor kPaleYellow(255, 255, 204);
// The Group column has the most room: a group name is the longest text of a
// row, and it takes a second line where it needs one. The sorted Chr column's
// heading has room beside its sort arrow.
const QList<int> kColumnShares = {12, 11, 13, 13, 14, 9, 28, 0, 0};

RectangleShape* MakeBox(QWidget* parent, const QColor& fill, const QRect& place) {
    auto* box = new RectangleShape(parent);
    box->SetFillColor(fill);
    box->SetBorderWidth(5);
    box->SetTopLeftColor(QColor(64, 128, 128));
    box->SetBottomRightColor(QColor(105, 182, 182));
    box->setGeometry(place);
    return box;
}

// The alignment passed in is the horizontal part only; vertical centering is added here. Returning
// the label lets the constructor's initializers create and style it in one expression.
QLabel* Styled(QLabel* label, const QRect& place, Qt::Alignment alignment, bool bold) {
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place,
                  Qt::Alignment alignment = Qt::AlignCenter, bool bold = true) {
    return Styled(new QLabel(text, parent), place, alignment, bold);
}

// A heading whose text names relatives and profiles, so that its length is
// not known: it shrinks to fit rather than lose its ends.
QLabel* MakeHeading(QWidget* parent, const QString& text, const QRect& place,
                    Qt::Alignment alignment = Qt::AlignCenter) {
    return Styled(new FittedLabel(text, parent), place, alignment, true);
}

CustomRadioButton* MakeSide(QWidget* parent, const QString& caption, const QString& help,
                            int left) {
    auto* button = new CustomRadioButton(caption, parent);
    button->SetHelp(help);
    button->setFont(Fonts::Georgia());
    // A caption longer than two characters gets 78 pixels, which matches the step between the
    // buttons at 422, 500 and 578; a short one such as "?" gets 40.
    button->setGeometry(left, 38, caption.size() > 2 ? 78 : 40, 20);
    return button;
}

// The prompt is added first, so it stands before the names that are added later.
CustomPopupMenu* MakePopup(QWidget* parent, const QString& prompt, const QRect& place) {
    auto* popup = new CustomPopupMenu(parent);
    popup->setFont(Fonts::Georgia());
    popup->addItem(prompt);
    popup->setGeometry(place);
    return popup;
}

}  // namespace

// Members are initialized in the order the class declares them, whatever the order written here,
// and Qt stacks a later child above its earlier siblings. The boxes therefore have to be declared
// before the labels and buttons that lie on them, or they would cover them. All controls are
// direct children of this widget, so their places are coordinates in the 1020 by 513 design area.
MRCAContainer::MRCAContainer(const RelativeContainer* page, QWidget* parent)
    : QWidget(parent),
      BoxMRCA(MakeBox(this, QColor(236, 236, 236), {0, 0, 1020, 513})),
      BoxDNASegments(MakeBox(this, QColor(165, 214, 198), {0, 0, 410, 513})),
      SegmentTitle(MakeLabel(this, "DNA Segments", {5, 6, 400, 20})),
      MatchList(new ListBox(this)),
      xBoxMatchComparison(MakeBox(this, kPaleYellow, {410, 0, 610, 513})),
      DNAComparison(MakeHeading(this, kNoSegment, {415, 6, 600, 20})),
      SideAndGroup(MakeBox(this, kPaleYellow, {415, 28, 345, 40})),
      btnP(MakeSide(this, "Paternal", "Mark selected DNA segment as inherited from father", 422)),
      btnM(MakeSide(this, "Maternal", "Mark selected DNA segment as inherited from mother", 500)),
      btnBoth(MakeSide(this, "Both",
                       "Mark selected DNA segment as being possiblity from both sides of the "
                       "family (i.e., siblings, etc.)",
                       578)),
      btnIBS(MakeSide(this, "IBS", "Match is neither maternal or paternal but IBS", 656)),
      btnUnknown(MakeSide(this, "?", "It is unknown if segment is maternal or paternal", 714)),
      Rectangle32(MakeBox(this, kPaleYellow, {762, 28, 253, 40})),
      Label27(MakeLabel(this, "Group:", {770, 38, 50, 20}, Qt::AlignLeft, false)),
      GroupName(new CustomComboBox(this)),
      MRCABox(MakeBox(this, kPaleYellow, {415, 70, 600, 70})),
      PaternalMRCA(MakePopup(this, "Select Male MRCA", {422, 78, 290, 24})),
      MaternalMRCA(MakePopup(this, "Select Female MRCA", {718, 78, 290, 24})),
      Hidden(new CustomCheckBox("Hide Segment", this)),
      MatchNote(new CustomTextField(this)),
      btnSaveMatch(new CustomButton(this)),
      SegmentsLabel(MakeHeading(this, kDisplayOption, {418, 144, 440, 20}, Qt::AlignLeft)),
      btnCalc(new CustomCheckBox("Calculate Relationship", this)),
      OverlappingSegmentList(new ListBox(this)),
      m_sides(new QButtonGroup(this)),
      m_page(page) {
    setObjectName("AssignMRCAs");
    DNAComparison->setObjectName("DNAComparison");
    BuildSegmentList();
    BuildSideAndGroup();
    BuildMRCABox();
    btnCalc->setObjectName("btnCalc");
    btnCalc->setToolTip("Uncheck to skip relationship calculations");
    btnCalc->setGeometry(858, 144, 158, 20);
    OverlappingSegmentList->setObjectName("OverlappingSegmentList");
    OverlappingSegmentList->setToolTip(
        "Double Click to move to selected relative record or right click for menu");
    OverlappingSegmentList->setGeometry(415, 166, 601, 342);
    BuildRelativeList();
    // No segment is selected yet, so there is nothing that the boxes could change.
    SetBoxesEnabled(false);
    ConnectControls();
    // Comes last because the resizer records the controls at their design places; a control placed
    // after this call would be scaled from the wrong geometry.
    ResizeMyControls1.Init(this, 1020, 513);
}

// Sets up the segment list on the left. The list holds no segment data of its own: cells and tool
// tips are made from m_segments by row key, and colors, sorting and clicks go back to this class
// through callbacks.
void MRCAContainer::BuildSegmentList() {
    MatchList->setObjectName("MatchList");
    // The menu acts on the selection; choosing a row would reload the MRCA box.
    MatchList->RightClickSelects = false;
    MatchList->setGeometry(5, 28, 400, 480);
    MatchList->setFont(Fonts::Georgia());
    MatchList->setToolTip("Double click to move to DNA segment on chromosome browser");
    MatchList->SetColumnCount(kColumnCount);
    MatchList->SetHeadings({"Profile", "Chr", "Start", "End", "cMs", "Side", "Group", " ", ""});
    for (const int column : {kChrColumn, kStartColumn, kEndColumn, kCMsColumn})
        MatchList->SetColumnAlignment(column, Qt::AlignRight);
    MatchList->SetSortedColumn(kChrColumn);
    MatchList->SetMultipleSelection(true);
    // Turns off Qt's own ways into an editor, such as a double click, which here moves to the
    // chromosome browser. Side and Group stay editable for an editor that is opened from code.
    MatchList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MatchList->SetColumnEditable(kSideColumn, true);
    MatchList->SetColumnEditable(kGroupColumn, true);
    MatchList->verticalHeader()->setDefaultSectionSize(22);
    // A group name of twenty letters takes a second line rather than losing its end.
    MatchList->setWordWrap(true);
    // Row heights now follow the contents, which is what gives a wrapped group name its second
    // line.
    MatchList->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    MatchList->RowTextColor = [this](int row) { return MatchList_TextColor(row); };
    // The key is narrowed to int, so the keys handed to the model have to be ones that m_segments
    // uses and that fit an int.
    MatchList->Model().SetRowBuilder([this](qint64 key) { return m_segments.Cells(int(key)); });
    MatchList->Model().SetToolTipBuilder(
        [this](qint64 key, int column) { return m_segments.ToolTip(int(key), column); });
    MatchList->CompareRows = [this](int first, int second, int column) {
        return MatchList_CompareRows(first, second, column);
    };
    MatchList->CellClick = [this](int row, int column) { return MatchList_CellClick(row, column); };
    // This also sets the shares of the relative list, which exists by now but gets its columns
    // only later, in BuildRelativeList.
    ApplyColumnShares();
}

void MRCAContainer::BuildSideAndGroup() {
    DNAComparison->setStyleSheet(QString("color: %1").arg(kDarkRed.name()));
    SegmentsLabel->setStyleSheet(DNAComparison->styleSheet());
    btnUnknown->setToolTip("Paternal or Maternal Unknown");
    // The group is exclusive by default: checking one side unchecks the one before, and a click
    // cannot uncheck the checked button.
    for (CustomRadioButton* button : {btnP, btnM, btnBoth, btnIBS, btnUnknown})
        m_sides->addButton(button);
    GroupName->setObjectName("GroupName");
    GroupName->setFont(Fonts::Georgia());
    GroupName->setGeometry(822, 36, 186, 24);
    // Starts with no group chosen instead of the first entry.
    GroupName->setCurrentIndex(-1);
    // Key releases go to the combo box's inner line edit, not to this widget, so eventFilter has
    // to pick them up there. lineEdit() is null for a combo box that is not editable, so GroupName
    // must be editable from its construction.
    GroupName->lineEdit()->installEventFilter(this);
}

// Lays out the lower line of MRCABox, under the two MRCA popups: the check box from 422 to 532,
// the note from 536 to 888 and the button from 894 to 1008, within a box that ends at 1015.
// Widening one of them means moving its neighbors.
void MRCAContainer::BuildMRCABox() {
    Hidden->SetHelp("Hide selected segment on Chromosome Browser");
    Hidden->setFont(Fonts::Georgia());
    Hidden->setGeometry(422, 108, 110, 24);
    MatchNote->setFont(Fonts::Georgia());
    MatchNote->setPlaceholderText("DNA Segment comment");
    MatchNote->setStyleSheet("background-color: rgb(236, 236, 236)");
    MatchNote->setGeometry(536, 108, 352, 24);
    btnSaveMatch->SetCaption("Save Segment");
    btnSaveMatch->setToolTip("Save MRCA, Group, Side and Hide Segment for selected DNA segment");
    btnSaveMatch->SetTopLeft(QColor(64, 128, 128));
    btnSaveMatch->SetBottomRight(QColor(44, 88, 88));
    btnSaveMatch->setGeometry(894, 106, 114, 28);
}

// Connects the segment list, the heading, the side buttons and the save controls. The relative
// list and btnCalc are connected in BuildRelativeList.
void MRCAContainer::ConnectControls() {
    connect(MatchList, &ListBox::Change, this, &MRCAContainer::MatchList_Change);
    connect(MatchList, &ListBox::CellAction, this, &MRCAContainer::MatchList_CellAction);
    connect(MatchList, &ListBox::DoubleClick, this, [this] { MatchList_DoubleClick(); });
    // With this policy Qt shows no menu itself but emits customContextMenuRequested with the
    // position.
    MatchList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MatchList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scrolling list the position is given in the viewport's coordinates, so the
        // viewport has to map it to the screen; mapping through the list itself would shift the
        // menu by the height of the headings. An empty text means that there is no command to run.
        const QString chosen =
            ContextMenus::Choose(MatchList, MatchList_ConstructContextualMenu(at),
                                 MatchList->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) MatchList_ContextualMenuAction(chosen);
    });
    DNAComparison->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DNAComparison, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A label has no viewport, so it maps the position itself.
        const QString chosen = ContextMenus::Choose(
            DNAComparison, DNAComparison_ConstructContextualMenu(), DNAComparison->mapToGlobal(at));
        if (!chosen.isEmpty()) DNAComparison_ContextualMenuAction(chosen);
    });
    for (CustomRadioButton* button : {btnP, btnM, btnBoth, btnIBS, btnUnknown})
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            // Changing the side toggles two buttons, the old one off and the new one on; only the
            // one that went on runs its handler. The signal also fires when code checks a button,
            // not just on a click.
            if (on) RunSideHandler(button);
        });
    connect(btnSaveMatch, &CustomButton::MouseUp, this, &MRCAContainer::btnSaveMatch_MouseUp);
    connect(MatchNote, &CustomTextField::KeyUp, this, &MRCAContainer::MatchNote_KeyUp);
}

// Sets up the list of overlapping relatives on the right. Several display rules read the row's own
// cells, some of them in columns headed only "*" or nothing, so the column constants, the headings
// and the code that fills the rows have to keep the same order.
void MRCAContainer::BuildRelativeList() {
    ListBox* list = OverlappingSegmentList;
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(kRelativeColumnCount);
    list->SetHeadings({"Relative", "Side", "Chr", "Start", "End", "cMs", "Relationship", "*", "*",
                       "*", "Group", "MRCA Note", "*", "", "Status"});
    for (const int column : {kRelativeSideColumn, kRelativeChrColumn})
        list->SetColumnAlignment(column, Qt::AlignHCenter);
    for (const int column : {kRelativeStartColumn, kRelativeEndColumn, kRelativeCMsColumn})
        list->SetColumnAlignment(column, Qt::AlignRight);
    for (const int column : {kRelationshipColumn, kRelativeSourceColumn})
        list->SetColumnAlignment(column, Qt::AlignLeft);
    list->BoldSelectedRow = true;
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->SetColumnEditable(kRelativeSideColumn, true);
    list->SetColumnEditable(kRelativeGroupColumn, true);
    list->verticalHeader()->setDefaultSectionSize(22);
    // The column is ignored, so the handler is asked about the row as a whole and cannot tell its
    // cells apart.
    list->CellBackgroundPaint = [this](QPainter& painter, const QRect& area, int row, int) {
        return OverlappingSegmentList_CellBackgroundPaint(painter, area, row);
    };
    // A cell that holds no number reads as 0, so such a row takes the color for source 0.
    list->RowTextColor = [this](int row) {
        return Globals::SourceTextColor(
            OverlappingSegmentList->Cell(row, kRelativeSourceColumn).toDouble());
    };
    // Underlines the relative's name when the row's tree cell says "true" in any letter case; any
    // other text, or an empty cell, leaves it plain.
    list->UnderlineCell = [this](int row, int column) {
        return column == kRelativeColumn &&
               OverlappingSegmentList->Cell(row, kTreeColumn).toLower() == "true";
    };
    // Columns other than Start, End and cMs sort as text: chromosome 10 before 2.
    list->CompareCells = [](const QString& first, const QString& second) {
        return first.compare(second, Qt::CaseInsensitive);
    };
    list->CompareRows = [this](int first, int second, int column) {
        return OverlappingSegmentList_CompareRows(first, second, column);
    };
    list->CellClick = [this](int row, int column) {
        return OverlappingSegmentList_CellClick(row, column);
    };
    connect(list, &ListBox::Change, this, &MRCAContainer::OverlappingSegmentList_Change);
    connect(list, &ListBox::CellAction, this, &MRCAContainer::OverlappingSegmentList_CellAction);
    connect(list, &ListBox::DoubleClick, this, [this] { OverlappingSegmentList_DoubleClick(); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        const QString chosen =
            ContextMenus::Choose(list, OverlappingSegmentList_ConstructContextualMenu(),
                                 list->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) OverlappingSegmentList_ContextualMenuAction(chosen);
    });
    // clicked comes from the user only, so code can set the check box without running
    // btnCalc_Action.
    connect(btnCalc, &QCheckBox::clicked, this, [this] { btnCalc_Action(); });
    SetColumnWidths(NoteOn);
}

// Hands both lists their relative column widths. The segment list's shares are fixed and add up to
// 100, of which Group takes 28 and the last two columns 0. The relative list's come from
// TheColumnWidths, so a change there shows only after shares are set again.
void MRCAContainer::ApplyColumnShares() {
    MatchList->SetColumnShares(kColumnShares);
    OverlappingSegmentList->SetColumnShares(OverlapDisplay::Shares(TheColumnWidths));
}

// The controls are siblings of the two boxes, not their children, so disabling a box would not
// reach what lies on it; each one has to be named here.
void MRCAContainer::SetBoxesEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             SideAndGroup, btnP, btnM, btnBoth, btnIBS, btnUnknown, MRCABox, PaternalMRCA,
             MaternalMRCA, Hidden, MatchNote, btnSaveMatch})
        control->setEnabled(enabled);
}

void MRCAContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResizeMyControls1.SizAll(this);
}

void MRCAContainer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag is cleared even when the box holds unsaved edits. In that case the reload is
    // dropped, not postponed, so that it cannot overwrite the edits; the next hiding of the tab
    // sets the flag again.
    if (!std::exchange(m_reloadDue, false) || isBoxEdited()) return;
    const qint64 relativeId = PageRelativeId();
    // A negative id means that there is no relative to load. The id of the segment in the box is
    // passed along with the relative.
    if (relativeId >= 0) LoadMatches(relativeId, m_shown.id);
}

// Data may change while the tab is out of sight, so each hiding asks for a reload at the next
// show.
void MRCAContainer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_reloadDue = true;
}

// Compares the controls with m_shown, the values of the segment in the box. With no segment (a
// negative id) nothing counts as edited. For this to work, m_shown has to be updated whenever the
// box is filled; otherwise showEvent would take the box for edited and skip its reload.
bool MRCAContainer::isBoxEdited() const {
    if (m_shown.id < 0) return false;
    const QString side = CheckedSide();
    // Having no side checked is not an edit: with "P" stored, checking "M" counts, while no
    // checked button leaves the decision to the other fields.
    return (!side.isEmpty() && side != m_shown.side) || GroupName->currentText() != m_shown.group ||
           PaternalMRCA->currentIndex() != m_shown.paternalIndex ||
           MaternalMRCA->currentIndex() != m_shown.maternalIndex ||
           MatchNote->text() != m_shown.notes || Hidden->isChecked() != m_shown.hidden;
}

// Watches key releases, which come after the line edit has handled the key press, so the handler
// finds the new text. The event type is tested before the cast, and the base class's result is
// returned so that the line edit still gets the event.
bool MRCAContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GroupName->lineEdit() && event->type() == QEvent::KeyRelease)
        GroupName_KeyUp(static_cast<QKeyEvent*>(event)->text());
    return QWidget::eventFilter(watched, event);
}

// The relative page's relative

qint64 MRCAContainer::PageRelativeId() const { return m_page ? m_page->RelativeId : -1; }

QString MRCAContainer::PageRelativeName() const {
    return m_page ? m_page->RelativeName->text() : QString();
}
