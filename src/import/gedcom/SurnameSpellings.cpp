#include "import/gedcom/SurnameSpellings.h"

#include <QVector>

#include "app/App.h"
#include "common/Lists.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace SurnameSpellings {

namespace {

// The Ids of the rows whose standard surname is this one, letter case ignored.
QVector<qint64> RowIdsOf(const QString& name) {
    QVector<qint64> ids;
    RowSet rows = App::db->Query(
        "SELECT Id FROM Surnames WHERE CaseFold(Surname) = CaseFold(?) ORDER BY Id", {name});
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) ids.append(rows.Integer("Id"));
    return ids;
}

void DeleteRowsById(const QVector<qint64>& ids) {
    Statement remove(*App::db, "DELETE FROM Surnames WHERE Id = ?");
    for (const qint64 id : ids) remove.Execute({id});
}

}  // namespace

QString SpellingList(const QString& typed) {
    return Globals::ToUniqueSortedList(Globals::NoDoubleQuote(typed), ",").join(", ");
}

void StoreRow(const QString& former, const QString& standard, const QString& spellings) {
    Transaction transaction(*App::db);
    const QVector<qint64> formerRows = RowIdsOf(former);
    const QVector<qint64> standardRows = RowIdsOf(standard);
    const QVector<qint64>& keptFrom = formerRows.isEmpty() ? standardRows : formerRows;
    const qint64 kept = keptFrom.isEmpty() ? -1 : keptFrom.first();
    QVector<qint64> others = formerRows + standardRows;
    others.removeAll(kept);
    DeleteRowsById(others);
    // The row keeps its place, so that a spelling it shares with another
    // standard surname stays with the one it was read under.
    if (kept >= 0)
        App::db->Execute("UPDATE Surnames SET Surname = ?, Alternate_List = ? WHERE Id = ?",
                         {standard, spellings, kept});
    else
        App::db->InsertRow("Surnames", {"Surname", "Alternate_List"}, {standard, spellings});
    transaction.Commit();
}

void DeleteRows(const QString& standard) {
    Transaction transaction(*App::db);
    DeleteRowsById(RowIdsOf(standard));
    transaction.Commit();
}

}  // namespace SurnameSpellings
