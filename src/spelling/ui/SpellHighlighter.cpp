#include "spelling/ui/SpellHighlighter.h"

#include <QScopedValueRollback>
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
    if (document->isEmpty()) return;
    // Qt's own first pass, due later, would report a change of the text and lay
    // out each paragraph on its own: it runs now and marks nothing, which
    // changes nothing, and the marks follow in one pass.
    {
        const QScopedValueRollback unmarked(m_unmarked, true);
        const QSignalBlocker quiet(document);
        rehighlight();
    }
    Recheck();
}

void SpellHighlighter::Recheck() { Remark({}); }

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
    if (m_unmarked) return;
    for (const QTextLayout::FormatRange& range : Misspelt(text))
        setFormat(range.start, range.length, range.format);
}

void SpellHighlighter::RehighlightWord(const QString& word) { Remark(word); }

// Sets the paragraphs' underlines itself and has them laid out again in one
// pass: QSyntaxHighlighter lays out each paragraph on its own, which in a long
// shown document takes seconds.
void SpellHighlighter::Remark(const QString& holding) {
    if (!document()) return;
    int from = -1;
    int to = -1;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (!holding.isEmpty() && !text.contains(holding, Qt::CaseInsensitive)) continue;
        const QList<QTextLayout::FormatRange> ranges = Misspelt(text);
        if (ranges == block.layout()->formats()) continue;
        block.layout()->setFormats(ranges);
        if (from < 0) from = block.position();
        to = block.position() + block.length();
    }
    if (from >= 0) document()->markContentsDirty(from, to - from);
}
