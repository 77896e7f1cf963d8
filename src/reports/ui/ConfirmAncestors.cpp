/*
 * Builds the window that shows one couple's confirmation report and runs the report's life from
 * loading to closing. The constructor creates the controls, places them and then connects their
 * signals; AddGroups must follow, since it sets the profile, group name and parents' names that
 * loading, titling and saving work from. Under the privacy option two documents exist, a disguised
 * one on screen and the stored one behind it, and program-made edits go through Change so that
 * both receive them. The flag hasChanged is raised by text changes, lowered by loading and saving,
 * and decides whether closing asks a question.
 */
#include "reports/ui/ConfirmAncestors.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/AncestorNames.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"
#include "import/ui/TemplateControls.h"
#include "relatives/ui/RelativeContainer.h"
#include "reports/ConfirmationGroups.h"
#include "reports/NarrativeStore.h"
#include "reports/ui/NarrativeTextArea.h"
#include "spelling/ui/SpellMenu.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomRadioButton.h"
#include "ui/FittedLabel.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// The rectangles in this file are measured in this 1280 by 720 layout. The same size goes to the
// resizer and to PlaceWindow, so a new layout size must keep all of them in step.
constexpr int kDesignWidth = 1280;
constexpr int kDesignHeight = 720;
// Left edge of the report title and the evidence lists. A list 585 wide ends at 690 + 585 = 1275,
// which leaves a margin of 5.
constexpr int kRightHalf = 690;
// Top of the button row: with a height of 22 it ends at 717, just inside the design height.
constexpr int kBottomRow = 695;
const QString kCloseTitle = "Narrative Changed";
const QString kCloseQuestion = "Narrative has changed.  Do you want to close without saving?";

// Returns the control with its own type, so that the constructor can store it straight into a
// typed member. Once setParent has run, the parent owns the control and deletes it.
template <class Control>
Control* Place(Control* control, QWidget* parent, const QRect& place, const QString& name) {
    control->setParent(parent);
    control->setGeometry(place);
    control->setObjectName(name);
    return control;
}

// Takes only x and width, because the buttons made here share one row and one height. The object
// name is set after creation, as TemplateControls is not given it.
CustomButton* Button(QWidget* parent, int x, int width, const QString& name, const QString& caption,
                     const QString& help = {}) {
    CustomButton* button =
        TemplateControls::Button(parent, {x, kBottomRow, width, 22}, caption, help);
    button->setObjectName(name);
    return button;
}

RectangleShape* Background(QWidget* parent) {
    RectangleShape* frame =
        TemplateControls::Panel(parent, {0, 0, kDesignWidth, kDesignHeight}, {193, 227, 217});
    frame->setObjectName("Rectangle1");
    return frame;
}

NarrativeTextArea* TextArea(QWidget* parent) {
    auto* area = Place(new NarrativeTextArea, parent, {5, 5, 678, 685}, "Narrative");
    area->setFont(Fonts::Georgia());
    QPalette colors = area->palette();
    // Only these two color groups are changed, so a disabled text area keeps its usual background.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colors.setColor(group, QPalette::Base, QColor(0xEE, 0xEE, 0xEE));
    area->setPalette(colors);
    SpellMenu::Attach(area, true);
    return area;
}

