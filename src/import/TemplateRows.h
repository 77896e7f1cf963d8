#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "records/DataTemplate.h"

// Template rows: one template as nine fields joined with "|" (provider, data
// source, description, input type, data type, instructions with "~" for each
// line break, profile location, column map, header-row flag "True"/"False").
namespace TemplateRows {

constexpr int kFieldCount = 9;

// The values that a template's input type, data type and profile location take.
const QStringList& InputTypes();
const QStringList& DataTypes();
const QStringList& ProfileLocations();

// The template of a row; nullopt unless it has exactly nine fields.
std::optional<DataTemplate> Parse(const QString& row);
// The row of a template, its fields unchanged.
QString ToRow(const DataTemplate& data);

// How a stored template is recognised as the one to replace.
enum class SameDescription { Exactly, IgnoringCase };
// Stores the template in Templates in place of the first stored one (in Id
// order) with the same description, in one transaction, so that a failure
// keeps the stored one. Throws DatabaseError.
void Store(const DataTemplate& data, SameDescription same);
// Stores the templates the same way, all in one transaction: a failure keeps
// every stored one. Throws DatabaseError.
void StoreAll(const QVector<DataTemplate>& templates, SameDescription same);
// How many stored templates storing the rows would replace with other
// contents (the user's edits that would be lost); rows of other than nine
// fields count for nothing. Throws DatabaseError.
qsizetype ChangedByRows(const QStringList& rows);

}  // namespace TemplateRows

namespace Globals {
// Stores a template row, replacing the stored template whose description is
// exactly the row's; "Invalid Template" for a row of other than nine fields.
// A database error is reported here.
void AddTemplateToDatabase(const QString& templateRow);
// Stores the rows the same way, all in one transaction; false after "Invalid
// Template" or a database error, reported, when none is stored.
bool AddTemplatesToDatabase(const QStringList& templateRows);
}  // namespace Globals
