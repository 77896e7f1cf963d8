/*
 * Builds and edits a narrative held in a QTextDocument. Text is appended first and formatted
 * afterwards: Append leaves an empty last paragraph after a closing line break, ParagraphCount
 * does not count it, and so the styling methods reach the line just added. Paragraph turns
 * positions into text blocks for all work by position, including the alignment record, a list of
 * letters joined by "~". The methods that take a cursor work on the user's selection instead, and
 * the two that indent set it again afterwards.
 */
#include "reports/NarrativeDocument.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

#include "common/TextHelpers.h"

namespace {

QTextCursor Select(QTextDocument& document, const QTextBlock& block) {
    QTextCursor cursor(&document);
    cursor.setPosition(block.position());
    // A block's length includes its paragraph separator; leaving that out keeps the selection
    // inside this block and, for the last block, inside the document.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    return cursor;
}

void SetAlignment(const QTextBlock& block, Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Merging changes the alignment alone and keeps the block's other properties, such as margins.
    QTextCursor(block).mergeBlockFormat(format);
}

// The alignment that a record's letter names, if any.
std::optional<Qt::Alignment> AlignmentOf(const QString& letter) {
    const QString upper = letter.toUpper();
    if (upper == "L") return Qt::AlignLeft;
    if (upper == "C") return Qt::AlignHCenter;
    if (upper == "R") return Qt::AlignRight;
    return std::nullopt;
}

bool IsAligned(const QTextBlock& block, Qt::Alignment alignment) {
    const QTextBlockFormat format = block.blockFormat();
    // A paragraph with no alignment set does not count as left-aligned here, so the letter L still
    // gives it an explicit one.
    return format.hasProperty(QTextFormat::BlockAlignment) &&
           format.intProperty(QTextFormat::BlockAlignment) == int(alignment);
}

QChar Letter(const QTextBlock& block) {
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter) return 'C';
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing)) return 'R';
    // Whatever is neither centred nor right-aligned is recorded as left, justified text included.
    return 'L';
}

bool Has(const QTextCharFormat& format, NarrativeDocument::Attribute attribute) {
    switch (attribute) {
        case NarrativeDocument::Attribute::Bold:
            // DemiBold already counts as bold, so Toggle turns such text back to normal weight.
            return format.fontWeight() >= QFont::DemiBold;
        case NarrativeDocument::Attribute::Italic:
            return format.fontItalic();
        case NarrativeDocument::Attribute::Underline:
            return format.fontUnderline();
    }
    return false;
}

QTextCharFormat Setting(NarrativeDocument::Attribute attribute, bool on) {
    // The format holds just the one property, so merging it leaves the text's other attributes
    // alone.
    QTextCharFormat format;
    switch (attribute) {
        case NarrativeDocument::Attribute::Bold:
            format.setFontWeight(on ? QFont::Bold : QFont::Normal);
            break;
        case NarrativeDocument::Attribute::Italic:
            format.setFontItalic(on);
            break;
        case NarrativeDocument::Attribute::Underline:
            format.setFontUnderline(on);
            break;
    }
    return format;
}

// Looks for one fragment without the attribute. Both ends are exclusive: for a selection from 5 to
// 10, a fragment covering 2 to 5 is skipped, as is one that starts at 10. A selection without
// text, such as empty paragraphs, gives true.
bool AllSelectedHave(const QTextCursor& cursor, NarrativeDocument::Attribute attribute) {
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = cursor.document()->findBlock(start);
         block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            if (!Has(fragment.charFormat(), attribute)) return false;
        }
    }
    return true;
}

// Where each line of the selection starts: the selection's start, then every
// paragraph start up to its end.
QVector<int> LineStarts(const QTextCursor& cursor) {
    // The first entry may lie in the middle of a paragraph. A paragraph that starts exactly at the
    // selection's end is included; Unindent leaves that one out again.
    const int end = cursor.selectionEnd();
    QVector<int> starts = {cursor.selectionStart()};
    for (QTextBlock block = cursor.document()->findBlock(starts.first()).next();
         block.isValid() && block.position() <= end; block = block.next())
        starts.append(block.position());
    return starts;
}

void Reselect(QTextCursor& cursor, int start, int end) {
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
}

