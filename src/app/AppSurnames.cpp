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
    text.remove('_').remove('?').remove("  ");
    // Only an "l" begins "LNU" in any case: most rows have none to look for.
    if (text.contains(u'l') || text.contains(u'L')) text.remove("LNU", Qt::CaseInsensitive);
    text.remove('(').remove(')');
    return Globals::ToUniqueSortedList(text.trimmed(), ",");
}

// One row per standard surname, in order, with the names that map to it.
void WriteSurnameRows(const QVector<SurnameDictionary::Group>& groups) {
    Statement insert(*App::db, "INSERT INTO Surnames (Surname, Alternate_List) VALUES (?, ?)");
    for (const SurnameDictionary::Group& group : groups)
        insert.Execute({group.standard, group.names.join(", ")});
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
    // A reload mostly finds as many names as the last load.
    loaded.reserve(MySurnames.size());
    Statement rows(*db, "SELECT Surname, Alternate_List FROM Surnames ORDER BY Id");
    while (rows.Step()) {
        const QString standard = rows.Text(0);
        QStringList names = RowNames(standard, rows.Text(1));
        for (QString& name : names) name = Globals::TitleCase(name);
        loaded.insertRow(standard, names);
    }
    MySurnames = std::move(loaded);
}

void App::UpdateMySurnameRow(const QStringList& replaced, const QString& standard,
                             const QString& spellings) {
    QStringList names;
    if (!standard.isEmpty())
        for (const QString& name : RowNames(standard, spellings))
            names.append(Globals::TitleCase(name));
    if (!MySurnames.replaceRow(replaced, standard, names)) LoadMySurnames();
}

// Rewrites the table in one transaction: a failure leaves the stored rows as
// they were.
void App::SaveMySurnames() {
    if (!isConnected || !db) return;
    try {
        Transaction transaction(*db);
        db->Execute("DELETE FROM Surnames");
        WriteSurnameRows(MySurnames.groups());
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::ShowMsg("Database Error: " + error.Message());
    }
}
