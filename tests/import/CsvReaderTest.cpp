/*
 * Feeds CSV bytes to the reader and compares the lines that come back, with '~' marking each
 * boundary between fields. Inputs are written to a temporary folder and read with a size limit
 * that picks the path: a file within the limit is scanned as one text, a larger one line by line.
 * The two paths agree on fields but differ on purpose where a quoted field holds a line break and
 * where a line is blank. The table also runs the single-line conversion in App on the same input.
 * Later tests cover byte-order marks, encodings, refused files, and characters or line ends cut by
 * the end of a read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <optional>

#include "app/App.h"
#include "import/CsvReader.h"
#include "support/LineTexts.h"
#include "support/QtPrinters.h"

namespace {

// Q is a double quote in the inputs, CR and LF the line ends.
QByteArray Chars(const char* text) {
    // Table inputs therefore cannot use a capital Q or the letter pairs CR and LF as plain text.
    // The input ends at its first NUL, so cases with NUL bytes build their own byte arrays.
    return QByteArray(text).replace('Q', '"').replace("CR", "\r").replace("LF", "\n");
}

struct ScannerCase {
    // Becomes the last part of the test's name too, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* input;
    // Expected lines when the file is scanned as one text: a line break inside quotes stays in its
    // field, and blank lines are dropped.
    QStringList whole;
    // Expected lines when each physical line is scanned alone: a quoted line break ends the line,
    // and a blank line gives an empty entry.
    QStringList line;
    std::optional<QString> one;  // the single-line conversion, where the table gives it
};

// gtest finds this by argument lookup, so it has to stay in the namespace of ScannerCase; without
// it a failure would print the raw bytes of the struct.
void PrintTo(const ScannerCase& c, std::ostream* out) { *out << c.name; }

class CsvFiles : public ::testing::Test {
  protected:
    // Calls that use the default name overwrite the same file. The local QFile closes on return,
    // which flushes the contents before the caller reads the path.
    QString Write(const QByteArray& contents, const QString& name = "input.csv") {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    static QStringList Read(const QString& path, qint64 limit) {
        const CsvReader::Result result = CsvReader::ReadFile(path, limit);
        // Not fatal: after an unexpected failure the lines are still returned, so the caller's
        // comparison reports as well.
        EXPECT_EQ(result.failure, CsvReader::Failure::None);
        return Texts(result.lines);
    }
    // The limit of 1 GiB is above the size of every file written here, so the text is scanned
    // whole.
    QStringList Whole(const QByteArray& contents) { return Read(Write(contents), 1 << 30); }
    // With a limit of 0 a file of even one byte is too large for the whole-text path.
    QStringList ByLine(const QByteArray& contents) { return Read(Write(contents), 0); }

    QTemporaryDir m_folder;
};

class ScannerTable : public CsvFiles, public ::testing::WithParamInterface<ScannerCase> {};

TEST_P(ScannerTable, BothPathsAndTheSingleLine) {
    const ScannerCase& c = GetParam();
    const QByteArray input = Chars(c.input);
    EXPECT_EQ(Whole(input), c.whole);
    EXPECT_EQ(ByLine(input), c.line);
    if (c.one) {
        // The conversion stops at the first line end outside quotes, so "aCRb" gives just "a". It
        // also keeps a quoted CR LF as it is, where the whole-text path turns it into one CR.
        EXPECT_EQ(App::ConvertToTabDelimitedLine(QString::fromUtf8(input)), *c.one);
    }
}

// A QString rather than a literal, because two literals cannot be joined with +.
const QString kQ = "\"";

// Rows with different second and third lists show where the paths part. For LineBreakInQuotes the
// whole text gives "a\rb~c". The line path sees "a with an unclosed quote, which gives a, and then
// b",c, where the quote opens after b and hides the comma, which gives "b,c". For BlankLine the
// whole text yields two entries and the line path three.
INSTANTIATE_TEST_SUITE_P(
    Table, ScannerTable,
    ::testing::Values(
        ScannerCase{"Plain", "a,b,c", {"a~b~c"}, {"a~b~c"}, "a~b~c"},
        ScannerCase{"EmptyFields", ",,", {"~~"}, {"~~"}, "~~"},
        ScannerCase{"BlanksKept", "a , b", {"a ~ b"}, {"a ~ b"}, "a ~ b"},
        ScannerCase{"TildeIsABoundary", "a~b,c", {"a~b~c"}, {"a~b~c"}, "a~b~c"},
        ScannerCase{"QuotedComma", "Qx,yQ,z", {"x,y~z"}, {"x,y~z"}, "x,y~z"},
        ScannerCase{"QuotedAndPlainAlike", "QxQ,x", {"x~x"}, {"x~x"}, "x~x"},
        ScannerCase{"EmptyQuotedField", "a,QQ,b", {"a~~b"}, {"a~~b"}, "a~~b"},
        ScannerCase{"QuotesInsideAField", "abQc,dQe", {"abc,de"}, {"abc,de"}, "abc,de"},
        ScannerCase{"DoubledQuotesStayAtALineEnd",
                    "QHe said QQhiQQQ,xCRmore text",
                    {"He said " + kQ + "hi" + kQ + "~x", "more text"},
                    {"He said " + kQ + "hi" + kQ + "~x", "more text"},
                    "He said " + kQ + "hi" + kQ + "~x"},
        ScannerCase{"DoubledQuoteInAQuotedLineBreak",
                    "Qa QQbQQCRcQ,dLFe",
                    {"a " + kQ + "b" + kQ + "\rc~d", "e"},
                    {"a " + kQ + "b", "c,d", "e"},
                    "a " + kQ + "b" + kQ + "\rc~d"},
        ScannerCase{"DoubledQuotesStayAtTheEnd",
                    "QHe said QQhiQQQ,x",
                    {"He said " + kQ + "hi" + kQ + "~x"},
                    {"He said " + kQ + "hi" + kQ + "~x"},
                    "He said " + kQ + "hi" + kQ + "~x"},
        ScannerCase{"PairAsTheLastCharacters", "QxQQ", {"x"}, {"x"}, "x"},
        ScannerCase{"CrLf", "aCRLFb", {"a", "b"}, {"a", "b"}, "a"},
        ScannerCase{"CrOnly", "aCRb", {"a", "b"}, {"a", "b"}, "a"},
        ScannerCase{"LfOnly", "aLFb", {"a", "b"}, {"a", "b"}, "a"},
        ScannerCase{"LfCr", "aLFCRb", {"a", "b"}, {"a", "", "b"}, "a"},
        ScannerCase{"LineBreakInQuotes", "QaCRbQ,cCR", {"a\rb~c"}, {"a", "b,c"}, "a\rb~c"},
        ScannerCase{"CrLfInQuotesIsOneCrInTheWholeText",
                    "QaCRLFbQ,c",
                    {"a\rb~c"},
                    {"a", "b,c"},
                    "a\r\nb~c"},
        ScannerCase{"BlankLine", "aLFLFb", {"a", "b"}, {"a", "", "b"}, "a"},
        ScannerCase{"PairAloneOnALine", "xLFQQLFy", {"x", "y"}, {"x", "", "y"}, "x"},
        ScannerCase{"OnlyTheFirstLine", "a,bCRc,d", {"a~b", "c~d"}, {"a~b", "c~d"}, "a~b"},
        ScannerCase{"UnbalancedQuoteKeepsTheRest",
                    "a,Qb,cLFd,e",
                    {"a~b,c\nd,e"},
                    {"a~b,c", "d~e"},
                    "a~b,c\nd,e"},
        ScannerCase{"TrailingLineEndGivesNoEntry", "a,bLF", {"a~b"}, {"a~b"}, "a~b"},
        ScannerCase{"Empty", "", {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvFiles, OnlyTheFilesOwnByteOrderMarkIsDropped) {
    const QByteArray mark = "\xEF\xBB\xBF";
    const QString kept = QString(QChar(0xFEFF));
    // Joining the mark as a separate value also keeps the A of Ann and the B of Bo out of its last
    // hex escape, which would otherwise take them as further digits.
    const QByteArray input = mark + "Name,cM\r\n" + mark + "Ann,12\r\n\"" + mark + "Bo\",7\r\n";
    // The mark at the start of the file is gone; those at the start of a later line and inside
    // quotes are characters of their fields.
    const QStringList lines = {"Name~cM", kept + "Ann~12", kept + "Bo~7"};
    EXPECT_EQ(Whole(input), lines);
    EXPECT_EQ(ByLine(input), lines);
    // A single line has no start of file, so even a leading mark stays.
    EXPECT_EQ(App::ConvertToTabDelimitedLine(kept + "Ann,12"), kept + "Ann~12");
}

TEST_F(CsvFiles, Utf8TextComesThrough) {
    const QByteArray input = "\"Zoë, Ørsted\",\"名前\"\n";
    EXPECT_EQ(Whole(input), QStringList({QString::fromUtf8("Zoë, Ørsted~名前")}));
    EXPECT_EQ(ByLine(input), QStringList({QString::fromUtf8("Zoë, Ørsted~名前")}));
}

TEST_F(CsvFiles, TheLimitDecidesThePathByExactSize) {
    // The quoted line break splits the record only on the line path.
    QByteArray record = Chars("QaCRbQ,cCR");
    for (const qint64 size : {CsvReader::kWholeTextLimit, CsvReader::kWholeTextLimit + 1}) {
        // The record takes 8 bytes and the x's fill the rest as a last line without a line end. At
        // exactly the limit the whole-text path gives two lines; one byte more gives three.
        QByteArray contents = record + QByteArray(size - record.size(), 'x');
        ASSERT_EQ(contents.size(), size);
        const QStringList lines = Read(Write(contents), CsvReader::kWholeTextLimit);
        // Fatal, since first() and last() below need an entry.
        ASSERT_FALSE(lines.isEmpty());
        if (size == CsvReader::kWholeTextLimit) {
            EXPECT_EQ(lines.size(), 2);
            EXPECT_EQ(lines.first(), "a\rb~c");
        } else {
            EXPECT_EQ(lines.size(), 3);
            EXPECT_EQ(lines.mid(0, 2), QStringList({"a", "b,c"}));
        }
        EXPECT_EQ(lines.last().size(), size - record.size());
    }
}

TEST_F(CsvFiles, LinePathJoinsLinesAcrossItsReadChunks) {
    // A CR LF pair split between two chunks of 1 MiB, and a line longer than a chunk.
    QByteArray contents(1024 * 1024 - 1, 'a');
    // The CR is the last byte of the first chunk and the LF the first byte of the second. Taken as
    // two line ends they would add an empty line, making five instead of four.
    contents += "\r\nb\r\n";
    contents += QByteArray(3 * 1024 * 1024, 'c');
    contents += "\rd";
    const QStringList lines = ByLine(contents);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 1024 * 1024 - 1);
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines[2].size(), 3 * 1024 * 1024);
    EXPECT_EQ(lines[3], "d");
}

TEST_F(CsvFiles, BadFilesGiveTheirFailureNeverAnImportOfNothing) {
    // No limit is passed here, so the reader's default applies. A path that names a folder counts
    // as an access failure, like a missing file.
    EXPECT_EQ(CsvReader::ReadFile(m_folder.filePath("missing.csv")).failure,
              CsvReader::Failure::Access);
    EXPECT_EQ(CsvReader::ReadFile(m_folder.path()).failure, CsvReader::Failure::Access);

    // Empty and header-only files read fine: nothing, and the header line.
    EXPECT_EQ(Whole(""), QStringList());
    EXPECT_EQ(Whole("Name,cM\n"), QStringList({"Name~cM"}));

    // The scanner itself takes any characters.
    EXPECT_EQ(App::ConvertToTabDelimitedLine(QString(QChar(0)) + "\uFFFD,\u0001"),
              QString(QChar(0)) + "\uFFFD~\u0001");
}

// Bytes that are no text of ours are refused before a line is read, on both paths.
TEST_F(CsvFiles, AFileThatIsNotTextIsRefusedAsSuch) {
    QByteArray binary;
    // 37 is odd, so each run of 256 steps meets every byte value once, NUL and bytes invalid in
    // UTF-8 among them.
    for (int i = 0; i < 4096; ++i) binary.append(char((i * 37) % 256));
    const struct {
        const char* name;
        // Rows with NUL bytes pass their length, because a plain literal would end at the first
        // NUL. The Latin-1 row fails because 0xEB opens a three-byte character in UTF-8 and a
        // comma cannot continue it.
        QByteArray contents;
    } cases[] = {
        {"binary", binary},
        {"cut inside a character", "Name,cM\nAnn,\xC3"},
        {"Latin-1", "Name,cM\nZo\xEB,12\n"},
        {"UTF-16 without its mark", QByteArray("N\0a\0m\0e\0\n\0", 10)},
        {"UTF-16 of an odd length", QByteArray("\xFF\xFEN\0a\0m", 7)},
        {"a NUL in UTF-8", QByteArray("Name,cM\nAnn\0,12\n", 16)},
    };
    for (const auto& c : cases) {
        const QString path = Write(c.contents);
        for (const qint64 limit : {qint64(1) << 30, qint64(0)}) {
            const CsvReader::Result result = CsvReader::ReadFile(path, limit);
            EXPECT_EQ(result.failure, CsvReader::Failure::NotText) << c.name << " " << limit;
            // A refused file must not hand over the lines that preceded the bad byte.
            EXPECT_TRUE(result.lines.isEmpty()) << c.name;
        }
    }
}

QByteArray Encoded(const QString& text, QStringConverter::Encoding encoding) {
    // The encoder keeps state and writes the mark only at the start, so each call needs a new one.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// One file reads alike whatever its size and its encoding: every field of the
// whole-text path equals that of the line path.
TEST_F(CsvFiles, BothPathsReadEveryFieldAlike) {
    const QString text = QString::fromUtf8(
        "Match Name,Note,cM\r\n"
        "\"Lee, Bob\",\"said \"\"hi\"\", then left\",12.5\r\n"
        "\"\"\"Ann\"\"\",\"a,b,,c\",7\r\n"
        "Zoë Ørsted,\"\",\"1,234\"\r\n"
        "\"名前\",plain \"\"x\"\" y,9\r\n");
    // Doubled quotes count as a quote character only inside a quoted field. In plain ""x"" y each
    // pair just opens and closes, which leaves plain x y.
    const QStringList expected = {
        "Match Name~Note~cM",
        "Lee, Bob~said \"hi\", then left~12.5",
        "\"Ann\"~a,b,,c~7",
        QString::fromUtf8("Zoë Ørsted~~1,234"),
        QString::fromUtf8("名前~plain x y~9"),
    };
    const struct {
        const char* name;
        QByteArray contents;
    } files[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", Encoded(text, QStringConverter::Utf8)},
        {"UTF-16 little endian", Encoded(text, QStringConverter::Utf16LE)},
        {"UTF-16 big endian", Encoded(text, QStringConverter::Utf16BE)},
    };
    for (const auto& file : files) {
        const QStringList whole = Whole(file.contents);
        const QStringList byLine = ByLine(file.contents);
        ASSERT_EQ(whole.size(), byLine.size()) << file.name;
        for (qsizetype i = 0; i < whole.size(); ++i)
            EXPECT_EQ(whole[i].split('~'), byLine[i].split('~')) << file.name << " line " << i;
        // Agreement alone would also pass if both paths were wrong in the same way.
        EXPECT_EQ(whole, expected) << file.name;
    }
}

TEST_F(CsvFiles, CharactersSplitBetweenReadChunksComeThroughWhole) {
    // Pieces of 1 MiB cut a four-byte character, or a surrogate pair, in two.
    QString wide;
    // These take 1,228,800 bytes in either encoding, more than one read. In UTF-8 the second
    // line's wide characters start at byte 1,228,809, so the read ending at 2,097,152 leaves three
    // bytes of one behind. In UTF-16 they start at 1,228,814 and that read splits a surrogate
    // pair.
    for (int i = 0; i < 300 * 1024; ++i) wide += QString::fromUcs4(U"\U0001F600", 1);
    const QString line = "a" + wide + ",x";
    const QString fields = "a" + wide + "~x";
    for (const auto encoding : {QStringConverter::Utf8, QStringConverter::Utf16LE}) {
        const QByteArray contents = Encoded(line + "\r\n" + line + "\r\n", encoding);
        EXPECT_EQ(ByLine(contents), QStringList({fields, fields}));
        EXPECT_EQ(Whole(contents), QStringList({fields, fields}));
    }
}

}  // namespace

namespace {

// A character of two, three or four bytes cut at each of its places by the
// end of a read of 1 MiB comes through whole; a bad byte just after the cut
// still makes the file no text.
TEST_F(CsvFiles, Utf8CharactersCutAtEveryPlaceOfAReadComeThroughWhole) {
    // Has to equal the reader's own read size, or the cuts below fall elsewhere.
    constexpr qsizetype kChunk = 1024 * 1024;
    for (const QString& character : {QString("\u00e9"), QString("\u540d"), QString("\U0001F600")}) {
        const QByteArray bytes = character.toUtf8();
        // Counts the bytes of the character that still fit in the first read. For three bytes, 1
        // leaves two for the next read, and 3 ends the character exactly at the boundary.
        for (qsizetype before = 1; before <= bytes.size(); ++before) {
            const QByteArray start(kChunk - before, 'a');
            const QByteArray contents = start + bytes + ",x\r\nb\r\n";
            const QStringList expected = {QString::fromUtf8(start) + character + "~x", "b"};
            EXPECT_EQ(ByLine(contents), expected) << bytes.size() << " " << before;
            EXPECT_EQ(Whole(contents), expected) << bytes.size() << " " << before;
        }
        // The lead byte ends the first read and the x that opens the next cannot continue it, so
        // the byte held over must still be checked.
        const QString path = Write(QByteArray(kChunk - 1, 'a') + bytes.left(1) + "x\r\n");
        for (const qint64 limit : {qint64(1) << 30, qint64(0)})
            EXPECT_EQ(CsvReader::ReadFile(path, limit).failure, CsvReader::Failure::NotText)
                << bytes.size() << " " << limit;
    }
}

}  // namespace