// A caller that needs a special label, such as a FittedLabel, passes it ready made as the last
// argument. The text argument is then not used, so such a label starts with whatever text it was
// made with.
QLabel* Label(QWidget* parent, const QRect& place, const QString& name, const QString& text,
              bool bold, bool italic = false, QLabel* label = nullptr) {
    label = Place(label ? label : new QLabel(text), parent, place, name);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Sets up what both evidence lists share. Headings and shares are matched by position, so each
// needs one entry per column.
ListBox* List(QWidget* parent, const QRect& place, const QString& name, const QStringList& headings,
              const QList<int>& shares) {
    auto* list = Place(new ListBox, parent, place, name);
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(int(headings.size()));
    list->SetHeadings(headings);
    list->SetColumnShares(shares);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->verticalHeader()->setDefaultSectionSize(20);
    list->setShowGrid(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy Qt emits customContextMenuRequested, the signal that ConnectControls waits
    // for. Under the default policy the segment list's report menu would not open.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->SetMultipleSelection(true);
    return list;
}

// The kind of control can't be deduced from the arguments, so callers name it, as in
// Option<CustomRadioButton>(...). Help is set only when there is a text for it.
template <class Choice>
Choice* Option(QWidget* parent, const QRect& place, const QString& name, const QString& text,
               const QString& help) {
    auto* choice = Place(new Choice(text), parent, place, name);
    choice->setFont(Fonts::Georgia());
    if (!help.isEmpty()) choice->SetHelp(help);
    return choice;
}

}  // namespace

// The control members are initialized in the order the class declares them, not the order written
// here. Rectangle1 is declared first, so the later controls are stacked above the background
// instead of being hidden by it.
ConfirmAncestors::ConfirmAncestors(QWidget* parent, double ratio)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint),
      Rectangle1(Background(this)),
      Narrative(TextArea(this)),
      btnDelete(Button(this, 5, 144, "btnDelete", "Delete Narrative")),
      btnBold(Button(this, 160, 30, "btnBold", "B", "Change selected text bolding")),
      btnItilac(Button(this, 195, 30, "btnItilac", "I", "Change selected text Itilac")),
      btnUnderline(Button(this, 230, 30, "btnUnderline", "U", "Change selected text underlining")),
      btnLeft(Button(this, 275, 75, "btnLeft", "Left", "Align selected text left")),
      btnCenter(Button(this, 355, 75, "btnCenter", "Center", "Center selected text")),
      btnRight(Button(this, 435, 75, "btnRight", "Right", "Align selected text right")),
      btnSave(Button(this, 539, 144, "btnSave", "Save Narrative")),
      GrpTitle(Label(this, {kRightHalf, 5, 231, 20}, "GrpTitle", {}, true)),
      // A name of a real tree is wider than its label: it is drawn whole, smaller.
      PaternalAncestorName(Label(this, {921, 5, 170, 20}, "PaternalAncestorName", {}, false,
                                 false, new FittedLabel)),
      MaternalAncestorName(Label(this, {1091, 5, 170, 20}, "MaternalAncestorName", {}, false,
                                 false, new FittedLabel)),
      GrpTitle1(Label(this, {kRightHalf, 30, 585, 20}, "GrpTitle1",
                      "Relatives Sharing Same MRCA Group/Family Group", true)),
      btnDNASegment(Option<CustomRadioButton>(this, {kRightHalf, 55, 200, 20}, "btnDNASegment",
                                              "DNA Segment Relatives",
                                              "Select Relatives with DNA Segment Data")),
      btnFamilyGroup(Option<CustomRadioButton>(this, {900, 55, 200, 20}, "btnFamilyGroup",
                                               "Family Group Relatives",
                                               "Display Relatives with Associated Family Group")),
      MRCAOnly(
          Option<CustomCheckBox>(this, {1110, 55, 160, 20}, "MRCAOnly", "MRCA Status Only", {})),
      RelativeListBox(List(this, {kRightHalf, 80, 585, 241}, "RelativeListBox",
                           {"Relative", "MRCA Note"}, {20, 80})),
      SegTitle(Label(this, {kRightHalf, 326, 585, 20}, "SegTitle",
                     "DNA Segments Shared with Associated Groups", true)),
      SegmentListBox(List(this, {kRightHalf, 349, 585, 341}, "SegmentListBox",
                          {"Relative", "Group", "Side", "Chr", "Start", "End", "cMs", "MRCA Note"},
                          {25, 20, 7, 10, 10, 10, 18, 0})),
      Msg(Label(this, {kRightHalf, kBottomRow, 502, 22}, "Msg", {}, true, true)),
      btnCancel(Button(this, 1194, 81, "btnCancel", "Close")) {
    setObjectName("ConfirmAncestors");
    setWindowTitle("Ancestors Confirmation Information");
    // An accepted close also deletes the window. Code that holds a pointer to it must drop the
    // pointer by then, as closeEvent does for the one in App.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    // The first view is the DNA segment view, so its button is checked and the MRCA box, which
    // belongs to the family group view, is checked but hidden.
    btnDNASegment->setChecked(true);
    MRCAOnly->setChecked(true);
    MRCAOnly->setVisible(false);
    SegmentListBox->CompareRows = [this](int row1, int row2, int column) {
        return SegmentListBox_CompareRows(row1, row2, column);
    };
    Event_Open(ratio);
    ConnectControls();
}

