/*
 * Builds a small fixed-layout dialog and runs the note replacement from it. The member
 * initialisers create the controls through the helpers below; the constructor then sets the tab
 * order, starts the resizer, connects the signals and places the window. Writing happens only in
 * btnGo_Action, which hands both texts to NotesReplacement and closes the dialog once a count
 * comes back.
 */
#include "maintenance/ui/NotesReplace.h"

#include <QLabel>
#include <QPushButton>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "maintenance/NotesReplacement.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// The rectangles given to the controls are laid out for this size, which is also the one passed to
// the resizer and to PlaceWindow.
constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 154;

// Returns the control's own type, so that a helper can go on setting it up. The parent set here
// owns the control and deletes it.
template <class Control>
Control* Place(Control* control, QWidget* parent, const QRect& place, const QString& name) {
    control->setParent(parent);
    control->setGeometry(place);
    control->setObjectName(name);
    control->setFont(Fonts::Georgia());
    return control;
}

// Rectangle1 is the first member and so the first child created, which puts the frame beneath the
// controls made after it.
RectangleShape* Frame(QWidget* parent) {
    auto* frame = Place(new RectangleShape, parent, {0, 0, 320, 155}, "Rectangle1");
    frame->SetBorderWidth(5);
    frame->SetTopLeftColor({0x40, 0x80, 0x80});
    frame->SetBottomRightColor({0xAA, 0xD5, 0xD5});
    frame->SetFillColor({0xEC, 0xEC, 0xEC});
    return frame;
}

QLabel* Explanation(QWidget* parent) {
    auto* label = Place(new QLabel("Replace Old Values in MRCA notes with New Values for ALL "
                                   "Relative records.  Backup first!"),
                        parent, {11, 20, 298, 36}, "Label1");
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

CustomTextField* Field(QWidget* parent, int top, const QString& name, const QString& hint) {
    auto* field = Place(new CustomTextField, parent, {20, top, 280, 22}, name);
    field->setPlaceholderText(hint);
    return field;
}

QPushButton* Button(QWidget* parent, const QRect& place, const QString& name,
                    const QString& caption) {
    auto* button = Place(new QPushButton(caption), parent, place, name);
    // In a QDialog, Enter would otherwise press an auto-default button; with both flags off, Enter
    // in a field does not start a replacement that way.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

NotesReplace::NotesReplace(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Rectangle1(Frame(this)),
      Label1(Explanation(this)),
      OldValue(Field(this, 60, "OldValue", "Old Value")),
      NewValue(Field(this, 86, "NewValue", "New Value")),
      btnCancel(Button(this, {56, 120, 81, 22}, "btnCancel", "Cancel")),
      btnGo(Button(this, {149, 120, 115, 22}, "btnGo", "Replace All")) {
    setObjectName("NotesReplace");
    setWindowTitle("Replace MRCA and Research Notes");
    resize(kDesignWidth, kDesignHeight);
    // Takes Cancel out of the tab chain, which runs from the old value to the new value to Replace
    // All.
    btnCancel->setFocusPolicy(Qt::ClickFocus);
    setTabOrder(OldValue, NewValue);
    setTabOrder(NewValue, btnGo);
    Event_Open();
    ConnectHandlers();
    Globals::PlaceWindow(this, 1.0, {kDesignWidth, kDesignHeight});
    Globals::FitTitle(this);
}

void NotesReplace::ShowReplaceWindow(QWidget* parent) {
    Globals::ShutDown(App::ReplaceWindow);
    NotesReplace window(parent);
    App::ReplaceWindow = &window;
    Globals::ShowWindow(&window);
    // The window lives on this function's stack, so the shared pointer has to be cleared before
    // the return destroys it.
    App::ReplaceWindow = nullptr;
}

void NotesReplace::ConnectHandlers() {
    connect(OldValue, &CustomTextField::KeyUp, this, &NotesReplace::OldValue_KeyUp);
    connect(NewValue, &CustomTextField::KeyUp, this, &NotesReplace::NewValue_KeyUp);
    connect(btnCancel, &QPushButton::clicked, this, &NotesReplace::btnCancel_Action);
    connect(btnGo, &QPushButton::clicked, this, &NotesReplace::btnGo_Action);
}

void NotesReplace::Event_Open() {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    // The window itself takes the focus, so that no field holds it when shown.
    setFocus();
}

void NotesReplace::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ResizeMyControls1.SizAll(this);
}

// Acts when the quote key is reported, with the character already in the text; other keys leave
// the field untouched.
void NotesReplace::OldValue_KeyUp(const QString& key) {
    if (key == "\"") OldValue->setText(Globals::NoDoubleQuote(OldValue->text()));
}

void NotesReplace::NewValue_KeyUp(const QString& key) {
    if (key == "\"") NewValue->setText(Globals::NoDoubleQuote(NewValue->text()));
}

void NotesReplace::btnCancel_Action() { reject(); }

// A database error or an empty Relatives table leaves the dialog open with both texts in place. A
// count closes it after the message, even when the count is 0.
void NotesReplace::btnGo_Action() {
    Globals::SetWaitCursor();
    std::optional<qint64> changed;
    try {
        changed = NotesReplacement::ReplaceInNotes(OldValue->text(), NewValue->text());
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("NotesReplace/btnGo/Pressed", error, false);
        return;
    }
    if (!changed) {
        Globals::ShowMsg("None found");
        return;
    }
    Globals::ShowMsg(QString::number(*changed) + " note values found and replaced");
    accept();
}
