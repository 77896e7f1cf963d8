/*
 * Keeps one text area in step with the RelativeNotes rows of the page's relative. LoadNotes reads
 * the rows into theNotes and picks one; DisplayNote copies that row into the controls and its id
 * into NotesId. SaveNotes decides between update and insert, then calls LoadNotes again, so that
 * the view comes from the database after a write. The buttons that move between pages or add one
 * save pending edits first, because they replace the text. hasDataChanged marks such edits: typing
 * sets it through textChanged, while SetText fills the area with signals blocked.
 */
#include "relatives/ui/NotesContainer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/NotePages.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomLabelAction.h"
#include "ui/Fonts.h"
#include "ui/RectangleShape.h"

namespace {

// The geometry of the controls below is given for this size, and ResizeMyControls1 gets the same
// two numbers, so a control that is moved or added must be placed in these coordinates.
constexpr int kDesignWidth = 497;
constexpr int kDesignHeight = 500;
constexpr int kTopRow = 6;
constexpr int kBottomRow = 472;

const QColor kPanelFill{0xC5, 0xE4, 0xDA};
const QColor kBorderTopLeft{0x40, 0x80, 0x80};
const QColor kBorderBottomRight{0xAA, 0xD5, 0xD5};
const QColor kButtonBottomRight{0x2C, 0x58, 0x58};
const QColor kNotesFill{0xEC, 0xEC, 0xEC};

const QString kNewPageTitle = QStringLiteral("New Research Note");

CustomButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& help,
                     const QRect& place) {
    auto* button = new CustomButton(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->SetCaption(caption);
    button->setToolTip(help);
    button->SetTopLeft(kBorderTopLeft);
    button->SetBottomRight(kButtonBottomRight);
    return button;
}

// The four navigation buttons stand side by side at the top right.
CustomButton* NavigationButton(QWidget* parent, int index, const char* name, const QString& caption,
                               const QString& help) {
    // A step of 27 for a width of 25 leaves a gap of 2: index 0 starts at 382 and index 3 at 382 +
    // 3 * 27 = 463, which ends at 488, about level with the right edge of the notes area.
    return Button(parent, name, caption, help, {382 + index * 27, kTopRow, 25, 22});
}

QLabel* Label(QWidget* parent, const char* name, const QRect& place, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

CustomLabelAction* SeparatorLink(QWidget* parent) {
    auto* link = new CustomLabelAction("+", parent);
    link->setObjectName("addNotes");
    link->setGeometry(12, kTopRow, 20, 22);
    QFont font = Fonts::Georgia();
    font.setBold(true);
    font.setItalic(true);
    link->setFont(font);
    link->SetHelp("Add separator to bottom of notes");
    link->setToolTip(link->Help());
    return link;
}

QPlainTextEdit* NotesArea(QWidget* parent) {
    auto* notes = new QPlainTextEdit(parent);
    notes->setObjectName("MyNotes");
    notes->setGeometry(9, 31, 480, 438);
    notes->setFont(Fonts::Georgia());
    // Tab moves on to the next control, so it cannot be typed into the notes.
    notes->setTabChangesFocus(true);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette fill = notes->palette();
    fill.setColor(QPalette::Base, kNotesFill);
    notes->setPalette(fill);
    return notes;
}

// The rows run from newest to oldest, so the oldest page is the last row and going back in time
// means moving to the next row.
void ToOldestPage(RowSet& pages) { pages.MoveToLastRow(); }
void ToNewestPage(RowSet& pages) { pages.MoveToFirstRow(); }
void ToOlderPage(RowSet& pages) {
    pages.MoveToNextRow();
    // The steps wrap around: with three pages, going back from row 3, the oldest, shows row 1, the
    // newest. With a single page both directions end on that page again.
    if (pages.AfterLastRow()) pages.MoveToFirstRow();
}
void ToNewerPage(RowSet& pages) {
    pages.MoveToPreviousRow();
    if (pages.BeforeFirstRow()) pages.MoveToLastRow();
}

}  // namespace

// The controls are const pointers and must therefore be created in this list. The panel and the
// signal connections follow in the body, and the resizer comes last, when the controls have their
// design geometry.
NotesContainer::NotesContainer(RelativeContainer& page, QWidget* parent)
    : QWidget(parent),
      addNotes(SeparatorLink(this)),
      NotesTitle(Label(this, "NotesTitle", {36, kTopRow, 340, 22}, true)),
      btnGoBack1(NavigationButton(this, 0, "btnGoBack1", "<<", "Go to first note")),
      btnGoBack(NavigationButton(this, 1, "btnGoBack", "<", "Go to previous note")),
      btnGoForward(NavigationButton(this, 2, "btnGoForward", ">", "Go to next note")),
      btnGoForward1(NavigationButton(this, 3, "btnGoForward1", ">>", "Go to last note")),
      MyNotes(NotesArea(this)),
      btnDelete(
          Button(this, "btnDelete", "Delete Page", "Delete Current Page", {9, kBottomRow, 87, 22})),
      LastUpdate(Label(this, "LastUpdate", {100, kBottomRow, 290, 22}, false)),
      btnNewPage(
          Button(this, "btnNewPage", "Add New Page", "Add new Page", {394, kBottomRow, 94, 22})),
      m_page(page) {
    setObjectName("RelativeResearch");
    resize(kDesignWidth, kDesignHeight);
    BuildControls();
    ConnectHandlers();
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
}

void NotesContainer::BuildControls() {
    auto* panel = new RectangleShape(this);
    panel->setObjectName("Rectangle1");
    panel->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    panel->SetFillColor(kPanelFill);
    panel->SetBorderWidth(5);
    panel->SetTopLeftColor(kBorderTopLeft);
    panel->SetBottomRightColor(kBorderBottomRight);
    // The panel is created after the controls and would cover them as the topmost child, so it
    // goes to the bottom of the stack.
    panel->lower();
    NotesTitle->setText("Add Research Notes");
}

void NotesContainer::ConnectHandlers() {
    // This also fires for changes made by code, such as AppendNotes and the quote replacement,
    // which thereby become pending edits. Text that is only being shown must go through SetText.
    connect(MyNotes, &QPlainTextEdit::textChanged, this, [this] { hasDataChanged = true; });
    MyNotes->installEventFilter(this);
    connect(addNotes, &CustomLabelAction::MouseUp, this, &NotesContainer::addNotes_MouseUp);
    connect(btnGoBack1, &CustomButton::MouseUp, this, &NotesContainer::btnGoBack1_MouseUp);
    connect(btnGoBack, &CustomButton::MouseUp, this, &NotesContainer::btnGoBack_MouseUp);
    connect(btnGoForward, &CustomButton::MouseUp, this, &NotesContainer::btnGoForward_MouseUp);
    connect(btnGoForward1, &CustomButton::MouseUp, this, &NotesContainer::btnGoForward1_MouseUp);
    connect(btnNewPage, &CustomButton::MouseUp, this, &NotesContainer::btnNewPage_MouseUp);
    connect(btnDelete, &CustomButton::MouseUp, this, &NotesContainer::btnDelete_MouseUp);
}

void NotesContainer::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QWidget::resizeEvent(event);
}

