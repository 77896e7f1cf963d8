/*
 * Decides what becomes of one imported segment: merged into a stored row, widened as a duplicate,
 * or added as a new row together with its relative. The steps share one rounded selection for
 * their overlap tests, and an empty search in MatchMerged is remembered so that IsDuplicate need
 * not repeat it. Each segment written is also passed to the session's known segments, which later
 * lines consult instead of the table, and the relative's totals are then recounted. RelativeId has
 * to be resolved before the first step; AddMatchToDatabase may still change it when it creates the
 * relative.
 */
#include "records/Match.h"

#include <algorithm>

#include "app/App.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/Overlap.h"
#include "common/RelativeKeys.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/RowSet.h"
#include "records/Triangulation.h"
#include "records/WriterSession.h"

namespace {

// Segments reported by this source never change the source of a stored one.
constexpr qint64 kCoASource = 4;

}  // namespace

// The moment is taken in UTC: reading the local time zone costs more than the
// rest of a segment's record.
Match::Match() : Date_Added(QDateTime::currentDateTimeUtc()) {
}

QString Match::ToString() const {
    return QString::number(ProfileId) + QString::number(RelativeId) + Side + QString::number(Chr);
}

// Every overlap test takes its ends from here, so the query, the known segments and m_noOverlap
// agree. The rounding can join near neighbours: a start of 10.04 is sought as 10.0 and so meets a
// stored row that ends at 10.02.
Match::Overlap Match::Selection() const {
    return {RelativeId, ProfileId, Chr, Globals::RoundToTenth(Start_Point),
            Globals::RoundToTenth(End_Point)};
}

// The segment's ends at a tenth of a megabase, compared strictly, so segments
// that only touch do not overlap. The rows are sought by the relative's
// overlap index: a profile holds far more rows on a chromosome than a
// relative does, and a relative's other rows need not be read.
RowSet Match::OverlappingRows() const {
    const Overlap overlap = Selection();
    return Writer::Query(
        "SELECT * FROM Matches WHERE RelativeId = ? AND ProfileId = ? AND Chr = ? AND "
        "Start_Point < ? AND End_Point > ? ORDER BY Id",
        {overlap.relativeId, overlap.profileId, overlap.chr, overlap.end, overlap.start});
}

// The first of the overlapping rows: from what this import stored for a
// relative that had no rows, otherwise from the overlap index alone.
std::optional<qint64> Match::FirstOverlappingId() const {
    const Overlap overlap = Selection();
    if (NewRelativeSegments* known = KnownSegments()) {
        const std::optional<NewRelativeSegments::Segment> first = known->FirstOverlapping(
            overlap.relativeId, overlap.profileId, overlap.chr, overlap.start, overlap.end);
        // For a known relative an empty answer is final, as all its rows are held in memory; the
        // table is not asked.
        if (!first) return std::nullopt;
        return first->id;
    }
    // An aggregate over no rows still yields one row, holding null, and that has to arrive as no
    // value for MatchMerged to see that nothing overlaps.
    return Writer::FirstInteger(
        "SELECT min(Id) FROM Matches WHERE RelativeId = ? AND ProfileId = ? AND Chr = ? AND "
        "Start_Point < ? AND End_Point > ?",
        overlap.relativeId, overlap.profileId, overlap.chr, overlap.end, overlap.start);
}

NewRelativeSegments* Match::KnownSegments() const {
    WriterSession* session = WriterSession::Current();
    // The known segments describe one connection's open transaction, so a session working on
    // another database must not answer for App::db.
    if (!session || !session->Uses(App::db.get())) return nullptr;
    NewRelativeSegments& segments = session->SegmentsOfNewRelatives();
    // The pointer leads into the session's own object, so callers use it at once and do not keep
    // it.
    return segments.Knows(RelativeId) ? &segments : nullptr;
}

// Has to follow each write of a segment row, or a later line of the same relative would be
// compared with ends that no longer hold. It does nothing for a relative that is not known.
void Match::NoteEnds(qint64 id, double start, double end, double cMs, bool isNew) const {
    if (NewRelativeSegments* known = KnownSegments())
        known->NoteSegment(RelativeId, {ProfileId, Chr, id, start, end, cMs}, isNew);
}

// The ends are the exact ones, not those rounded for the search. cM and SNPs take the larger
// value, not the sum: stored 10 to 20 with 12 cM and a segment from 15 to 30 with 9 cM give 10 to
// 30 with 12 cM. Both updates bind these four by position, so their order matters.
QVariantList Match::Widened(const RowSet& row) const {
    return {std::min(row.Double("Start_Point"), Start_Point),
            std::max(row.Double("End_Point"), End_Point), std::max(row.Double("cMs"), cMS),
            std::max(row.Integer("SNPs"), SNPs)};
}