void ConfirmAncestors::Event_Open(double ratio) {
    // Init comes first: a change of the window's size leads to resizeEvent, which calls SizAll on
    // this same resizer.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, ratio, {kDesignWidth, kDesignHeight});
}

void ConfirmAncestors::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResizeMyControls1.SizAll(this);
}

void ConfirmAncestors::ConnectControls() {
    connect(Narrative, &QTextEdit::textChanged, this, &ConfirmAncestors::Narrative_TextChange);
    connect(RelativeListBox, &ListBox::Change, this, &ConfirmAncestors::RelativeListBox_Change);
    connect(RelativeListBox, &ListBox::DoubleClick, this,
            &ConfirmAncestors::RelativeListBox_DoubleClick);
    connect(SegmentListBox, &ListBox::DoubleClick, this,
            &ConfirmAncestors::SegmentListBox_DoubleClick);
    // The point arrives in the coordinates of the list's viewport. That suits rowAt when the menu
    // is built, and the viewport must also be the one to map it to the screen. An empty answer
    // means that nothing was chosen.
    connect(SegmentListBox, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(SegmentListBox, SegmentListBox_ConstructContextualMenu(at),
                                 SegmentListBox->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) SegmentListBox_ContextualMenuAction(chosen);
    });
    // The signal is clicked, not toggled: setChecked does not emit it, so setting a button from
    // code does not rebuild the lists.
    connect(btnDNASegment, &QRadioButton::clicked, this, &ConfirmAncestors::btnDNASegment_Action);
    connect(btnFamilyGroup, &QRadioButton::clicked, this, &ConfirmAncestors::btnFamilyGroup_Action);
    connect(MRCAOnly, &QCheckBox::clicked, this, &ConfirmAncestors::MRCAOnly_Action);
    // One row per button ties it to its handler. The table works because the handlers share one
    // signature; a new button needs a row here to react.
    const std::pair<CustomButton*, void (ConfirmAncestors::*)(int, int)> handlers[] = {
        {btnDelete, &ConfirmAncestors::btnDelete_MouseUp},
        {btnBold, &ConfirmAncestors::btnBold_MouseUp},
        {btnItilac, &ConfirmAncestors::btnItilac_MouseUp},
        {btnUnderline, &ConfirmAncestors::btnUnderline_MouseUp},
        {btnLeft, &ConfirmAncestors::btnLeft_MouseUp},
        {btnCenter, &ConfirmAncestors::btnCenter_MouseUp},
        {btnRight, &ConfirmAncestors::btnRight_MouseUp},
        {btnSave, &ConfirmAncestors::btnSave_MouseUp},
        {btnCancel, &ConfirmAncestors::btnCancel_MouseUp}};
    for (const auto& [button, handler] : handlers)
        connect(button, &CustomButton::MouseUp, this, handler);
}

NarrativeDocument ConfirmAncestors::Document() const { return NarrativeDocument(StoredDocument()); }

// Without a separate stored copy the document on screen is itself the one to store, so callers
// need not test the privacy option. The method is const, yet the document it returns can be
// changed.
QTextDocument& ConfirmAncestors::StoredDocument() const {
    return m_storedDocument ? *m_storedDocument : *Narrative->document();
}