// The filter only watches: the event goes on to the base class in either case, so the text area
// still handles the key itself.
bool NotesContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MyNotes && event->type() == QEvent::KeyRelease)
        MyNotes_KeyUp(static_cast<QKeyEvent*>(event)->text());
    return QWidget::eventFilter(watched, event);
}

void NotesContainer::LoadNotes(qint64 noteId) {
    if (!Globals::CurrentProfileId() || m_page.RelativeId < 0) return;
    std::optional<RowSet> pages = App::GetData(
        "SELECT Id, DateCreated, DateUpdated, Research_Notes FROM RelativeNotes "
        "WHERE RelativeId = ? ORDER BY " +
            Globals::kNotePageOrder,
        {m_page.RelativeId});
    // The old pages go before the result is checked; otherwise a failed read would leave the pages
    // of the relative shown before for the navigation buttons.
    theNotes.reset();
    if (!pages) {
        // Older notes texts became pages when the database was opened.
        ShowUnsavedPage();
        return;
    }
    theNotes.emplace(std::move(*pages));
    // Walks to the wanted page. An id that is not among the rows, such as -1, runs past the last
    // row, and the next line then falls back to the newest page.
    while (!theNotes->AfterLastRow() && theNotes->Integer("Id") != noteId)
        theNotes->MoveToNextRow();
    if (theNotes->AfterLastRow()) theNotes->MoveToFirstRow();
    DisplayNote();
}

