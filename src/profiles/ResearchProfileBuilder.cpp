#include "profiles/ResearchProfileBuilder.h"

#include <QMap>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/App.h"
#include "app/MainLink.h"
#include "common/Overlap.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "common/Relationships.h"
#include "common/Triangulations.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "records/WriterSession.h"
#include "segments/OverlapSweep.h"

namespace {

using Segment = ResearchProfileBuilder::Segment;

const QString kSegmentColumns =
    "Id, ProfileId, RelativeId, Match_Source, Grp, Chr, Start_Point, End_Point, cMs, SNPs, "
    "Notes, Maternal_MRCA, Paternal_MRCA FROM Matches ";

constexpr qsizetype kRelativesPerCommit = 50;

// A database error of a step that is reported under its own context.
struct StepFailure {
    QString context;
    DatabaseError error;
};

// A read that failed and was reported where it failed: the relative's work is rolled back.
struct ReportedFailure {};

void Require(bool read) {
    if (!read) throw ReportedFailure{};
}

template <typename Work>
void AsStep(const QString& context, Work&& work) {
    try {
        work();
    } catch (const DatabaseError& error) {
        throw StepFailure{context, error};
    }
}

// The rows of a bound query of kSegmentColumns.
QVector<Segment> SegmentRows(Statement& query) {
    QVector<Segment> segments;
    while (query.Step()) {
        segments.append({query.Integer(0), query.Integer(1), query.Integer(2), query.Integer(3),
                         query.Text(4), query.Integer(5), query.Double(6), query.Double(7),
                         query.Double(8), query.Integer(9), query.Text(10), query.Text(11),
                         query.Text(12)});
    }
    return segments;
}

QVector<Segment> ReadSegments(const QString& where, const QVariantList& values) {
    Statement query(*App::db, "SELECT " + kSegmentColumns + where);
    query.Bind(values);
    return SegmentRows(query);
}

// The relative's segments of every profile, of the group unless it is empty.
QVector<Segment> RelativeSegments(qint64 relativeId, const QString& groupName) {
    if (groupName.isEmpty()) return ReadSegments("WHERE RelativeId = ? ORDER BY Id", {relativeId});
    return ReadSegments("WHERE RelativeId = ? AND Grp = ? ORDER BY Id", {relativeId, groupName});
}

}  // namespace

ResearchProfileBuilder::ResearchProfileBuilder(qint64 profileId) : m_profileId(profileId) {}

ResearchProfileBuilder::~ResearchProfileBuilder() = default;

bool ResearchProfileBuilder::AddSegments(qint64 relativeId, const QString& groupName) {
    return AddSegments(QVector<qint64>{relativeId}, groupName);
}

bool ResearchProfileBuilder::AddSegments(const QVector<qint64>& relativeIds,
                                         const QString& groupName) {
    if (!Globals::DatabaseReady()) return false;
    for (qsizetype first = 0; first < relativeIds.size(); first += kRelativesPerCommit) {
        if (!AddBatch(relativeIds.mid(first, kRelativesPerCommit), groupName)) return false;
    }
    return true;
}

// One transaction for the batch. A failure ends the batch and undoes it; the
// relatives before the failed one are then added again in a batch of their
// own, so their work is kept (a savepoint per relative would double the cost
// of every write). The failure is reported once the transaction has ended.
// The totals of the relatives whose rows changed are recounted once, at the
// batch's end; a failed recount undoes the whole batch.
bool ResearchProfileBuilder::AddBatch(const QVector<qint64>& relativeIds,
                                      const QString& groupName) {
    std::optional<StepFailure> failed;
    bool reported = false;
    qsizetype built = 0;
    try {
        Transaction batch(*App::db);
        ListedIds listed(*App::db);
        StartBatch();
        QVector<qint64> recount;
        for (const qint64 relativeId : relativeIds) {
            try {
                Build(relativeId, groupName, listed);
            } catch (const StepFailure& failure) {
                failed = failure;
            } catch (const DatabaseError& error) {
                failed = StepFailure{"ResearchProfile", error};
            } catch (const ReportedFailure&) {
                reported = true;
            }
            if (failed || reported) break;
            ++built;
            for (const qint64 id : std::as_const(m_recount))
                if (!recount.contains(id)) recount.append(id);
        }
        if (!failed && !reported) {
            for (const qint64 id : std::as_const(recount))
                if (!Globals::SummarizeSharedCMS(id, false)) return false;
            batch.Commit();
            QSet<qint64> changed(relativeIds.cbegin(), relativeIds.cend());
            changed.unite(QSet<qint64>(recount.cbegin(), recount.cend()));
            RecordChanges{.kinds = RecordChanges::Segments | RecordChanges::ProfileLinks,
                          .relativeIds = changed}
                .Tell();
        }
    } catch (const DatabaseError& error) {
        if (!failed) failed = StepFailure{"ResearchProfile", error};
        built = 0;
    }
    if ((failed || reported) && built > 0) AddBatch(relativeIds.first(built), groupName);
    if (failed) Globals::myDatabaseException(failed->context, failed->error, false);
    return !failed && !reported;
}

