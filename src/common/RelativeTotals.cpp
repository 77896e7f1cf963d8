/*
 * Keeps the totals of a relative and a profile in their shared row. One query sums the segments
 * per pair, another routine writes such totals into the row, and a single rule decides whether the
 * stored relationship text gives way to the one calculated from the new total. The rule is also
 * offered to SQL through a wrapper, so that statements and C++ code decide alike.
 */
#include "common/RelativeTotals.h"

#include <sqlite3.h>

#include "app/App.h"
#include "common/RecordAccess.h"
#include "common/Relationships.h"
#include "db/Database.h"
#include "db/RowSet.h"
#include "records/WriterSession.h"

namespace Globals {

namespace {

QString SqlText(sqlite3_value* value) {
    // The text is fetched before its byte count because the call may convert the value to UTF-8,
    // and the count must fit that form. An SQL NULL gives a null pointer and so the empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void SqlFollowedRelationship(sqlite3_context* context, int, sqlite3_value** values) {
    const QByteArray kept = FollowedRelationship(SqlText(values[0]),
                                                 sqlite3_value_double(values[1]),
                                                 sqlite3_value_double(values[2]))
                                .toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone once kept is destroyed on
    // return.
    sqlite3_result_text(context, kept.constData(), int(kept.size()), SQLITE_TRANSIENT);
}

}  // namespace

QString FollowedRelationship(const QString& stored, double storedCM, double sharedCM) {
    if (sharedCM <= 0) return stored;
    if (stored.isEmpty()) return CalcRelationship(sharedCM);
    // From 50 to 90 a calculated text is made anew and a typed one stays; from 90 to 50, or at an
    // equal total, only "Distant Cousin" is recalculated.
    if (sharedCM > storedCM) return IsCalculated(stored) ? CalcRelationship(sharedCM) : stored;
    if (stored.compare("Distant Cousin", Qt::CaseInsensitive) == 0)
        return CalcRelationship(sharedCM);
    return stored;
}

void RegisterFollowedRelationship(Database& db) {
    db.RegisterFunction("FollowedRelationship", [](sqlite3* handle) {
        return sqlite3_create_function_v2(handle, "FollowedRelationship", 3,
                                          SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                          &SqlFollowedRelationship, nullptr, nullptr, nullptr);
    });
}

// IFNULL keeps segments without a chromosome, which NULL <> 23 would drop. The condition is
// inserted without parentheses, so one with OR at its top level must bring its own.
QString SegmentTotalsQuery(const QString& relatives) {
    return "SELECT RelativeId, ProfileId, count(*) AS Segments, sum(IFNULL(cMs, 0)) AS Total, "
           "max(IFNULL(cMs, 0)) AS Largest FROM Matches WHERE " +
           relatives +
           " AND ProfileId >= 0 AND (IFNULL(Chr, 0) <> 23 OR ?) GROUP BY RelativeId, ProfileId "
           "ORDER BY RelativeId, ProfileId";
}

void UpdateProfileToRelative(qint64 relativeId, qint64 profileId, qint64 segments, double sharedCM,
                             double largestCM, const QString& relationship) {
    if (!DatabaseReady()) return;
    const RowSet pair = Writer::Query(
        "SELECT Id, Relationship, Segments, DNA_Shared, Largest_Segment FROM RelativeToProfile "
        "WHERE RelativeId = ? AND ProfileId = ? ORDER BY Id LIMIT 1",
        {relativeId, profileId});
    if (pair.AfterLastRow()) {
        Writer::Insert("RelativeToProfile",
                       {"ProfileId", "RelativeId", "Segments", "DNA_Shared", "Largest_Segment",
                        "Relationship"},
                       {profileId, relativeId, segments, sharedCM, largestCM,
                        relationship.isEmpty() ? CalcRelationship(sharedCM) : relationship});
        return;
    }
    const QString stored = pair.Text("Relationship");
    const QString kept = relationship.isEmpty()
                             ? FollowedRelationship(stored, pair.Double("DNA_Shared"), sharedCM)
                             : relationship;
    const QVariantList storedValues = {pair.Value("Relationship"), pair.Value("Segments"),
                                       pair.Value("DNA_Shared"), pair.Value("Largest_Segment")};
    // Starting from the raw values read, a column without a new number above 0 is written back as
    // it was. With 0 for all three numbers and the same relationship nothing differs, and the
    // UPDATE is skipped.
    QVariantList values = storedValues;
    if (kept != stored) values[0] = kept;
    if (segments >= 1) values[1] = segments;
    if (sharedCM > 0) values[2] = sharedCM;
    if (largestCM > 0) values[3] = largestCM;
    if (values == storedValues) return;
    Writer::Execute(
        "UPDATE RelativeToProfile SET Relationship = ?, Segments = ?, DNA_Shared = ?, "
        "Largest_Segment = ? WHERE Id = ?",
        values + QVariantList{pair.Value("Id")});
}

}  // namespace Globals
