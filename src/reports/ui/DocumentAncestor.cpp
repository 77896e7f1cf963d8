/*
 * Runs a window that loads one ancestor's write-up from a store, lets the user style and extend
 * it, and saves it back. Seq and the ancestor's name have to be set before LoadNarrative, because
 * the store key, the title block and the disguise are built from them. Menu choices append text at
 * the end and style the paragraph just added, while the style buttons work on the selection. The
 * editor's change signal sets hasChanged, and a load or a stored save clears it. With the privacy
 * option on, the text as read is kept in m_storedDocument while the editor shows a disguised copy.
 */
#include "reports/ui/DocumentAncestor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "common/Dates.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "import/ui/TemplateControls.h"
#include "reports/NarrativeDocument.h"
#include "reports/NarrativeStore.h"
#include "reports/ui/NarrativeTextArea.h"
#include "spelling/ui/SpellMenu.h"
#include "ui/CustomButton.h"
#include "ui/Fonts.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// Frame, text area and buttons are laid out in these design units, and the resizer is given the
// same size, so a control moved here must still fit 555 by 720.
constexpr int kDesignWidth = 555;
constexpr int kDesignHeight = 720;
// The spelling here is what gets written as a heading. The menu inserts its separators by position
// in this list, so a new or moved entry means new insert positions there.
const QStringList kSections = {"Birth",  "Marriage", "Death",      "Biography",     "Family Story",
                               "Eulogy", "Obituary", "References", "Research Notes"};
const QStringList kConfidence = {"Confident", "Circumstantial", "Speculative"};

CustomButton* Button(QWidget* parent, int x, int width, const QString& caption,
                     const QString& help = {}) {
    // The row starts at 695, just below the text area, which ends at 5 + 685 = 690.
    return TemplateControls::Button(parent, {x, 695, width, 22}, caption, help);
}

RectangleShape* Frame(QWidget* parent) {
    auto* frame = new RectangleShape(parent);
    frame->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    frame->SetFillColor({193, 227, 217});
    frame->SetBorderWidth(5);
    frame->SetTopLeftColor({64, 128, 128});
    frame->SetBottomRightColor({170, 213, 213});
    return frame;
}

NarrativeTextArea* TextArea(QWidget* parent) {
    auto* area = new NarrativeTextArea(parent);
    area->setObjectName("Narrative");
    // Leaves the frame's 5-unit border free on the left, top and right: 5 + 545 = 550, and the
    // frame is 555 wide.
    area->setGeometry(5, 5, 545, 685);
    area->setFont(Fonts::Georgia());
    // Makes Qt emit customContextMenuRequested instead of opening the editor's standard menu;
    // ConnectControls relies on that signal.
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    SpellMenu::Attach(area, false);
    return area;
}

QLabel* NameLabel(QWidget* parent) {
    auto* label = new QLabel("Ancestor Name", parent);
    label->setObjectName("AncestorName");
    QFont font = Fonts::Georgia();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // The label stays hidden but is still needed: ShowDocument takes the disguised name from its
    // text.
    label->setVisible(false);
    return label;
}

bool Is(const QString& item, const QString& caption) {
    return item.compare(caption, Qt::CaseInsensitive) == 0;
}

// The caption that the item names, in its own spelling; empty for none.
QString CaptionOf(const QString& item, const QStringList& captions) {
    for (const QString& caption : captions) {
        if (Is(item, caption)) return caption;
    }
    return {};
}

}  // namespace

