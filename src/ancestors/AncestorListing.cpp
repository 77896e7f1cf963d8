#include "ancestors/AncestorListing.h"

#include <bit>

#include "ancestors/TreeReports.h"
#include "app/App.h"
#include "common/Dates.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "db/Statement.h"
#include "import/CsvExport.h"

namespace AncestorListing {

namespace {

QString Flag(bool on) { return on ? "True" : "False"; }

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
    if (row.isMaternal && row.isPaternal) return "0";
    return row.isMaternal ? "1" : "2";
}

QString CleanedSurname(const QString& surname) {
    QString text = surname;
    text.remove('_').remove(',').remove('?').remove("  ");
    return text.trimmed();
}

Markers ReadMarkers(qint64 profileId) {
    Markers markers;
    try {
        Statement narratives(*App::db, "SELECT GrpName FROM Narratives WHERE GrpName IS NOT NULL");
        while (narratives.Step()) markers.narrativeGroups.insert(narratives.Text(0).toLower());
        Statement documents(*App::db, "SELECT Seq FROM WorkingDocuments WHERE ProfileId = ?");
        documents.Bind({profileId});
        while (documents.Step()) markers.documentNumbers.insert(documents.Integer(0));
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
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
          << row.StandardSurname << CleanedSurname(row.Surname) << QString::number(row.Generation)
          << Flag(markers.narrativeGroups.contains(row.GrpName.toLower()))
          << Flag(markers.documentNumbers.contains(row.Seq));
    return cells;
}

QVector<ProfileTreeRow> ReadListedRows(qint64 profileId, Filter filter) {
    QVector<ProfileTreeRow> rows;
    if (!Globals::DatabaseReady()) return rows;
    try {
        rows = ProfileTreeRow::ReadTree(*App::db, profileId);
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
        return {};
    }
    rows.removeIf([filter](const ProfileTreeRow& row) { return !IsShown(row, filter); });
    return rows;
}

bool IsAncestorNumber(qint64 n, qint64 s) {
    if (s < 1 || n <= s) return false;
    return n >> (BitLength(n) - BitLength(s)) == s;
}

bool IsOnLineDown(qint64 n, qint64 s) { return n == s || IsAncestorNumber(s, n); }

QString ClipboardText(const QVector<QPair<QString, QString>>& numbersAndNames) {
    const QString end = Globals::EndOfLine();
    QString text = "Ancestor List" + end;
    for (const auto& [number, name] : numbersAndNames) text += number + ' ' + name + end;
    return text;
}

}  // namespace AncestorListing
