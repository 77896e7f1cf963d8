/*
 * Writes whole tables to CSV files, one row at a time, from a description that holds the header,
 * the query and the type of each field. The static functions build the descriptions; Run and
 * RunAhnentafels ask for a path and pass it to Finish, which runs Write behind a progress box and
 * reports the outcome, while WriteTo calls Write with no box. Write puts the header down first and
 * commits the file last, so that a failure or a cancel on the way leaves an older file in place.
 * Header, query and field list must agree in order, because columns are read by position.
 */
#include "options/TableExport.h"

#include <QDir>
#include <QHash>
#include <charconv>
#include <mutex>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/WorkMeter.h"
#include "app/WorkerTransaction.h"
#include "common/Conversions.h"
#include "common/NotePages.h"
#include "common/SourceLookups.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "import/CsvExport.h"
#include "import/CsvFileWriter.h"

namespace {

using Field = TableExport::Field;
// How many rows the box's count moves on at a time.
constexpr qint64 kRowsPerStep = 5000;
// Short names keep a field list on one line, where it can be checked against its query column by
// column.
constexpr Field T = Field::Text;
constexpr Field I = Field::Integer;
constexpr Field R = Field::Real;

// A number needs no quoting inside: its digits go straight into the line.
template <typename Number, typename... Format>
void AppendNumber(QByteArray& line, Number value, bool isLast, Format... format) {
    // The longest 64-bit integer takes 20 characters with its sign, so the buffer cannot run short
    // and the error code of to_chars needs no test.
    char digits[40];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, format...).ptr;
    line += '"';
    line.append(digits, end - digits);
    line += isLast ? "\"" : "\",";
}

// A position or centimorgans with one decimal, rounded as the lists show it.
void AppendTenths(QByteArray& line, double value, bool isLast) {
    // The digits are measured by the returned end pointer, so no closing zero byte is relied on.
    char digits[Globals::kOneDecimalSize];
    const char* end = Globals::OneDecimalDigits(value, digits);
    line += '"';
    line.append(digits, end - digits);
    line += isLast ? "\"" : "\",";
}

// Builds the lines of the rows in UTF-8, as the file holds them.
class LineWriter {
  public:
    // Both are kept as references and must outlive the writer. The caller moves the statement on
    // with Step, and Append reads whichever row it then stands on.
    LineWriter(const Statement& row, const QVector<Field>& fields) : m_row(row), m_fields(fields) {}

    void Append(QByteArray& line) {
        // The field list, not the query, sets how many columns are written, so a query may carry
        // an extra column at its end that never reaches the file. The last field is the one
        // written without a comma.
        const int last = int(m_fields.size()) - 1;
        for (int column = 0; column <= last; ++column)
            AppendField(line, column, m_fields.at(column), column == last);
    }

  private:
    void AppendField(QByteArray& line, int column, Field field, bool isLast) {
        switch (field) {
            case Field::Text:
                return Globals::AppendCSVCell(line, m_row.Utf8(column), isLast);
            case Field::Integer:
                return AppendNumber(line, m_row.Integer(column), isLast);
            case Field::Real:
                return AppendTenths(line, m_row.Double(column), isLast);
            case Field::SourceName:
                return Globals::AppendCSVCell(line, SourceName(m_row.Integer(column)), isLast);
        }
    }

    // The sources are few: each name is encoded once.
    const QByteArray& SourceName(qint64 code) {
        // The returned reference points into the hash and may go stale at the next insert, so it
        // has to be used at once, as AppendField does.
        auto known = m_sourceNames.constFind(code);
        if (known == m_sourceNames.cend())
            known = m_sourceNames.insert(code, Globals::ToMatchSource(code, false).toUtf8());
        return *known;
    }

    const Statement& m_row;
    const QVector<Field>& m_fields;
    QHash<qint64, QByteArray> m_sourceNames;
};

