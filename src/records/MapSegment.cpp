/*
 * Stores one map segment either by widening a stored row that it overlaps or by inserting a new
 * row. The candidates are the rows of the group's names, whatever their letter case, or the single
 * row of a given Id; the first that fits is widened and ends the store. AddToDatabase wraps Store
 * and turns a database error into a reported code, while Store lets the error through to a caller
 * that has its own transaction. A current WriterSession carries the group names already looked up
 * from one call to the next.
 */
#include "records/MapSegment.h"

#include <algorithm>

#include "common/Colors.h"
#include "common/GroupNames.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/IndexWalk.h"
#include "db/RowSet.h"
#include "db/Statement.h"
#include "records/WriterSession.h"

namespace {

// The columns of a stored row that the comparison and the widening read.
const QString kStoredRow =
    "SELECT Id, ProfileId, Chr, Side, Start_Point, End_Point, Paternal_Ancestor, "
    "Maternal_Ancestor, Description FROM Segments WHERE ";
const QString kRowById = kStoredRow + "Id = ?";

// The stored names that fold as the group does, the group's own among them;
// read once in a writer session.
QVariantList NamesFoldedAlike(const QString& group) {
    const QString folded = Globals::CaseFold(group);
    WriterSession* session = WriterSession::Current();
    if (session)
        if (std::optional<QVariantList> known = session->KnownNamesFoldedAlike(folded)) {
            // The session's list may date from another spelling: noted for "Smith" and asked for
            // "SMITH", it gains the new spelling here. Only this local copy grows, not the
            // session's list.
            if (!known->contains(group)) known->append(group);
            return *known;
        }
    QVariantList names = {group};
    // Sought on segGroupIndex only where such names can lie.
    const auto lock = Writer::LockConnection();
    std::unique_ptr<Statement> own;
    Statement& least =
        Writer::StatementOf(Globals::LeastOnIndex("Segments", "SegmentName"), false, own);
    // No row and a null both mean that no further name exists. SQLite takes new bindings only on a
    // statement that has been reset, and the second reset ends the read before the statement is
    // used again.
    const auto leastFrom = [&least](const QString& from) -> std::optional<QString> {
        least.Reset();
        least.Bind({from});
        std::optional<QString> value;
        if (least.Step() && !least.IsNull(0)) value = least.Text(0);
        least.Reset();
        return value;
    };
    // The group already heads the list, stored or not, so it is passed over here to keep it from
    // being bound twice.
    for (const QString& name : Globals::ValuesFoldedAlike(group, leastFrom))
        if (name != group) names.append(name);
    if (session) session->NoteNamesFoldedAlike(folded, names);
    return names;
}

// The stored rows of those names that the segment overlaps, on segGroupIndex.
RowSet OverlappedRows(const QString& group, qint64 profileId, qint64 chr, double start,
                      double end) {
    QVariantList values = NamesFoldedAlike(group);
    const QString names = QStringList(values.size(), "?").join(", ");
    // The values follow the placeholders by position, the names first. The end comes before the
    // start because Start_Point is tested first: a segment from 10 to 20 misses a stored row from
    // 20 to 30, since 20 < 20 is false.
    values += {profileId, chr, end, start};
    return Writer::Query(kStoredRow + "SegmentName IN (" + names +
                             ") AND ProfileId = ? AND Chr = ? AND Start_Point < ? AND "
                             "End_Point > ? ORDER BY Id",
                         values);
}

}  // namespace

QColor MapSegment::SegmentColor() const {
    return Globals::GetGroupColor(Grp, Generation);
}

qint64 MapSegment::AddToDatabase(qint64 id) const {
    try {
        return Store(id);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("MapSegment/AddToDatabase", error, false);
        return kFailed;
    }
}

qint64 MapSegment::Store(qint64 id) const {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return kNoProfile;
    // Only rows the segment overlaps can widen; the side is compared below.
    RowSet rows = id == -1 ? OverlappedRows(Grp, *profileId, Chr, StartPoint, EndPoint)
                           : Writer::Query(kRowById, {id});
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        if (!isWidening(rows, *profileId)) continue;
        // A temporary segment that grows a stored one carries the names of
        // its relatives, not notes of the stored segment.
        Widen(rows, Notes.isEmpty() || (Id == -1 && id != -1));
        return kWidened;
    }
    // Also reached when the given id names no row or one that does not fit, so passing an id does
    // not rule out a new row.
    return Insert(*profileId);
}

bool MapSegment::isWidening(const RowSet& row, qint64 profileId) const {
    // For rows found by group only the side is a new condition; the other tests matter for a row
    // read by its Id.
    return row.Integer("ProfileId") == profileId && row.Integer("Chr") == Chr &&
           row.Text("Side").compare(Side, Qt::CaseInsensitive) == 0 &&
           row.Double("Start_Point") < EndPoint && row.Double("End_Point") > StartPoint;
}

// The row ends up covering both stretches: stored 10 to 20 and a segment from 15 to 30 give 10 to
// 30. An empty ancestor name keeps the stored one, but the generation is replaced whatever it was.
void MapSegment::Widen(const RowSet& row, bool keepDescription) const {
    const auto given = [&row](const char* column, const QString& value) {
        return value.isEmpty() ? row.Value(column) : QVariant(value);
    };
    // The two flags are combined with OR, so widening can set them but not clear them; IFNULL
    // makes a null flag count as unset.
    Writer::Execute(
        "UPDATE Segments SET Start_Point = ?, End_Point = ?, Paternal_Ancestor = ?, "
        "Maternal_Ancestor = ?, Description = ?, Generation = ?, "
        "isConfirmed = (IFNULL(isConfirmed, 0) OR ?), IsStatic = (IFNULL(IsStatic, 0) OR ?) "
        "WHERE Id = ?",
        {std::min(row.Double("Start_Point"), StartPoint),
         std::max(row.Double("End_Point"), EndPoint), given("Paternal_Ancestor", PaternalMRCA),
         given("Maternal_Ancestor", MaternalMRCA),
         keepDescription ? row.Value("Description") : QVariant(Notes), Generation, isConfirmed,
         isPermanent, row.Integer("Id")});
}

qint64 MapSegment::Insert(qint64 profileId) const {
    static const Writer::InsertInto insert(
        "Segments",
        {"ProfileId", "SegmentName", "Generation", "Layer", "Chr", "Start_Point", "End_Point",
         "Side", "Paternal_Ancestor", "Maternal_Ancestor", "isConfirmed", "IsStatic",
         "CrossesCentrometre", "ColorMe", "Description"});
    // The default grey of mSegmentColor cannot be told from a grey that was chosen, so the
    // separate flag decides whether the record's colour or the group's is stored.
    return Writer::Insert(
        insert, {profileId, Grp, Generation, Layer, Chr, StartPoint, EndPoint, Side, PaternalMRCA,
                 MaternalMRCA, isConfirmed, isPermanent, CrossesCentrometre,
                 Globals::ColorToText(m_colorAssigned ? mSegmentColor : SegmentColor()), Notes});
}
