#include "import/CsvExport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/Platform.h"
#include "common/Files.h"
#include "common/TextHelpers.h"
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
    const auto plain = [](QChar c) { return c != '\n' && c != '\r' && c != '"'; };
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return isLast ? '"' + text + '"' : '"' + text + "\",";
    QString field = text;
    field.replace(EndOfLine(), ";").replace('\n', ';').replace('\r', ';');
    field.replace('"', "\"\"");
    field = DoubleQuote(field);
    if (!isLast) field += ',';
    return field;
}

QString SpreadsheetCell(const QString& text) {
    static const QRegularExpression negativeNumber(
        QRegularExpression::anchoredPattern("-\\.?[0-9][0-9.,]*"));
    if (text.isEmpty() || !QStringView(u"=+-@\t\r").contains(text.front())) return text;
    if (negativeNumber.match(text).hasMatch()) return text;
    return '\'' + text;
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

QString CsvSavePath(const QString& suggestedName) {
    Platform::FileDialog dialog;
    dialog.suggestedName = suggestedName;
    dialog.filter = App::csvType.Filter();
    const QString chosen = Platform::Current().SaveFileName(dialog);
    if (chosen.isEmpty() || chosen.endsWith(".csv", Qt::CaseInsensitive)) return chosen;
    // The dialog asked about the name without ".csv", not about this file.
    const QString path = chosen + ".csv";
    if (QFileInfo::exists(path) &&
        !YesNo("Replace File?", QFileInfo(path).fileName() + " already exists.  Replace it?"))
        return {};
    return path;
}

void ExportCSV(const ExportList& list, const QString& baseName) {
    try {
        const QString base =
            baseName.compare("xxx", Qt::CaseInsensitive) == 0 ? list.Name() : baseName;
        const QString path = CsvSavePath(base + ".csv");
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
