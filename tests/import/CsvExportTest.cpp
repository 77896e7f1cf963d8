/*
 * Pins the CSV export of list tables from the single cell to the written file. toCSV quotes a
 * field, SpreadsheetCell marks text that a spreadsheet would run as a formula, AppendCSVCell does
 * both on UTF-8 bytes, and ExportText builds a whole table from an ExportList. The ExportCSV tests
 * then take that text through file dialog, extension rule and write. They set the user's choices
 * on the fixture's platform beforehand and read the messages it recorded afterwards.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/App.h"
#include "import/CsvExport.h"
#include "import/ImportRecorders.h"
#include "support/AppFixture.h"

namespace {

// An ExportList kept in plain members, so a test can take Matches() and change just the part it is
// about.
struct FakeList : ExportList {
    QString Name() const override { return "MatchListBox"; }
    QString ColumnWidths() const override { return widths; }
    int ColumnCount() const override { return int(headings.size()); }
    QString Heading(int column) const override { return headings.at(column); }
    int RowCount() const override { return int(rows.size()); }
    // value() gives an empty text past the end of tags, while the at() calls for headings and
    // cells need a valid index.
    QString RowTag(int row) const override { return tags.value(row); }
    QString Cell(int row, int column) const override { return rows.at(row).at(column); }

    QString widths;
    QStringList headings;
    QStringList tags;
    QList<QStringList> rows;
};

// Width 0 hides the Id column. The headings include one with spaces around it, and the second row
// has an empty tag and a cell with quotes, a comma and a line break.
FakeList Matches() {
    FakeList list;
    list.widths = "*, 20%, 0";
    list.headings = {" Name ", "cM", "Id"};
    list.tags = {"17", ""};
    list.rows = {{"Ann Smith", "12.5", "17"}, {"Bo \"the\" Lee, Jr.\nline two", "7", "18"}};
    return list;
}

TEST(ToCsv, QuotesEveryFieldAndKeepsTheColumns) {
    // The flag marks the last field of a line; without it a comma follows the closing quote.
    EXPECT_EQ(Globals::toCSV("Ann", false), R"("Ann",)");
    EXPECT_EQ(Globals::toCSV("Ann", true), R"("Ann")");
    EXPECT_EQ(Globals::toCSV("", false), R"("",)");
    EXPECT_EQ(Globals::toCSV(R"(Bo "the" Lee)", true), R"("Bo ""the"" Lee")");
    EXPECT_EQ(Globals::toCSV("a,b", true), R"("a,b")");
    // Each carriage return and each line feed becomes a semicolon, so "\r\n" gives two, and a
    // field never spreads over several lines of the file.
    EXPECT_EQ(Globals::toCSV("a\r\nb\nc\rd", true), "\"a;;b;c;d\"");
    // Quoting alone leaves a formula as it is; marking it is SpreadsheetCell's part.
    EXPECT_EQ(Globals::toCSV("=SUM(A1)", true), R"x("=SUM(A1)")x");
}

TEST(SpreadsheetCell, AFormulaStartGetsAQuoteANumberStaysAsItIs) {
    // A leading minus passes only when nothing but digits 0-9, points and commas follow, with at
    // least one digit among them: "-5.," stays, while "-." and "-5a" get the quote.
    const struct {
        const char* cell;
        const char* written;
    } cases[] = {
        {"=SUM(A1)", "'=SUM(A1)"},
        {"+1", "'+1"},
        {"@x", "'@x"},
        {"-x", "'-x"},
        {"-", "'-"},
        {"\tx", "'\tx"},
        {"\rx", "'\rx"},
        {"-2+3+cmd", "'-2+3+cmd"},
        {"-1.5", "-1.5"},
        {"-1,901.1", "-1,901.1"},
        {"-.5", "-.5"},
        {"-5.,", "-5.,"},
        {"-.", "'-."},
        {"--5", "'--5"},
        {"-5a", "'-5a"},
        {"-\u0663", "'-\u0663"},  // a digit, but not one of 0-9
        {"12345678", "12345678"},
        {"Ann Smith", "Ann Smith"},
        {"a=b", "a=b"},
        {"", ""},
        // Every line of a multi-line cell is a cell of its own once pasted.
        {"- Birth 1850\n=HYPERLINK(\"x\")", "'- Birth 1850\n'=HYPERLINK(\"x\")"},
        {"Born\r\n+1\r@x\n\tz", "Born\r\n'+1\r'@x\n'\tz"},
        {"-1.5\n-2\n-x", "-1.5\n-2\n'-x"},
        {"a\n\n=b\n", "a\n\n'=b\n"},
        {"\r\n=b", "'\r\n'=b"},
        {"\r=2+2", "'\r'=2+2"},
        {"\r\r@x", "'\r\r'@x"},
    };
    // A carriage return at the start is marked itself and also ends a line, so "\r=2+2" gets one
    // quote before the return and another before the equals sign.
    for (const auto& c : cases) EXPECT_EQ(Globals::SpreadsheetCell(c.cell), c.written) << c.cell;
    // The formula mark is added first and so ends up inside the CSV quotes.
    EXPECT_EQ(Globals::toCSV(Globals::SpreadsheetCell("=SUM(A1)"), true), R"x("'=SUM(A1)")x");
}

// The UTF-8 field must hold the bytes of the UTF-16 road: the text read,
// made safe, quoted and encoded.
TEST(AppendCSVCell, GivesTheBytesOfTheQuotedSafeCellOfTheDecodedText) {
    // The text with a zero byte needs its explicit length, since a plain literal would end there.
    const QByteArray cases[] = {"=SUM(A1)", "+1", "@x", "-x", "-", "\tx", "\rx", "\r", "\n", "-1.5",
                                "-1,901.1", "-.5", "-.", "--1", "-1e5", "Ann Smith", "", "O'Brien",
                                "'=quoted", "Bo \"the\" Lee", "\"=x\"", "a,b",
                                "line one\r\nline two\nthree", "- Birth 1850\n=HYPERLINK(\"x\")",
                                "Born\r\n+1\r@x\n\tz", "a\n\n=b\n", "\r\n=b", "\n\r=b", "\"\r\n\"", "\r=2+2",
                                "Jos\xc3\xa9 \u00d6berg", "=\xc3\xa9", "\xe2\x80\x94-x\n-\xc3\xa9",
                                "\xf0\x9f\x98\x80 \"x\"",  // a character outside the BMP
                                "\xef\xbb\xbf=lead",       // a byte-order mark first
                                QByteArray("nul\0inside", 11),
                                // Invalid UTF-8: a stray byte, a cut sequence, an overlong form, a
                                // surrogate, a code point past U+10FFFF, a non-character.
                                "\xff=x", "=\xc3", "a\xe2\x80\n=b", "\xc0\xaf", "\xed\xa0\x80x",
                                "\xf4\x90\x80\x80", "\xef\xbf\xbe"};
    for (const QByteArray& text : cases) {
        for (const bool isLast : {false, true}) {
            // The line starts with a field in it, which shows that the call appends and leaves
            // earlier fields alone.
            QByteArray line = "\"x\",";
            Globals::AppendCSVCell(line, text, isLast);
            // fromUtf8 decides what becomes of invalid bytes, and the byte version must come to
            // the same result.
            const QString field =
                Globals::toCSV(Globals::SpreadsheetCell(QString::fromUtf8(text)), isLast);
            // Printed as hex because some of the cases are not valid text.
            EXPECT_EQ(line, "\"x\"," + field.toUtf8()) << text.toHex().constData();
        }
    }
}

TEST(ExportText, HeaderOfTheShownColumnsThenTagAndCellsPerRow) {
    // The tag leads each row under "Key", the hidden Id column is left out and the heading " Name
    // " is trimmed. Each line ends with a comma, as no field is written as the last.
    EXPECT_EQ(Globals::ExportText(Matches()),
              "\"Key\",\"Name\",\"cM\",\n"
              "\"17\",\"Ann Smith\",\"12.5\",\n"
              "\"\",\"Bo \"\"the\"\" Lee, Jr.;line two\",\"7\",\n");

    FakeList hidden = Matches();
    // With all columns hidden, the key column and one line per row remain.
    hidden.widths = "0,0,0";
    EXPECT_EQ(Globals::ExportText(hidden), "\"Key\",\n\"17\",\n\"\",\n");

    FakeList formulas = Matches();
    formulas.rows = {{"=HYPERLINK(\"x\")", "-1.5", "17"}, {"@Lee", "12345678", "18"}};
    EXPECT_EQ(Globals::ExportText(formulas),
              "\"Key\",\"Name\",\"cM\",\n"
              "\"17\",\"'=HYPERLINK(\"\"x\"\")\",\"-1.5\",\n"
              "\"\",\"'@Lee\",\"12345678\",\n");

    FakeList empty = Matches();
    empty.rows.clear();
    EXPECT_EQ(Globals::ExportText(empty), "\"Key\",\"Name\",\"cM\",\n");
}

class ExportCsvTest : public AppFixture {
  protected:
    QString FilePath(const QString& name) const { return QDir(HomeFolder()).filePath(name); }
    // The marker text keeps a file that cannot be opened apart from an empty one.
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(ExportCsvTest, WritesTheChosenFileAndSaysSo) {
    // The name chosen in the dialog has no extension; the file is then expected as segments.csv.
    platform.fileNames = {FilePath("segments")};
    // With "XXX" the dialog suggests the list's own Name(); the next test passes a real name and
    // gets that one suggested.
    Globals::ExportCSV(Matches(), "XXX");
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs[0].suggestedName, "MatchListBox.csv");
    EXPECT_EQ(platform.fileDialogs[0].filter, App::csvType.Filter());
    EXPECT_EQ(Contents(FilePath("segments.csv")), Globals::ExportText(Matches()).toUtf8());
    EXPECT_EQ(platform.messages, QStringList({"Table data exported"}));
}

TEST_F(ExportCsvTest, ReplacesAnExistingFileAndKeepsACapitalExtension) {
    const QString path = FilePath("Old.CSV");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is far longer than the export, so leftovers behind the new end would show in
    // the comparison.
    old.write(QByteArray(10000, 'z'));
    old.close();
    // The extension is compared without regard to case, so no second .csv is added to Old.CSV.
    platform.fileNames = {path};
    Globals::ExportCSV(Matches(), "DNASegments");
    EXPECT_EQ(platform.fileDialogs[0].suggestedName, "DNASegments.csv");
    EXPECT_EQ(Contents(path), Globals::ExportText(Matches()).toUtf8());
}

TEST_F(ExportCsvTest, CancelWritesNothingAndAFailureKeepsTheOldFile) {
    // No file name has been set, so the dialog counts as cancelled, and not even a message
    // follows.
    Globals::ExportCSV(Matches(), "xxx");
    EXPECT_TRUE(platform.messages.isEmpty());

    const QString path = FilePath("keep.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    FakeList broken = Matches();
    // Two widths for three columns make the export fail. The message names the list and not the
    // "Other" passed in, and the chosen file must keep its content.
    broken.widths = "*,*";
    platform.fileNames = {path};
    Globals::ExportCSV(broken, "Other");
    EXPECT_EQ(platform.messages, QStringList({"MatchListBox export file error"}));
    EXPECT_EQ(Contents(path), "old");
}

TEST_F(ExportCsvTest, AnExistingFileUnderTheAddedExtensionIsReplacedOnlyAfterAsking) {
    const QString path = FilePath("list.txt.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The dialog returns list.txt, but the file written is list.txt.csv, a name the user has not
    // confirmed; hence the question before replacing it.
    platform.fileNames = {FilePath("list.txt")};
    // Alternate declines: the old content stays and no message appears. Action, in the second
    // half, agrees to the replacement.
    platform.answers = {Platform::Answer::Alternate};
    Globals::ExportCSV(Matches(), "xxx");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].message, "list.txt.csv already exists.");
    EXPECT_EQ(Contents(path), "old");
    EXPECT_TRUE(platform.messages.isEmpty());

    platform.fileNames = {FilePath("list.txt")};
    platform.answers = {Platform::Answer::Action};
    Globals::ExportCSV(Matches(), "xxx");
    EXPECT_EQ(Contents(path), Globals::ExportText(Matches()).toUtf8());
    EXPECT_EQ(platform.messages, QStringList({"Table data exported"}));
}

TEST_F(ExportCsvTest, ClipboardTakesThePlainTextAndTheStatusLineSaysSo) {
    // Has to exist before the call, because it collects the status lines checked below.
    ImportRecorders windows;
    Globals::ToClipboard("a\tb\n");
    EXPECT_EQ(platform.clipboardText, "a\tb\n");
    EXPECT_TRUE(platform.clipboardHtml.isEmpty());
    EXPECT_EQ(windows.statuses, QStringList({"Data copied to Clipboard"}));
}

}  // namespace
