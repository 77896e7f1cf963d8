/*
 * Checks the editing layer that a narrative report puts over a QTextDocument: appending text,
 * aligning paragraphs, storing alignments as a record, rebuilding older reports and formatting a
 * selection. The tests build a small document, act on it through NarrativeDocument and read the
 * result back as plain text, as one alignment letter per paragraph, or as the style at a character
 * position. Two rules run through them: a final line break opens no further paragraph, and
 * alignment positions reach from 0 to the paragraph count N, where N names the last paragraph
 * again.
 */
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "reports/NarrativeDocument.h"
#include "reports/Rtf.h"
#include "reports/RtfDocuments.h"
#include "support/QtPrinters.h"

namespace {

using namespace RtfDocuments;

class NarrativeDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override { Prepare(document); }
    QString Record() { return narrative.AlignmentRecord(); }
    RtfRunStyle At(int position) const { return StyleAt(document, position); }

    // Must stay above narrative, which is built on it: members are constructed in the order of
    // their declaration.
    QTextDocument document;
    NarrativeDocument narrative{document};
};

TEST_F(NarrativeDocumentTest, AFinalLineBreakEndsTheLastParagraph) {
    struct Case {
        QString text;
        qint64 count;
    };
    for (const Case& c : {Case{"", 0}, Case{"a", 1}, Case{"a\n", 1}, Case{"a\n\n", 2},
                          Case{"\n", 1}, Case{"a\nb", 2}}) {
        document.clear();
        narrative.Append(c.text);
        EXPECT_EQ(narrative.ParagraphCount(), c.count) << c.text.toStdString();
    }
    document.clear();
    // The three kinds of line break each end one paragraph, which gives a, b and c at positions 0
    // to 2.
    narrative.Append("a\r\nb\rc\n");
    EXPECT_EQ(narrative.Paragraph(2).text(), "c");
    EXPECT_EQ(narrative.Paragraph(3).text(), "c");  // position N names the last paragraph
    EXPECT_FALSE(narrative.Paragraph(4).isValid());
    EXPECT_FALSE(narrative.Paragraph(-1).isValid());
}

TEST_F(NarrativeDocumentTest, TheRecordHoldsPositionsOneToNAndIsReappliedOneLater) {
    narrative.Append("a\nb\nc\nd\ne");
    // Position 0 is aligned but missing from the record, which starts at 1. The two C's stand for
    // paragraphs 1 and 2, and the fifth letter is the last paragraph, read at position 5.
    for (const qint64 p : {0, 1, 2}) narrative.AlignIt("C", p);
    EXPECT_EQ(Record(), "C~C~L~L~L");

    QTextDocument other;
    NarrativeDocument reloaded(other);
    reloaded.Append("a\nb\nc\nd\ne");
    reloaded.AlignIt("R", 0);
    reloaded.AlignIt("R", 4);
    reloaded.ApplyAlignmentRecord("C~C~L~L~R");
    EXPECT_EQ(Letters(other), "RCCLL");  // paragraph 0 untouched, the last letter unused

    struct Case {
        QString record;
        QString letters;
    };
    // The final letter of a record is not applied, so "c~r" centres paragraph 1 and ignores the r.
    // In the longer record the empty entry leaves paragraph 2 alone, the fifth letter lands on
    // position 5 and centres the last paragraph, and the letters after it lie beyond N. Lower case
    // letters count too.
    for (const Case& c :
         {Case{"c~r", "RCLLR"}, Case{"C~~R~x~C~C~C~C", "RCLRC"}, Case{"", "RLLLR"}}) {
        QTextDocument target;
        NarrativeDocument applied(target);
        applied.Append("a\nb\nc\nd\ne");
        applied.AlignIt("R", 0);
        applied.AlignIt("r", 5);
        applied.ApplyAlignmentRecord(c.record);
        EXPECT_EQ(Letters(target), c.letters) << c.record.toStdString();
    }
    narrative.AlignIt("C", 6);  // beyond N: nothing
    EXPECT_EQ(Record(), "C~C~L~L~L");
}