// Calls the given function once, or twice when a stored copy exists: first for the stored report
// with names as stored, then for the screen with disguised names. The function must therefore give
// the same result on a second run and keep no state between runs.
void ConfirmAncestors::Change(
    const std::function<void(NarrativeDocument, const ReportSections::NameForm&)>& change) {
    change(Document(), ReportSections::AsStored);
    // With no separate copy, the call above has already changed the document on screen. Going on
    // would add the same text a second time.
    if (!m_storedDocument) return;
    change(NarrativeDocument(*Narrative->document()), Globals::ToPrivitizedName);
    DisguiseCouple();
}

// Works on the document on screen only, so the stored report keeps the real names. Both spellings
// of a name are replaced, because the title writes the reformatted one while other text can hold
// the name as stored.
void ConfirmAncestors::DisguiseCouple() {
    const std::pair<QString, const QLabel*> couple[] = {{m_fatherName, PaternalAncestorName},
                                                        {m_motherName, MaternalAncestorName}};
    for (const auto& [stored, label] : couple) {
        // A parent without a known name leaves nothing to search for.
        if (stored.isEmpty()) continue;
        NarrativeDocument shown(*Narrative->document());
        shown.ReplaceWholeText(Globals::ReformatName(stored), Globals::ReformatName(label->text()));
        shown.ReplaceWholeText(stored, label->text());
    }
}

// While a disguised copy is shown, typed text or formatting would change only that copy, and Save
// would store the other document without it. Save and Delete stay enabled, since they work on the
// stored report.
void ConfirmAncestors::ShowAsEditable(bool editable) {
    Narrative->setReadOnly(!editable);
    for (CustomButton* button : {btnBold, btnItilac, btnUnderline, btnLeft, btnCenter, btnRight})
        button->setEnabled(editable);
}

void ConfirmAncestors::BoldAndCenter(bool underline) {
    Change([underline](NarrativeDocument document, const ReportSections::NameForm&) {
        document.BoldAndCenter(underline);
    });
}

void ConfirmAncestors::Boldit() {
    Change([](NarrativeDocument document, const ReportSections::NameForm&) { document.Boldit(); });
}

// The letter and position are captured by reference, which is fine because Change runs the
// function before it returns.
void ConfirmAncestors::AlignIt(const QString& letter, qint64 position) {
    Change([&](NarrativeDocument document, const ReportSections::NameForm&) {
        document.AlignIt(letter, position);
    });
}

// The group name is the key of the report, so GrpName must be set before loading, saving or
// deleting.
NarrativeStore ConfirmAncestors::Store() const { return NarrativeStore::Report(GrpName); }

// Reads with m_profileId, which must be set first. If several rows match, the one with the lowest
// Id counts.
QString ConfirmAncestors::ReturnGrpName(qint64 seq) const {
    const std::optional<RowSet> row = App::GetData(
        "SELECT GrpName FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? ORDER BY Id "
        "LIMIT 1",
        {m_profileId, seq});
    return row ? Globals::LowerCase(row->Text("GrpName")) : QString();
}