const QStringList kUnderlinedHeadings = {"Family Group ICW Relatives",
                                         "Family Group Relatives Mutually ICW Each Other",
                                         "Triangulated Relatives", "Triangulated DNA Segments"};

}  // namespace

qint64 NarrativeDocument::ParagraphCount() const {
    const QTextBlock last = m_document.lastBlock();
    // An empty block still has length 1 for its separator. "A\nB\n" makes three blocks and counts
    // as 2, and an empty document counts as 0.
    return m_document.blockCount() - (last.length() <= 1 ? 1 : 0);
}

// Positions count from 0, and the count itself is accepted as another name for the last paragraph:
// with three paragraphs, both 2 and 3 give the third. Anything outside, or an empty document,
// gives an invalid block that callers must check.
QTextBlock NarrativeDocument::Paragraph(qint64 position) const {
    const qint64 count = ParagraphCount();
    if (position < 0 || position > count || count == 0) return {};
    return m_document.findBlockByNumber(int(position == count ? count - 1 : position));
}

void NarrativeDocument::Append(const QString& text) {
    // "\r\n" stands first in the pattern so that the pair counts as one break, not two.
    static const QRegularExpression breaks("\r\n|\r|\n");
    QTextCursor cursor(&m_document);
    cursor.movePosition(QTextCursor::End);
    const QStringList lines = text.split(breaks);
    for (qsizetype line = 0; line < lines.size(); ++line) {
        // The explicit empty formats keep a new paragraph from inheriting the centring or bold
        // type of the one before it.
        if (line > 0) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(lines.at(line), QTextCharFormat());
    }
}

void NarrativeDocument::AlignIt(const QString& letter, qint64 position) {
    const QTextBlock block = Paragraph(position);
    const std::optional<Qt::Alignment> alignment = AlignmentOf(letter);
    // An unknown letter or an invalid position leaves the document unchanged.
    if (block.isValid() && alignment) SetAlignment(block, *alignment);
}

QString NarrativeDocument::AlignmentRecord() const {
    const qint64 count = ParagraphCount();
    QStringList letters;
    // The letters follow Paragraph's numbering from position 1, so ApplyAlignmentRecord must count
    // in the same way.
    for (qint64 position = 1; position <= count; ++position)
        letters.append(Letter(Paragraph(position)));
    return letters.join('~');
}

void NarrativeDocument::ApplyAlignmentRecord(const QString& record) {
    const QStringList letters = record.split('~');
    const qint64 count = ParagraphCount();
    // One change at most, and none for the paragraphs that are aligned so
    // already (as a stored document's RTF has them): the layout and the spell
    // check then go over the text once, not once a paragraph.
    QTextCursor whole(&m_document);
    bool changing = false;
    for (qint64 position = 1; position <= count && position <= letters.size() - 1; ++position) {
        const QTextBlock block = Paragraph(position);
        const std::optional<Qt::Alignment> alignment = AlignmentOf(letters.at(position - 1));
        if (!alignment || IsAligned(block, *alignment)) continue;
        // The edit block is opened at the first paragraph that really changes, and changing makes
        // sure it is closed exactly when it was opened.
        if (!changing) whole.beginEditBlock();
        changing = true;
        SetAlignment(block, *alignment);
    }
    if (changing) whole.endEditBlock();
}

// The given format is merged into the paragraph's text, so properties it does not set stay as they
// are.
void NarrativeDocument::StyleParagraph(qint64 position, const QTextCharFormat& format,
                                       bool centre) {
    const QTextBlock block = Paragraph(position);
    if (!block.isValid()) return;
    Select(m_document, block).mergeCharFormat(format);
    if (centre) SetAlignment(block, Qt::AlignHCenter);
}

void NarrativeDocument::BoldAndCenter(bool underline) {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    if (underline) format.setFontUnderline(true);
    // The count as a position means the last counted paragraph, so this must follow the Append of
    // the line it is meant for.
    StyleParagraph(ParagraphCount(), format, true);
}

void NarrativeDocument::Boldit() {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    StyleParagraph(ParagraphCount(), format, false);
}

void NarrativeDocument::AddNarrativeTitle(const QStringList& lines) {
    for (const QString& line : lines) {
        Append(line + "\n");
        BoldAndCenter(false);
    }
    // Leaves one empty line between the title and what is appended next.
    Append("\n");
}