// The child widgets are created in the order the header declares the members. The frame has to
// come first, because Qt stacks later siblings above earlier ones and the frame would otherwise
// cover the editor and buttons.
DocumentAncestor::DocumentAncestor(QWidget* parent, double ratio)
    : AskingDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Rectangle16(Frame(this)),
      Narrative(TextArea(this)),
      AncestorName(NameLabel(this)),
      btnDelete(Button(this, 5, 60, "Delete")),
      btnBold(Button(this, 75, 26, "B", "Bold")),
      btnItilac(Button(this, 105, 26, "I", "Itilac")),
      btnUnderline(Button(this, 135, 26, "U", "Underline")),
      btnUnindent(Button(this, 175, 26, "<", "Unindent")),
      btnIndent(Button(this, 205, 26, ">", "Indent")),
      btnLeft(Button(this, 245, 50, "Left", "Align Left")),
      btnCenter(Button(this, 299, 55, "Center", "Center")),
      btnRight(Button(this, 358, 50, "Right", "Align Right")),
      btnSave(Button(this, 420, 60, "Save", "Save Working Document")),
      btnCancel(Button(this, 490, 60, "Close")) {
    setObjectName("DocumentAncestor");
    setWindowTitle("Working Document");
    setMinimumSize(64, 64);
    Event_Open(ratio);
    ConnectControls();
}

void DocumentAncestor::Event_Open(double ratio) {
    // The resizer gets the design size before the window is placed, since a change of size leads
    // to resizeEvent, which calls SizAll.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, ratio, {kDesignWidth, kDesignHeight});
}

void DocumentAncestor::resizeEvent(QResizeEvent* event) {
    AskingDialog::resizeEvent(event);
    ResizeMyControls1.SizAll(this);
}

bool DocumentAncestor::MayClose() const {
    // The question appears only when there are unsaved changes; an unchanged document may close at
    // once.
    return !hasChanged ||
           Globals::YesNo("Working Document Changed",
                          "Working Document has changed.  Do you want to close without saving?");
}

void DocumentAncestor::closeEvent(QCloseEvent* event) {
    AskingDialog::closeEvent(event);
    // The base class may refuse the close, so the shared pointer is cleared only after an accepted
    // one, and only if it still points to this window rather than to another.
    if (event->isAccepted() && App::DocumentAncestorWindow == this)
        App::DocumentAncestorWindow = nullptr;
}

void DocumentAncestor::ConnectControls() {
    connect(Narrative, &QTextEdit::textChanged, this, &DocumentAncestor::Narrative_TextChange);
    connect(Narrative, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // Built from the click position before the menu opens, and kept alive until Choose returns
        // because the callback refers to it.
        const SpellMenu spelling(Narrative, at);
        const QString chosen =
            ContextMenus::Choose(Narrative, Narrative_ConstructContextualMenu(),
                                 Narrative->viewport()->mapToGlobal(at),
                                 [&spelling](QMenu& menu) { spelling.AddTo(menu); });
        if (!chosen.isEmpty()) Narrative_ContextualMenuAction(chosen);
    });
    // All handlers share the (int, int) signature of MouseUp, which lets one loop connect them. A
    // new button needs a row here or its clicks do nothing.
    const std::pair<CustomButton*, void (DocumentAncestor::*)(int, int)> handlers[] = {
        {btnDelete, &DocumentAncestor::btnDelete_MouseUp},
        {btnBold, &DocumentAncestor::btnBold_MouseUp},
        {btnItilac, &DocumentAncestor::btnItilac_MouseUp},
        {btnUnderline, &DocumentAncestor::btnUnderline_MouseUp},
        {btnUnindent, &DocumentAncestor::btnUnindent_MouseUp},
        {btnIndent, &DocumentAncestor::btnIndent_MouseUp},
        {btnLeft, &DocumentAncestor::btnLeft_MouseUp},
        {btnCenter, &DocumentAncestor::btnCenter_MouseUp},
        {btnRight, &DocumentAncestor::btnRight_MouseUp},
        {btnSave, &DocumentAncestor::btnSave_MouseUp},
        {btnCancel, &DocumentAncestor::btnCancel_MouseUp}};
    for (const auto& [button, handler] : handlers)
        connect(button, &CustomButton::MouseUp, this, handler);
}

NarrativeDocument DocumentAncestor::Document() const {
    return NarrativeDocument(*Narrative->document());
}

NarrativeStore DocumentAncestor::Store() const {
    // Uses the profile id taken at load time, so a save goes to the profile the text came from
    // even if another profile has become current since.
    return NarrativeStore::WorkingDocument(m_profileId, Seq);
}