// The four paragraphs start as L, C, R, L. The record "C~R~L~" describes paragraphs 1 to 3 just as
// they are, so applying it must not signal a change to the document.
TEST_F(NarrativeDocumentTest, AStoredRecordChangesTheRtfsParagraphsAtMostOnce) {
    narrative.Append("a\nb\nc\nd");
    narrative.AlignIt("C", 1);
    narrative.AlignIt("R", 2);
    QTextDocument stored;
    ASSERT_TRUE(Rtf::Read(QString::fromLatin1(Rtf::Write(document)), stored));
    const QByteArray rtf = Rtf::Write(stored);
    int changes = 0;
    QObject::connect(&stored, &QTextDocument::contentsChanged, [&changes] { ++changes; });
    NarrativeDocument(stored).ApplyAlignmentRecord("C~R~L~");
    EXPECT_EQ(changes, 0) << "the paragraphs are aligned so already";
    EXPECT_EQ(Rtf::Write(stored), rtf);

    // Paragraphs that differ change in one step, to what they became one by one.
    const std::unique_ptr<QTextDocument> oneByOne(stored.clone());
    // The copy was taken before the second record is applied, so both documents start equal and
    // their RTF can be compared byte for byte.
    NarrativeDocument byHand(*oneByOne);
    byHand.AlignIt("R", 1);
    byHand.AlignIt("C", 2);
    byHand.AlignIt("R", 3);
    NarrativeDocument(stored).ApplyAlignmentRecord("R~C~R~");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Letters(stored), "LRCR");
    EXPECT_EQ(Rtf::Write(stored), Rtf::Write(*oneByOne));
}

TEST_F(NarrativeDocumentTest, TheTitleBlockIsBoldAndCentredAndWhatFollowsIsPlain) {
    narrative.AddNarrativeTitle({"Ann Doe", "Working Document"});
    narrative.Append("text");
    EXPECT_EQ(Text(document), "Ann Doe\nWorking Document\n\ntext");
    EXPECT_EQ(Letters(document), "CCLL");
    // Position 0 lies in the first title line, 8 is the W of the second, and 26 is the first
    // letter of "text", after the empty paragraph at 25.
    EXPECT_TRUE(At(0).bold);
    EXPECT_FALSE(At(0).underline);
    EXPECT_TRUE(At(8).bold);
    EXPECT_FALSE(At(26).bold);
    // The record begins at paragraph 1, so it shows one C although two lines are centred.
    EXPECT_EQ(Record(), "C~L~L~L");
}

// Each "~" separates two lines of the old report. The opening lines become a bold, centred title,
// and a known heading further down is bold, centred and underlined. The text ends with a line
// break, which is why there are seven letters for six lines.
TEST_F(NarrativeDocumentTest, AnOlderReportIsRebuiltLineByLine) {
    narrative.ReformatNarrative(
        "Doe-Roe~John Doe and Ann Roe~DNA Confirmation~~Triangulated Relatives~plain line");
    EXPECT_EQ(Text(document),
              "Doe-Roe\nJohn Doe and Ann Roe\nDNA Confirmation\n\nTriangulated Relatives\nplain "
              "line\n");
    EXPECT_EQ(Letters(document), "CCCLCLL");
    const int heading = int(narrative.Paragraph(4).position());
    const int plain = int(narrative.Paragraph(5).position());
    EXPECT_TRUE(At(0).bold && !At(0).underline);
    EXPECT_TRUE(At(int(narrative.Paragraph(1).position())).bold);
    EXPECT_TRUE(At(int(narrative.Paragraph(2).position())).bold);
    EXPECT_TRUE(At(heading).bold && At(heading).underline);
    EXPECT_FALSE(At(plain).bold || At(plain).underline);

    document.clear();
    // "name" on the second line is still title and centred, whereas "NAME list" further down is a
    // bold header on the left. Both heading words are recognised whatever their case.
    narrative.ReformatNarrative("Comments~name~comments here~NAME list");
    EXPECT_EQ(Letters(document), "CCCLL");  // the first two lines are the title
    const int header = int(narrative.Paragraph(3).position());
    EXPECT_TRUE(At(header).bold);
    EXPECT_FALSE(At(header).underline);
    EXPECT_TRUE(At(int(narrative.Paragraph(2).position())).underline);
}

