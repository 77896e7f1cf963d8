/*
 * Splits, joins and checks column map text. Pairs silently drops a piece that does not have two
 * parts, where Problem returns a message about the first bad one.
 */
#include "import/ColumnMap.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/Conversions.h"

namespace ColumnMap {

qint64 ColumnNumber(const QString& columnText) { return Globals::LeadingInteger(columnText); }

bool NamesColumn(const QString& columnText) { return ColumnNumber(columnText) >= 1; }

QVector<Pair> Pairs(const QString& map) {
    QVector<Pair> pairs;
    for (const QString& piece : map.split(';')) {
        if (piece.isEmpty()) continue;
        const QStringList parts = piece.split(':');
        // Only the number of parts counts here: "5:x" is kept as a pair, while "5" and "5:3:1" are
        // dropped.
        if (parts.size() == 2) pairs.append({parts.at(0), parts.at(1)});
    }
    return pairs;
}

QString Join(const QVector<Pair>& pairs) {
    QStringList pieces;
    for (const Pair& pair : pairs) pieces.append(pair.key + ':' + pair.column);
    return pieces.join(';');
}

QString Problem(const QString& map) {
    static const QRegularExpression wholeNumber(QRegularExpression::anchoredPattern("[0-9]+"));
    for (const QString& piece : map.split(';')) {
        // An empty map splits into one empty piece, so it has no problem.
        if (piece.isEmpty()) continue;
        const QStringList parts = piece.split(':');
        if (parts.size() != 2)
            return "The column map entry \"" + piece + "\" is not a key and a column.";
        if (!wholeNumber.match(parts.at(0)).hasMatch())
            return "The column map entry \"" + piece + "\" has no whole-number key.";
        // Both tests are needed: "0" is all digits but names no column, and "3x" starts with a
        // column number but is not all digits.
        if (!wholeNumber.match(parts.at(1)).hasMatch() || !NamesColumn(parts.at(1)))
            return "The column map entry \"" + piece + "\" names no column of 1 or more.";
    }
    return {};
}

}  // namespace ColumnMap
