/*
 * Reads a snapshot of tree lines, takes each apart at "~" and stores it as one ancestor of a
 * relative, logging an outcome for every line it handles. Run resolves the template's source once
 * and feeds the lines to ImportLine, which turns away short lines and passes the rest to
 * StoreLine. StoreLine fills a fresh entry through ApplyPair, then checks relative, number and
 * tree lock before it writes. A refused line does not stop the import, but an empty column map
 * does.
 */
#include "import/AhnentafelImport.h"

#include <optional>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/Dates.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "import/MyHeritageIds.h"
#include "records/Ahnentafel.h"
#include "records/WriterSession.h"

namespace AhnentafelImport {

namespace {

using eLogFile = App::eLogFile;
using ImportFields::FieldOfColumn;

qint64 YearOf(const QString& date) { return Globals::LeadingInteger(Globals::ToYear(date)); }

// Fields are taken as they stand; the key is looked up as the line gives it, then filtered.
void ApplyPair(Ahnentafel& entry, qint64 key, const QString& columnText, const QStringList& fields,
               const QString& sourceName, qint64 sourceCode) {
    // Looked up only inside a case that uses it, so a key without a case reads no field. For the
    // pair 2:11, the column text "11" picks the field that becomes Seq.
    const auto field = [&] { return FieldOfColumn(fields, columnText); };
    switch (key) {
        case 1:
            entry.RelativeId = Writer::ToImportedRelativeId(
                MyHeritageIds::RelativeKey(field(), sourceName), sourceCode);
            break;
        case 2:
            entry.Seq = Globals::LeadingInteger(field());
            break;
        case 3:
            entry.Name = field();
            break;
        case 51:
            entry.GivenName = field();
            break;
        case 52:
            entry.Surname = field();
            break;
        case 4:
            entry.Born = YearOf(field());
            break;
        case 5:
            entry.Died = YearOf(field());
            break;
        case 6:
            entry.BirthPlace = field();
            break;
        case 7:
            entry.DeathPlace = field();
            break;
        default:
            break;
    }
}

// The relative's tree lock; nothing when the relative has no row.
std::optional<bool> TreeLock(qint64 relativeId) {
    const RowSet row =
        Writer::Query("SELECT Ahnentafel_is_Locked FROM Relatives WHERE Id = ?", {relativeId});
    if (row.AfterLastRow()) return std::nullopt;
    return row.Boolean("Ahnentafel_is_Locked");
}

QString WithCommas(const QString& line) { return QString(line).replace('~', ','); }

}  // namespace

void AhnentafelImportLoop::Run(ImportContext& context) {
    m_currentLine.clear();
    ImportFields::RunOrAbort(m_currentLine, [&] {
        m_sourceCode = Globals::ToMatchSourceCode(m_settings.MatchSource);
        for (const QString& line : context.Snapshot().Lines) {
            // Set before the line is handled, so that after a throw it still names the line in
            // work.
            m_currentLine = line;
            if (!ImportLine(context, line)) break;
        }
    });
}

bool AhnentafelImportLoop::ImportLine(ImportContext& context, const QString& line) {
    const QStringList fields = line.split('~');
    // An empty line still splits into one empty field, so it counts as one column here.
    if (fields.size() < m_settings.MinimumColumnCount) {
        App::AddToLog("Too few columns", line, eLogFile::AddEntry);
        return true;
    }
    if (m_settings.InputColumns.isEmpty()) {
        App::AddToLog("Bad Template", WithCommas(line), eLogFile::AddEntry);
        // The column map is the same for every line, so going on would only repeat this entry.
        return false;
    }
    App::AddToLog(StoreLine(fields), WithCommas(line), eLogFile::AddEntry);
    context.ProgressUpdate("Ahnentafels");
    return true;
}

QString AhnentafelImportLoop::StoreLine(const QStringList& fields) const {
    Ahnentafel entry;
    try {
        ImportFields::ForEachPair(m_settings.InputColumns, [&](qint64 key, const QString& column) {
            ApplyPair(entry, key, column, fields, m_settings.MatchSource, m_sourceCode);
        });
        // The id is checked before TreeLock queries by it, and the lock before anything is
        // written. A Seq of 0 is refused; 1 is the lowest taken.
        if (entry.RelativeId < 0) return "Unknown Relative Key";
        if (entry.Seq < 1) return "Invalid Ahnentafel Seq #";
        const std::optional<bool> locked = TreeLock(entry.RelativeId);
        if (!locked) return "Relative not found";
        if (*locked) return "Ahnentafel Locked";
    } catch (const DatabaseError& error) {
        return Writer::FailureWord("ImportAhnentafels", error);
    }
    if (entry.AddtoDatabase(entry.RelativeId) < 0) return entry.ErrMsg;
    return entry.Seq == 1 ? "Added" : "Updated";
}

}  // namespace AhnentafelImport
