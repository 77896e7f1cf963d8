#include "import/gedcom/SurnameSpellings.h"

#include <QSet>
#include <QVector>

#include "app/App.h"
#include "common/Lists.h"
#include "common/SurnameDictionary.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace SurnameSpellings {

namespace {

// The Ids of the rows whose standard surname is one of these; read in one pass
// because SQL lower() folds ASCII letters only.
QVector<qint64> RowIdsOf(const QSet<QString>& folded) {
    QVector<qint64> ids;
    RowSet rows = App::db->Query("SELECT Id, Surname FROM Surnames");
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        if (folded.contains(SurnameDictionary::Folded(rows.Text("Surname"))))
            ids.append(rows.Integer("Id"));
    }
    return ids;
}

void DeleteRowsOf(const QSet<QString>& folded) {
    Statement remove(*App::db, "DELETE FROM Surnames WHERE Id = ?");
    for (const qint64 id : RowIdsOf(folded)) remove.Execute({id});
}

}  // namespace

QString SpellingList(const QString& typed) {
    return Globals::ToUniqueSortedList(Globals::NoDoubleQuote(typed), ",").join(", ");
}

void StoreRow(const QString& former, const QString& standard, const QString& spellings) {
    Transaction transaction(*App::db);
    DeleteRowsOf({SurnameDictionary::Folded(former), SurnameDictionary::Folded(standard)});
    App::db->InsertRow("Surnames", {"Surname", "Alternate_List"}, {standard, spellings});
    transaction.Commit();
}

void DeleteRows(const QString& standard) {
    Transaction transaction(*App::db);
    DeleteRowsOf({SurnameDictionary::Folded(standard)});
    transaction.Commit();
}

}  // namespace SurnameSpellings
