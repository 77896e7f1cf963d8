/*
 * Keeps a profile's ancestry rows in AncestrySegments and, for Replace, a second copy in Segments
 * as map layer -1. The list holds chromosome and positions as text, so the values are turned into
 * numbers on the way in and formatted again by Read. Several statements that belong together share
 * a transaction, and the callers' rows receive their new Ids as they are inserted.
 */
#include "options/AncestryRows.h"

#include "app/App.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace AncestryRows {

namespace {

// Replace binds the placeholders in this order: profile, group, layer, chromosome, start, end,
// side, colour.
const QString kAddMapSegment =
    "INSERT INTO Segments (ProfileId, SegmentName, Generation, Layer, Chr, Start_Point, "
    "End_Point, Side, Paternal_Ancestor, Maternal_Ancestor, isConfirmed, IsStatic, "
    "CrossesCentrometre, ColorMe, Description) "
    "VALUES (?, ?, 1, ?, ?, ?, ?, ?, '', '', 1, 1, 0, ?, '23andMe Ancestry Segment')";

// Positions are stored in megabases, as the list shows them: "12.3" becomes 12.3, not base pairs.
void AddRows(qint64 profileId, QVector<AncestryRow>& rows) {
    for (AncestryRow& row : rows) {
        row.Id = App::db->InsertRow(
            "AncestrySegments", {"ProfileId", "Grp", "Side", "Chr", "Start_Point", "End_Point"},
            {profileId, row.Grp, row.Side, AncestryFile::ChromosomeNumber(row.Chr),
             AncestryFile::Position(row.Start), AncestryFile::Position(row.End)});
    }
}

void DeleteAll(qint64 profileId) {
    App::db->Execute("DELETE FROM AncestrySegments WHERE ProfileId = ?", {profileId});
}

// The layer condition spares the profile's other map segments.
void DeleteLayer(qint64 profileId) {
    App::db->Execute("DELETE FROM Segments WHERE ProfileId = ? AND Layer = ?",
                     {profileId, kAncestryLayer});
}

}  // namespace

QVector<AncestryRow> Read(qint64 profileId) {
    QVector<AncestryRow> rows;
    RowSet stored = App::db->Query(
        "SELECT Id, Grp, Side, Chr, Start_Point, End_Point FROM AncestrySegments "
        "WHERE ProfileId = ? ORDER BY Id",
        {profileId});
    for (; !stored.AfterLastRow(); stored.MoveToNextRow()) {
        // The values follow the field order of AncestryRow, with the Id last.
        rows.append({stored.Text("Grp"), stored.Text("Side"),
                     QString::number(stored.Integer("Chr")),
                     AncestryFile::Megabases(stored.Double("Start_Point")),
                     AncestryFile::Megabases(stored.Double("End_Point")), stored.Integer("Id")});
    }
    return rows;
}

void Add(qint64 profileId, QVector<AncestryRow>& rows, bool replace) {
    Transaction transaction(*App::db);
    // Deleting inside the transaction means that a failing insert brings the earlier rows back.
    if (replace) DeleteAll(profileId);
    AddRows(profileId, rows);
    transaction.Commit();
}

qint64 Count(qint64 profileId) {
    const RowSet rows =
        App::db->Query("SELECT count(*) FROM AncestrySegments WHERE ProfileId = ?", {profileId});
    return rows.AfterLastRow() ? 0 : rows.Value(0).toLongLong();
}

void Delete(const QVector<qint64>& ids) {
    // An empty selection returns before a transaction is opened.
    if (ids.isEmpty()) return;
    Transaction transaction(*App::db);
    const ListedIds listed(*App::db, ids);
    App::db->Execute("DELETE FROM AncestrySegments WHERE " + ListedIds::InList("Id"));
    transaction.Commit();
}

void StoreSide(qint64 id, const QString& side) {
    // IS NOT also holds for a stored null, where <> would give null and skip the row; a side that
    // is already equal causes no write.
    App::db->Execute("UPDATE AncestrySegments SET Side = ? WHERE Id = ? AND Side IS NOT ?",
                     {side, id, side});
}

void Replace(qint64 profileId, QVector<AncestryRow>& rows) {
    Transaction transaction(*App::db);
    // A palette index is drawn for every row; it counts where the group is new.
    QStringList colorTexts;
    // All colours are settled before the old layer is deleted; the text at an index belongs to the
    // row at that index.
    for (const AncestryRow& row : rows)
        colorTexts.append(Globals::ColorToText(Globals::GetGroupColor(row.Grp, App::RandomGen())));
    DeleteLayer(profileId);
    DeleteAll(profileId);
    // Prepared once and executed for each row with new values.
    Statement map(*App::db, kAddMapSegment);
    for (int index = 0; index < rows.size(); ++index) {
        const AncestryRow& row = rows.at(index);
        map.Execute({profileId, row.Grp, kAncestryLayer, AncestryFile::ChromosomeNumber(row.Chr),
                     AncestryFile::Position(row.Start), AncestryFile::Position(row.End), row.Side,
                     colorTexts.at(index)});
    }
    AddRows(profileId, rows);
    // Called before the commit, so an exception from it undoes the replacement as well.
    Globals::TellGroupNames();
    transaction.Commit();
}

// The groups of the layer leave the map.
void RemoveLayer(qint64 profileId) {
    // One DELETE is atomic by itself and needs no transaction; the profile's AncestrySegments rows
    // stay.
    DeleteLayer(profileId);
    Globals::TellGroupNames();
}

}  // namespace AncestryRows
