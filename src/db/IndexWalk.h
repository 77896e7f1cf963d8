#pragma once

#include <QString>

namespace Globals {

// A query of the distinct values of an indexed column, each once, walked on
// the index from one value to the next: a few seeks however many rows carry
// each value. A condition on the column (that of a partial index) holds at
// every step. The values come in the column "Value", in index order. Table,
// column and condition come from the schema's vocabulary.
inline QString DistinctOnIndex(const QString& table, const QString& column,
                               const QString& condition = {}) {
    const QString where = condition.isEmpty() ? QString() : " WHERE " + condition;
    const QString also = condition.isEmpty() ? QString() : condition + " AND ";
    return "WITH RECURSIVE Walk(Value) AS (SELECT min(" + column + ") FROM " + table + where +
           " UNION ALL SELECT (SELECT min(" + column + ") FROM " + table + " WHERE " + also +
           column + " > Walk.Value) FROM Walk WHERE Walk.Value IS NOT NULL) "
           "SELECT Value FROM Walk WHERE Value IS NOT NULL";
}

}  // namespace Globals
