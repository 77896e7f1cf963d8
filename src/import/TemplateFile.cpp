/*
 * Writes a template as the text of a template file and reads such text back. Both ways pass
 * through the nine-field row of TemplateRows, with the short name put in as the second field on
 * writing and taken out on reading. Reading runs the checks first and parses only text that passed
 * them, so a caller gets either a template or a problem to show.
 */
#include "import/TemplateFile.h"

#include <QRegularExpression>
#include <QStringList>

#include "app/App.h"
#include "app/MainLink.h"
#include "import/ColumnMap.h"
#include "import/TemplateRows.h"

namespace {

QString LineBreaksAsTildes(QString text) {
    // "\r\n" stands first in the pattern, so that "a\r\nb" becomes "a~b"; matched one character at
    // a time it would give two tildes.
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    return text.replace(lineBreak, "~");
}

QStringList RowFields(const DataTemplate& data) { return TemplateRows::ToRow(data).split('|'); }

bool IsOneOf(const QString& value, const QStringList& values) {
    return values.contains(value, Qt::CaseInsensitive);
}

// The count is tested first because the later checks index up to field 8. Positions are those of
// the file, one higher than in the row from the source on. The two types and the location are
// compared untrimmed, so " Paste" is refused.
QString ProblemOf(const QStringList& fields) {
    if (fields.size() != TemplateFile::kFieldCount)
        return QString("A template file holds %1 fields separated by \"|\"; this one holds %2.")
            .arg(TemplateFile::kFieldCount)
            .arg(fields.size());
    if (fields.at(0).trimmed().isEmpty()) return "The template names no provider.";
    if (fields.at(2).trimmed().isEmpty()) return "The template names no source.";
    if (fields.at(3).trimmed().isEmpty()) return "The template has no description.";
    if (!IsOneOf(fields.at(4), TemplateRows::InputTypes()))
        return "The input type \"" + fields.at(4) + "\" is not known.";
    if (!IsOneOf(fields.at(5), TemplateRows::DataTypes()))
        return "The data type \"" + fields.at(5) + "\" is not known.";
    if (!IsOneOf(fields.at(7), TemplateRows::ProfileLocations()))
        return "The profile location \"" + fields.at(7) + "\" is not known.";
    return ColumnMap::Problem(fields.at(8));
}

}  // namespace

QString TemplateFile::FileText() const {
    QStringList fields = RowFields(Template);
    fields.insert(1, ShortName);
    return LineBreaksAsTildes(fields.join('|'));
}

QString TemplateFile::ClipboardText() const {
    return LineBreaksAsTildes(RowFields(Template).join('|'));
}

// "a/b:c...d" gives "a-b - c.d". One pass over "..." still leaves "..", hence the loop.
QString TemplateFile::SuggestedFileName(const QString& description) {
    QString name = description;
    name.replace(':', " - ");
    name.replace('/', '-');
    name.replace('\\', '-');
    while (name.contains("..")) name.replace("..", ".");
    return name;
}

TemplateFileReading ReadTemplateFile(const QString& text) {
    const QStringList fields = text.split('|');
    TemplateFileReading reading;
    reading.problem = ProblemOf(fields);
    if (!reading.problem.isEmpty()) return reading;
    TemplateFile file;
    file.ShortName = fields.at(1);
    QStringList row = fields;
    row.removeAt(1);
    // Parse must have a value here: ProblemOf let through exactly ten fields, and one was removed.
    file.Template = *TemplateRows::Parse(row.join('|'));
    reading.file = file;
    return reading;
}

namespace TemplateFiles {

void AddSource(const QString& name, const QString& shortName) {
    Sources source(-1, name, shortName, App::ColorBlack, TemplateRows::InputTypes().join(';'),
                   TemplateRows::DataTypes().join(';'), TemplateRows::ProfileLocations().join(';'),
                   false, false, true);
    if (source.AddToDatabase(true, true)) RecordChanges{.kinds = RecordChanges::Sources}.Tell();
}

}  // namespace TemplateFiles
