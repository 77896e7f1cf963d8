#include "common/NotePages.h"

#include <QDateTime>

#include "db/Database.h"
#include "db/Transaction.h"

namespace {

// The text without the white space around it, in SQL.
QString Stripped(const QString& column) {
    return "trim(" + column + ", char(32, 9, 10, 11, 12, 13))";
}

}  // namespace

namespace Globals {

QString NotePageNow() { return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"); }

QString JoinedNotePages(const QString& relativeIdColumn) {
    // An ordered subquery keeps its order through the aggregate.
    // A page without a creation date (older files, other writers) is joined with an empty one.
    return "(SELECT group_concat(ifnull(p.DateCreated, '') || char(10) || p.Research_Notes, "
           "char(10, 10)) FROM (SELECT DateCreated, Research_Notes FROM RelativeNotes WHERE RelativeId = " +
           relativeIdColumn + " AND " + Stripped("Research_Notes") + " <> '' ORDER BY " +
           kNotePageOrder + ") p)";
}

void ConvertNotes(Database& db) {
    // Files of some older layouts never had the old column. Most opens find
    // nothing to convert and write nothing.
    if (!db.HasColumn("Relatives", "Research_Notes")) return;
    if (db.Query("SELECT 1 FROM Relatives WHERE Research_Notes <> '' LIMIT 1").AfterLastRow())
        return;
    const QString now = NotePageNow();
    Transaction transaction(db);
    // The page holds the text without the white space around it; a text of
    // white space only makes no page.
    const QString stripped = Stripped("Research_Notes");
    db.Execute(
        "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, Research_Notes) "
        "SELECT Id, ?, ?, " +
            stripped + " FROM Relatives WHERE " + stripped + " <> ''",
        {now, now});
    db.Execute("UPDATE Relatives SET Research_Notes = '' WHERE Research_Notes <> ''");
    transaction.Commit();
}

}  // namespace Globals
