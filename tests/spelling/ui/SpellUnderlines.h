#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// The words that a document's highlighter underlines as misspelt, paragraph by paragraph.
inline QStringList Underlined(const QTextDocument& document) {
    QStringList words;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words.append(block.text().mid(range.start, range.length));
        }
    }
    return words;
}
