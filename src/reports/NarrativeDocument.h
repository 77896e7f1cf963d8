#pragma once

#include <QString>
#include <QStringList>
#include <QTextBlock>

class QFont;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// A report or working document as paragraphs: paragraph 0 is the first line;
// a line break at the very end ends the last paragraph without starting
// another, and position N (the paragraph count) names the last paragraph too.
class NarrativeDocument {
  public:
    enum class Attribute { Bold, Italic, Underline };

    explicit NarrativeDocument(QTextDocument& document) : m_document(document) {}

    qint64 ParagraphCount() const;
    // The paragraph at the position; an invalid block beyond N or below 0.
    QTextBlock Paragraph(qint64 position) const;

    // Appends the text unformatted: "\n", "\r\n" and "\r" start new paragraphs
    // without their alignment.
    void Append(const QString& text);

    // "L", "C" or "R" in any case aligns the paragraph; anything else and
    // positions beyond N change nothing.
    void AlignIt(const QString& letter, qint64 position);
    // The letter of each paragraph from position 1 to N, joined with "~"; a
    // paragraph never aligned, or justified, counts as left.
    QString AlignmentRecord() const;
    // Letter k aligns paragraph k + 1, while there is such a paragraph; the
    // record's last letter is never applied.
    void ApplyAlignmentRecord(const QString& record);

    // The characters of the paragraph get the format's properties; the
    // paragraph is centred when asked. Nothing is switched off.
    void StyleParagraph(qint64 position, const QTextCharFormat& format, bool centre);
    // The last paragraph bold and centred, underlined too when asked.
    void BoldAndCenter(bool underline);
    // The last paragraph bold.
    void Boldit();
    // The title block: each line bold and centred, then an empty line.
    void AddNarrativeTitle(const QStringList& lines);
    // Appends an older report's lines ("~" between them) and styles its title
    // and section lines.
    void ReformatNarrative(const QString& text);
    // Every character in the font's family and size; other formats stay.
    void ResetFont(const QFont& font);
    // Every whole occurrence of the text, letter case aside, replaced in the
    // format of the text it replaces.
    void ReplaceWholeText(const QString& text, const QString& replacement);

    // Sets the attribute on the selection when any selected character lacks
    // it, else clears it; without a selection, for what is typed next.
    static void Toggle(QTextCursor& cursor, Attribute attribute);
    // Aligns every paragraph that the selection touches.
    static void AlignSelection(QTextCursor& cursor, Qt::Alignment alignment);
    // A tab before each line of the selection (the first line starts at the
    // selection's start), or one leading tab less; the selection then covers
    // the same lines.
    static void Indent(QTextCursor& cursor);
    static void Unindent(QTextCursor& cursor);

  private:
    QTextDocument& m_document;
};
