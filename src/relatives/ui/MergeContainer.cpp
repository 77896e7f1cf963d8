// The Merge tab: its controls, their places and their events.

#include "relatives/ui/MergeContainer.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>

#include "common/GroupNames.h"
#include "relatives/MergeFields.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"

namespace {

// Builds the merge page on a canvas of 1020 by 513 units and connects its controls to their
// handlers. The Make helpers create most controls with their places while the constructor
// initialises its const pointers; the Build methods then add columns, fonts and starting choices.
// Signals are connected after that, so that setting the starting choices calls no handler on a
// half-built page. The resizer is initialised last. From then on a resize event rescales the page,
// and a show event gives the To relative's segment pane its chance to be written.
const QColor kPaneGrey(236, 236, 236);

RectangleShape* MakeBox(QWidget* parent, const QColor& fill, const QRect& place) {
    auto* box = new RectangleShape(parent);
    box->SetFillColor(fill);
    box->SetBorderWidth(5);
    box->SetTopLeftColor(QColor(64, 128, 128));
    box->SetBottomRightColor(QColor(141, 199, 199));
    box->setGeometry(place);
    return box;
}

// The column count is taken from the headings, so the two cannot disagree: "Source", " " and "Key"
// make three columns. The parent owns the list.
ListBox* MakeList(QWidget* parent, const QString& name, const QStringList& headings,
                  const QString& tip, const QRect& place) {
    auto* list = new ListBox(parent);
    list->setObjectName(name);
    list->SetColumnCount(int(headings.size()));
    list->SetHeadings(headings);
    list->setToolTip(tip);
    list->setFont(Fonts::Georgia());
    list->setGeometry(place);
    return list;
}

// "Courier New", or the system's fixed-width face where it is missing.
QFont PaneFont() {
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    // QFontInfo describes the face actually found, while QFont only holds the one asked for, so
    // this test notices a substitute that is not fixed-width.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

QPlainTextEdit* MakePane(QWidget* parent, const QString& name, const QString& tip,
                         const QRect& place) {
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    pane->setToolTip(tip);
    pane->setFont(PaneFont());
    // Without wrapping, a text line stays one row however long it is. The vertical bar is always
    // on, so the text area keeps its width whether the pane is full or empty.
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Changes a copy of the pane's palette, so only the background differs and the other colours
    // stay.
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, kPaneGrey);
    pane->setPalette(palette);
    pane->setGeometry(place);
    return pane;
}

CustomButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                         const QRect& place) {
    auto* button = new CustomButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setGeometry(place);
    return button;
}

CustomRadioButton* MakeMode(QWidget* parent, const QString& caption, const QRect& place) {
    auto* button = new CustomRadioButton(caption, parent);
    QFont italic = Fonts::Georgia();
    italic.setItalic(true);
    button->setFont(italic);
    button->setGeometry(place);
    return button;
}

// A candidate's or key's text colour: its source's, read from column 1.
QColor SourceColor(const ListBox& list, int row) {
    // The cell holds the source code as text, and text that is not a number counts as code 0. Both
    // lists that use this give column 1 a width share of 0, so it carries data rather than
    // something to read.
    return Globals::SourceTextColor(list.Cell(row, 1).toLongLong());
}

}  // namespace

// Members are initialised in the order the header declares them, and Qt stacks later siblings
// above earlier ones. The two boxes therefore have to stay declared before the controls, or they
// would cover them. The left column shows how the places fit together: MergeFromList runs from 31
// to 361, MergeKeys from 362 to 508, and their right edge at 199 lies inside the 210 wide
// Rectangle26.
MergeContainer::MergeContainer(const ListBox* relativePageList, QWidget* parent)
    : QWidget(parent),
      Fields(MergeFields::Fields()),
      BoxMerge(MakeBox(this, QColor(197, 228, 218), {0, 0, 1020, 513})),
      Rectangle26(MakeBox(this, QColor(165, 214, 198), {0, 0, 210, 508})),
      DisplayChoice(new CustomPopupMenu(this)),
      MergeFromList(MakeList(this, "MergeFromList", {"Select Relative To Merge", " "},
                             "Select Relative to Merge", {5, 31, 194, 330})),
      MergeKeys(MakeList(this, "MergeKeys", {"Source", " ", "Key"}, "Right click for menu",
                         {5, 362, 194, 146})),
      FieldListBox(MakeList(this, "FieldListBox",
                            {"Item", " *", "Merge from Relative", "to Relative "}, {},
                            {212, 5, 800, 322})),
      r1Matches(MakePane(this, "r1Matches", "DNA Segments of From Relative", {216, 328, 400, 148})),
      r2Matches(MakePane(this, "r2Matches", "DNA Segments of To Relative", {613, 328, 400, 148})),
      AutoCheck(new CustomCheckBox("Auto Check", this)),
      btnClearChecks(MakeButton(this, "btnClearChecks", "Clear Checked", {347, 482, 120, 22})),
      Label2(new QLabel("From and To Relatives are:", this)),
      btnSame(MakeMode(this, "Same Person", {672, 483, 100, 20})),
      btnOther(MakeMode(this, "Other", {773, 483, 63, 20})),
      btnMergeRelatives(MakeButton(this, "btnMergeRelatives", "Merge", {892, 482, 120, 22})),
      m_relativePageList(relativePageList),
      m_modes(new QButtonGroup(this)) {
    setObjectName("MergeRelatives");
    setFont(Fonts::Georgia());
    BoxMerge->setObjectName("BoxMerge");
    Rectangle26->setObjectName("Rectangle26");
    BuildCandidateControls();
    BuildFieldGrid();
    BuildLowerControls();
    ConnectControls();
    // Has to follow the Build methods: DisplayChoice, AutoCheck and Label2 get their places only
    // there. The size is the canvas that the coordinates are written for, the same as BoxMerge.
    ResizeMyControls1.Init(this, 1020, 513);
}

