/*
 * Lets a test describe a document as plain values, build it with Qt and reduce any document to
 * values that can be compared with ==. Build turns paragraphs and runs into blocks and formatted
 * text; Text, Letters and Styles go the other way. Styles are resolved against the default font,
 * so documents to be compared must both have been through Prepare.
 */
#pragma once

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

#include "reports/RtfRunStyle.h"

// Documents for the codec's tests: built run by run, and read back as texts,
// alignments and per-character styles.
namespace RtfDocuments {

struct TextRun {
    QString text;
    RtfRunStyle style;
};
struct Paragraph {
    Qt::Alignment alignment;  // 0: never set
    QVector<TextRun> runs;
};

inline void Prepare(QTextDocument& document) {
    QFont font("Georgia");
    // 12 points are the 24 half-points that run styles count in.
    font.setPointSize(12);
    document.setDefaultFont(font);
}

inline void Build(QTextDocument& document, const QVector<Paragraph>& paragraphs) {
    Prepare(document);
    QTextCursor cursor(&document);
    for (qsizetype index = 0; index < paragraphs.size(); ++index) {
        const Paragraph& paragraph = paragraphs.at(index);
        // A new document already has one block, which takes the first paragraph. The empty formats
        // keep a later block from inheriting the alignment and character format before it.
        if (index > 0) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        // Zero leaves the property unset, which Qt reports as left, so Letters gives L for it.
        if (paragraph.alignment) {
            QTextBlockFormat format;
            format.setAlignment(paragraph.alignment);
            cursor.setBlockFormat(format);
        }
        for (const TextRun& run : paragraph.runs) cursor.insertText(run.text, run.style.Format());
    }
}

// The blocks' texts, joined with "\n"; unlike toPlainText, no-break spaces stay.
inline QString Text(const QTextDocument& document) {
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join('\n');
}

inline QString Letters(const QTextDocument& document) {
    QString letters;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // An alignment that is neither centred nor right, justified included, counts as L.
        letters += alignment & Qt::AlignHCenter ? 'C' : alignment & Qt::AlignRight ? 'R' : 'L';
    }
    return letters;
}

// The style of every character, paragraph by paragraph.
inline QVector<RtfRunStyle> Styles(const QTextDocument& document) {
    QVector<RtfRunStyle> styles;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const RtfRunStyle style =
                RtfRunStyle::Of(it.fragment().charFormat(), document.defaultFont());
            // One entry per UTF-16 unit, so an emoji adds two. Repeating the style makes the
            // outcome independent of how Qt splits equal text into fragments.
            for (int c = 0; c < it.fragment().length(); ++c) styles.append(style);
        }
    }
    return styles;
}

inline RtfRunStyle StyleAt(const QTextDocument& document, int position) {
    // QTextCursor takes a non-const document, but the cursor only reads here.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // charFormat describes the character before the cursor, so the cursor goes one past the wanted
    // character.
    cursor.setPosition(position + 1);
    return RtfRunStyle::Of(cursor.charFormat(), document.defaultFont());
}

}  // namespace RtfDocuments
