#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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

// A query of the least value of an indexed column from the bound value on: one
// seek on the index. The value comes in the column "Value", null past the last.
inline QString LeastOnIndex(const QString& table, const QString& column) {
    return "SELECT min(" + column + ") AS Value FROM " + table + " WHERE " + column + " >= ?";
}

// The stored values of an indexed text column that fold as the text does
// (CaseFold, letter case ignored), each once, in index order. least runs
// LeastOnIndex for a bound text. A fold keeps a text's length and each letter
// folds alone, so every spelling that folds alike holds, at each place, one of
// the few letters that fold as the text's letter there does: the index is
// sought from each value found to the least such spelling above it, a few
// seeks however many other values are stored.
QStringList ValuesFoldedAlike(const QString& text,
                              const std::function<std::optional<QString>(const QString&)>& least);

}  // namespace Globals
