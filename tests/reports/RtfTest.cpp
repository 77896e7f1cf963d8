/*
 * Checks the RTF writer and reader from three sides: the writer against a golden file, both
 * together by writing a document and reading it back, and the reader alone on input from other
 * writers and on damaged input. Documents are built and compared with the RtfDocuments helpers,
 * and are prepared with the same default font before reading so that styles can be compared. The
 * random tests use fixed seeds, so a failing round comes back on the next run. The two tables of
 * reader cases serve twice, first with their expected texts and then as raw material for the
 * mutations.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>
#include <random>

#include "reports/Rtf.h"
#include "reports/RtfDocuments.h"
#include "support/QtPrinters.h"

namespace {

using namespace RtfDocuments;

// Sizes are in half-points, so 29 is 14.5 pt. A default QColor is invalid and stands for text
// without a colour of its own.
RtfRunStyle Style(const QString& family, int halfPoints, QColor color, bool bold, bool italic,
                  bool underline) {
    return {family, halfPoints, color, bold, italic, underline};
}

// Matches the default font that Prepare sets, Georgia at 12 pt.
const RtfRunStyle kPlain = Style("Georgia", 24, {}, false, false, false);

// Drops the result of Read, so it also serves where just the outcome matters. The document belongs
// to the caller, who can go on to look at its styles, and may be used again for another text.
QString ReadBack(const QString& rtf, QTextDocument& document) {
    Prepare(document);
    Rtf::Read(rtf, document);
    return Text(document);
}

TEST(RtfWriterTest, ADocumentWithEveryFormatIsWrittenAsTheGoldenFile) {
    QTextDocument document;
    // The paragraphs cover centre, left, right and unset alignment, characters that RTF reserves,
    // a no-break space, text beyond ASCII and, last, a paragraph without runs.
    Build(document,
          {{Qt::AlignHCenter, {{"Title", Style("Georgia", 24, {}, true, false, true)}}},
           {Qt::AlignLeft,
            {{"Plain ", kPlain},
             {"bold", Style("Georgia", 24, {}, true, false, false)},
             {" italic", Style("Georgia", 24, {}, false, true, false)},
             {" red 9pt", Style("Courier New", 18, QColor(200, 0, 0), false, false, false)},
             {" blue", Style("Georgia", 29, QColor(0, 0, 255), true, true, true)}}},
           {Qt::AlignRight, {{"Escapes \\ { } \ttab\u00A0nbsp", kPlain}}},
           {{}, {{"Beyond ASCII: \u00E9 \u20AC \U0001F600", kPlain}}},
           {{}, {}}});
    const QByteArray written = Rtf::Write(document);
    QFile golden(QString(TSK_TEST_DATA) + "/narrative_every_format.rtf");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.toStdString(), golden.readAll().toStdString());
    // Anything beyond ASCII must have been written as an escape. The cast matters where char is
    // signed: a byte such as 0xE9 would be negative there and pass the comparison.
    for (const char c : written) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(RtfWriterTest, LineSeparatorsInsideABlockAndObjectsAreWrittenAsParagraphsOrDropped) {
    QTextDocument document;
    // The line separator 0x2028 sits inside one block. It is written as a paragraph end, and both
    // halves keep the right alignment. The object character 0xFFFC and the control character 0x01
    // leave no trace.
    Build(document,
          {{Qt::AlignRight,
            {{QString("one") + QChar(0x2028) + "two" + QChar(0xFFFC) + "\x01", kPlain}}}});
    QTextDocument read;
    EXPECT_EQ(ReadBack(QString::fromLatin1(Rtf::Write(document)), read), "one\ntwo");
    EXPECT_EQ(Letters(read), "RR");
}

TEST(RtfRoundTripTest, RandomDocumentsComeBackWithTheirTextsFormatsAndAlignments) {
    std::mt19937 random(20261217);
    // Pieces that could upset the codec when they land side by side: RTF's own signs, a blank that
    // might be taken for the end of a control word, characters needing escapes, and "\\par", which
    // must come back as text and not as a paragraph break.
    const QStringList pieces = {"a",      "Z",    "0",     " ",      ";",      "{",
                                "}",      "\\",   "\t",    "\u00E9", "\u20AC", "\U0001F600",
                                "\u00A0", "word", "\\par", "'"};
    const QStringList families = {"Georgia", "Courier New", "Arial", "Back\\slash {Braced}"};
    const QColor colors[] = {QColor(), QColor(255, 0, 0), QColor(0, 0, 255), QColor(1, 2, 3)};
    const Qt::Alignment alignments[] = {{}, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // Gives 0 to count - 1; count must not be 0, since it is the divisor.
    auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    for (int round = 0; round < 300; ++round) {
        // One to six paragraphs with none to four runs, so empty paragraphs occur as well.
        QVector<Paragraph> paragraphs(1 + pick(6));
        for (Paragraph& paragraph : paragraphs) {
            paragraph.alignment = alignments[pick(4)];
            const int runs = pick(5);
            for (int r = 0; r < runs; ++r) {
                TextRun run;
                for (int length = 1 + pick(6); length > 0; --length)
                    run.text += pieces.at(pick(int(pieces.size())));
                // Sizes run from 16 to 35 half-points, which is 8 to 17.5 pt and includes half
                // sizes.
                run.style = Style(families.at(pick(int(families.size()))), 16 + pick(20),
                                  colors[pick(4)], pick(2), pick(2), pick(2));
                paragraph.runs.append(run);
            }
        }
        QTextDocument document;
        Build(document, paragraphs);
        const QByteArray rtf = Rtf::Write(document);
        QTextDocument read;
        Prepare(read);
        // The writer's output is ASCII, so reading the bytes as Latin-1 gives them back unchanged.
        ASSERT_TRUE(Rtf::Read(QString::fromLatin1(rtf), read));
        // The two documents are compared with each other and not with the random paragraphs,
        // because Qt may join neighbouring runs of the same style. The RTF is printed to show what
        // was being read when a round failed.
        ASSERT_EQ(Text(read), Text(document)) << rtf.toStdString();
        ASSERT_EQ(Letters(read), Letters(document)) << rtf.toStdString();
        ASSERT_TRUE(Styles(read) == Styles(document)) << rtf.toStdString();
    }
}

TEST(RtfRoundTripTest, FontNamesWithControlCharactersAndRtfSignsComeBackAsWritten) {
    // The explicit length of 10 keeps the NUL inside its name; without it the string would end
    // after Nul. The last name contains the text of a hex escape, which must not be decoded on the
    // way back.
    const QString names[] = {"Back\\slash {Braced}", "}{\\", "\\par", "Ctrl\x01Char",
                             "\tTabbed\r\n", QString::fromLatin1("Nul\0Inside", 10), "\x1f",
                             "Caf\u00e9 \\'e9"};
    for (const QString& name : names) {
        QTextDocument document;
        // The second run uses another font, so a name that spilled into the next font table entry
        // would show in the style of "more".
        Build(document, {{Qt::AlignLeft, {{"text", Style(name, 24, {}, false, false, false)},
                                          {"more", kPlain}}}});
        const QByteArray rtf = Rtf::Write(document);
        QTextDocument read;
        Prepare(read);
        ASSERT_TRUE(Rtf::Read(QString::fromLatin1(rtf), read));
        EXPECT_TRUE(Styles(read) == Styles(document)) << rtf.toStdString();
    }
}

// What the writer writes as a font's name, the reader reads back the same, and
// a second write of what was read is the first.
TEST(RtfRoundTripTest, HardFontNamesComeBackTheSameAndAreWrittenAgainTheSame) {
    // A semicolon ends a name in the font table, blanks at the ends are easily trimmed, and some
    // names spell out an escape such as \'3b, which is itself a semicolon. Each has to come back
    // character for character.
    const QString hard[] = {";",
                            "Semi;Colon",
                            "Ends;",
                            " Leading",
                            "Trailing ",
                            "  Both  ",
                            " ",
                            "Inner  Blanks",
                            "\U0001F600",
                            "Emoji \U0001F600 Font",
                            QString::fromUtf8("\xF0\x90\x90\xA8\xF0\x90\x90\x80"),
                            "{Braced}",
                            "}{",
                            "Back\\slash\\",
                            "\\'3b",
                            "\\u59?",
                            " ;{\\} \U0001F600 "};
    std::mt19937 random(20261219);
    const QStringList pieces = {";", " ", "{", "}", "\\", "a", "\U0001F600", "\u00e9", "'"};
    QStringList names(std::begin(hard), std::end(hard));
    // Adds 200 names of one to six pieces to the listed ones. A name may repeat, which does no
    // harm since each gets documents of its own.
    for (int made = 0; made < 200; ++made) {
        QString name;
        for (int length = 1 + int(random() % 6); length > 0; --length)
            name += pieces.at(int(random() % unsigned(pieces.size())));
        names.append(name);
    }
    for (const QString& name : names) {
        // Puts the name into the message of any expectation that fails in this round.
        SCOPED_TRACE(name.toStdString());
        QTextDocument document;
        Build(document, {{Qt::AlignLeft, {{"text", Style(name, 24, {}, false, false, false)},
                                          {"more", kPlain}}}});
        const QByteArray rtf = Rtf::Write(document);
        QTextDocument read;
        Prepare(read);
        ASSERT_TRUE(Rtf::Read(QString::fromLatin1(rtf), read));
        EXPECT_EQ(StyleAt(read, 0).family, name) << rtf.toStdString();
        // "text" takes positions 0 to 3 and "more" starts at 4, so position 5 lies in the plain
        // run.
        EXPECT_EQ(StyleAt(read, 5).family, kPlain.family) << rtf.toStdString();
        // Compares bytes and not just styles: a name that was read correctly but escaped
        // differently the second time would fail here.
        EXPECT_EQ(Rtf::Write(read).toStdString(), rtf.toStdString());
    }
}

// One input and the text it must give. Paragraphs are separated by "\n" in text, so a "\n" at its
// end stands for an empty last paragraph, as an input ending in \par leaves it.
struct ReaderCase {
    const char* name;
    const char* rtf;
    QString text;
};

// Documents as other writers produce them.
const ReaderCase kOtherWriters[] = {
    {"code page escapes and a colour table",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
     "Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial{\\*\\falt Helvetica};}}\r\n{\\colortbl "
     ";\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
     "\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs22\\lang9 Caf\\'e9 \\'80\\'96\\f1 5\\par\r\n}",
     "Caf\u00E9 \u20AC\u2013"
     "5\n"},
    {"an expanded colour table and line breaks escaped",
     "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n\\cocoatextscaling0\\cocoaplatform0{\\fonttbl"
     "\\f0\\fswiss\\fcharset0 Helvetica;}\n{\\colortbl;\\red255\\green255\\blue255;}\n"
     "{\\*\\expandedcolortbl;;}\n\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520"
     "\n\\pard\\tx566\\tx1133\\pardirnatural\\qc\\partightenfactor0\n\n\\f0\\fs24 \\cf0 Hello "
     "\\b world\\b0 \\\nSecond line}",
     "Hello world\nSecond line"},
    {"a table flattened to tabs and paragraphs",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\trowd\\cellx1000\\cellx2000\\pard\\intbl A1\\cell "
     "B1\\cell\\row\\trowd\\cellx1000\\cellx2000\\pard\\intbl A2\\cell B2\\cell\\row\\pard "
     "After\\par}",
     "A1\tB1\nA2\tB2\nAfter\n"},
    {"a table row with empty cells",
     "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl A\\cell \\cell "
     "C\\cell\\row\\trowd\\pard\\intbl \\cell B\\cell \\cell\\row}",
     "A\t\tC\n\tB\t\n"},
    {"WordPad's Cyrillic",
     "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset204 "
     "Calibri;}}\\f0\\fs22 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}",
     "\u041F\u0440\u0438\u0432\u0435\u0442\n"},
    {"the document's code page for an ANSI font",
     "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'b9\\par}", "\u0105\n"},
    {"each font's character set",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset161 "
     "Arial Greek;}{\\f2\\fcharset162 Arial Tur;}}\\'e1 {\\f1 \\'e1}{\\f2 \\'fe}\\'e1\\par}",
     "\u00E1 \u03B1\u015F\u00E1\n"},
    {"a code page not read here counts as 1252", "{\\rtf1\\ansi\\ansicpg932 \\'e9\\par}",
     "\u00E9\n"},
    {"a field with its result",
     "{\\rtf1\\ansi{\\field{\\*\\fldinst{HYPERLINK \"http://example.org\"}}{\\fldrslt{\\ul\\cf1 "
     "Link}}} text\\par}",
     "Link text\n"},
    {"pictures",
     "{\\rtf1\\ansi Before{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}{\\*\\shppict{\\pict"
     "\\pngblip 0000}}{\\nonshppict{\\pict\\wmetafile8 0101}}After\\par}",
     "BeforeAfter\n"},
    {"unicode escapes with their fallbacks",
     "{\\rtf1\\ansi\\uc1 \\u8364\\'80 and {\\uc2 \\u8364\\'80\\'80}\\u-10179?\\u-8704? x}",
     "\u20AC and \u20AC\U0001F600 x"},
    {"hidden text", "{\\rtf1 Shown{\\v hidden}\\v more\\v0  end}", "Shown end"},
    {"a fallback of two plain characters before plain text",
     "{\\rtf1\\uc2 \\u8364ab cd{\\uc1 \\u8364?ef}}", "\u20AC cd\u20ACef"},
    {"a high surrogate without its pair before plain text", "{\\rtf1 a\\u-10179?bc d}", "abc d"},
    {"text controls",
     "{\\rtf1 a\\line b\\tab c\\emdash d\\~e\\-f\\lquote g\\rdblquote\\bullet\\par}",
     "a\nb\tc\u2014d\u00A0ef\u2018g\u201D\u2022\n"},
    {"unknown words and destinations",
     "{\\rtf1{\\*\\unknowndest stuff}\\unknownword12 Text{\\stylesheet{\\s0 Normal;}}"
     "{\\info{\\title T}}\\par}",
     "Text\n"},
    {"list texts kept", "{\\rtf1{\\listtext\\'95\\tab}Item\\par}", "\u2022\tItem\n"},
};

// Damaged or hostile input: read up to the damage, never beyond the input.
const ReaderCase kMalformed[] = {
    {"truncated", "{\\rtf1 abc\\b def", "abcdef"},
    {"an extra closing brace ends it", "{\\rtf1 abc}} more}", "abc"},
    {"groups never closed", "{\\rtf1 {{{ abc", " abc"},
    {"a huge binary count", "{\\rtf1 a\\bin999999999999 xyz}", "a"},
    {"binary data inside a skipped group", "{\\rtf1 a{\\*\\blob\\bin3 }}}b}c}", "ac"},
    {"broken hex escapes", "{\\rtf1 a\\'g1b\\'4}", "ag1b"},
    {"broken unicode escapes", "{\\rtf1 a\\u b\\u-99999999999c\\u55357?d}", "abcd"},
    {"a lone low surrogate", "{\\rtf1 a\\u-8704?b}", "ab"},
    {"control characters", "{\\rtf1 a\x01\x02\x7f b}", "a b"},
    {"a backslash at the end", "{\\rtf1 a\\", "a"},
    {"a font table never closed", "{\\rtf1{\\fonttbl{\\f0 Arial;}", ""},
};

// Uses expectations that do not end the test, so one bad case does not hide those after it. Read
// must return true for damaged input too: what it refuses is text that does not start as RTF.
void ExpectCases(const ReaderCase* begin, const ReaderCase* end) {
    for (const ReaderCase* c = begin; c != end; ++c) {
        QTextDocument document;
        Prepare(document);
        EXPECT_TRUE(Rtf::Read(QString::fromUtf8(c->rtf), document)) << c->name;
        EXPECT_EQ(Text(document), c->text) << c->name;
    }
}

TEST(RtfReaderTest, DocumentsOfOtherWritersGiveTheirText) {
    ExpectCases(std::begin(kOtherWriters), std::end(kOtherWriters));
}

TEST(RtfReaderTest, DamagedInputIsReadUpToTheDamage) {
    // A binary count larger than the input takes the rest of it, so "a" remains. Braces counted as
    // binary data do not close a group: \bin3 covers three of them, and the next two end the blob
    // and its group. Half of a surrogate pair is dropped along with its fallback.
    ExpectCases(std::begin(kMalformed), std::end(kMalformed));
}

TEST(RtfReaderTest, OtherWritersFontsColoursAndAlignmentsAreKept) {
    QTextDocument document;
    ReadBack(kOtherWriters[0].rtf, document);
    // \fs22 is 22 half-points, and \cf1 is the red entry: entry 0 is the empty one before the
    // first semicolon of the colour table.
    EXPECT_EQ(StyleAt(document, 0),
              Style("Times New Roman", 22, QColor(255, 0, 0), false, false, false));
    // Position 7 is the 5 after the dash, the first character written after \f1.
    EXPECT_EQ(StyleAt(document, 7).family, "Arial");
    // The same document is read into again, so the earlier text must be gone for the positions
    // below to fit.
    ReadBack(kOtherWriters[1].rtf, document);
    // \cf0 picks the empty first entry of the colour table, which gives text without a colour.
    EXPECT_EQ(StyleAt(document, 0), Style("Helvetica", 24, {}, false, false, false));
    // Position 6 is the w of world, just after \b.
    EXPECT_TRUE(StyleAt(document, 6).bold);
    // The escaped line break starts a second paragraph, which keeps the centring of the first.
    EXPECT_EQ(Letters(document), "CC");
}

TEST(RtfReaderTest, DeepNestingIsPassedOverAndTextThatIsNotRtfGivesAnEmptyDocument) {
    // The x lies 100000 groups deep and is passed over, yet the closing braces are still matched,
    // so the text after them is read.
    const QString deep = "{\\rtf1 " + QString(100000, '{') + "x" + QString(100000, '}') + " y}";
    QTextDocument document;
    EXPECT_EQ(ReadBack(deep, document), " y");
    // An empty text, one without the RTF header, one with a blank before the header, and one whose
    // header is cut short.
    for (const QString& text :
         {QString(), QString("Hello"), QString(" {\\rtf1 x}"), QString("{\\rt")}) {
        Prepare(document);
        // Old text shows that a refused read still empties the document.
        document.setPlainText("old text");
        EXPECT_FALSE(Rtf::Read(text, document)) << text.toStdString();
        EXPECT_TRUE(document.isEmpty()) << text.toStdString();
        EXPECT_FALSE(Rtf::IsRtf(text));
    }
    EXPECT_TRUE(Rtf::IsRtf(u"{\\rtf1}"));
}

TEST(RtfReaderTest, MutatedDocumentsReadWithinTheirLengthAndSurviveAnotherRoundTrip) {
    QVector<QString> fixtures;
    for (const ReaderCase& c : kOtherWriters) fixtures.append(QString::fromUtf8(c.rtf));
    for (const ReaderCase& c : kMalformed) fixtures.append(QString::fromUtf8(c.rtf));
    QFile golden(QString(TSK_TEST_DATA) + "/narrative_every_format.rtf");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    fixtures.append(QString::fromLatin1(golden.readAll()));
    // Mostly characters that mean something to RTF. Picking goes by UTF-16 unit, so the emoji can
    // come in as half of its pair.
    const QString interesting = "{}\\'*0123456789-abucfinlrtx ;\n\u00E9\U0001F600";
    std::mt19937 random(68);
    // count must not be 0, which is why the loop below stops once a text has become empty.
    auto pick = [&random](qsizetype count) { return qsizetype(random() % quint64(count)); };
    for (int round = 0; round < 3000; ++round) {
        QString text = fixtures.at(pick(fixtures.size()));
        for (int mutation = 1 + int(pick(8)); mutation > 0 && !text.isEmpty(); --mutation) {
            const qsizetype at = pick(text.size());
            switch (pick(5)) {
                case 0:
                    text.remove(at, 1 + pick(8));
                    break;
                case 1:
                    // Repeats 1 to 16 characters from anywhere in the text, which can double an
                    // opening brace or a part of a control word.
                    text.insert(at, text.mid(pick(text.size()), 1 + pick(16)));
                    break;
                case 2:
                    text.insert(at, interesting.at(pick(interesting.size())));
                    break;
                case 3:
                    // Any 16-bit value may come up, a NUL or half of a surrogate pair among them.
                    text[at] = QChar(char16_t(random()));
                    break;
                default:
                    // Cutting at 0 leaves an empty text and ends the mutations of this round.
                    text.truncate(at);
            }
        }
        // A mutation may have broken the header, and then Read refuses the whole text. Half of the
        // rounds get a new one so that the damage behind it is reached.
        if (pick(2)) text.prepend("{\\rtf1 ");
        QTextDocument document;
        Prepare(document);
        Rtf::Read(text, document);
        // An input character may give at most one character of the document. The 1 is for the
        // block end that characterCount includes even for an empty document.
        ASSERT_LE(document.characterCount(), text.size() + 1) << text.toStdString();
        const QString read = Text(document);
        QTextDocument again;
        Prepare(again);
        // The first reading is what must survive, not the mutated input: whatever Read lets into a
        // document, Write has to be able to write and Read to read again.
        Rtf::Read(QString::fromLatin1(Rtf::Write(document)), again);
        ASSERT_EQ(Text(again), read) << text.toStdString();
    }
}

}  // namespace
