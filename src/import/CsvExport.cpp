#include "import/CsvExport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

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

void AppendCSV(QString& line, QStringView text, bool isLast) {
    // Where the line end is CR LF, that pair is one line break.
    static const bool crLfIsOneBreak = EndOfLine().size() == 2;
    line.reserve(line.size() + text.size() + 3);
    line += '"';
    qsizetype plain = 0;  // the start of the characters not yet appended
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != '"' && c != '\n' && c != '\r') continue;
        line += text.sliced(plain, i - plain);
        if (c == '"') {
            line += QLatin1String("\"\"");
        } else {
            line += ';';
            if (crLfIsOneBreak && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
        plain = i + 1;
    }
    line += text.sliced(plain);
    line += '"';
    if (!isLast) line += ',';
}

namespace {

// Whether a spreadsheet would run the line, read into a cell, as a formula.
bool StartsFormula(const QString& line) {
    static const QRegularExpression negativeNumber(
        QRegularExpression::anchoredPattern("-\\.?[0-9][0-9.,]*"));
    if (line.isEmpty() || !QStringView(u"=+-@\t\r").contains(line.front())) return false;
    return !negativeNumber.match(line).hasMatch();
}

// Where the line that starts at from ends: its first CR or LF, or the text's end.
qsizetype LineEnd(const QString& text, qsizetype from) {
    for (qsizetype at = from; at < text.size(); ++at) {
        if (text.at(at) == '\r' || text.at(at) == '\n') return at;
    }
    return text.size();
}

}  // namespace

QString SpreadsheetCell(const QString& text) {
    // A carriage return that opens the text belongs to its first line.
    const qsizetype firstEnd = LineEnd(text, text.startsWith('\r') ? 1 : 0);
    if (firstEnd == text.size()) return StartsFormula(text) ? '\'' + text : text;
    QString guarded;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = start == 0 ? firstEnd : LineEnd(text, start);
        const QString line = text.mid(start, end - start);
        if (StartsFormula(line)) guarded += '\'';
        guarded += line;
        if (end == text.size()) return guarded;
        const bool crlf = text.at(end) == '\r' && end + 1 < text.size() && text.at(end + 1) == '\n';
        const qsizetype next = end + (crlf ? 2 : 1);
        guarded += QStringView(text).sliced(end, next - end);
        start = next;
    }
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
    const QString chosen = Platform::Current().SaveFileName(dialog);
    if (chosen.isEmpty() || chosen.endsWith(".csv", Qt::CaseInsensitive)) return chosen;
    // The dialog asked about the chosen name only, not about this one.
    const QString path = chosen + ".csv";
    if (QFileInfo::exists(path) &&
        !YesNo("Replace File?", QFileInfo(path).fileName() + " already exists.",
               "Do you want to replace it?"))
        return {};
    return path;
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