// The batch's state is read as its relatives need it and then kept by the
// batch's own writes; a failure ends the batch, so no undone write is kept.
void ResearchProfileBuilder::StartBatch() {
    m_stored.clear();
    m_linked.clear();
    m_relativeNames.clear();
    m_loaded.clear();
    m_profileName = Globals::ToProfileName(m_profileId);
    PrepareStatements();
}

void ResearchProfileBuilder::Build(qint64 relativeId, const QString& groupName, ListedIds& listed) {
    m_recount.clear();
    const QVector<Segment> segments = RelativeSegments(relativeId, groupName);
    if (segments.isEmpty()) return;
    const std::optional<QVector<qint64>> read = Globals::ReadICW(relativeId);
    Require(read.has_value());
    // The list holds the relatives not yet read while they are read, then all of them.
    QVector<qint64> unread, known;
    for (const qint64 id : *read) (m_loaded.contains(id) ? known : unread).append(id);
    listed.Clear();
    listed.Add(unread);
    if (!unread.isEmpty()) LoadResearchProfile(unread);
    listed.Add(known);
    const QVector<QVector<Segment>> overlapping = Triangulations(segments);
    for (int index = 0; index < segments.size(); ++index) {
        AddMatch(segments.at(index));
        for (const Segment& segment : overlapping.at(index)) AddMatch(segment);
    }
}

// The research profile's rows, links and names of relatives that can be
// copied, listed in temp.ListedIds.
void ResearchProfileBuilder::LoadResearchProfile(const QVector<qint64>& relativeIds) {
    for (const qint64 id : relativeIds) m_loaded.insert(id);
    // Without an order the listed relatives' index serves the query, where an
    // order by Id would walk the whole research profile; each relative's and
    // chromosome's rows are put in Id order here.
    Statement rows(*App::db,
                   "SELECT Id, RelativeId, Chr, Start_Point, End_Point, cMs, SNPs, Match_Source "
                   "FROM Matches WHERE ProfileId = ? AND " +
                       ListedIds::InList("RelativeId"));
    rows.Bind({m_profileId});
    while (rows.Step()) {
        m_stored[{rows.Integer(1), rows.Integer(2)}].append({rows.Integer(0), rows.Double(3),
                                                             rows.Double(4), rows.Double(5),
                                                             rows.Integer(6), rows.Integer(7)});
    }
    for (QVector<StoredRow>& stored : m_stored)
        std::sort(stored.begin(), stored.end(),
                  [](const StoredRow& a, const StoredRow& b) { return a.id < b.id; });
    AsStep("Relative/AddProfileToRelative", [this] {
        Statement links(*App::db,
                        "SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = ? AND " +
                            ListedIds::InList("RelativeId"));
        links.Bind({m_profileId});
        while (links.Step()) m_linked.insert(links.Integer(0));
    });
    Statement names(*App::db,
                    "SELECT Id, Relative_Name FROM Relatives WHERE " + ListedIds::InList("Id"));
    while (names.Step()) m_relativeNames.insert(names.Integer(0), names.Text(1));
}

void ResearchProfileBuilder::PrepareStatements() {
    // Looked up by relative: without the file's statistics the engine takes the
    // profile's chromosome index for the order, and reads every relative's rows
    // of the chromosome for each relative built. Rows of equal start keep the
    // order that index gave them.
    m_listing = std::make_unique<Statement>(
        *App::db, "SELECT " + kSegmentColumns + "INDEXED BY relOverlapIndex WHERE ProfileId = ? " +
                      "AND Chr = ? AND " + ListedIds::InList("RelativeId") +
                      " ORDER BY Start_Point, End_Point, Id");
    m_insertMatch = std::make_unique<Statement>(
        *App::db,
        "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, Match_Source, "
        "Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs, Notes, Maternal_MRCA, Paternal_MRCA, "
        "isHidden, Date_Added) VALUES (?, ?, ?, ?, ?, '?', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    m_insertLink = std::make_unique<Statement>(
        *App::db,
        "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, Side) "
        "VALUES (?, ?, 1, ?, '?')");
    m_widen = std::make_unique<Statement>(
        *App::db,
        "UPDATE Matches SET Start_Point = ?, End_Point = ?, cMs = ?, SNPs = ? WHERE Id = ?");
}

