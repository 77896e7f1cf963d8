#pragma once

#include <QString>

// A multi-column list as shown on screen, as the list export reads it.
class ExportList {
public:
    virtual ~ExportList() = default;
    // The list control's name: the suggested file name and the error message use it.
    virtual QString Name() const = 0;
    // The column widths joined with ","; a width of exactly "0" is a hidden column.
    virtual QString ColumnWidths() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString Heading(int column) const = 0;
    virtual int RowCount() const = 0;
    // The row's tag as text; empty when the row has none.
    virtual QString RowTag(int row) const = 0;
    virtual QString Cell(int row, int column) const = 0;
};

namespace Globals {
// The platform's line end, which ends every line of the files the program writes.
QString EndOfLine();
// One field of the program's CSV: line breaks become ";", inner double quotes
// are doubled, the whole is wrapped in double quotes and, unless it is the
// last field of its line, followed by ",".
QString toCSV(const QString& text, bool isLast);
// toCSV of the text appended to the line, for writers that build long files.
void AppendCSV(QString& line, QStringView text, bool isLast);
// A text cell as a spreadsheet may safely take it, for every export and
// tabular copy: each line of it (a pasted line fills a cell of its own) that
// begins with "=", "+", "-", "@" or a tab, and a text that begins with a
// carriage return, gets a leading "'", so that it never runs as a formula; a
// negative number ("-1.5", "-1,901.1") stays as it is.
QString SpreadsheetCell(const QString& text);
// AppendCSV of the SpreadsheetCell of a UTF-8 text, done on the UTF-8 bytes:
// the line gets the bytes that the UTF-8 of that field holds.
void AppendCSVCell(QByteArray& line, QByteArrayView utf8, bool isLast);
// Builds the export file of a list: a header line ("Key" and the headings of
// the shown columns), then per row its tag and its shown cells, each a
// SpreadsheetCell.
QString ExportText(const ExportList& list);
// The CSV file the user chooses in a save dialog that suggests the name:
// ".csv" is appended unless the chosen name ends in it (any letter case), and
// when that completed name is an existing file the user is asked before it is
// replaced. Empty when the user cancels or declines.
QString ChooseCSVFile(const QString& suggestedName);
// Asks for a file name (base name "xxx": the list's own name) and writes the
// list there as CSV.
void ExportCSV(const ExportList& list, const QString& baseName);
// Puts the text on the clipboard and says so on the status line.
void ToClipboard(const QString& text);
}  // namespace Globals
