/*
 * Builds the window that edits one map segment and keeps its layout, its colour and its unsaved
 * texts in order. Small helpers create the controls at fixed design places, and the constructor
 * then sets first states, connects the handlers and prepares the resizers. ClearForm returns the
 * window to having no segment and gives the page a new CurrentSegment. Before typed texts are
 * dropped, MayDropTypedTexts compares them with those remembered in m_loadedTexts and asks the
 * user if they differ.
 */
#include "segments/ui/SegmentDetails.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/GroupNames.h"
#include "segments/ui/SegmentContainer.h"
#include "spelling/ui/SpellMenu.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/FieldFill.h"
#include "ui/FittedLabel.h"
#include "ui/Fonts.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// The geometry given in the constructor is in these units, and the resizers get the same size as
// their base.
constexpr int kDesignWidth = 700;
constexpr int kDesignHeight = 204;
// The editing controls sit in SegmentGroupBox, whose design place is this.
constexpr int kBoxLeft = 10;
constexpr int kBoxTop = 5;
constexpr int kBoxWidth = 676;
constexpr int kBoxHeight = 165;

const QColor kBevelTopLeft{0x40, 0x80, 0x80};
const QColor kBevelBottomRight{0xAA, 0xD5, 0xD5};
const QColor kButtonBottomRight{0x2C, 0x58, 0x58};

// A control of the group box, placed at its window coordinates.
template <class Control>
Control* InBox(Control* control, const char* name, int left, int top, int width, int height) {
    // Takes the box's corner off: btnChr, given at 120, 14, lands at 110, 9 inside the box. The
    // control must be a child of SegmentGroupBox, or the shift would misplace it.
    control->setObjectName(name);
    control->setGeometry(left - kBoxLeft, top - kBoxTop, width, height);
    return control;
}

RectangleShape* Frame(QWidget* parent, const char* name, const QRect& place, int border) {
    auto* frame = new RectangleShape(parent);
    frame->setObjectName(name);
    frame->setGeometry(place);
    frame->SetBorderWidth(border);
    frame->SetTopLeftColor(kBevelTopLeft);
    frame->SetBottomRightColor(kBevelBottomRight);
    frame->SetFillColor(Qt::white);
    return frame;
}