TEST_F(NarrativeDocumentTest, TogglesSetWhatAnySelectedCharacterLacksAndClearWhatAllHave) {
    narrative.Append("abcd");
    QTextCursor cursor(&document);
    // The first position drops any selection and the second, with KeepAnchor, selects the
    // characters b and c.
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    NarrativeDocument::Toggle(cursor, NarrativeDocument::Attribute::Bold);
    EXPECT_TRUE(At(1).bold && At(2).bold);
    EXPECT_FALSE(At(0).bold || At(3).bold);
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);  // partly bold: all become bold
    NarrativeDocument::Toggle(cursor, NarrativeDocument::Attribute::Bold);
    EXPECT_TRUE(At(0).bold && At(2).bold);
    // The selection is now bold throughout, so the same call clears it, including the part that
    // was bold from the start.
    NarrativeDocument::Toggle(cursor, NarrativeDocument::Attribute::Bold);
    EXPECT_FALSE(At(0).bold || At(1).bold || At(2).bold);
    NarrativeDocument::Toggle(cursor, NarrativeDocument::Attribute::Italic);
    NarrativeDocument::Toggle(cursor, NarrativeDocument::Attribute::Underline);
    EXPECT_TRUE(At(1).italic && At(1).underline);
    EXPECT_FALSE(At(3).italic || At(3).underline);
}

// Empty lines are indented as well, and the selection grows to take in the new tabs, so that
// repeated calls keep working on the same lines. U+2029 is what Qt puts between paragraphs in
// selectedText().
TEST_F(NarrativeDocumentTest, IndentAndUnindentWorkOnEveryLineOfTheSelection) {
    narrative.Append("one\n\nthree\nfour");
    QTextCursor cursor(&document);
    cursor.setPosition(0);
    cursor.setPosition(int(narrative.Paragraph(2).position()) + 5, QTextCursor::KeepAnchor);
    NarrativeDocument::Indent(cursor);
    EXPECT_EQ(Text(document), "\tone\n\t\n\tthree\nfour");
    EXPECT_EQ(cursor.selectedText(), QString("\tone\u2029\t\u2029\tthree"));
    NarrativeDocument::Indent(cursor);
    NarrativeDocument::Unindent(cursor);
    EXPECT_EQ(Text(document), "\tone\n\t\n\tthree\nfour");

    document.clear();
    narrative.Append("\tone\ntwo\n\t\tthree\n\tfour");
    cursor.setPosition(0);
    // Ends at the very start of the fourth line, without any of its characters, so that line keeps
    // its tab. Unindent takes one tab per line, which leaves one before "three", and passes over
    // "two", which has none.
    cursor.setPosition(int(narrative.Paragraph(3).position()), QTextCursor::KeepAnchor);
    NarrativeDocument::Unindent(cursor);
    EXPECT_EQ(Text(document), "one\ntwo\n\tthree\n\tfour");  // the line after the end stays
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);  // starts inside a line
    // The first tab goes in where the selection starts, not at the start of the line, which turns
    // "one" into "o", a tab and "ne".
    NarrativeDocument::Indent(cursor);
    EXPECT_EQ(Text(document), "o\tne\ntwo\n\tthree\n\tfour");
}

TEST_F(NarrativeDocumentTest, ResettingTheFontKeepsOtherFormatsAndAlignments) {
    Build(document, {{Qt::AlignRight,
                      {{"big", {"Arial", 40, QColor(255, 0, 0), true, true, true}},
                       {"small", {"Courier New", 16, {}, false, false, false}}}}});
    QFont font("Georgia");
    font.setPointSize(11);
    narrative.ResetFont(font);
    // Sizes in RtfRunStyle are half points, so 11 points read back as 22. Family and size are
    // replaced, while colour, bold, italic and underline stay with each run.
    EXPECT_EQ(At(0), RtfRunStyle({"Georgia", 22, QColor(255, 0, 0), true, true, true}));
    EXPECT_EQ(At(4), RtfRunStyle({"Georgia", 22, {}, false, false, false}));
    EXPECT_EQ(Letters(document), "R");
}

}  // namespace