// The order of the steps matters. The profile Id comes first because ReturnGrpName queries with
// it; the group name, title label and parents' names must be in place before LoadNarrative, which
// finds the report by the group name and may write a title from the other values.
void ConfirmAncestors::AddGroups(qint64 seq) {
    Globals::SetWaitCursor();
    m_profileId = Globals::CurrentProfileId().value_or(-1);
    GrpName = ReturnGrpName(seq);
    GrpTitle->setText(Globals::TitleCase(GrpName));
    // In this numbering a person's father has twice the number and the mother one more: for seq 5
    // they are 10 and 11. In a new window whose seq fails this test, the names stay empty and
    // DisguiseCouple skips them.
    if (ConfirmationGroups::HasParentNumbers(seq)) {
        m_fatherName = Globals::ReturnAncestorName(2 * seq);
        m_motherName = Globals::ReturnAncestorName(2 * seq + 1);
        // The labels name the couple as the Ancestors page lists them.
        PaternalAncestorName->setText(Globals::ToPrivitizedName(m_fatherName));
        MaternalAncestorName->setText(Globals::ToPrivitizedName(m_motherName));
    }
    LoadNarrative();
    // Without an Ancestors page the limit passed on is 0.
    const qint64 limit = AncestorPage ? AncestorPage->HighestListedSeq() : 0;
    const std::optional<ConfirmationGroups::TreeGroups> tree =
        ConfirmationGroups::ReadTreeGroups(m_profileId);
    // If the tree's groups can't be read, the list is empty and so is the set that FoldedGroups
    // makes from it.
    GrpNames = tree ? ConfirmationGroups::AssociatedGroups(*tree, seq, limit) : QStringList();
    AddRelatives();
    Globals::SetPointerCursor();
}

void ConfirmAncestors::ShowRelativeRecord(qint64 relativeId) {
    Main& main = Main::Instance();
    // A relative page that could not store its own edits keeps them, and its relative.
    if (!main.RelativePage()->LoadRelativeRecord(relativeId, -1)) return;
    main.myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    // Hiding, unlike closing, does not delete the window, so unsaved text and both lists are still
    // there for ShowAgain.
    hide();
}

// show does nothing to a window that is already visible, so raising and activating are needed to
// bring it out from behind others.
void ConfirmAncestors::ShowAgain() {
    show();
    raise();
    activateWindow();
}

void ConfirmAncestors::RelativeListBox_DoubleClick() { ShowSelectedRelative(*RelativeListBox); }

void ConfirmAncestors::SegmentListBox_DoubleClick() { ShowSelectedRelative(*SegmentListBox); }

// Serves both lists, since each keeps the relative's Id in its row tags. A negative index means no
// row is selected.
void ConfirmAncestors::ShowSelectedRelative(const ListBox& list) {
    const int row = list.ListIndex();
    if (row < 0) return;
    ShowRelativeRecord(list.RowTag(row).toLongLong());
}

// Can run twice for one close: CloseAsked calls it, then close leads to closeEvent, which calls it
// again. The flag makes the second call return at once, without a second question or a second
// reload of the ancestors.
bool ConfirmAncestors::MayClose() {
    if (m_closeAsked) return true;
    // Here Yes means closing without saving, and No keeps the window open. Unchanged text raises
    // no question.
    if (hasChanged && !Globals::YesNo(kCloseTitle, kCloseQuestion)) return false;
    m_closeAsked = true;
    if (AncestorPage) AncestorPage->LoadAncestors();
    return true;
}

bool ConfirmAncestors::CloseAsked() { return MayClose() && close(); }

// A No has another meaning here than in MayClose: the report is saved and the window then closes.
// Only a Failed save keeps it open; a Refused one, like a Yes or an unchanged text, goes on to the
// close.
void ConfirmAncestors::CloseForProfileChange() {
    if (hasChanged && !Globals::YesNo(kCloseTitle, kCloseQuestion) &&
        Store().Save(StoredDocument()) == NarrativeStore::Saved::Failed) {
        // The text stays where the user can save it.
        Msg->setText("Narrative not saved");
        ShowAgain();
        return;
    }
    // Set directly instead of through MayClose, so closeEvent neither asks again nor reloads the
    // Ancestors page.
    m_closeAsked = true;
    close();
}

void ConfirmAncestors::btnCancel_MouseUp(int, int) { CloseAsked(); }

// The title bar's close button comes straight here, so the question has to be asked here too. An
// ignored event leaves the window open and undeleted.
void ConfirmAncestors::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    // The window is about to be deleted, so App must not keep pointing to it. If another window is
    // registered there, that one stays.
    if (App::ConfirmAncestorsWindow == this) App::ConfirmAncestorsWindow = nullptr;
    QWidget::closeEvent(event);
}

