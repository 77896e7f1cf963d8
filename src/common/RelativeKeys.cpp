/*
 * Finds relatives and key flags through the MatchKeys table and compares e-mail lists. Lookups for
 * one source go through KeyRow, which settles repeated rows by taking the lowest Id; each caller
 * then reads the one column it needs. The e-mail comparison works on its arguments alone.
 */
#include "common/RelativeKeys.h"

#include <QStringList>

#include "app/App.h"

namespace Globals {

namespace {

// The first key row with that key and source, or nothing.
std::optional<RowSet> KeyRow(const QString& matchKey, qint64 sourceCode) {
    return App::GetData(
        "SELECT * FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ? ORDER BY Id LIMIT 1",
        {matchKey, sourceCode});
}

// Blank entries are left out, but the others keep their blanks: "a; b" gives "a" and " b", and "
// b" does not equal "b".
QStringList EmailEntries(const QString& list) {
    QStringList entries;
    for (const QString& entry : list.split(';')) {
        if (!entry.trimmed().isEmpty()) entries.append(entry);
    }
    return entries;
}

}  // namespace

// The code -1 drops the source from the search, and as a result -1 means that no row was found.
qint64 ToRelativeId(const QString& matchKey, qint64 sourceCode) {
    const std::optional<RowSet> row =
        sourceCode == -1
            ? App::GetData(
                  "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? ORDER BY Id LIMIT 1",
                  {matchKey})
            : KeyRow(matchKey, sourceCode);
    return row ? row->Integer("RelativeId") : -1;
}

bool isRelativeNew(const QString& matchKey, qint64 sourceCode) {
    const std::optional<RowSet> row = KeyRow(matchKey, sourceCode);
    // A key without a row has not been stored at this source yet and so counts as new.
    return row ? row->Boolean("IsNew") : true;
}

bool isPrimaryKey(const QString& matchKey, qint64 sourceCode) {
    // With the option off, every key passes without a query.
    if (!App::Options.UsePrimaryKey) return true;
    const std::optional<RowSet> row = KeyRow(matchKey, sourceCode);
    return row ? row->Boolean("isPrimaryKey") : true;
}

QVector<qint64> GetSearchKeys(const QString& matchKey) {
    QVector<qint64> relatives;
    // Returns before the query, so rows stored with an empty key are not matched.
    if (matchKey.isEmpty()) return relatives;
    std::optional<RowSet> rows =
        App::GetData("SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? ORDER BY Id", {matchKey});
    if (!rows) return relatives;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow())
        relatives.append(rows->Integer("RelativeId"));
    return relatives;
}

bool ContainsCommonEmail(const QString& first, const QString& second) {
    const QStringList others = EmailEntries(second);
    for (const QString& entry : EmailEntries(first)) {
        if (others.contains(entry, Qt::CaseInsensitive)) return true;
    }
    return false;
}

}  // namespace Globals
