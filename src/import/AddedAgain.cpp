#include "import/AddedAgain.h"

#include "import/ImportLog.h"
#include "records/WriterSession.h"

namespace AddedAgain {

namespace {

// A segment is the same when it has the same profile, chromosome and ends.
const QString kCountSql = QStringLiteral(
    "SELECT COUNT(*) FROM Relatives AS added WHERE added.Id > ?1 AND EXISTS ("
    "SELECT 1 FROM Matches AS segment JOIN Matches AS same ON same.ProfileId = segment.ProfileId "
    "AND same.Chr = segment.Chr AND same.Start_Point = segment.Start_Point "
    "AND same.End_Point = segment.End_Point "
    "JOIN Relatives AS stored ON stored.Id = same.RelativeId "
    "WHERE segment.RelativeId = added.Id AND stored.Id <= ?1 "
    "AND CaseFold(stored.Relative_Name) = CaseFold(added.Relative_Name) "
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