void DocumentAncestor::SelectLastParagraph() {
    // Paragraph numbers count from 1, so the count is also the number of the last paragraph.
    const QTextBlock last = Document().Paragraph(Document().ParagraphCount());
    if (!last.isValid()) return;
    QTextCursor cursor = Narrative->textCursor();
    cursor.setPosition(last.position());
    // A block's length includes its end mark, which is left out. "Birth" at position 20 has length
    // 6, so the selection runs from 20 to 25.
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    Narrative->setTextCursor(cursor);
}

void DocumentAncestor::BoldAndCenter(bool underline) {
    // The editor's selection is moved as well, so callers lose the earlier caret position and end
    // with the last paragraph selected.
    SelectLastParagraph();
    Document().BoldAndCenter(underline);
}

void DocumentAncestor::ItalicIt(bool underline) {
    SelectLastParagraph();
    QTextCharFormat format;
    format.setFontItalic(true);
    // Underline is set only when asked for; otherwise the format leaves that property out instead
    // of turning it off.
    if (underline) format.setFontUnderline(true);
    Document().StyleParagraph(Document().ParagraphCount(), format, true);
}

void DocumentAncestor::AlignIt(const QString& letter, qint64 position) {
    Document().AlignIt(letter, position);
}

void DocumentAncestor::AddNarrativeTitle() {
    // Each title line is styled right after it is appended, while it is still the last paragraph.
    // The empty line follows once both are done, so it is not the one that gets styled.
    for (const QString& line : {m_ancestorName, QString("Working Document")}) {
        Document().Append(line + "\n");
        BoldAndCenter(false);
    }
    Document().Append("\n");
}

void DocumentAncestor::SetAncestorName(const QString& storedName) {
    // The real name is kept apart from the label's text: titles and saving use the former, the
    // disguise in ShowDocument the latter.
    m_ancestorName = storedName;
    AncestorName->setText(Globals::ToPrivitizedName(storedName));
}

void DocumentAncestor::LoadNarrative() {
    Globals::SetWaitCursor();
    // Without a current profile the id is -1.
    m_profileId = Globals::CurrentProfileId().value_or(-1);
    // When the store has nothing to load, the window starts with a title block that exists only in
    // the editor until Save.
    if (!Store().Load(*Narrative->document())) AddNarrativeTitle();
    ShowDocument();
    Narrative->PutCaretAt(0);
    // Must come last: filling and disguising the text fires textChanged, which would leave a
    // freshly opened document marked as changed.
    hasChanged = false;
    Globals::SetPointerCursor();
}

void DocumentAncestor::ShowDocument() {
    // The earlier copy is dropped first, so repeated calls, as after a delete, keep at most one.
    // The dialog is the parent of the clone and frees the last one.
    delete m_storedDocument;
    m_storedDocument = nullptr;
    if (App::Options.Privatize) {
        // The window shows a disguised copy, which is not edited; Save
        // stores the document as it was read.
        m_storedDocument = Narrative->document()->clone(this);
        if (!m_ancestorName.isEmpty()) {
            QTextDocument& shown = *Narrative->document();
            const QString disguise = AncestorName->text();
            // Whole words only, so "Ann Lee" is not replaced inside "Ann Leeds". After insertText
            // the cursor stands behind the new text and the search goes on from there, so a
            // disguise that contains the name cannot make the loop run forever.
            for (QTextCursor found = shown.find(m_ancestorName, 0, QTextDocument::FindWholeWords);
                 !found.isNull();
                 found = shown.find(m_ancestorName, found, QTextDocument::FindWholeWords))
                found.insertText(disguise, found.charFormat());
        }
    }
    const bool editable = !m_storedDocument;
    Narrative->setReadOnly(!editable);
    // Read-only mode does not stop edits made through a text cursor, which is how these buttons
    // work, so they are disabled too. Delete, Save and Close stay available.
    for (CustomButton* button :
         {btnBold, btnItilac, btnUnderline, btnUnindent, btnIndent, btnLeft, btnCenter, btnRight})
        button->setEnabled(editable);
}

