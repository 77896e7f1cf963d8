#include "import/gedcom/SurnameSpellings.h"

#include "app/App.h"
#include "common/Lists.h"
#include "common/TextHelpers.h"
#include "db/Transaction.h"

namespace SurnameSpellings {

namespace {

// Deletes the rows whose standard surname is one of the names, letter case ignored.
void DeleteRowsOf(const QString& name, const QString& other) {
    App::db->Execute("DELETE FROM Surnames WHERE CaseFold(Surname) IN (CaseFold(?), CaseFold(?))",
                     {name, other});
}

}  // namespace

QString SpellingList(const QString& typed) {
    return Globals::ToUniqueSortedList(Globals::NoDoubleQuote(typed), ",").join(", ");
}

void StoreRow(const QString& former, const QString& standard, const QString& spellings) {
    Transaction transaction(*App::db);
    DeleteRowsOf(former, standard);
    App::db->InsertRow("Surnames", {"Surname", "Alternate_List"}, {standard, spellings});
    transaction.Commit();
}

void DeleteRows(const QString& standard) { DeleteRowsOf(standard, standard); }

}  // namespace SurnameSpellings