// Goes through Change, so after a delete both documents receive the title and the one on screen is
// disguised again. During LoadNarrative no stored copy exists yet, and the title is written once.
void ConfirmAncestors::AddNarrativeTitle() {
    // The report is stored, so its title names the couple as stored.
    const QStringList title = {
        GrpTitle->text(),
        Globals::ReformatName(m_fatherName) + " and " + Globals::ReformatName(m_motherName),
        "DNA Confirmation"};
    Change([&title](NarrativeDocument document, const ReportSections::NameForm&) {
        document.AddNarrativeTitle(title);
    });
}

void ConfirmAncestors::LoadNarrative() {
    // The old copy goes first and its pointer is cleared, because AddNarrativeTitle reaches
    // Change, which would otherwise write into the deleted document.
    delete m_storedDocument;
    m_storedDocument = nullptr;
    if (!Store().Load(*Narrative->document())) AddNarrativeTitle();
    if (App::Options.Privatize) {
        // The copy must be taken before the disguise, or the stored report would hold the
        // disguised names and Save would write them. The window owns the copy.
        m_storedDocument = Narrative->document()->clone(this);
        DisguiseCouple();
    }
    ShowAsEditable(!m_storedDocument);
    Narrative->PutCaretAt(0);
    // Must come last: loading, titling and disguising change the text and so raise this flag
    // through Narrative_TextChange.
    hasChanged = false;
}

void ConfirmAncestors::btnSave_MouseUp(int, int) {
    const qint64 count = Document().ParagraphCount();
    Globals::SetWaitCursor();
    // Under the privacy option this is the document behind the screen, with the names as stored.
    // Only a successful save lowers hasChanged; after the other outcomes closing still asks.
    const NarrativeStore::Saved saved = Store().Save(StoredDocument());
    Globals::SetPointerCursor();
    if (saved == NarrativeStore::Saved::Refused) {
        Msg->setText("Add narrative before saving");
        return;
    }
    // A failed save is reported by the store; the text and its changes stay.
    if (saved == NarrativeStore::Saved::Failed) {
        Msg->setText("Narrative not saved");
        return;
    }
    Msg->setText("Narrative Saved");
    Narrative->PutCaretAt(count);
    hasChanged = false;
}

void ConfirmAncestors::btnDelete_MouseUp(int, int) {
    if (!Globals::YesNo("Delete Narrative?",
                        "Do you want to delete this Narrative?  This cannot be undone."))
        return;
    // A failed delete is reported by the store and keeps the text shown.
    if (!Store().Delete()) return;
    // Both documents are emptied before the new title goes in. If the stored copy were left, it
    // would keep the deleted text and the next save would bring it back.
    Narrative->clear();
    if (m_storedDocument) m_storedDocument->clear();
    AddNarrativeTitle();
}

// The toolbar handlers format the selection on screen directly, without Change. They can do so
// because ShowAsEditable disables their buttons while a separate stored copy exists.
void ConfirmAncestors::btnBold_MouseUp(int, int) {
    Narrative->ToggleSelection(NarrativeDocument::Attribute::Bold);
}

void ConfirmAncestors::btnItilac_MouseUp(int, int) {
    Narrative->ToggleSelection(NarrativeDocument::Attribute::Italic);
}

void ConfirmAncestors::btnUnderline_MouseUp(int, int) {
    Narrative->ToggleSelection(NarrativeDocument::Attribute::Underline);
}

void ConfirmAncestors::btnLeft_MouseUp(int, int) { Narrative->AlignSelection(Qt::AlignLeft); }

void ConfirmAncestors::btnCenter_MouseUp(int, int) { Narrative->AlignSelection(Qt::AlignHCenter); }

void ConfirmAncestors::btnRight_MouseUp(int, int) { Narrative->AlignSelection(Qt::AlignRight); }