// The pieces between "~" become paragraphs in turn. The first two form the centred, bold heading;
// a later piece is styled by the words it starts with. The styling goes to the last paragraph,
// which is the piece itself as long as it has no line break inside.
void NarrativeDocument::ReformatNarrative(const QString& text) {
    const QStringList pieces = text.split('~');
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const QString& piece = pieces.at(index);
        Append(piece + "\n");
        if (index == 0) continue;
        if (index == 1) {
            QTextCursor all(&m_document);
            // Bold covers everything in the document so far. Later pieces are not affected,
            // because Append inserts them with an empty character format.
            all.select(QTextCursor::Document);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            all.mergeCharFormat(bold);
            AlignIt("C", 0);
            AlignIt("C", 1);
            continue;
        }
        for (const QString& heading : kUnderlinedHeadings) {
            if (Globals::StartsWith(piece, heading)) BoldAndCenter(true);
        }
        if (Globals::StartsWith(piece, "Name")) Boldit();
        if (Globals::StartsWith(piece, "Comments")) BoldAndCenter(true);
        if (Globals::StartsWith(piece, "DNA Confirmation")) BoldAndCenter(false);
    }
}

void NarrativeDocument::ResetFont(const QFont& font) {
    QTextCursor all(&m_document);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    // Only family and size are merged, so bold, italic, underline and alignment survive.
    format.setFontFamilies({font.family()});
    format.setFontPointSize(font.pointSizeF());
    all.mergeCharFormat(format);
}

void NarrativeDocument::Toggle(QTextCursor& cursor, Attribute attribute) {
    // A selection that has the attribute only in part is switched on throughout, and a second call
    // then switches it off. Without a selection, the format at the cursor decides.
    const bool on = cursor.hasSelection() ? !AllSelectedHave(cursor, attribute)
                                          : !Has(cursor.charFormat(), attribute);
    cursor.mergeCharFormat(Setting(attribute, on));
}

void NarrativeDocument::AlignSelection(QTextCursor& cursor, Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

void NarrativeDocument::Indent(QTextCursor& cursor) {
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QVector<int> starts = LineStarts(cursor);
    QTextCursor edit(cursor);
    edit.beginEditBlock();
    // Going from the last line to the first keeps the positions still to be visited valid, since
    // an insertion shifts only the text behind it.
    for (auto at = starts.crbegin(); at != starts.crend(); ++at) {
        edit.setPosition(*at);
        edit.insertText("\t");
    }
    edit.endEditBlock();
    // The end moves by one tab for each line: "ab\ncd" selected from 0 to 5 has its lines at 0 and
    // 3 and is selected from 0 to 7 afterwards.
    Reselect(cursor, start, end + int(starts.size()));
}

// Takes at most one tab from each line, again from the last to the first. "\tab\n\tcd" selected
// from 0 to 7 loses the tabs at 4 and 0, and the selection then ends at 5. Without a selection
// nothing is removed.
void NarrativeDocument::Unindent(QTextCursor& cursor) {
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QVector<int> starts = LineStarts(cursor);
    QTextDocument& document = *cursor.document();
    QTextCursor edit(cursor);
    int removed = 0;
    edit.beginEditBlock();
    for (auto at = starts.crbegin(); at != starts.crend(); ++at) {
        // The selected part of a line that starts at the selection's end is empty.
        if (*at >= end) continue;
        // For the first line this is the character at the selection's start, which need not be the
        // start of its paragraph.
        if (document.characterAt(*at) != '\t') continue;
        edit.setPosition(*at);
        edit.deleteChar();
        ++removed;
    }
    edit.endEditBlock();
    Reselect(cursor, start, std::max(start, end - removed));
}

void NarrativeDocument::ReplaceWholeText(const QString& text, const QString& replacement) {
    if (text.isEmpty()) return;
    // The next search starts behind the inserted text, so a replacement that contains the search
    // word, such as "Ann Lee" for "Ann", is not found again. Without the case-sensitive flag, Qt
    // matches regardless of case.
    for (QTextCursor found = m_document.find(text, 0, QTextDocument::FindWholeWords);
         !found.isNull(); found = m_document.find(text, found, QTextDocument::FindWholeWords))
        found.insertText(replacement, found.charFormat());
}
