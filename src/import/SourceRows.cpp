/*
 * Keeps the source list in memory in step with the database and answers lookups by name from that
 * list. Loading renames sources and profile keys called "Ancestry" to "Archived" and then replaces
 * App::SourceList, which the name lookups scan without a query. Removing a source and storing a
 * color write to the database alone and leave the list as it was. Database errors caught here are
 * reported and turned into an empty optional or false.
 */
#include "import/SourceRows.h"

#include <sqlite3.h>

#include <optional>

#include "app/App.h"
#include "common/Colors.h"
#include "common/CascadingDeletes.h"
#include "common/RecordAccess.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

namespace SourceRows {

namespace {

// The rows that name a source by its code, deleted after its relatives.
const std::pair<const char*, const char*> kRowsOfSourceCode[] = {
    {"Matches", "Match_Source"},
    {"MatchKeys", "MatchSource"},
    {"Sources", "SourceCode"},
    {"RelativeLinks", "Data_Source"},
};

// Each row is renamed before its record is built, so the returned list carries the new name. The
// rename writes while reading, which is why LoadSourceList opens its transaction first.
QVector<Sources> ReadSourcesRenamingAncestry() {
    QVector<Sources> sources;
    RowSet rows = App::db->Query("Select * from Sources Order By SourceCode");
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        if (rows.Text("SourceName").compare("Ancestry", Qt::CaseInsensitive) == 0) {
            rows.SetValue("SourceName", "Archived");
            rows.SaveRow("Sources");
        }
        sources.append(Sources(rows));
    }
    return sources;
}

// Sources or profile keys under the old name "Ancestry"; most files have none.
bool HasOldSourceNames() {
    // Both halves of the union share the one bound value through ?1, and LIMIT 1 ends the search
    // at the first hit in either table.
    return !App::db
                ->Query(
                    "SELECT 1 FROM Sources WHERE SourceName = ?1 COLLATE NOCASE UNION ALL "
                    "SELECT 1 FROM ProfileKeys WHERE SourceName = ?1 COLLATE NOCASE LIMIT 1",
                    {"Ancestry"})
                .AfterLastRow();
}

// Most opens find no key to rename and write nothing.
void RenameAncestryProfileKeys() {
    if (App::db->Query("SELECT 1 FROM ProfileKeys WHERE SourceName = ? COLLATE NOCASE LIMIT 1",
                       {"Ancestry"})
            .AfterLastRow())
        return;
    App::db->Execute("UPDATE ProfileKeys SET SourceName = ? WHERE SourceName = ? COLLATE NOCASE",
                     {"Archived", "Ancestry"});
}

// The source's relatives, except those that stand for a profile's own person.
QVector<qint64> RelativesOfSource(qint64 sourceCode) {
    QVector<qint64> ids;
    // The inner IS NOT NULL matters: in SQL, 7 NOT IN (5, NULL) is NULL, not true, so one profile
    // without a person would empty the whole result.
    RowSet rows = App::db->Query(
        "SELECT Id FROM Relatives WHERE Data_Source = ? AND Id NOT IN "
        "(SELECT RelativeId FROM Profiles WHERE RelativeId IS NOT NULL) ORDER BY Id",
        {sourceCode});
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) ids.append(rows.Integer("Id"));
    return ids;
}

// The callable picks which text of a source is compared, so names and short names share one
// case-insensitive scan.
template <typename Field>
bool IsInUse(const QString& text, Field field) {
    for (const Sources& source : App::SourceList) {
        if (field(source).compare(text, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

void LoadSourceList() {
    if (!Globals::DatabaseReady()) return;
    Globals::RemoveDuplicateSources();
    try {
        // A load that renames nothing takes no write transaction.
        std::optional<Transaction> renaming;
        if (HasOldSourceNames()) renaming.emplace(*App::db);
        const QVector<Sources> sources = ReadSourcesRenamingAncestry();
        RenameAncestryProfileKeys();
        if (renaming) renaming->Commit();
        // Replaced only after the commit, and only by a list with entries: a failed or empty read
        // keeps the earlier list.
        if (!sources.isEmpty()) App::SourceList = sources;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("LoadSources", error, false);
    }
}

std::optional<Sources> FindSource(const QString& name) {
    for (const Sources& source : App::SourceList) {
        if (source.Name.compare(name, Qt::CaseInsensitive) == 0) return source;
    }
    return std::nullopt;
}

bool IsNameInUse(const QString& name) {
    return IsInUse(name, [](const Sources& source) { return source.Name; });
}

bool IsShortNameInUse(const QString& shortName) {
    return IsInUse(shortName, [](const Sources& source) { return source.ShortName; });
}

// Returns the ids of the deleted relatives. An empty vector means the source had none to delete,
// while nullopt means that nothing was committed.
std::optional<QVector<qint64>> RemoveSource(const QString& name, qint64 sourceCode) {
    if (!Globals::DatabaseReady()) return std::nullopt;
    try {
        Transaction transaction(*App::db);
        // Templates name their source by text, unlike the tables below, which use its code; hence
        // both parameters.
        App::db->Execute("DELETE FROM Templates WHERE DataSource = ?", {name});
        const QVector<qint64> relatives = RelativesOfSource(sourceCode);
        Globals::DeleteRelativeRows(relatives);
        for (const auto& [table, column] : kRowsOfSourceCode)
            App::db->Execute(QString("DELETE FROM %1 WHERE %2 = ?").arg(table, column),
                             {sourceCode});
        transaction.Commit();
        return relatives;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RemoveSource", error, false);
        return std::nullopt;
    }
}

std::optional<QVector<ColoredSource>> ColoredSources() {
    std::optional<RowSet> rows = App::GetData("SELECT * FROM Sources ORDER BY Id");
    if (!rows) return std::nullopt;
    QVector<ColoredSource> sources;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        // Sources with a code of zero or less are left out.
        if (rows->Integer("SourceCode") > 0)
            sources.append({rows->Integer("Id"), rows->Text("SourceName"), rows->Text("ColorMe")});
    }
    return sources;
}

bool StoreColor(qint64 id, const QColor& color) {
    if (!Globals::DatabaseReady()) return false;
    try {
        // sqlite3_changes reports the connection's latest write, so the lock spans both calls;
        // otherwise another thread's write could change the count. Zero means no row has this id;
        // storing the same color again still counts as one.
        std::lock_guard lock(App::db->Mutex());
        App::db->Execute("UPDATE Sources SET ColorMe = ? WHERE Id = ?",
                         {Globals::ColorToText(color), id});
        return sqlite3_changes(App::db->Handle()) > 0;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SourceListBox/CellClick", error, false);
        return false;
    }
}

}  // namespace SourceRows
