#include "import/CsvExport.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/Platform.h"
#include "common/Files.h"
#include "import/FileDialogs.h"

namespace Globals {

QString EndOfLine() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QString toCSV(const QString& text, bool isLast) {
    QString field;
    AppendCSV(field, text, isLast);
    return field;
}

namespace {

// The rules below work on UTF-16 (QString) and UTF-8 (QByteArray) alike: every
// character they look at is ASCII, and UTF-8 never holds an ASCII byte inside
// another character.
template <typename Char>
using TextView = std::conditional_t<std::is_same_v<Char, char>, QByteArrayView, QStringView>;

// The text with inner double quotes doubled and line breaks made ";",
// appended to the line.
template <typename Line, typename Char>
void AppendEscaped(Line& line, const Char* text, qsizetype size) {
    // Where the line end is CR LF, that pair is one line break.
    static const bool crLfIsOneBreak = EndOfLine().size() == 2;
    qsizetype plain = 0;  // the start of the characters not yet appended
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = text[i];
        if (c != '"' && c != '\n' && c != '\r') continue;
        line.append(TextView<Char>(text + plain, i - plain));
        if (c == '"') {
            line += "\"\"";
        } else {
            line += ';';
            if (crLfIsOneBreak && c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
        }
        plain = i + 1;
    }
    line.append(TextView<Char>(text + plain, size - plain));
}

template <typename Char>
bool IsDigit(Char c) {
    return c >= '0' && c <= '9';
}

// Whether the line is a negative number as a spreadsheet shows one: "-", an
// optional ".", a digit, then only digits, "." and ",".
template <typename Char>
bool IsNegativeNumber(const Char* at, const Char* end) {
    if (at == end || *at++ != '-') return false;
    if (at != end && *at == '.') ++at;
    if (at == end || !IsDigit(*at)) return false;
    return std::all_of(at + 1, end, [](Char c) { return IsDigit(c) || c == '.' || c == ','; });
}

// Whether a spreadsheet would run the line, read into a cell, as a formula.
template <typename Char>
bool StartsFormula(const Char* line, const Char* end) {
    if (line == end) return false;
    const Char c = *line;
    const bool opens = c == '=' || c == '+' || c == '-' || c == '@' || c == '\t';
    return opens && !IsNegativeNumber(line, end);
}

// Where the line that starts at from ends: its first CR or LF, or the text's end.
template <typename Char>
qsizetype LineEnd(const Char* text, qsizetype size, qsizetype from) {
    for (qsizetype at = from; at < size; ++at) {
        if (text[at] == '\r' || text[at] == '\n') return at;
    }
    return size;
}

// Walks the lines of the text as a spreadsheet reads them into cells: guard()
// before each line that would run as a formula, then take(from, to) for the
// line with the break after it.
template <typename Char, typename Guard, typename Take>
void WalkCellLines(const Char* text, qsizetype size, Guard guard, Take take) {
    // A text that opens with a carriage return is guarded too; the return breaks
    // its line like any other, so the line after it is looked at as well.
    if (size > 0 && text[0] == '\r') guard();
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = LineEnd(text, size, start);
        if (StartsFormula(text + start, text + end)) guard();
        if (end == size) return take(start, end);
        const bool crlf = text[end] == '\r' && end + 1 < size && text[end + 1] == '\n';
        const qsizetype next = end + (crlf ? 2 : 1);
        take(start, next);
        start = next;
    }
}

template <typename Char>
bool NeedsGuard(const Char* text, qsizetype size) {
    bool guarded = false;
    WalkCellLines(
        text, size, [&] { guarded = true; }, [](qsizetype, qsizetype) {});
    return guarded;
}

}  // namespace

void AppendCSV(QString& line, QStringView text, bool isLast) {
    line.reserve(line.size() + text.size() + 3);
    line += '"';
    AppendEscaped(line, text.utf16(), text.size());
    line += '"';
    if (!isLast) line += ',';
}

QString SpreadsheetCell(const QString& text) {
    const char16_t* characters = QStringView(text).utf16();
    if (!NeedsGuard(characters, text.size())) return text;
    QString guarded;
    guarded.reserve(text.size() + 4);
    WalkCellLines(
        characters, text.size(), [&] { guarded += '\''; },
        [&](qsizetype from, qsizetype to) {
            guarded += QStringView(text).sliced(from, to - from);
        });
    return guarded;
}

void AppendCSVCell(QByteArray& line, QByteArrayView utf8, bool isLast) {
    const auto isAscii = [](char c) { return uchar(c) < 0x80; };
    // Invalid bytes and a leading byte-order mark take the road through
    // QString, which replaces the one and drops the other.
    const bool asStored = std::all_of(utf8.begin(), utf8.end(), isAscii) ||
                          (utf8.isValidUtf8() && !utf8.startsWith("\xef\xbb\xbf"));
    const QByteArray valid = asStored ? QByteArray::fromRawData(utf8.data(), utf8.size())
                                      : QString::fromUtf8(utf8).toUtf8();
    line += '"';
    WalkCellLines(
        valid.data(), valid.size(), [&] { line += '\''; },
        [&](qsizetype from, qsizetype to) { AppendEscaped(line, valid.data() + from, to - from); });
    line += '"';
    if (!isLast) line += ',';
}

QString ExportText(const ExportList& list) {
    const QStringList widths = list.ColumnWidths().remove(' ').split(',');
    if (widths.size() < list.ColumnCount())
        throw std::out_of_range("fewer column widths than columns");
    QList<int> shown;
    for (int column = 0; column < list.ColumnCount(); ++column) {
        if (widths.at(column) != "0") shown.append(column);
    }
    const auto field = [](const QString& cell) { return toCSV(SpreadsheetCell(cell), false); };
    QString text = field("Key");
    for (int column : shown) text += field(list.Heading(column).trimmed());
    text += EndOfLine();
    for (int row = 0; row < list.RowCount(); ++row) {
        text += field(list.RowTag(row));
        for (int column : shown) text += field(list.Cell(row, column).trimmed());
        text += EndOfLine();
    }
    return text;
}

QString ChooseCSVFile(const QString& suggestedName) {
    Platform::FileDialog dialog;
    dialog.suggestedName = suggestedName;
    dialog.filter = App::csvType.Filter();
    return CompletedSaveName(Platform::Current().SaveFileName(dialog), App::csvType.extension);
}

void ExportCSV(const ExportList& list, const QString& baseName) {
    try {
        const QString base =
            baseName.compare("xxx", Qt::CaseInsensitive) == 0 ? list.Name() : baseName;
        const QString path = ChooseCSVFile(base + ".csv");
        if (path.isEmpty()) return;
        SetWaitCursor();
        if (!WriteFileAtomically(path, ExportText(list).toUtf8()))
            throw std::runtime_error("write failed");
        ShowMsg("Table data exported");
    } catch (...) {
        ShowMsg(list.Name() + " export file error");
    }
}

void ToClipboard(const QString& text) {
    Platform::Current().SetClipboard(text, {});
    MainLink::Current().SetStatus("Data copied to Clipboard");
}

}  // namespace Globals
