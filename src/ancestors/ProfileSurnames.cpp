/*
 * Collects the surnames of a profile's tree and rebuilds the profile's surname list from them.
 * UpdateProfileSurnames reduces the surnames to standard forms, stores each form once for the
 * profile and adds the spellings met to the shared Surnames table. That table is loaded into
 * SurnameRows, changed in memory and written back within the same transaction as the list, so both
 * change together or not at all.
 */
#include "ancestors/ProfileSurnames.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include "ancestors/TreeReports.h"
#include "app/App.h"
#include "common/Lists.h"
#include "common/RecordAccess.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace ProfileSurnames {
namespace {

// The whole standard surname must equal one of the words, in any case; a longer name that merely
// contains one still counts as a surname.
bool isNoSurname(const QString& standard) {
    if (standard.isEmpty()) return true;
    for (const char* word : {"lnu", "unknown", "private"}) {
        if (standard.compare(word, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The Surnames table, read once and written back at the end: the first row of
// each standard surname (exact) with its spellings.
class SurnameRows {
  public:
    // Reading in Id order makes the lowest Id stand for a surname stored more than once; the later
    // rows are neither read further nor written.
    void Read() {
        Statement query(*App::db, "SELECT Id, Surname, Alternate_List FROM Surnames ORDER BY Id");
        while (query.Step()) {
            const Statement& cells = query;
            const QString surname = cells.Text(1);
            if (m_bySurname.contains(surname)) continue;
            m_bySurname.insert(surname, m_rows.size());
            m_rows.append({cells.Integer(0), surname, Spellings(cells.Text(2)), false});
        }
    }

    // An unknown surname becomes a new row with id -1, entered in the index too, so that the next
    // spelling of it joins the same row.
    void AddSpelling(const QString& standard, const QString& spelling) {
        const auto found = m_bySurname.constFind(standard);
        if (found == m_bySurname.constEnd()) {
            m_bySurname.insert(standard, m_rows.size());
            m_rows.append({-1, standard, {spelling}, true});
            return;
        }
        Row& row = m_rows[*found];
        row.spellings.append(spelling);
        row.spellings = Globals::ToSortedList(row.spellings);
        // The row is marked even if the spelling was already in its list, so it will be written
        // again.
        row.changed = true;
    }

    void Write() const {
        Statement update(*App::db, "UPDATE Surnames SET Alternate_List = ? WHERE Id = ?");
        Statement insert(*App::db, "INSERT INTO Surnames (Surname, Alternate_List) VALUES (?, ?)");
        for (const Row& row : m_rows) {
            if (!row.changed) continue;
            if (row.id < 0)
                insert.Run(row.surname, row.spellings.join(','));
            else
                update.Run(row.spellings.join(','), row.id);
        }
    }

  private:
    struct Row {
        qint64 id;  // -1 for a row still to be inserted
        QString surname;
        QStringList spellings;
        bool changed;
    };

    // An empty list, or an empty entry in it, gives no spelling.
    static QStringList Spellings(const QString& list) {
        QStringList spellings;
        for (const QString& entry : list.split(',')) {
            if (!entry.trimmed().isEmpty()) spellings.append(entry.trimmed());
        }
        return spellings;
    }

    QVector<Row> m_rows;
    // Positions in m_rows, which stay valid because rows are only appended and never removed or
    // reordered.
    QHash<QString, qsizetype> m_bySurname;
};

}  // namespace

// None covers three cases: the database is not ready, the query failed (reported here), or the
// profile has no rows.
std::optional<QStringList> TreeSurnames(qint64 profileId) {
    if (!Globals::DatabaseReady()) return std::nullopt;
    QStringList surnames;
    try {
        Statement query(*App::db, "SELECT Surname FROM ProfileAhnentafel WHERE ProfileId = ?");
        query.Bind({profileId});
        while (query.Step()) surnames.append(Globals::TitleCase(query.Text(0)));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return std::nullopt;
    }
    if (surnames.isEmpty()) return std::nullopt;
    return Globals::ToUniqueSortedList(surnames.join(','), ",");
}

bool UpdateProfileSurnames(qint64 profileId, const QStringList& surnames) {
    if (!Globals::DatabaseReady()) return false;
    try {
        // Opened before the delete, so that an error anywhere below also brings the old list back.
        Transaction rebuild(*App::db);
        App::db->Execute("DELETE FROM ProfileSurnames WHERE ProfileId = ?", {profileId});
        SurnameRows dictionary;
        dictionary.Read();
        Statement list(*App::db, "INSERT INTO ProfileSurnames (ProfileId, Surname) VALUES (?, ?)");
        QSet<QString> listed;
        for (const QString& surname : surnames) {
            const QString standard = Globals::ToStdSurname(surname);
            if (isNoSurname(standard)) continue;
            // This must come before the check for listed: a second spelling of a standard surname
            // is still recorded, although the profile's list gets no second row.
            dictionary.AddSpelling(standard, Globals::FixSurname(surname));
            if (listed.contains(standard)) continue;
            listed.insert(standard);
            list.Run(profileId, standard);
        }
        // The collected spellings reach the table only here, and must do so before the commit.
        dictionary.Write();
        rebuild.Commit();
        return true;
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
        return false;
    }
}

}  // namespace ProfileSurnames