// Whether the text, trimmed of white space, is empty.
bool IsBlank(QByteArrayView utf8) {
    // Plain ASCII is decided byte by byte without building a string. The first byte of 0x80 or
    // more hands the whole text to QString, because a blank such as the no-break space takes two
    // bytes in UTF-8. An empty text skips the loop and counts as blank.
    for (const char c : utf8) {
        if (uchar(c) >= 0x80) return QString::fromUtf8(utf8).trimmed().isEmpty();
        if (!QChar::isSpace(uchar(c))) return false;
    }
    return true;
}

}  // namespace

// The values fill the struct's members by position. Fourteen headings, fourteen selected columns
// and fourteen field types have to stay in step; a column added to one of them belongs in all
// three.
TableExport TableExport::ChromosomeBrowser() {
    return {"ChromosomeBrowser.csv",
            "Profile,Relative,RelativeId,Side,Group,Source,Chr,Start_Point,End_Point,cMs,SNPs,"
            "Maternal_MRCA,Paternal_MRCA,Notes",
            "SELECT Profile_Name, Relative_Name, RelativeId, Side, Grp, Match_Source, Chr, "
            "Start_Point, End_Point, cMs, SNPs, Maternal_MRCA, Paternal_MRCA, Notes FROM Matches",
            {T, T, I, T, T, Field::SourceName, I, R, R, R, I, T, T, T},
            {},
            "Chromosome data exported",
            "DNA segments export file error",
            -1,
            "Matches"};
}

// The joined note pages are a single SQL expression and so count as one column, the fifteenth.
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
            "Relatives export file error",
            -1,
            "Relatives"};
}

// Ten fields take columns 0 to 9, so p.Id is column 10, the required one. The LEFT JOIN gives it
// as NULL for a segment without a profile; that row is still walked and counted, so the progress
// reaches the count taken from Segments.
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
            10,
            "Segments"};
}

// The LEFT JOINs keep a triangulation whose relative is gone; its name cell is then empty while
// the Id is still written.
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
            "Triangulation Export file error",
            -1,
            "Triangulations"};
}

// The source is an Integer field here, so the file gets the code itself and not the source's name.
TableExport TableExport::RelativeKeys() {
    return {"RelativeKeys.csv",
            "Relative Id, Relative Name,Key,Source",
            "SELECT k.RelativeId, r.Relative_Name, k.MatchKey, k.MatchSource FROM MatchKeys k "
            "LEFT JOIN Relatives r ON r.Id = k.RelativeId",
            {I, T, T, I},
            {},
            "Relative Keys exported",
            "Relative Key Export file error",
            -1,
            "MatchKeys"};
}

// Column 9 is a.GrpName, counted from a.RelativeId as 0. It is also a written field, so moving it
// in the query means changing this number too.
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
            groupedOnly ? 9 : -1,
            "Ahnentafel"};
}

TableExport::Outcome TableExport::WriteTo(const QString& path, qint64* lineCount) const {
    // A placeholder that Write overwrites when the query fails; it is read in that case alone.
    DatabaseError error(0, {});
    const Outcome outcome = Write(path, lineCount, nullptr, &error);
    if (outcome == Outcome::QueryFailed) Globals::myDatabaseException("App.GetData", error, false);
    return outcome;
}

