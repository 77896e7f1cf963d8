#pragma once

#include <QString>
#include <QVector>

// The column map of a template: pairs of an import field key and a 1-based
// column of the import line, each written "key:column", joined with ";".
namespace ColumnMap {

struct Pair {
    QString key;
    QString column;
};

// The column that a column text names: the whole part of the number it starts
// with, as the import reads it; 0 when it names none.
qint64 ColumnNumber(const QString& columnText);
// Whether a column text names a column (1 or more). The template editor's
// checks, the map it saves and its test line all follow this one rule.
bool NamesColumn(const QString& columnText);

// The pairs of a map in their order; empty pieces and pieces that are not
// exactly one key and one column are left out.
QVector<Pair> Pairs(const QString& map);
QString Join(const QVector<Pair>& pairs);

// Why a map from outside the program cannot be used; empty when it can. Every
// non-empty piece must be a whole-number key, ":" and a whole-number column of 1 or more.
QString Problem(const QString& map);

}  // namespace ColumnMap
