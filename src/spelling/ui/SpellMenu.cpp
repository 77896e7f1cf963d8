/*
 * Offers corrections for a misspelt word in a text area's context menu and carries out the one
 * chosen. Attach makes sure the document has a highlighter and, if asked, takes over the area's
 * right click. Each click then builds a SpellMenu that records the word, its place and its
 * suggestions, and AddTo gives the menu entries that work on copies of that record. The text may
 * change before an entry is chosen, so Replace first makes sure that the word is still in its
 * place.
 */
#include "spelling/ui/SpellMenu.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "app/Dialogs.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellWords.h"
#include "spelling/ui/SpellHighlighter.h"

namespace {

template <typename Area>
void AttachTo(Area* area, bool standardMenu) {
    // A document shown in two areas, or attached twice, must not get a second highlighter. The
    // document is the new one's parent and deletes it.
    if (!SpellHighlighter::Of(area->document()))
        new SpellHighlighter(area->document(), SpellChecker::Shared());
    if (!standardMenu) return;
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(area, &QWidget::customContextMenuRequested, area, [area](QPoint at) {
        // createStandardContextMenu leaves the menu to its caller; exec returns only after it has
        // closed, so it can be freed at the end of the handler.
        const std::unique_ptr<QMenu> menu(area->createStandardContextMenu());
        SpellMenu(area, at).AddTo(*menu);
        menu->exec(area->viewport()->mapToGlobal(at));
    });
}

// The format of the character that starts at the position.
QTextCharFormat FormatAt(QTextDocument* document, int position) {
    QTextCursor cursor(document);
    // A cursor's charFormat describes the character before it, hence one position further on.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

}  // namespace

SpellMenu::SpellMenu(QTextEdit* area, QPoint at)
    : SpellMenu(area->document(), area->cursorForPosition(at).position(), area->isReadOnly()) {}

SpellMenu::SpellMenu(QPlainTextEdit* area, QPoint at)
    : SpellMenu(area->document(), area->cursorForPosition(at).position(), area->isReadOnly()) {}

SpellMenu::SpellMenu(QTextDocument* document, int position, bool readOnly) : m_document(document) {
    const SpellHighlighter* highlighter = SpellHighlighter::Of(document);
    // Returning early leaves m_word empty, which AddTo and the three actions take as nothing to
    // do.
    if (!highlighter || readOnly || !highlighter->Checker().IsOn()) return;
    m_checker = &highlighter->Checker();
    const QTextBlock block = document->findBlock(position);
    const QString text = block.text();
    // At counts from the start of the paragraph, m_start from that of the document: in a paragraph
    // that begins at 100, a click at 107 is looked up as 7, and a word found at 5 gives m_start
    // 105.
    const SpellWords::Span word = SpellWords::At(text, position - block.position());
    const QString found = text.mid(word.start, word.length);
    if (found.isEmpty() || m_checker->IsRight(found)) return;
    m_start = block.position() + word.start;
    m_word = found;
    m_suggestions = m_checker->Suggestions(found);
}

void SpellMenu::Attach(QTextEdit* area, bool standardMenu) { AttachTo(area, standardMenu); }

void SpellMenu::Attach(QPlainTextEdit* area, bool standardMenu) { AttachTo(area, standardMenu); }

void SpellMenu::AddTo(QMenu& menu) const {
    if (m_word.isEmpty()) return;
    // Taken before anything is inserted, so that entries put before it keep the order in which
    // they are added. It is null for an empty menu; insertions then go to the end and no closing
    // separator is needed.
    QAction* const first = menu.actions().value(0);
    const auto add = [&](const QString& text, auto handler) {
        auto* action = new QAction(text, &menu);
        // Acts on its own: the menu's owner does not look at it.
        action->setData(true);
        QObject::connect(action, &QAction::triggered, &menu, handler);
        menu.insertAction(first, action);
    };
    // The handlers capture a copy, because the SpellMenu itself may be a temporary that is gone
    // when an entry is chosen, as it is in AttachTo.
    const SpellMenu entries = *this;
    for (const QString& suggestion : m_suggestions)
        add(suggestion, [entries, suggestion] { entries.Replace(suggestion); });
    if (!m_suggestions.isEmpty()) menu.insertSeparator(first);
    add("Add to Dictionary", [entries] { entries.AddToDictionary(); });
    add("Ignore All", [entries] { entries.IgnoreAll(); });
    if (first) menu.insertSeparator(first);
}

bool SpellMenu::WordIsStillThere() const {
    if (!m_document || m_word.isEmpty()) return false;
    // An edit earlier in the document moves the word away from m_start; the text found there then
    // differs and nothing is replaced.
    QTextCursor cursor(m_document);
    cursor.setPosition(m_start);
    cursor.setPosition(m_start + int(m_word.size()), QTextCursor::KeepAnchor);
    return cursor.selectedText() == m_word;
}

void SpellMenu::Replace(const QString& suggestion) const {
    if (!WordIsStillThere() || suggestion.isEmpty()) return;
    // Only the letters that differ are replaced, so a word of several formats
    // keeps each where the letters stay.
    const int oldSize = int(m_word.size());
    const int newSize = int(suggestion.size());
    int prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_word[prefix] == suggestion[prefix]) ++prefix;
    // The suffix may not reach into the prefix. For "leter" and "letter" the prefix is 3 and the
    // suffix stops at 2, so from equals to and only a "t" is inserted; unbounded, the suffix would
    // count the first t again.
    int suffix = 0;
    while (suffix < oldSize - prefix && suffix < newSize - prefix &&
           m_word[oldSize - 1 - suffix] == suggestion[newSize - 1 - suffix])
        ++suffix;
    const int from = m_start + prefix;
    const int to = m_start + oldSize - suffix;
    // When letters are only inserted, the new ones take the format of the letter before them; at
    // the very start of the word there is none, so the first letter's is used.
    const int formatFrom = to > from || prefix == 0 ? from : from - 1;
    const QTextCharFormat format = FormatAt(m_document, formatFrom);
    QTextCursor cursor(m_document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(suggestion.mid(prefix, newSize - prefix - suffix), format);
}

void SpellMenu::AddToDictionary() const {
    if (!m_checker || m_word.isEmpty() || m_checker->AddToDictionary(m_word)) return;
    Globals::ShowMsg("Add to Dictionary failed",
                     "The word is accepted until Tesselkin ends but could not be written to " +
                         m_checker->WordListFile());
}

void SpellMenu::IgnoreAll() const {
    if (m_checker && !m_word.isEmpty()) m_checker->IgnoreAll(m_word);
}
