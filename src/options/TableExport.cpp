#include "options/TableExport.h"

#include <charconv>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/NotePages.h"
#include "common/SourceLookups.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "import/CsvExport.h"
#include "import/CsvFileWriter.h"

namespace {

using Field = TableExport::Field;
constexpr Field T = Field::Text;
constexpr Field I = Field::Integer;
constexpr Field R = Field::Real;

// A number needs no quoting inside: its digits go straight into the line.
template <typename Number, typename... Format>
void AppendNumber(QString& line, Number value, bool isLast, Format... format) {
    char digits[40];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, format...).ptr;
    line += '"';
    line += QLatin1StringView(digits, end - digits);
    line += isLast ? QLatin1StringView("\"") : QLatin1StringView("\",");
}

void AppendField(QString& line, const Statement& row, int column, Field field, bool isLast) {
    switch (field) {
        case Field::Text:
            return Globals::AppendCSV(line, Globals::SpreadsheetCell(row.Text(column)), isLast);
        case Field::Integer:
            return AppendNumber(line, row.Integer(column), isLast);
        case Field::Real:
            return AppendNumber(line, row.Double(column), isLast, std::chars_format::fixed, 1);
        case Field::SourceName: {
            const QString name = Globals::ToMatchSource(row.Integer(column), false);
            return Globals::AppendCSV(line, Globals::SpreadsheetCell(name), isLast);
        }
    }
}

void AppendLine(QString& line, const Statement& row, const QVector<Field>& fields) {
    const int last = int(fields.size()) - 1;
    for (int column = 0; column <= last; ++column)
        AppendField(line, row, column, fields.at(column), column == last);
}

}  // namespace

TableExport TableExport::ChromosomeBrowser() {
    return {"ChromosomeBrowser.csv",
            "Profile,Relative,RelativeId,Side,Group,Source,Chr,Start_Point,End_Point,cMs,SNPs,"
            "Maternal_MRCA,Paternal_MRCA,Notes",
            "SELECT Profile_Name, Relative_Name, RelativeId, Side, Grp, Match_Source, Chr, "
            "Start_Point, End_Point, cMs, SNPs, Maternal_MRCA, Paternal_MRCA, Notes FROM Matches",
            {T, T, I, T, T, Field::SourceName, I, R, R, R, I, T, T, T},
            {},
            "Chromosome data exported",
            "DNA segments export file error"};
}

TableExport TableExport::Relatives() {
    return {"Relatives.csv",
            "Relative,RelativeId,Sex,Maternal_Haplogroup,Paternal_Haplogroup,Contact_Name,"
            "Contact_Email,Contact_Phone,Status,Status_Date,Surname_List,Ancestor_List,"
            "Family_Locations,MRCA_Note,Research_Notes",
            // The research notes are the relative's pages, joined in one cell.
            "SELECT r.Relative_Name, r.Id, r.Sex, r.Maternal_Haplogroup, r.Paternal_Haplogroup, "
            "r.Contact_Name, r.Contact_Email, r.Contact_Phone, r.Status, r.Status_Date, "
            "r.Surname_List, r.Ancestor_List, r.Family_Locations, r.Short_Note, " +
                Globals::JoinedNotePages("r.Id") + " FROM Relatives r",
            {T, I, T, T, T, T, T, T, I, T, T, T, T, T, T},
            {},
            "Relative data exported",
            "Relatives export file error"};
}

TableExport TableExport::MapSegments() {
    // The profile's Id, after the fields, skips the segments whose profile is gone.
    return {"Segments.csv",
            "Profile,Group,Generation,Chr,Start_Point,End_Point,Side,Paternal_Ancestor,"
            "Maternal_Ancestor,Description",
            "SELECT p.Name, s.SegmentName, s.Generation, s.Chr, s.Start_Point, s.End_Point, "
            "s.Side, s.Paternal_Ancestor, s.Maternal_Ancestor, s.Description, p.Id "
            "FROM Segments s LEFT JOIN Profiles p ON p.Id = s.ProfileId",
            {T, T, I, I, R, R, T, T, T, T},
            "Only map segments marked as permanent are exported.",
            "Map segment data exported",
            "Map segment export file error",
            10};
}