TableExport::Outcome TableExport::Write(const QString& path, qint64* lineCount, WorkMeter* meter,
                                        DatabaseError* error) const {
    CsvFileWriter file(path);
    if (!file.Open() || !file.WriteLine(header)) return Outcome::FileFailed;
    qint64 rows = 0;
    qint64 written = 0;
    // With no open database the walk is skipped, rows stays 0 and the file is still committed with
    // its header, which gives Empty.
    if (App::isConnected && !App::isClosing && App::db) {
        try {
            // Held for the whole walk, so that no read of a column takes it.
            std::lock_guard lock(App::db->Mutex());
            // Counted under the same lock as the walk. Without a meter nobody reads the total, and
            // the query is spared.
            const qint64 total =
                meter ? Statement(*App::db, "SELECT count(*) FROM " + table).FirstInteger().value_or(0)
                      : 0;
            Statement statement(*App::db, query);
            LineWriter lines(statement, fields);
            while (statement.Step()) {
                // True at row 0 as well, so the box has its total before the first line; after
                // that it moves at 5000, 10000 and so on, and a Cancel is noticed at one of these
                // steps.
                if (meter && rows % kRowsPerStep == 0) {
                    if (meter->Cancelled()) return Outcome::Cancelled;
                    meter->Measure(rows, total, WorkMeter::Unit::Rows);
                }
                // Counted before the row may be skipped: rows is what was walked, written is what
                // went into the file.
                ++rows;
                if (requiredColumn >= 0 && IsBlank(statement.Utf8(requiredColumn))) continue;
                lines.Append(file.NextLine());
                if (!file.EndLine()) return Outcome::FileFailed;
                ++written;
            }
            // The loop reports multiples of 5000 only; after 12000 rows the box would otherwise
            // stay at 10000.
            if (meter) meter->Measure(rows, total, WorkMeter::Unit::Rows);
        } catch (const DatabaseError& failure) {
            *error = failure;
            // Leaving here skips Commit, so the lines already streamed do not replace the file at
            // the path.
            return Outcome::QueryFailed;
        }
    }
    // Catches a Cancel pressed after the last step of the loop, while the old file can still be
    // kept.
    if (meter && meter->Cancelled()) return Outcome::Cancelled;
    if (!file.Commit()) return Outcome::FileFailed;
    // Set on success alone; after any other outcome the caller's variable keeps its value.
    if (lineCount) *lineCount = written;
    // Decided by the rows walked, not the lines: a table whose rows were all skipped gives Written
    // with 0 lines.
    return rows > 0 ? Outcome::Written : Outcome::Empty;
}

void TableExport::Run() const {
    if (!notice.isEmpty()) Globals::ShowMsg(notice);
    const QString path = Globals::ChooseCSVFile(fileName);
    if (!path.isEmpty()) Finish(path);
}

void TableExport::RunAhnentafels() {
    // Called for its file name alone, which is the same for both answers to the question that
    // follows.
    const QString path = Globals::ChooseCSVFile(Ahnentafels(false).fileName);
    if (path.isEmpty()) return;
    const bool groupedOnly = Globals::YesNo(
        "All Ahnentafels?", "Do you want to export just Ahnentafel data with group names?",
        "If yes, then Ahnentafel data having no group name will be skipped");
    Ahnentafels(groupedOnly).Finish(path);
}

// The closing message counts the lines written, also none of an empty table;
// a failed query is reported.
void TableExport::Finish(const QString& path) const {
    qint64 lines = 0;
    Outcome outcome = Outcome::FileFailed;
    DatabaseError error(0, {});
    {
        // The inner block ends the box before any message is shown. Write's results come back
        // through the locals above, captured by reference, so they are read only after Run has
        // returned.
        const Globals::LongWork work("Exporting " + fileName, true);
        work.Run([&](WorkMeter& meter) {
            meter.Phase("Exporting " + fileName);
            outcome = Write(path, &lines, &meter, &error);
        });
    }
    Globals::SetPointerCursor();
    switch (outcome) {
        case Outcome::Written:
        case Outcome::Empty:
            return Globals::ShowMsg(
                completed,
                QString("%1 lines written to %2").arg(lines).arg(QDir::toNativeSeparators(path)));
        case Outcome::FileFailed:
            return Globals::ShowMsg(failed);
        case Outcome::QueryFailed:
            // Write hands its error back instead of reporting it, so the message is raised here,
            // outside the work that Run carries out.
            return Globals::myDatabaseException("App.GetData", error, false);
        case Outcome::Cancelled:
            return Globals::ShowCancelled("written");
    }
}
