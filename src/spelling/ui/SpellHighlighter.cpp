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

QList<QTextLayout::FormatRange> SpellHighlighter::Misspelt(const QString& text) const {
    QList<QTextLayout::FormatRange> ranges;
    if (!m_checker.IsOn()) return ranges;
    for (const SpellWords::Span& word : SpellWords::InText(text)) {
        if (!m_checker.IsRight(text.mid(word.start, word.length)))
            ranges.append({word.start, word.length, m_misspelt});
    }
    return ranges;
}

void SpellHighlighter::highlightBlock(const QString& text) {
    for (const QTextLayout::FormatRange& range : Misspelt(text))
        setFormat(range.start, range.length, range.format);
}

// Sets the paragraphs' underlines itself and has them laid out again in one
// pass: rehighlightBlock lays out each paragraph on its own, which in a long
// document takes seconds for a surname found in most paragraphs.
void SpellHighlighter::RehighlightWord(const QString& word) {
    if (!document()) return;
    int from = -1;
    int to = -1;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().contains(word, Qt::CaseInsensitive)) continue;
        const QList<QTextLayout::FormatRange> ranges = Misspelt(block.text());
        if (ranges == block.layout()->formats()) continue;
        block.layout()->setFormats(ranges);
        if (from < 0) from = block.position();
        to = block.position() + block.length();
    }
    if (from >= 0) document()->markContentsDirty(from, to - from);
}