QTextDocument& DocumentAncestor::StoredDocument() const {
    return m_storedDocument ? *m_storedDocument : *Narrative->document();
}

void DocumentAncestor::UpdateMarker() {
    // The page is optional. The mark is asked from the store, so it follows what is really stored
    // and not what the editor shows.
    if (AncestorPage) AncestorPage->SetWorkingDocumentMarker(Seq, Store().Exists());
}

void DocumentAncestor::btnSave_MouseUp(int, int) {
    // Taken before the save so that the caret can afterwards go to the start of the last
    // paragraph.
    const qint64 count = Document().ParagraphCount();
    Globals::SetWaitCursor();
    const bool stored =
        Store().Save(StoredDocument(), m_ancestorName) == NarrativeStore::Saved::Stored;
    Globals::SetPointerCursor();
    // A failed save is reported by the store; the text and its changes stay.
    if (!stored) return;
    Narrative->PutCaretAt(count);
    hasChanged = false;
    UpdateMarker();
}

void DocumentAncestor::btnDelete_MouseUp(int, int) {
    if (!Globals::YesNo("Delete Working Document?",
                        "Do you want to delete this Working Document?  This cannot be undone."))
        return;
    // A failed delete is reported by the store and keeps the text shown.
    if (!Store().Delete()) return;
    // The window stays open with a new title block, and ShowDocument then replaces the kept copy,
    // which still holds the deleted text.
    Narrative->clear();
    AddNarrativeTitle();
    ShowDocument();
    UpdateMarker();
}

void DocumentAncestor::btnBold_MouseUp(int, int) {
    Narrative->ToggleSelection(NarrativeDocument::Attribute::Bold);
}

void DocumentAncestor::btnItilac_MouseUp(int, int) {
    Narrative->ToggleSelection(NarrativeDocument::Attribute::Italic);
}

void DocumentAncestor::btnUnderline_MouseUp(int, int) {
    Narrative->ToggleSelection(NarrativeDocument::Attribute::Underline);
}

void DocumentAncestor::btnLeft_MouseUp(int, int) { Narrative->AlignSelection(Qt::AlignLeft); }

void DocumentAncestor::btnCenter_MouseUp(int, int) { Narrative->AlignSelection(Qt::AlignHCenter); }

void DocumentAncestor::btnRight_MouseUp(int, int) { Narrative->AlignSelection(Qt::AlignRight); }

void DocumentAncestor::btnIndent_MouseUp(int, int) {
    QTextCursor cursor = Narrative->textCursor();
    // textCursor() returns a copy, so the cursor is handed back afterwards for the editor to take
    // over its position and selection.
    NarrativeDocument::Indent(cursor);
    Narrative->setTextCursor(cursor);
}

void DocumentAncestor::btnUnindent_MouseUp(int, int) {
    QTextCursor cursor = Narrative->textCursor();
    NarrativeDocument::Unindent(cursor);
    Narrative->setTextCursor(cursor);
}

void DocumentAncestor::btnCancel_MouseUp(int, int) {
    // Asked before the page reloads its ancestors, so a refusal leaves both the window and the
    // list as they were.
    if (!MayClose()) return;
    if (AncestorPage) AncestorPage->LoadAncestors();
    CloseAgreed();
}

QVector<ContextMenus::Entry> DocumentAncestor::Narrative_ConstructContextualMenu() const {
    // The disguised copy is read, not written.
    if (m_storedDocument) return {{"Copy Text", {}}};
    QStringList sections = kSections;
    // Each position counts the entries inserted before it. The result is Birth, Marriage, Death,
    // -, Timeline, -, Biography, Family Story, -, Eulogy, Obituary, -, References, Research Notes.
    sections.insert(3, "-");
    sections.insert(4, "Timeline");
    sections.insert(5, "-");
    sections.insert(8, "-");
    sections.insert(11, "-");
    QVector<ContextMenus::Entry> menu = {{"Reset Font", {}},
                                         {"-", {}},
                                         {"Append Section", sections},
                                         {"Append Confidence", kConfidence},
                                         {"-", {}},
                                         {"Copy Text", {}}};
    if (App::Delta) menu += {{"-", {}}, {"Signature", {}}};
    return menu;
}

