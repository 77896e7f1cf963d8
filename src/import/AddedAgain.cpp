#include "import/AddedAgain.h"

#include "import/ImportLog.h"
#include "records/WriterSession.h"

namespace AddedAgain {

namespace {

// Names compare by their name keys, so that one import's "O'Neil" is another's
// "ONeil". A segment is the same when it has the same profile, chromosome and ends.
// The stored relatives of each name are found first, so that the segments are
// compared through the relatives' own index and no segment row is read.
const QString kCountSql = QStringLiteral(
    "WITH stored AS (SELECT Id, NameKey(Relative_Name) AS name FROM Relatives "
    "WHERE Id <= ?1 LIMIT -1) "
    "SELECT COUNT(*) FROM Relatives AS added WHERE added.Id > ?1 AND EXISTS ("
    "SELECT 1 FROM stored WHERE stored.name = NameKey(added.Relative_Name) AND EXISTS ("
    "SELECT 1 FROM Matches AS segment JOIN Matches AS same ON same.RelativeId = stored.Id "
    "AND same.ProfileId = segment.ProfileId AND same.Chr = segment.Chr "
    "AND same.Start_Point = segment.Start_Point AND same.End_Point = segment.End_Point "
    "WHERE segment.RelativeId = added.Id) "
    "AND NOT EXISTS (SELECT 1 FROM Matches AS own WHERE own.RelativeId = added.Id "
    "AND NOT EXISTS (SELECT 1 FROM Matches AS theirs WHERE theirs.RelativeId = stored.Id "
    "AND theirs.ProfileId = own.ProfileId AND theirs.Chr = own.Chr "
    "AND theirs.Start_Point = own.Start_Point AND theirs.End_Point = own.End_Point)))");

}  // namespace

qint64 LastRelativeId() {
    return Writer::FirstInteger(QStringLiteral("SELECT MAX(Id) FROM Relatives")).value_or(0);
}

qint64 Count(qint64 lastBefore) { return Writer::FirstInteger(kCountSql, lastBefore).value_or(0); }

void Report(qint64 lastBefore) {
    const qint64 count = Count(lastBefore);
    if (count > 0)
        ImportLog::AddCount(kWord, count, "Merge them with Merge Relatives of Identical Names");
}

}  // namespace AddedAgain