bool Match::MatchMerged() {
    try {
        const std::optional<qint64> first = FirstOverlappingId();
        if (!first) {
            // Keeps the whole selection, not just a flag, so a later change of relative, profile,
            // chromosome or ends makes it stop matching.
            m_noOverlap = Selection();
            return false;
        }
        m_noOverlap.reset();
        const RowSet row = Writer::Query("SELECT * FROM Matches WHERE Id = ?", {*first});
        const qint64 storedSource = row.Integer("Match_Source");
        // 0 marks a row fed by more than one source. A row of source 2 met by a line of source 3
        // becomes 0, while a line of source 4 leaves it at 2.
        const qint64 source =
            storedSource != MatchSource && MatchSource != kCoASource ? 0 : storedSource;
        // Notes and MRCA names follow the import options: a re-import never
        // replaces what the user wrote unless ReplaceData is on.
        const auto complete = [&row](const char* column, const QString& incoming) {
            return Globals::UpdateValueIfEmpty(row.Text(column), incoming, true);
        };
        const QString storedSide = row.Text("Side");
        const QString storedGroup = row.Text("Grp");
        // The list is bound by position: the four widened values first, then the columns in the
        // order of the UPDATE, and the Id last for its WHERE.
        QVariantList values = Widened(row);
        values += QVariantList{
            source,
            complete("Notes", Match_Notes),
            complete("Maternal_MRCA", Globals::FormatMRCAName(MRCA_Maternal)),
            complete("Paternal_MRCA", Globals::FormatMRCAName(MRCA_Paternal)),
            storedSide == "?" && !Side.isEmpty() ? Side : storedSide,
            storedGroup.isEmpty() && !Grp.isEmpty() ? Globals::NoQuote(Grp) : storedGroup,
            row.Integer("Id")};
        Writer::Execute(
            "UPDATE Matches SET Start_Point = ?, End_Point = ?, cMs = ?, SNPs = ?, "
            "Match_Source = ?, Notes = ?, Maternal_MRCA = ?, Paternal_MRCA = ?, Side = ?, "
            "Grp = ? WHERE Id = ?",
            values);
        // Passes on the values just written, taken from the front of the list, so memory and table
        // hold the same ends and cM.
        NoteEnds(*first, values.at(0).toDouble(), values.at(1).toDouble(),
                 values.at(2).toDouble());
        Writer::RecountTotals(RelativeId);
    } catch (const DatabaseError&) {
        // After an error nothing is known about overlaps, so IsDuplicate must make its own search.
        m_noOverlap.reset();
        ErrorMsg = "Merge Error";
        return false;
    }
    ErrorMsg = "Match Merged";
    return true;
}

bool Match::IsDuplicate() {
    // An empty m_noOverlap equals no selection, so without a preceding empty search in MatchMerged
    // the rows are looked up as usual.
    if (m_noOverlap == Selection()) return false;
    try {
        // A relative of source 0 is combined from several sources, so a row of any source may be
        // the same segment; MatchMerged searches without regard to source.
        if (DataSourceOfRelative() == 0) return MatchMerged();
        RowSet rows = OverlappingRows();
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            const qint64 source = rows.Integer("Match_Source");
            // A row of another source is passed over without ending the search, as a later row may
            // still fit. For a line of source 3, rows of sources 2 and 0 lead to the second being
            // widened.
            if (source != 0 && source != MatchSource) continue;
            const QVariantList widened = Widened(rows);
            // Only the extent and the sizes change here; source, notes, names, side and group stay
            // as stored, unlike in MatchMerged.
            Writer::Execute(
                "UPDATE Matches SET Start_Point = ?, End_Point = ?, cMs = ?, SNPs = ? WHERE Id = ?",
                widened + QVariantList{rows.Integer("Id")});
            NoteEnds(rows.Integer("Id"), widened.at(0).toDouble(), widened.at(1).toDouble(),
                     widened.at(2).toDouble());
            Writer::RecountTotals(RelativeId);
            return true;
        }
    } catch (const DatabaseError& error) {
        // A failure is reported but answered like "no duplicate", so false does not prove that no
        // such row exists.
        Globals::myDatabaseException("Match/IsDuplicate", error, false);
    }
    return false;
}

// The stored relative's source; -1 when it has no row or no source.
qint64 Match::DataSourceOfRelative() const {
    const RowSet row =
        Writer::Query("SELECT Data_Source FROM Relatives WHERE Id = ?", {RelativeId});
    // A missing source must stay distinct from 0, which would send IsDuplicate down the path for
    // combined relatives.
    if (row.AfterLastRow() || row.Value("Data_Source").isNull()) return -1;
    return row.Integer("Data_Source");
}