bool DocumentAncestor::Narrative_ContextualMenuAction(const QString& item) {
    const QString section = CaptionOf(item, kSections);
    const QString confidence = CaptionOf(item, kConfidence);
    // Copying is tested first because it is the one action allowed on the disguised copy; all
    // others end at the next test with false. An item that matches nothing still returns true.
    if (Is(item, "Copy Text"))
        CopyText();
    else if (m_storedDocument)
        return false;
    else if (Is(item, "Reset Font"))
        ResetFont();
    else if (!section.isEmpty())
        AppendSection(section);
    else if (Is(item, "Timeline"))
        AppendTimeline();
    else if (!confidence.isEmpty())
        AppendConfidence(confidence);
    else if (Is(item, "Signature"))
        AppendSignature();
    return true;
}

void DocumentAncestor::SetAppend() {
    QTextCursor cursor = Narrative->textCursor();
    // Moving without keeping the anchor also drops any selection.
    cursor.movePosition(QTextCursor::End);
    Narrative->setTextCursor(cursor);
}

void DocumentAncestor::CopyText() {
    // Copies the whole text as displayed, not just the selection, so with the privacy option on
    // the clipboard gets the disguised name.
    Platform::Current().SetClipboard(Narrative->document()->toPlainText(), {});
}

void DocumentAncestor::ResetFont() {
    Narrative->selectAll();
    Document().ResetFont(Narrative->font());
}

void DocumentAncestor::AppendSection(const QString& heading) {
    SetAppend();
    Document().Append("\n" + heading + "\n");
    BoldAndCenter(true);
}

// The heading and the confidence word are styled on their own lines, before
// the empty line below them is appended.
void DocumentAncestor::AppendTimeline() {
    SetAppend();
    const std::optional<RowSet> row =
        App::GetData("SELECT Event_Summary FROM ProfileAhnentafel WHERE Id = ?", {AncestorId});
    // Without a row nothing is written, not even the heading.
    if (!row || row->AfterLastRow()) return;
    Document().Append("\nTimeline\n");
    BoldAndCenter(true);
    Document().Append("\n");
    // "\r\n" is listed first so that a Windows line end counts as one break and not two.
    static const QRegularExpression breaks("\r\n|\r|\n");
    const QStringList lines = row->Text("Event_Summary").split(breaks);
    // Starts at 1 because the summary's first line is left out. "Events\nBorn 1850\n" splits into
    // "Events", "Born 1850" and an empty piece, and only "Born 1850" is written.
    for (qsizetype line = 1; line < lines.size(); ++line) {
        // The summary's last line ends with a break, which leaves an empty piece.
        if (line == lines.size() - 1 && lines.at(line).isEmpty()) break;
        Document().Append("\t\t" + lines.at(line) + "\n");
        // The heading above is centred, so each entry is set to the left explicitly.
        AlignIt("L", Document().ParagraphCount());
    }
}

void DocumentAncestor::AppendConfidence(const QString& word) {
    SetAppend();
    Document().Append("(" + word + ")\n");
    // Has to run before the empty line is appended, or that line would be the last paragraph.
    ItalicIt(false);
    Document().Append("\n");
}

void DocumentAncestor::AppendSignature() {
    SetAppend();
    Document().Append("\n" + App::Options.SignatureText + "\n");
    // Alignment goes by paragraph number, so it is applied after each append, while the new line
    // is still the last one.
    AlignIt("R", Document().ParagraphCount());
    Document().Append(Globals::ToMediumDateTime(QDateTime::currentDateTime()) + "\n");
    AlignIt("R", Document().ParagraphCount());
}
