/*
 * Turns the tree rows of a profile into what the Ancestors list displays. ReadListedRows narrows
 * the rows twice, loosely in SQL and then exactly with IsShown, and reads a row's texts once it
 * has passed; Cells formats a row with the Markers that ReadMarkers has looked up beforehand. Both
 * readers hold the connection's mutex while they query and come back empty after a database error.
 * The number tests and the clipboard text work on their arguments alone.
 */
#include "ancestors/AncestorListing.h"

#include <bit>
#include <mutex>

#include "ancestors/TreeReports.h"
#include "app/App.h"
#include "common/Conversions.h"
#include "common/Dates.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "db/Statement.h"
#include "import/CsvExport.h"

namespace AncestorListing {

namespace {

QString Flag(bool on) {
    static const QString yes = "True", no = "False";
    return on ? yes : no;
}

// The bits needed for n, one more per generation of the tree: 1 has 1, 2 and 3 have 2, 5 has 3.
int BitLength(qint64 n) { return int(std::bit_width(quint64(n))); }

}  // namespace

bool IsShown(const ProfileTreeRow& row, Filter filter) {
    switch (filter) {
        case Filter::XList:
            return row.isXM || row.isXP;
        case Filter::Maternal:
            return row.isMaternal;
        case Filter::Paternal:
            return row.isPaternal;
        case Filter::Both:
            break;
    }
    return true;
}

QString SideCode(const ProfileTreeRow& row) {
    static const QString both = "0", maternal = "1", other = "2";
    if (row.isMaternal && row.isPaternal) return both;
    return row.isMaternal ? maternal : other;
}

QString CleanedSurname(const QString& surname) {
    QString text = surname;
    // Pairs of blanks go last, since taking out a character can bring two blanks together: "A _ B"
    // first becomes "A" and "B" with two blanks between them, and the pair is then removed whole,
    // leaving "AB".
    text.remove('_').remove(',').remove('?').remove("  ");
    return text.trimmed();
}

Markers ReadMarkers(qint64 profileId) {
    Markers markers;
    try {
        std::lock_guard lock(App::db->Mutex());
        // Narratives are read for all profiles, unlike the documents below. The names are
        // lowercased because Cells looks them up in lower case.
        Statement narratives(*App::db, "SELECT GrpName FROM Narratives WHERE GrpName IS NOT NULL");
        while (narratives.Step()) markers.narrativeGroups.insert(narratives.Text(0).toLower());
        Statement documents(*App::db, "SELECT Seq FROM WorkingDocuments WHERE ProfileId = ?");
        documents.Bind({profileId});
        while (documents.Step()) markers.documentNumbers.insert(documents.Integer(0));
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
        // Drops narrative groups already read, so a failure marks neither column.
        return {};
    }
    return markers;
}

QStringList Cells(const ProfileTreeRow& row, const Markers& markers) {
    QStringList cells;
    cells.reserve(ColumnCount);
    cells << QString::number(row.Seq) << Globals::ToPrivitizedName(row.Name)
          << Globals::ToYear(row.Birth_Date) << row.Birth_Location
          << Globals::ToYear(row.Death_Date) << row.Death_Location << SideCode(row) << row.GrpName
          << Globals::ToPrivitizedName(row.StandardSurname) << CleanedSurname(row.Surname)
          << QString::number(row.Generation)
          << Flag(markers.narrativeGroups.contains(row.GrpName.toLower()))
          << Flag(markers.documentNumbers.contains(row.Seq));
    return cells;
}

namespace {

// The readers below take the columns by position: Sides 9 to 12, ReadListedColumns 0 to 8, 13 and
// 14. A column inserted in the middle shifts them. The text ends in its WHERE clause so that
// ShownCondition can add an AND.
const QString kListedColumns =
    "SELECT Id, Seq, Generation, Surname, Name, Birth_Date, Birth_Location, Death_Date, "
    "Death_Location, isMaternal, isPaternal, isXM, isXP, StandardSurname, GrpName "
    "FROM ProfileAhnentafel WHERE ProfileId = ?";

// What the engine tests so that it passes on every row the filter shows. A
// flag stored as text is never equal to the number 0, so that IsShown reads it.
QString ShownCondition(Filter filter) {
    switch (filter) {
        case Filter::XList:
            return " AND (isXM <> 0 OR isXP <> 0)";
        case Filter::Maternal:
            return " AND isMaternal <> 0";
        case Filter::Paternal:
            return " AND isPaternal <> 0";
        case Filter::Both:
            break;
    }
    return {};
}

// The row's side and X-path flags: whether a filter shows it.
ProfileTreeRow Sides(const Statement& query) {
    ProfileTreeRow row;
    row.isMaternal = Globals::FlagValue(query.Value(9));
    row.isPaternal = Globals::FlagValue(query.Value(10));
    row.isXM = Globals::FlagValue(query.Value(11));
    row.isXP = Globals::FlagValue(query.Value(12));
    return row;
}

void ReadListedColumns(const Statement& query, ProfileTreeRow& row) {
    row.Id = query.Integer(0);
    row.Seq = query.Integer(1);
    row.Generation = query.Integer(2);
    row.Surname = query.Text(3);
    row.Name = query.Text(4);
    row.Birth_Date = query.Text(5);
    row.Birth_Location = query.Text(6);
    row.Death_Date = query.Text(7);
    row.Death_Location = query.Text(8);
    row.StandardSurname = query.Text(13);
    row.GrpName = query.Text(14);
}

}  // namespace

QVector<ProfileTreeRow> ReadListedRows(qint64 profileId, Filter filter) {
    QVector<ProfileTreeRow> rows;
    if (!Globals::DatabaseReady()) return rows;
    try {
        // One hold of the connection for the whole read, not one per column.
        std::lock_guard lock(App::db->Mutex());
        // Sorting by Id here sets the order of rows that share a number; SortBySeq must leave them
        // in it.
        Statement query(*App::db, kListedColumns + ShownCondition(filter) + " ORDER BY Id");
        query.Bind({profileId});
        // The texts of a row that the filter hides are never read.
        while (query.Step()) {
            ProfileTreeRow row = Sides(query);
            if (!IsShown(row, filter)) continue;
            ReadListedColumns(query, row);
            row.ProfileId = profileId;
            rows.append(std::move(row));
        }
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
        return {};
    }
    SortBySeq(rows);
    return rows;
}

bool IsAncestorNumber(qint64 n, qint64 s) {
    if (s < 1 || n <= s) return false;
    // Drops the low bits of n until it is as long as s, which leaves the number n descends to in
    // the generation of s. For s = 5, n = 22 has 5 bits against 3, and 22 >> 2 is 5, so it is an
    // ancestor; 24 >> 2 is 6, so 24 is not. The test above keeps the shift from being negative.
    return n >> (BitLength(n) - BitLength(s)) == s;
}

// The same test with the roles swapped: n lies on the way down from s when s is an ancestor of n.
// From 22 the line runs over 11, 5 and 2 to 1.
bool IsOnLineDown(qint64 n, qint64 s) { return n == s || IsAncestorNumber(s, n); }

QString ClipboardText(const QVector<QPair<QString, QString>>& numbersAndNames) {
    const QString end = Globals::EndOfLine();
    // An empty list gives the heading alone.
    QString text = "Ancestor List" + end;
    for (const auto& [number, name] : numbersAndNames) text += number + ' ' + name + end;
    return text;
}

}  // namespace AncestorListing
