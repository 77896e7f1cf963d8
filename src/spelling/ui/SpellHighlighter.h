#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextLayout>

class SpellChecker;

// Underlines the misspelt words of a document with a red wave. The wave is a
// display format only: the document's text and formats stay as they are.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

  public:
    explicit SpellHighlighter(QTextDocument* document, SpellChecker& checker);

    // The highlighter of a document, if it has one.
    static SpellHighlighter* Of(const QTextDocument* document);
    SpellChecker& Checker() const { return m_checker; }
    // Checks the whole document again. Like every recheck of the highlighter
    // it tells no one that the text changed, since it did not.
    void Recheck();

  protected:
    void highlightBlock(const QString& text) override;

  private:
    QList<QTextLayout::FormatRange> Misspelt(const QString& text) const;
    void RehighlightWord(const QString& word);
    // Marks the paragraphs that hold the text, every one for an empty text.
    void Remark(const QString& holding);

    SpellChecker& m_checker;
    QTextCharFormat m_misspelt;
    bool m_unmarked = false;
};