void NotesContainer::DisplayNote() {
    if (!theNotes || theNotes->BeforeFirstRow() || theNotes->AfterLastRow()) return;
    SetText(theNotes->Text("Research_Notes"));
    NotesTitle->setText("Research Notes (" + theNotes->Text("DateCreated") + ")");
    LastUpdate->setText("Last updated on " + theNotes->Text("DateUpdated"));
    NotesId = theNotes->Integer("Id");
    SetNotesFocus();
    // Cleared last, so that a page that has just been shown counts as unedited.
    hasDataChanged = false;
}

void NotesContainer::ShowUnsavedPage() {
    SetText({});
    NotesTitle->setText(kNewPageTitle);
    LastUpdate->clear();
    NotesId = -1;
    hasDataChanged = false;
}

void NotesContainer::SetText(const QString& text) {
    // Without the blocker textChanged would set hasDataChanged, and merely looking at a page would
    // lead to a save.
    const QSignalBlocker quiet(MyNotes);
    MyNotes->setPlainText(text);
}

bool NotesContainer::SaveNotes() {
    const qint64 relativeId = m_page.RelativeId;
    if (relativeId < 0) return false;
    const QString now = Globals::NotePageNow();
    const QString text = MyNotes->toPlainText();
    try {
        // Asking for both ids checks that the page still exists and belongs to this relative. A
        // page deleted in the meantime gives no row, and its text is then inserted as a new page
        // instead of updating nothing.
        const RowSet stored = App::db->Query(
            "SELECT Research_Notes FROM RelativeNotes WHERE Id = ? AND RelativeId = ?",
            {NotesId, relativeId});
        const bool shownIsOwn = NotesId >= 0 && !stored.AfterLastRow();
        const std::optional<bool> writes =
            shownIsOwn ? WritesTypedNotes(stored.Text("Research_Notes"), text) : true;
        // The user cancelled: hasDataChanged stays set and the typed text stays in the area, so
        // SavePending keeps the caller from leaving the page.
        if (!writes) return false;
        // This still counts as a successful save: LoadNotes below replaces the typed text with the
        // stored one.
        if (!*writes) {
            // The stored page stays as it is.
        } else if (shownIsOwn)
            App::db->Execute(
                "UPDATE RelativeNotes SET Research_Notes = ?, DateUpdated = ? WHERE Id = ?",
                {text, now, NotesId});
        else
            NotesId = App::db->InsertRow(
                "RelativeNotes", {"RelativeId", "DateCreated", "DateUpdated", "Research_Notes"},
                {relativeId, now, now, text});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SaveNotes", error, false);
        return false;
    }
    // LoadNotes can return early without a current profile and would then leave the flag set, so
    // it is cleared here first.
    hasDataChanged = false;
    LoadNotes(NotesId);
    return true;
}

