#include "segments/SegmentCommands.h"

#include "app/App.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace SegmentCommands {

namespace {

// The ids a command works on, held in a table of the connection's own
// temporary store so that one statement can join them. Made inside the
// caller's transaction; emptied again when the work is done.
class CommandIds {
  public:
    explicit CommandIds(const QVector<qint64>& ids) {
        App::db->Execute(
            "CREATE TEMP TABLE IF NOT EXISTS CommandSegmentIds (Id INTEGER PRIMARY KEY)");
        App::db->Execute("DELETE FROM temp.CommandSegmentIds");
        Statement insert(*App::db, "INSERT OR IGNORE INTO temp.CommandSegmentIds (Id) VALUES (?)");
        for (const qint64 id : ids) insert.Run(id);
    }
    ~CommandIds() {
        try {
            App::db->Execute("DELETE FROM temp.CommandSegmentIds");
        } catch (...) {
            // The rollback of the caller's transaction drops the rows anyway.
        }
    }
    CommandIds(const CommandIds&) = delete;
    CommandIds& operator=(const CommandIds&) = delete;
};

qint64 ChangedRows() { return App::db->Query("SELECT changes() AS n").Integer("n"); }

// Runs one statement over the ids in one transaction; gives the rows it changed.
qint64 RunOverIds(const QString& sql, const QVector<qint64>& ids) {
    if (ids.isEmpty()) return 0;
    Transaction transaction(*App::db);
    const CommandIds listed(ids);
    App::db->Execute(sql);
    const qint64 changed = ChangedRows();
    transaction.Commit();
    return changed;
}

}  // namespace

qint64 ToggleHidden(const QVector<qint64>& segmentIds) {
    return RunOverIds(
        "UPDATE Matches SET isHidden = NOT IFNULL(isHidden, 0) "
        "WHERE Id IN (SELECT Id FROM temp.CommandSegmentIds)",
        segmentIds);
}

qint64 DeleteSegments(const QVector<qint64>& segmentIds) {
    return RunOverIds("DELETE FROM Matches WHERE Id IN (SELECT Id FROM temp.CommandSegmentIds)",
                      segmentIds);
}

qint64 DeleteUnknownSegments(qint64 profileId, qint64 chr) {
    Transaction transaction(*App::db);
    App::db->Execute("DELETE FROM Matches WHERE ProfileId = ? AND Chr = ? AND Side = '?'",
                     {profileId, chr});
    const qint64 changed = ChangedRows();
    transaction.Commit();
    return changed;
}

RelativeNote StoredNote(qint64 profileId, qint64 relativeId) {
    const RowSet pair = App::db->Query(
        "SELECT Id, MRCA_Note, Specific_Note FROM RelativeToProfile WHERE ProfileId = ? AND "
        "RelativeId = ? ORDER BY Id LIMIT 1",
        {profileId, relativeId});
    if (!pair.AfterLastRow() && pair.Boolean("Specific_Note"))
        return {pair.Text("MRCA_Note"), pair.Integer("Id")};
    const RowSet relative =
        App::db->Query("SELECT Short_Note FROM Relatives WHERE Id = ?", {relativeId});
    return {relative.AfterLastRow() ? QString() : relative.Text("Short_Note"), -1};
}

void StoreNote(qint64 relativeId, const RelativeNote& note) {
    if (note.isProfileNote())
        App::db->Execute("UPDATE RelativeToProfile SET MRCA_Note = ? WHERE Id = ?",
                         {note.text, note.pairId});
    else
        App::db->Execute("UPDATE Relatives SET Short_Note = ? WHERE Id = ?",
                         {note.text, relativeId});
}

QVector<std::pair<QString, qint64>> SegmentsPerProfile(const QVector<qint64>& segmentIds) {
    QVector<std::pair<QString, qint64>> counts;
    if (segmentIds.isEmpty()) return counts;
    Transaction transaction(*App::db);
    const CommandIds listed(segmentIds);
    for (RowSet rows = App::db->Query(
             "SELECT IFNULL(p.Name, '') AS Name, count(*) AS n FROM temp.CommandSegmentIds t "
             "JOIN Matches m ON m.Id = t.Id LEFT JOIN Profiles p ON p.Id = m.ProfileId "
             "GROUP BY m.ProfileId ORDER BY Name");
         !rows.AfterLastRow(); rows.MoveToNextRow())
        counts.append({rows.Text("Name"), rows.Integer("n")});
    transaction.Commit();
    return counts;
}

}  // namespace SegmentCommands
