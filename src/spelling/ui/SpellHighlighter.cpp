#include "spelling/ui/SpellHighlighter.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

#include "spelling/SpellChecker.h"
#include "spelling/SpellWords.h"

SpellHighlighter::SpellHighlighter(QTextDocument* document, SpellChecker& checker)
    : QSyntaxHighlighter(document), m_checker(checker) {
    m_misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_misspelt.setUnderlineColor(Qt::red);
    connect(&m_checker, &SpellChecker::WordAccepted, this, &SpellHighlighter::RehighlightWord);
    // Now rather than later, when a check would report a change of the text.
    if (!document->isEmpty()) Recheck();
}

void SpellHighlighter::Recheck() {
    const QSignalBlocker quiet(document());
    rehighlight();
}

SpellHighlighter* SpellHighlighter::Of(const QTextDocument* document) {
    return document ? document->findChild<SpellHighlighter*>(QString(), Qt::FindDirectChildrenOnly)
                    : nullptr;
}

void SpellHighlighter::highlightBlock(const QString& text) {
    if (!m_checker.IsOn()) return;
    for (const SpellWords::Span& word : SpellWords::InText(text)) {
        if (!m_checker.IsRight(text.mid(word.start, word.length)))
            setFormat(word.start, word.length, m_misspelt);
    }
}

void SpellHighlighter::RehighlightWord(const QString& word) {
    if (!document()) return;
    const QSignalBlocker quiet(document());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(word, Qt::CaseInsensitive)) rehighlightBlock(block);
    }
}
