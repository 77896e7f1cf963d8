#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The template editor's test line: one sample line of a company's file or
// page, cut into fields as the import reads it.
namespace TemplateTestLine {

// The beginnings of 23andMe's links to a profile and to a match comparison;
// what follows either is a 23andMe profile id.
extern const QString kProfileLinkPrefix;
extern const QString kCompareLinkPrefix;
// The beginning of a link to a 23andMe profile page: the id and a "/" follow.
extern const QString kProfilePagePrefix;

// The line as prepared for reading: the first link prefix of each kind taken
// out, tabs made field separators, then the source's own rewriting (23andMe:
// the first " / " separates fields and the first " vs " becomes a comma;
// GedMatch: commas removed, the first " - " separates fields).
QString Rewrite(const QString& line, const QString& sourceName);
// The fields of a prepared line, read as one CSV record.
QStringList Fields(const QString& preparedLine);
// The field that a column text names, as the import would read it; nullopt
// (an empty optional) when the text names no field of the line.
std::optional<QString> FieldOf(const QStringList& fields, const QString& columnText);

}  // namespace TemplateTestLine
