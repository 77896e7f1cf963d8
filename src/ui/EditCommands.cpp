/*
 * Carries out editing commands on three kinds of text control that share no text interface in Qt.
 * StateOf reduces a widget to a few flags, CanApply judges a command from them, and Apply asks
 * CanApply before handing the widget to the helper for its kind. Cut, Copy and Paste move their
 * text through the platform layer, apart from a narrative area, which does its own pasting.
 */
#include "ui/EditCommands.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <optional>
#include <type_traits>

#include "app/Platform.h"
#include "reports/ui/NarrativeTextArea.h"

namespace EditCommands {

namespace {

// What the commands need to know of a text control, whatever its kind.
struct TextState {
    bool editable = false;
    bool hasText = false;
    bool hasSelection = false;
    bool canUndo = false;
    bool canCopy = false;  // false for hidden (password) text
};

// One template serves QTextEdit and QPlainTextEdit, which offer the same calls but have no common
// base class that declares them.
template <class Edit>
TextState DocumentState(const Edit* edit) {
    TextState state;
    state.editable = !edit->isReadOnly();
    state.hasText = !edit->document()->isEmpty();
    state.hasSelection = edit->textCursor().hasSelection();
    // The document's undo history can outlast a switch to read-only, so both are tested.
    state.canUndo = state.editable && edit->document()->isUndoAvailable();
    state.canCopy = state.hasSelection;
    return state;
}

// Gives nothing for a null widget or one of another kind, which is how IsTextControl tells them
// apart.
std::optional<TextState> StateOf(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        TextState state;
        state.editable = !line->isReadOnly();
        state.hasText = !line->text().isEmpty();
        state.hasSelection = line->hasSelectedText();
        state.canUndo = state.editable && line->isUndoAvailable();
        // With a selection in an editable password field, canCopy is false while hasSelection is
        // true: Cut and Copy are refused, but Clear is still allowed.
        state.canCopy = state.hasSelection && line->echoMode() == QLineEdit::Normal;
        return state;
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return DocumentState(text);
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return DocumentState(plain);
    return std::nullopt;
}

void CopyText(const QString& text) {
    Platform::Current().SetClipboard(text, {});
}

QString ClipboardText() {
    return Platform::Current().ClipboardText();
}

template <class Edit>
void ApplyToDocument(Command command, Edit* edit) {
    QTextCursor cursor = edit->textCursor();
    switch (command) {
        case Command::Undo:
            edit->undo();
            break;
        case Command::Cut:
            CopyText(cursor.selection().toPlainText());
            // The cursor is a copy, but edits made through it change the control's document and
            // can be undone.
            cursor.removeSelectedText();
            break;
        case Command::Copy:
            CopyText(cursor.selection().toPlainText());
            break;
        case Command::Paste:
            // The narrative check is compiled for QTextEdit alone; a plain text edit goes straight
            // to the insertion below.
            if constexpr (std::is_same_v<Edit, QTextEdit>) {
                // The styled documents filter what is pasted into them.
                if (auto* narrative = qobject_cast<NarrativeTextArea*>(edit)) {
                    narrative->PasteFromClipboard();
                    break;
                }
            }
            edit->insertPlainText(ClipboardText());
            break;
        case Command::Clear:
            cursor.removeSelectedText();
            break;
        case Command::SelectAll:
            edit->selectAll();
            break;
    }
}

void ApplyToLine(Command command, QLineEdit* line) {
    switch (command) {
        case Command::Undo:
            line->undo();
            break;
        case Command::Cut:
            CopyText(line->selectedText());
            // With nothing selected, del would remove the character after the cursor; Apply gets
            // here only when there is a selection.
            line->del();
            break;
        case Command::Copy:
            CopyText(line->selectedText());
            break;
        case Command::Paste:
            // Replaces the selection, if there is one.
            line->insert(ClipboardText());
            break;
        case Command::Clear:
            line->del();
            break;
        case Command::SelectAll:
            line->selectAll();
            break;
    }
}

}  // namespace

bool IsTextControl(const QWidget* widget) {
    return StateOf(widget).has_value();
}

bool CanApply(Command command, const QWidget* widget) {
    const std::optional<TextState> state = StateOf(widget);
    if (!state) return false;
    switch (command) {
        case Command::Undo:
            return state->canUndo;
        case Command::Cut:
            return state->editable && state->canCopy;
        case Command::Copy:
            return state->canCopy;
        case Command::Paste:
            return state->editable && !ClipboardText().isEmpty();
        case Command::Clear:
            return state->editable && state->hasSelection;
        // Needs no editable control, so read-only text can be selected and then copied.
        case Command::SelectAll:
            return state->hasText;
    }
    return false;
}

void Apply(Command command, QWidget* widget) {
    // The helpers make no checks of their own and rely on this one.
    if (!CanApply(command, widget)) return;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        ApplyToLine(command, line);
    else if (auto* text = qobject_cast<QTextEdit*>(widget))
        ApplyToDocument(command, text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        ApplyToDocument(command, plain);
}

}  // namespace EditCommands
