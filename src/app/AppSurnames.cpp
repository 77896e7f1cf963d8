#include <algorithm>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Lists.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace {

// The names of one Surnames row, cleaned as the load has always cleaned them
// (less than Globals::FixSurname does: pairs of blanks are dropped, not collapsed).
QStringList RowNames(const QString& surname, const QString& alternates) {
    QString text = surname + ',' + alternates;
    text.remove('_').remove('?').remove("  ").remove("LNU", Qt::CaseInsensitive);
    text.remove('(').remove(')');
    return Globals::ToUniqueSortedList(text.trimmed(), ",");
}

bool ByValueThenKey(const SurnameDictionary::Entry& a, const SurnameDictionary::Entry& b) {
    const int byValue = a.value.compare(b.value, Qt::CaseInsensitive);
    if (byValue != 0) return byValue < 0;
    return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
}

// Where the run of pairs with the standard surname of pairs[first] ends.
qsizetype EndOfGroup(const QVector<SurnameDictionary::Entry>& pairs, qsizetype first) {
    qsizetype next = first + 1;
    while (next < pairs.size() &&
           pairs.at(next).value.compare(pairs.at(first).value, Qt::CaseInsensitive) == 0)
        ++next;
    return next;
}

// One row per standard surname, in order, with the names that map to it.
void WriteSurnameRows(QVector<SurnameDictionary::Entry> pairs) {
    std::sort(pairs.begin(), pairs.end(), ByValueThenKey);
    Statement insert(*App::db, "INSERT INTO Surnames (Surname, Alternate_List) VALUES (?, ?)");
    for (qsizetype first = 0, end = 0; first < pairs.size(); first = end) {
        end = EndOfGroup(pairs, first);
        QStringList names;
        for (qsizetype i = first; i < end; ++i) names.append(pairs.at(i).key);
        insert.Execute({pairs.at(first).value, names.join(", ")});
    }
}

}  // namespace

// A failed read reaches the caller and leaves the dictionary as it was, so that
// a later save cannot replace the stored table by an empty dictionary.
void App::LoadMySurnames() {
    if (!isConnected || isClosing || !db) {
        MySurnames.clear();
        return;
    }
    SurnameDictionary loaded;
    RowSet rows = db->Query("SELECT Surname, Alternate_List FROM Surnames ORDER BY Id");
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        const QString standard = rows.Text("Surname");
        for (const QString& name : RowNames(standard, rows.Text("Alternate_List")))
            loaded.tryInsert(Globals::TitleCase(name), standard);
    }
    MySurnames = std::move(loaded);
}

// Rewrites the table in one transaction: a failure leaves the stored rows as
// they were.
void App::SaveMySurnames() {
    if (!isConnected || !db) return;
    try {
        Transaction transaction(*db);
        db->Execute("DELETE FROM Surnames");
        WriteSurnameRows(MySurnames.entries());
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::ShowMsg("Database Error: " + error.Message());
    }
}