// Compares three texts: the one read into theNotes, the one stored now and the one typed. If "A"
// was read and "A" is still stored, typing "B" is written without a question. If "C" is stored by
// now, the user is asked, unless the typed text is "C" too.
std::optional<bool> NotesContainer::WritesTypedNotes(const QString& stored,
                                                     const QString& typed) const {
    // Only when theNotes stands on the page being saved is there a text as read to compare with;
    // otherwise the typed text is written.
    const bool readShown = theNotes && !theNotes->BeforeFirstRow() && !theNotes->AfterLastRow() &&
                           theNotes->Integer("Id") == NotesId;
    if (!readShown || stored == theNotes->Text("Research_Notes") || stored == typed) return true;
    switch (Globals::AskWhichToKeep("relative's research notes", stored, typed)) {
        case Globals::Kept::Mine:
            return true;
        case Globals::Kept::Stored:
            return false;
        case Globals::Kept::Neither:
            break;
    }
    return std::nullopt;
}

void NotesContainer::AppendNotes(const QString& text) {
    MyNotes->setFocus();
    MyNotes->moveCursor(QTextCursor::End);
    MyNotes->insertPlainText(text);
    MyNotes->moveCursor(QTextCursor::End);
}

void NotesContainer::ClearNotes() {
    theNotes.reset();
    ShowUnsavedPage();
    // Replaces the title that ShowUnsavedPage has just set, so this must come after it.
    NotesTitle->setText("Add Research Notes");
}

void NotesContainer::SetNotesFocus() {
    MyNotes->setFocus();
    MyNotes->moveCursor(QTextCursor::End);
}

bool NotesContainer::SavePending() { return !hasDataChanged || SaveNotes(); }

// Saving comes before the move because SaveNotes reads the pages again and puts theNotes back on
// the saved page. A move made earlier would be lost.
void NotesContainer::GoTo(void (*move)(RowSet&)) {
    if (!SavePending()) return;
    // An unsaved page of a relative without stored pages has no rows to move through.
    if (!theNotes || theNotes->AfterLastRow()) return;
    move(*theNotes);
    DisplayNote();
}

void NotesContainer::btnGoBack1_MouseUp(int, int) { GoTo(ToOldestPage); }

void NotesContainer::btnGoBack_MouseUp(int, int) { GoTo(ToOlderPage); }

void NotesContainer::btnGoForward_MouseUp(int, int) { GoTo(ToNewerPage); }

void NotesContainer::btnGoForward1_MouseUp(int, int) { GoTo(ToNewestPage); }

void NotesContainer::btnNewPage_MouseUp(int, int) {
    // The text of the current page must be stored before the area is emptied for the new one.
    if (!SavePending()) return;
    SetText({});
    // An id of -1 makes SaveNotes insert a row instead of overwriting the page shown until now.
    // The new page is therefore stored at once, still empty, and typing later updates it.
    NotesId = -1;
    if (!SaveNotes()) return;
    // SaveNotes has just shown the stored page with its dates; the title and the empty date label
    // replace them until the page is shown again.
    NotesTitle->setText(kNewPageTitle);
    LastUpdate->clear();
}

void NotesContainer::btnDelete_MouseUp(int, int) {
    if (!Globals::YesNo("Delete Page?",
                        "Do you want to delete this page from the Relative's research notes?"))
        return;
    App::dbExecute("DELETE FROM RelativeNotes WHERE Id = ? AND RelativeId = ?",
                   {NotesId, m_page.RelativeId});
    // The deleted row is still in theNotes, so the pages are read again. Pending edits of the
    // deleted page are dropped without a save.
    LoadNotes(-1);
}

void NotesContainer::addNotes_MouseUp(int, int) { AppendNotes("\n-----\n"); }

// Turns double quotes into single ones when the key is released. The whole text is searched, so
// quotes that were pasted earlier change as well.
void NotesContainer::MyNotes_KeyUp(const QString& key) {
    if (key != "\"") return;
    QTextCursor caret = MyNotes->textCursor();
    // setPlainText puts the caret at the start, so its position is kept and restored. One
    // character replaces one character, so a caret at 5 is still behind the same character
    // afterwards.
    const int position = caret.position();
    MyNotes->setPlainText(MyNotes->toPlainText().replace('"', '\''));
    caret = MyNotes->textCursor();
    caret.setPosition(position);
    MyNotes->setTextCursor(caret);
}