// For each segment outside the research profile, the segments of its ICW
// relatives (the relative itself included, all listed in temp.ListedIds) in
// the same profile that qualify, found by one ordered sweep per profile and
// chromosome whose listing reads every column a copy takes.
QVector<QVector<Segment>> ResearchProfileBuilder::Triangulations(
    const QVector<Segment>& segments) const {
    QVector<OverlapSweep::Segment> swept;
    QVector<int> sweptIndex;
    QMap<QPair<qint64, qint64>, QVector<int>> chromosomes;  // profile, chromosome
    for (int index = 0; index < segments.size(); ++index) {
        const Segment& segment = segments.at(index);
        if (segment.profileId == m_profileId) continue;
        chromosomes[{segment.profileId, segment.chr}].append(swept.size());
        swept.append({segment.profileId, segment.chr, segment.start, segment.end});
        sweptIndex.append(index);
    }
    const double tolerance = double(App::Options.OverlappingLength);
    QVector<QVector<Segment>> overlapping(segments.size());
    AsStep("OverlapSweep", [&] {
        Statement& listing = *m_listing;
        for (auto it = chromosomes.cbegin(); it != chromosomes.cend(); ++it) {
            listing.Reset();
            listing.Bind({it.key().first, it.key().second});
            const QVector<Segment> rows = SegmentRows(listing);
            QVector<OverlapSweep::Stored> stored;
            stored.reserve(rows.size());
            for (const Segment& row : rows)
                stored.append({row.id, row.relativeId, row.start, row.end, row.cMs});
            OverlapSweep::Sweep(stored, swept, it.value(),
                                [&](int at, const OverlapSweep::Stored& row) {
                                    const Segment& segment = segments.at(sweptIndex.at(at));
                                    // The row reaches the tolerance into the segment at both
                                    // ends, or contains it.
                                    if (!Globals::TriangulationCovers(row.start, row.end,
                                                                      segment.start, segment.end,
                                                                      tolerance))
                                        return;
                                    // The sweep hands out the listed rows themselves.
                                    overlapping[sweptIndex.at(at)].append(
                                        rows.at(&row - stored.constData()));
                                });
        }
    });
    return overlapping;
}

void ResearchProfileBuilder::AddMatch(const Segment& source) {
    if (source.profileId == m_profileId || isDuplicate(source)) return;
    m_insertMatch->Run(m_profileId, m_profileName, source.relativeId,
                       m_relativeNames.value(source.relativeId), source.matchSource, source.grp,
                       source.chr, source.start, source.end, source.cMs, source.snps, source.notes,
                       source.maternalMRCA, source.paternalMRCA, Writer::Today());
    m_stored[{source.relativeId, source.chr}].append({Writer::LastInsertId(), source.start,
                                                      source.end, source.cMs, source.snps,
                                                      source.matchSource});
    AddProfileToRelative(source);
    NoteRecount(source.relativeId);
}

bool ResearchProfileBuilder::isDuplicate(const Segment& source) {
    const double from = Globals::RoundToTenth(source.start);
    const double to = Globals::RoundToTenth(source.end);
    for (StoredRow& row : m_stored[{source.relativeId, source.chr}]) {
        if (row.start >= to || row.end <= from) continue;
        if (row.matchSource != 0 && row.matchSource != source.matchSource) continue;
        Widen(row, source);
        return true;
    }
    return false;
}

void ResearchProfileBuilder::Widen(StoredRow& row, const Segment& source) {
    StoredRow widened = row;
    widened.start = std::min(row.start, source.start);
    widened.end = std::max(row.end, source.end);
    widened.cMs = std::max(row.cMs, source.cMs);
    widened.snps = std::max(row.snps, source.snps);
    if (widened.start == row.start && widened.end == row.end && widened.cMs == row.cMs &&
        widened.snps == row.snps)
        return;
    AsStep("Match/IsDuplicate",
           [&] { m_widen->Run(widened.start, widened.end, widened.cMs, widened.snps, row.id); });
    row = widened;
    NoteRecount(source.relativeId);
}

void ResearchProfileBuilder::AddProfileToRelative(const Segment& source) {
    if (m_linked.contains(source.relativeId)) return;
    AsStep("Relative/AddProfileToRelative",
           [&] { m_insertLink->Run(m_profileId, source.relativeId, source.cMs); });
    m_linked.insert(source.relativeId);
}

void ResearchProfileBuilder::NoteRecount(qint64 relativeId) {
    if (!m_recount.contains(relativeId)) m_recount.append(relativeId);
}