TableExport TableExport::Triangulations() {
    return {"Triangulations.csv",
            "Relative1,RelativeId1,Relative2,RelativeId2,Source,Chr,Start_Point,End_Point",
            "SELECT r1.Relative_Name, t.RelativeId1, r2.Relative_Name, t.RelativeId2, "
            "t.MatchSource, t.Chr, t.Start_Point, t.End_Point FROM Triangulations t "
            "LEFT JOIN Relatives r1 ON r1.Id = t.RelativeId1 "
            "LEFT JOIN Relatives r2 ON r2.Id = t.RelativeId2",
            {T, I, T, I, Field::SourceName, I, R, R},
            {},
            "Triangulation and ICW data exported",
            "Triangulation Export file error"};
}

TableExport TableExport::RelativeKeys() {
    return {"RelativeKeys.csv",
            "Relative Id, Relative Name,Key,Source",
            "SELECT k.RelativeId, r.Relative_Name, k.MatchKey, k.MatchSource FROM MatchKeys k "
            "LEFT JOIN Relatives r ON r.Id = k.RelativeId",
            {I, T, T, I},
            {},
            "Relative Keys exported",
            "Relative Key Export file error"};
}

TableExport TableExport::Ahnentafels(bool groupedOnly) {
    return {"Ahnentafels.csv",
            "RelativeId,RelativeName,Seq,Ancestor,Surname,Birth,BirthPlace,Death,DeathPlace,"
            "GroupName,StdSurname",
            "SELECT a.RelativeId, r.Relative_Name, a.Sequence, a.Name, a.Surname, a.BirthYear, "
            "a.BirthPlace, a.DeathYear, a.DeathPlace, a.GrpName, a.StdSurname FROM Ahnentafel a "
            "LEFT JOIN Relatives r ON r.Id = a.RelativeId",
            {I, T, I, T, T, I, T, I, T, T, T},
            {},
            "Ahnentafels exported",
            "Ahnentafel Export file error",
            groupedOnly ? 9 : -1};
}

TableExport::Outcome TableExport::WriteTo(const QString& path) const {
    CsvFileWriter file(path);
    if (!file.Open() || !file.WriteLine(header)) return Outcome::FileFailed;
    qint64 rows = 0;
    if (App::isConnected && !App::isClosing && App::db) {
        try {
            Statement statement(*App::db, query);
            while (statement.Step()) {
                ++rows;
                if (requiredColumn >= 0 && statement.Text(requiredColumn).trimmed().isEmpty())
                    continue;
                AppendLine(file.NextLine(), statement, fields);
                if (!file.EndLine()) return Outcome::FileFailed;
            }
        } catch (const DatabaseError& error) {
            Globals::myDatabaseException("App.GetData", error, false);
            return Outcome::QueryFailed;
        }
    }
    if (!file.Commit()) return Outcome::FileFailed;
    return rows > 0 ? Outcome::Written : Outcome::Empty;
}

void TableExport::Run() const {
    if (!notice.isEmpty()) Globals::ShowMsg(notice);
    const QString path = Globals::ChooseCSVFile(fileName);
    if (!path.isEmpty()) Finish(path);
}

void TableExport::RunAhnentafels() {
    const QString path = Globals::ChooseCSVFile(Ahnentafels(false).fileName);
    if (path.isEmpty()) return;
    const bool groupedOnly = Globals::YesNo(
        "All Ahnentafels?", "Do you want to export just Ahnentafel data with group names?",
        "If yes, then Ahnentafel data having no group name will be skipped");
    Ahnentafels(groupedOnly).Finish(path);
}

// An empty table, like a failed query, ends without a closing message.
void TableExport::Finish(const QString& path) const {
    Globals::SetWaitCursor();
    const Outcome outcome = WriteTo(path);
    Globals::SetPointerCursor();
    if (outcome == Outcome::Written) Globals::ShowMsg(completed);
    if (outcome == Outcome::FileFailed) Globals::ShowMsg(failed);
}