// Settles the relative first and the segment second, because the row needs the relative's Id and
// stored name. A missing relative is created if the options permit; an existing one is rewritten
// only when RelativeDataChanged is set. Each refusal returns before InsertMatch, so no segment row
// is written for it.
bool Match::AddMatchToDatabase() {
    if (!Globals::isPrimaryKey(MatchKey, MatchSource)) {
        ErrorMsg = "Skipped Other Relative";
        return false;
    }
    RelativeData.PrimaryKey = MatchKey;
    RelativeData.ProfileId = ProfileId;
    try {
        QString relativeName;
        if (RelativeId != -1) {
            // A key whose relative is gone makes the relative new.
            const std::optional<QString> stored = Writer::RelativeName(RelativeId);
            if (stored)
                relativeName = *stored;
            else
                RelativeId = -1;
        }
        bool isWritten = false;
        if (RelativeId == -1) {
            // Tested after a key without a stored relative has been turned into -1, so such a line
            // also counts as a new relative and is refused when adding is off.
            if (!App::Options.ImportAddRelatives) {
                ErrorMsg = "New Relative Skipped";
                return false;
            }
            RelativeData.Relative_Name = RelativeName;
            isWritten = true;
        } else if (!App::Options.SkipRelatives) {
            RelativeData.Relative_Name = RelativeName;
            // Without changed data the stored relative is left alone, but the segment is still
            // inserted under it.
            isWritten = RelativeDataChanged;
        } else if (!Globals::isRelativeNew(MatchKey, MatchSource)) {
            ErrorMsg = "Existing Relative Skipped";
            return false;
        } else {
            isWritten = RelativeDataChanged;
        }
        if (isWritten) {
            // Taken before StoreRelative, which overwrites RelativeId; afterwards a new relative
            // could not be told from an old one.
            const bool isNew = RelativeId == -1;
            if (!StoreRelative()) return false;
            // Must come before InsertMatch: once the first segment is in the table, the relative
            // would no longer count as having none and would not be noted.
            if (isNew) NoteIfWithoutSegments();
            // Read back so that the segment row carries the name as stored, which need not be the
            // spelling of the line.
            relativeName = Writer::RelativeName(RelativeId).value_or(QString());
        }
        InsertMatch(relativeName);
        static const QString kAdded = QStringLiteral("Added");
        App::AddToLog(kAdded, RelativeName, App::eLogFile::AddEntry);
        // Comes after the insert so that the new row is counted.
        Writer::RecountTotals(RelativeId);
    } catch (const DatabaseError& error) {
        ErrorMsg = Writer::FailureWord("AddMatchToDatabase", error);
        return false;
    }
    return true;
}

// RelativeId changes only on success, so a failed store leaves the record with the Id it had.
bool Match::StoreRelative() {
    const qint64 id = RelativeData.AddRelativeToDatabase(false, ProfileId);
    if (id == -1) {
        // No segment is stored without its relative; the relative's word tells why.
        ErrorMsg = RelativeData.ErrorMsg;
        return false;
    }
    RelativeId = id;
    return true;
}

// A relative that has just been stored without any segment rows gets its
// overlaps checked from what this import stores for it.
void Match::NoteIfWithoutSegments() const {
    WriterSession* session = WriterSession::Current();
    if (!session || !session->Uses(App::db.get())) return;
    // One row is enough to rule the relative out: its older segments would be missing from memory,
    // and overlaps with them would go unseen.
    const std::optional<qint64> stored =
        Writer::FirstInteger("SELECT Id FROM Matches WHERE RelativeId = ? LIMIT 1", RelativeId);
    if (!stored) session->SegmentsOfNewRelatives().NoteRelative(RelativeId);
}

void Match::InsertMatch(const QString& relativeName) {
    static const Writer::InsertInto insert(
        "Matches",
        {"ProfileId", "Profile_Name", "RelativeId", "Relative_Name", "Match_Source", "Side", "Grp",
         "Chr", "Start_Point", "End_Point", "cMs", "SNPs", "Notes", "Maternal_MRCA",
         "Paternal_MRCA", "isHidden", "Date_Added"});
    // The values must keep the order of the column list above. The row takes the relative's stored
    // name from the parameter, not the line's RelativeName, and starts out not hidden.
    const qint64 id = Writer::InsertRow(
        insert, ProfileId, ProfileName, RelativeId, relativeName, MatchSource, Side,
        Globals::NoDoubleQuote(Grp), Chr, Start_Point, End_Point, cMS, SNPs, Match_Notes,
        Globals::NoDoubleQuote(Globals::FormatMRCAName(MRCA_Maternal)),
        Globals::NoDoubleQuote(Globals::FormatMRCAName(MRCA_Paternal)), false, Writer::Today());
    // Marked as new, so it is appended to the known segments without a search for its Id.
    NoteEnds(id, Start_Point, End_Point, cMS, true);
}

bool Match::AddTriangulation() {
    Triangulation triangulation;
    // Both kits are resolved under the same source, and their keys are handed over beside the Ids.
    triangulation.r1 = Writer::ToImportedRelativeId(MatchKey1, MatchSource);
    triangulation.r2 = Writer::ToImportedRelativeId(MatchKey2, MatchSource);
    triangulation.r1MatchKey = MatchKey1;
    triangulation.r2MatchKey = MatchKey2;
    triangulation.MatchSource = MatchSource;
    triangulation.Chr = Chr;
    triangulation.StartPoint = Start_Point;
    triangulation.EndPoint = End_Point;
    triangulation.cMs = cMS;
    return triangulation.AddToDatabase();
}
