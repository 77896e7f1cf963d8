#include "import/TemplateHeader.h"

#include <QVector>
#include <algorithm>

#include "db/RowSet.h"
#include "import/BuiltinTemplates.h"
#include "import/ColumnMap.h"
#include "import/ImportFields.h"
#include "import/TemplateRows.h"
#include "records/DataTemplate.h"

namespace TemplateHeader {

namespace {

struct Builtin {
    DataTemplate data;
    QVector<QStringList> headers;  // one per known layout of its file
};

const QVector<Builtin>& Builtins() {
    static const QVector<Builtin> builtins = [] {
        QVector<Builtin> parsed;
        const QStringList& rows = BuiltinTemplates::Rows();
        for (qsizetype i = 0; i < rows.size(); ++i)
            parsed.append({TemplateRows::Parse(rows.at(i)).value(), BuiltinTemplates::Headers(i)});
        return parsed;
    }();
    return builtins;
}

bool SameCell(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The built-in row that the template is, unchanged in its column map.
const Builtin* BuiltinOf(const DataTemplate& importTemplate) {
    for (const Builtin& builtin : Builtins()) {
        if (builtin.data.Description == importTemplate.Description &&
            builtin.data.InputColumns == importTemplate.InputColumns)
            return &builtin;
    }
    return nullptr;
}

// The built-in row whose known header the file has.
const Builtin* BuiltinReading(const QStringList& cells) {
    for (const Builtin& builtin : Builtins()) {
        for (const QStringList& header : builtin.headers) {
            if (std::equal(cells.begin(), cells.end(), header.begin(), header.end(), SameCell))
                return &builtin;
        }
    }
    return nullptr;
}

// The columns that a column map reads, ascending, each once.
QVector<qint64> MappedColumns(const QString& columnMap) {
    QVector<qint64> columns;
    for (const ColumnMap::Pair& pair : ColumnMap::Pairs(columnMap)) {
        const qint64 column = ColumnMap::ColumnNumber(pair.column);
        if (column >= 1 && !columns.contains(column)) columns.append(column);
    }
    std::sort(columns.begin(), columns.end());
    return columns;
}

QString Quoted(const QString& text) { return '"' + text + '"'; }

QString Columns(qsizetype count) {
    return QString::number(count) + (count == 1 ? " column" : " columns");
}

QString Advice(const Builtin* reader) {
    if (!reader)
        return " Choose the template for this file, or edit the column map of this template.";
    return " This file is read by the template " + Quoted(reader->data.Description) + " of " +
           reader->data.Provider +
           ": activate it on the Options page and choose it from the Import Data menu, or edit "
           "the column map of this template.";
}

// The first mapped column whose header differs from the known one; empty when none does.
QString Mismatch(const QString& columnMap, const QStringList& known, const QStringList& cells) {
    for (const qint64 column : MappedColumns(columnMap)) {
        if (column > known.size() || column > cells.size()) continue;
        const QString& expected = known.at(column - 1);
        const QString& found = cells.at(column - 1);
        if (!SameCell(expected, found))
            return QString("column %1 should be %2, and the file has %3 there.")
                .arg(column)
                .arg(Quoted(expected), Quoted(found));
    }
    return {};
}

}  // namespace

QStringList Cells(const QString& headerLine) {
    QStringList cells = headerLine.split('~');
    if (cells.first().startsWith(QChar(0xFEFF))) cells.first().remove(0, 1);
    for (QString& cell : cells) cell = cell.trimmed();
    return cells;
}

QString Refusal(const DataTemplate& importTemplate, const QString& headerLine) {
    const QStringList cells = Cells(headerLine);
    const Builtin* self = BuiltinOf(importTemplate);
    const Builtin* reader = BuiltinReading(cells);
    if (reader == self) reader = nullptr;
    const QString refused =
        "The template " + Quoted(importTemplate.Description) + " cannot read this file: ";

    const qint64 needed = ImportFields::MinimumColumnCount(importTemplate.InputColumns);
    if (cells.size() < needed)
        return refused +
               QString("its header has %1, and the column map reads column %2.")
                   .arg(Columns(cells.size()))
                   .arg(needed) +
               Advice(reader);
    // The known layouts of one file differ only in optional last columns.
    if (self && !self->headers.isEmpty()) {
        const QString mismatch =
            Mismatch(importTemplate.InputColumns, self->headers.first(), cells);
        if (!mismatch.isEmpty()) return refused + mismatch + Advice(reader);
    }
    if (self && reader) return refused + "it is the file of another template." + Advice(reader);
    return {};
}

bool ReadsKnownLayout(const DataTemplate& importTemplate) {
    const Builtin* self = BuiltinOf(importTemplate);
    return self && !self->headers.isEmpty();
}

}  // namespace TemplateHeader
