#include "import/TemplateHeader.h"

#include <QVector>

#include "db/RowSet.h"
#include "import/BuiltinTemplates.h"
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

// The 0-based index of the first column of the known form that the file's
// header does not have; the form's size when it has them all. Columns after
// the form's last one are the file's own.
qsizetype FirstDifference(const QStringList& known, const QStringList& cells) {
    for (qsizetype i = 0; i < known.size(); ++i) {
        if (i >= cells.size() || !SameCell(known.at(i), cells.at(i))) return i;
    }
    return known.size();
}

// The built-in row whose known header the file has, the file's own later
// columns aside (an extra column, or the empty one of a trailing comma, does
// not hide whose file it is); of two forms that the header begins with, the
// longer names it.
const Builtin* BuiltinReading(const QStringList& cells) {
    const Builtin* reading = nullptr;
    qsizetype longest = 0;
    for (const Builtin& builtin : Builtins()) {
        for (const QStringList& header : builtin.headers) {
            if (header.size() > longest && FirstDifference(header, cells) == header.size()) {
                reading = &builtin;
                longest = header.size();
            }
        }
    }
    return reading;
}

// The first column in which the header differs from the form of the file
// that it follows longest; empty when it has every column of one form.
QString Mismatch(const QVector<QStringList>& forms, const QStringList& cells) {
    const QStringList* closest = nullptr;
    qsizetype agreed = -1;
    for (const QStringList& form : forms) {
        const qsizetype difference = FirstDifference(form, cells);
        if (difference == form.size()) return {};
        if (difference > agreed) {
            agreed = difference;
            closest = &form;
        }
    }
    const QString expected = Quoted(closest->at(agreed));
    if (agreed >= cells.size())
        return QString("column %1 should be %2, and the file ends before it.")
            .arg(agreed + 1)
            .arg(expected);
    return QString("column %1 should be %2, and the file has %3 there.")
        .arg(agreed + 1)
        .arg(expected, Quoted(cells.at(agreed)));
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
    if (self && !self->headers.isEmpty()) {
        const QString mismatch = Mismatch(self->headers, cells);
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
