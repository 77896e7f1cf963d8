#pragma once

#include <QVector>

#include "records/FieldData.h"

// The fields that the relative merge compares, one row of its field grid each.
namespace MergeFields {
// The 15 merge fields in the grid's order; a FieldName is a Relatives column,
// except that Research_Notes stands for the newest note page.
const QVector<FieldData>& Fields();
// A combined row puts the From value in front of the To value; the kind is
// told by "merge" in the row's display name.
bool IsCombined(const QString& displayName);
// Whether the name is one of the merge fields: the only texts a grid row's
// tag may hold as a column name.
bool IsMergeField(const QString& fieldName);
// The fields that hold persons' names or addresses, which the grid shows as
// the privacy option shows names.
bool HoldsNames(const QString& fieldName);
}  // namespace MergeFields