void MergeContainer::BuildCandidateControls() {
    DisplayChoice->setObjectName("DisplayChoice");
    DisplayChoice->setFont(Fonts::Georgia());
    DisplayChoice->setToolTip("Change Merge List");
    DisplayChoice->setGeometry(5, 5, 194, 22);
    DisplayChoice->SetConsumesWheel(true);
    // The rows must keep the order of the Mode enum, whose values serve as row numbers: "Identical
    // Email" is row 2, kIdenticalEmail. Filling an empty popup already changes its current index,
    // one reason why the signal is not connected yet.
    DisplayChoice->addItems({"Search Results", "Identical Names", "Identical Email"});
    DisplayChoice->setCurrentIndex(kSearchResults);
    MergeFromList->SetColumnShares({100, 0});
    // Fixed sections cannot be dragged by the user, which keeps the source code column from being
    // pulled open.
    MergeFromList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MergeFromList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MergeFromList->setShowGrid(false);
    MergeFromList->verticalHeader()->setDefaultSectionSize(22);
    MergeFromList->BoldSelectedRow = true;
    // The colour is worked out from the row's own cell on each call, so refilling the list needs
    // no separate colour update.
    MergeFromList->RowTextColor = [this](int row) { return SourceColor(*MergeFromList, row); };
    MergeKeys->SetColumnShares({29, 0, 71});
    MergeKeys->verticalHeader()->setDefaultSectionSize(22);
    MergeKeys->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MergeKeys->RowTextColor = [this](int row) { return SourceColor(*MergeKeys, row); };
    // Rows keep their even or odd colour when selected.
    MergeKeys->PaintRowBackground = [](QPainter& painter, const QRect& area, int row, int rowCount,
                                       bool) {
        Globals::PaintBackground(painter, area, row, rowCount, false);
    };
}

// The headings given in the constructor, the shares here and the FieldColumn enum describe the
// same four columns in the same order; a new or moved column has to be changed in all three.
void MergeContainer::BuildFieldGrid() {
    FieldListBox->SetColumnShares({21, 3, 40, 41});
    FieldListBox->SetColumnCheckBox(kCheckColumn, true);
    FieldListBox->SetMultipleSelection(true);
    FieldListBox->verticalHeader()->setDefaultSectionSize(20);
    FieldListBox->setGridStyle(Qt::DotLine);
    FieldListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MergeContainer::BuildLowerControls() {
    AutoCheck->setObjectName("AutoCheck");
    AutoCheck->SetHelp("Automatically check boxes to merge");
    AutoCheck->setGeometry(216, 482, 119, 22);
    // Auto Check starts ticked. ConnectControls attaches no handler to it.
    AutoCheck->setChecked(true);
    Label2->setObjectName("Label2");
    QFont italic = Fonts::Georgia();
    italic.setItalic(true);
    Label2->setFont(italic);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setGeometry(488, 483, 172, 20);
    btnSame->setObjectName("btnSame");
    btnOther->setObjectName("btnOther");
    btnOther->setToolTip("From relative is child, cousin, etc.");
    // A button group is exclusive by default, so choosing one mode clears the other. The group
    // does not own the buttons; the page does, as their parent.
    m_modes->addButton(btnSame);
    m_modes->addButton(btnOther);
    btnSame->setChecked(true);
}

void MergeContainer::ConnectControls() {
    connect(DisplayChoice, &QComboBox::currentIndexChanged, this,
            &MergeContainer::DisplayChoice_Change);
    connect(MergeFromList, &ListBox::Change, this, &MergeContainer::MergeFromList_Change);
    connect(FieldListBox, &ListBox::CellAction, this, &MergeContainer::FieldListBox_CellAction);
    connect(btnClearChecks, &CustomButton::MouseUp, this, [this] { ClearCheckMarks(); });
    // `clicked` comes from a user's click and not from setChecked, so selecting a mode in code
    // does not run btnOther_Action. btnSame gets no handler here.
    connect(btnOther, &QAbstractButton::clicked, this, &MergeContainer::btnOther_Action);
    connect(btnMergeRelatives, &CustomButton::MouseUp, this,
            &MergeContainer::btnMergeRelatives_MouseUp);
    MergeKeys->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives this position relative to the viewport, so it is mapped from
    // there; mapping from the list itself would shift the menu by the headers. The entries also
    // receive the position, so they can depend on the row under the pointer.
    connect(MergeKeys, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QString chosen =
            ContextMenus::Choose(MergeKeys, MergeKeys_ConstructContextualMenu(at),
                                 MergeKeys->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) MergeKeys_ContextualMenuAction(chosen);
    });
}

void MergeContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResizeMyControls1.SizAll(this);
}

void MergeContainer::showEvent(QShowEvent* event) {
    // Qt sends this whenever the page becomes visible, not just the first time, so ShowToSegments
    // is called repeatedly; m_toSegmentsDue tells whether a load left the pane to be written.
    QWidget::showEvent(event);
    ShowToSegments();
}
