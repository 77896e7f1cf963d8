/*
 * Extends the rich text editor with its own clipboard, paste and Enter handling, plus the commands
 * that the toolbar calls. Key presses for paste go through PasteFromClipboard into
 * insertFromMimeData, which is also where Qt delivers dropped content, so both are filtered alike.
 * HTML is written to RTF and read back before it is inserted, and plain text has its line breaks
 * made uniform.
 */
#include "reports/ui/NarrativeTextArea.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "app/Platform.h"
#include "reports/Rtf.h"

NarrativeTextArea::NarrativeTextArea(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Shown at all times so that the text width, and with it the line wrapping, does not change
    // once the text outgrows the window.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    // The selection stays visible while a toolbar button is pressed.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
    setPalette(colors);
}

void NarrativeTextArea::PasteFromClipboard() {
    QMimeData data;
    const QString html = Platform::Current().ClipboardHtml();
    const QString text = Platform::Current().ClipboardText();
    if (!html.isEmpty()) data.setHtml(html);
    if (!text.isEmpty()) data.setText(text);
    // With an empty clipboard neither format is set, so nothing is inserted and the selection
    // survives.
    if (canInsertFromMimeData(&data)) insertFromMimeData(&data);
}

void NarrativeTextArea::CopyToClipboard() {
    const QTextCursor cursor = textCursor();
    // Without a selection the clipboard keeps what it had.
    if (cursor.hasSelection())
        Platform::Current().SetClipboard(cursor.selection().toPlainText(), {});
}

void NarrativeTextArea::ToggleSelection(NarrativeDocument::Attribute attribute) {
    QTextCursor cursor = textCursor();
    NarrativeDocument::Toggle(cursor, attribute);
    setTextCursor(cursor);
}

void NarrativeTextArea::AlignSelection(Qt::Alignment alignment) {
    QTextCursor cursor = textCursor();
    // The cursor is a copy, but its changes go straight to the document, so the editor's own
    // selection is not touched.
    NarrativeDocument::AlignSelection(cursor, alignment);
}

void NarrativeTextArea::PutCaretAt(qint64 position) {
    const QTextBlock block = NarrativeDocument(*document()).Paragraph(position);
    QTextCursor cursor = textCursor();
    cursor.setPosition(block.isValid() ? block.position() : 0);
    setTextCursor(cursor);
}

bool NarrativeTextArea::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasHtml() || source->hasText();
}

void NarrativeTextArea::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    if (source->hasHtml()) {
        // Through the codec, which keeps exactly what it writes.
        QTextDocument pasted;
        // Both temporary documents get the editor's default font, so that text without a font of
        // its own is not read as having a different one.
        pasted.setDefaultFont(document()->defaultFont());
        pasted.setHtml(source->html());
        QTextDocument kept;
        kept.setDefaultFont(document()->defaultFont());
        Rtf::Read(QString::fromLatin1(Rtf::Write(pasted)), kept);
        cursor.insertFragment(QTextDocumentFragment(&kept));
    } else {
        static const QRegularExpression breaks("\r\n|\r|\u2028|\u2029");
        // insertText starts a new paragraph at each "\n", so every kind of break in the source
        // ends up as a paragraph.
        cursor.insertText(source->text().replace(breaks, "\n"));
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

void NarrativeTextArea::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        CopyToClipboard();
        // The copy comes first, since removing the selection leaves nothing to copy.
        if (event->matches(QKeySequence::Cut)) textCursor().removeSelectedText();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // QTextEdit would answer Shift+Enter with a line separator inside the same paragraph. The
        // event is rebuilt without Shift, and other modifiers are kept.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        QTextEdit::keyPressEvent(&plain);
        return;
    }
    QTextEdit::keyPressEvent(event);
}