// The captions end at 10 + 106 = 116, right-aligned, four units before the fields at 120. Label10
// is cut shorter in BuildControls to make room for GroupName.
QLabel* Caption(QWidget* box, const char* name, const QString& text, int top) {
    auto* label = InBox(new QLabel(text, box), name, 10, top, 106, 20);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

CustomTextField* Field(QWidget* box, const char* name, const QString& hint, const QString& help,
                       int top) {
    auto* field = InBox(new CustomTextField(box), name, 120, top, 110, 22);
    field->setPlaceholderText(hint);
    field->SetHelp(help);
    FillAsField(field);
    return field;
}

// Serves radio buttons and check boxes alike: Box needs a constructor from caption and parent, and
// a SetHelp.
template <class Box>
Box* Choice(QWidget* box, const char* name, const QString& caption, const QString& help,
            const QRect& place) {
    auto* choice = InBox(new Box(caption, box), name, place.x(), place.y(), place.width(),
                         place.height());
    choice->SetHelp(help);
    return choice;
}

// The place is in window coordinates. A button directly on the window needs no offset; BoxButton
// passes the box's corner, so btnMark at 240, 140 gets 230, 135.
CustomButton* Button(QWidget* parent, const char* name, const QString& caption,
                     const QString& help, const QPoint& at, const QPoint& offset = {}) {
    auto* button = new CustomButton(parent);
    button->setObjectName(name);
    button->setGeometry(at.x() - offset.x(), at.y() - offset.y(), 66, 22);
    button->SetCaption(caption);
    button->setToolTip(help);
    button->SetTopLeft(kBevelTopLeft);
    button->SetBottomRight(kButtonBottomRight);
    return button;
}

CustomButton* BoxButton(QWidget* box, const char* name, const QString& caption,
                        const QString& help, const QPoint& at) {
    return Button(box, name, caption, help, at, {kBoxLeft, kBoxTop});
}

QComboBox* GroupField(QWidget* box) {
    // Wider than the other fields, for a long group name: it starts where
    // its short caption ends.
    auto* field = InBox(new QComboBox(box), "GroupName", 64, 43, 172, 22);
    // Must come first: a combo box has a line edit and a completer only once it is editable, and
    // the lines below use both.
    field->setEditable(true);
    // A typed group name stays in the edit field and does not become a row of the list.
    field->setInsertPolicy(QComboBox::NoInsert);
    field->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    field->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ShowFilledTextFromItsBeginning(field->lineEdit());
    return field;
}

// The label also holds data: its text colour is the segment's colour, which ShownColor reads back.
CustomLabelAction* ColorLabel(QWidget* box) {
    auto* label =
        InBox(new CustomLabelAction("Select Color", box), "SegmentColor", 246, 103, 122, 25);
    QFont font = Fonts::Georgia();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->SetHelp("Click to set group color");
    return label;
}

RectangleShape* Swatch(QWidget* box) {
    auto* swatch = InBox(new RectangleShape(box), "ColorMe", 246, 126, 122, 8);
    swatch->SetCornerSize(16);
    swatch->SetBorderWidth(0);
    swatch->SetFillColor(Qt::black);
    return swatch;
}

QLabel* Heading(QWidget* box) {
    auto* label = InBox(new QLabel("Segment Source", box), "Label7", 382, 12, 284, 20);
    QFont font = Fonts::Georgia();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPlainTextEdit* NotesArea(QWidget* box) {
    auto* notes = InBox(new QPlainTextEdit(box), "ResearchNotes", 382, 35, 301, 125);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes->setToolTip("Notes about the source of the Segment");
    FillAsField(notes);
    SpellMenu::Attach(notes, true);
    return notes;
}

QLabel* IdLabel(QWidget* box) {
    auto* label = InBox(new QLabel(box), "Id", 635, 5, 51, 18);
    // It holds the segment's id for the form's logic; no user reads it.
    label->hide();
    label->setFont(Fonts::Calibri(9));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The label's palette can only be read in place, so a copy is changed and set back.
void SetTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A child of the window, in the strip below the box, which ends at 5 + 165 = 170. The label ends
// at 10 + 456 = 466, before btnDelete at 480.
QLabel* MRCALabel(QWidget* parent) {
    auto* label = new FittedLabel(parent);
    label->setObjectName("MRCAs");
    label->setGeometry(10, 170, 456, 25);
    label->setFont(Fonts::Georgia(16));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Members are built in the order of their declaration in the class, so SegmentGroupBox has to be
// declared before the controls that take it as parent. The page is kept by reference and must
// outlive the window. In the body the first states are set before the handlers are connected, so
// setting them starts no handler, and the resizers are prepared last, while the controls still
// stand at their design places.
SegmentDetails::SegmentDetails(SegmentContainer& page, float mainRatio, QWidget* parent)
    : AskingDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Rectangle1(Frame(this, "Rectangle1", {0, 0, kDesignWidth, kDesignHeight}, 5)),
      SegmentGroupBox(
          Frame(this, "SegmentGroupBox", {kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight}, 0)),
      Label1(Caption(SegmentGroupBox, "Label1", "Chromosome:", 12)),
      btnChr(InBox(new CustomPopupMenu(SegmentGroupBox), "btnChr", 120, 14, 58, 22)),
      Label10(Caption(SegmentGroupBox, "Label10", "Group:", 44)),
      GroupName(GroupField(SegmentGroupBox)),
      Label2(Caption(SegmentGroupBox, "Label2", "Generation:", 74)),
      Generation(Field(SegmentGroupBox, "Generation", "Generation",
                       "Enter the generation represented by this group where the profile "
                       "person is generation 0.",
                       74)),
      Label3(Caption(SegmentGroupBox, "Label3", "Start Point:", 104)),
      StartPoint(Field(SegmentGroupBox, "StartPoint", "Start Point",
                       "Enter the start point for this segment (base pair value /1,000,000)",
                       103)),
      Label4(Caption(SegmentGroupBox, "Label4", "End Point:", 134)),
      EndPoint(Field(SegmentGroupBox, "EndPoint", "End Point",
                     "Enter the end point for this segment (base pair value /1,000,000)", 133)),
      btnM(Choice<CustomRadioButton>(SegmentGroupBox, "btnM", "Maternal",
                                     "Select if Segment is on Maternal side", {190, 12, 91, 20})),
      btnP(Choice<CustomRadioButton>(SegmentGroupBox, "btnP", "Paternal",
                                     "Select if Segment is on Paternal side", {287, 12, 91, 20})),
      Permanent(Choice<CustomCheckBox>(SegmentGroupBox, "Permanent", "Permanent",
                                       "Check to store Map Segment in database",
                                       {246, 44, 111, 20})),
      Confirmed(Choice<CustomCheckBox>(SegmentGroupBox, "Confirmed", "Confirmed",
                                       "Check if Map Segment's MRCAs are confirmed",
                                       {246, 74, 109, 20})),
      SegmentColor(ColorLabel(SegmentGroupBox)),
      ColorMe(Swatch(SegmentGroupBox)),
      btnMark(BoxButton(SegmentGroupBox, "btnMark", "Mark",
                        "Mark segments with this group name as Permanent", {240, 140})),
      btnUnMark(BoxButton(SegmentGroupBox, "btnUnMark", "UnMark",
                          "Remove all permanent segments with the group name", {307, 140})),
      Label7(Heading(SegmentGroupBox)),
      ResearchNotes(NotesArea(SegmentGroupBox)),
      Id(IdLabel(SegmentGroupBox)),
      MRCAs(MRCALabel(this)),
      btnDelete(Button(this, "btnDelete", "Delete",
                       "Delete permanent segment.  Note that a temporary segment may replace it.",
                       {480, 170})),
      btnSave(Button(this, "btnSave", "Save", "Save segment", {550, 170})),
      btnClose(Button(this, "btnClose", "Close", "Close Window", {620, 170})),
      m_page(page) {
    setObjectName("SegmentDetails");
    setWindowTitle("Segment Details");
    setFont(Fonts::Georgia());
    setMinimumSize(64, 64);
    BuildControls();
    ConnectHandlers();
    resize(kDesignWidth, kDesignHeight);
    Event_Open(mainRatio);
}

void SegmentDetails::BuildControls() {
    SegmentGroupBox->setToolTip("Select Segment Color");
    // A disabled box disables its children too. btnDelete and btnSave sit on the window itself, so
    // they are switched off one by one below.
    SegmentGroupBox->setEnabled(false);
    // The caption ends where the wider group field begins.
    Label10->resize(50, Label10->height());
    btnChr->setFont(QFont());
    btnChr_Open();
    SetShownColor(Qt::black);
    SegmentColor->setEnabled(false);
    btnDelete->setEnabled(false);
    btnSave->setEnabled(false);
}

void SegmentDetails::ConnectHandlers() {
    connect(btnClose, &CustomButton::MouseUp, this, &SegmentDetails::btnClose_MouseUp);
    connect(btnSave, &CustomButton::MouseUp, this, &SegmentDetails::btnSave_MouseUp);
    connect(btnDelete, &CustomButton::MouseUp, this, &SegmentDetails::btnDelete_MouseUp);
    connect(btnMark, &CustomButton::MouseUp, this, &SegmentDetails::btnMark_MouseUp);
    connect(btnUnMark, &CustomButton::MouseUp, this, &SegmentDetails::btnUnMark_MouseUp);
    // The toggled signal also fires when code changes the box, so ClearForm can reach
    // Permanent_Action.
    connect(Permanent, &QCheckBox::toggled, this, &SegmentDetails::Permanent_Action);
    connect(SegmentColor, &CustomLabelAction::MouseUp, this,
            &SegmentDetails::SegmentColor_MouseUp);
    // Typing in GroupName arrives at its inner line edit, and size changes of the box arrive at
    // the box, so the window watches both in eventFilter.
    GroupName->lineEdit()->installEventFilter(this);
    SegmentGroupBox->installEventFilter(this);
}

void SegmentDetails::Event_Open(float mainRatio) {
    LoadGroupNames();
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    // Two resizers work in a chain: resizeEvent scales the window's controls, the box among them,
    // and the box's own Resize event then scales what is inside it.
    m_groupBoxResizer.Init(SegmentGroupBox, kBoxWidth, kBoxHeight);
    Globals::PlaceWindow(this, mainRatio, {kDesignWidth, kDesignHeight});
}

void SegmentDetails::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    AskingDialog::resizeEvent(event);
}

// The key release is used because the line edit has by then taken in the typed character. The
// events are only observed here; the base class decides the result.
bool SegmentDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SegmentGroupBox && event->type() == QEvent::Resize)
        m_groupBoxResizer.SizAll(SegmentGroupBox);
    else if (watched == GroupName->lineEdit() && event->type() == QEvent::KeyRelease)
        GroupName_KeyUp(static_cast<QKeyEvent*>(event)->text());
    return AskingDialog::eventFilter(watched, event);
}

void SegmentDetails::ClearForm() {
    btnChr->setCurrentIndex(-1);
    Id->setText("-1");
    GroupName->setEditText({});
    for (CustomTextField* field : {Generation, StartPoint, EndPoint}) field->clear();
    Permanent->setChecked(false);
    Confirmed->setChecked(false);
    ResearchNotes->clear();
    ResearchNotes->setReadOnly(false);
    MRCAs->clear();
    for (CustomButton* button : {btnSave, btnDelete, btnMark, btnUnMark})
        button->setEnabled(false);
    SegmentGroupBox->setEnabled(false);
    SetTextColor(SegmentColor, App::ColorBlack);
    // A new object replaces the old one instead of emptying it, since a tile may share the old one
    // through its mSegment.
    m_page.CurrentSegment = std::make_shared<MapSegment>();
    m_loaded = MapSegment();
    m_loadedStartText.clear();
    m_loadedEndText.clear();
    // StoredColor goes back to the group's colour until this is set again.
    m_colorChosen = false;
}

void SegmentDetails::LoadGroupNames() {
    GroupName->clear();
    GroupName->addItems(Globals::GroupNameList());
    // Adding rows to an empty combo box makes the first one current; -1 undoes that, so no group
    // appears chosen.
    GroupName->setCurrentIndex(-1);
}

void SegmentDetails::btnClose_MouseUp(int, int) { close(); }

// The group name must stay first, because MayDropTypedTexts removes the first entry to leave it
// out. The chromosome, side, check boxes and colour take no part in the comparison.
QStringList SegmentDetails::TypedTexts() const {
    return {GroupName->currentText(), Generation->text(), StartPoint->text(), EndPoint->text(),
            ResearchNotes->toPlainText()};
}

bool SegmentDetails::MayClose() const { return MayDropTypedTexts(false); }

// True without a question when nothing differs. If just the group went from A to B, groupIsUsed
// drops the first entry of both lists and the rest is equal; with false the user is asked, and the
// answer is the result.
bool SegmentDetails::MayDropTypedTexts(bool groupIsUsed) const {
    QStringList typed = TypedTexts();
    QStringList loaded = m_loadedTexts;
    // The group box comes first; a command that acts on the typed group takes it along.
    if (groupIsUsed && !typed.isEmpty() && !loaded.isEmpty()) {
        // removeFirst needs a non-empty list, hence the test of both, and both are cut so that the
        // entries stay aligned.
        typed.removeFirst();
        loaded.removeFirst();
    }
    return typed == loaded ||
           Globals::YesNo("Segment Details Changed",
                          "Segment details have changed.  Do you want to close without saving?");
}

QColor SegmentDetails::ShownColor() const {
    return SegmentColor->palette().color(QPalette::WindowText);
}

// A colour chosen in the window wins; otherwise group and generation decide.
QColor SegmentDetails::StoredColor(const QString& group, qint64 generation) const {
    return m_colorChosen ? ShownColor() : Globals::GroupColorForPainting(group, generation);
}

// Label and swatch change together. ShownColor reads only the label, so a colour set on the swatch
// alone would be seen but not stored.
void SegmentDetails::SetShownColor(const QColor& color) {
    SetTextColor(SegmentColor, color);
    ColorMe->SetFillColor(color);
}
