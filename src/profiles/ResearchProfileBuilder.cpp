#include "profiles/ResearchProfileBuilder.h"

#include <QMap>
#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "app/App.h"
#include "app/MainLink.h"
#include "common/Overlap.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "common/Relationships.h"
#include "common/Triangulations.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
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
    const std::lock_guard lock(App::db->Mutex());
    while (query.Step()) {
        const Statement::LockedRow row = query.Row();
        segments.append({row.Integer(0), row.Integer(1), row.Integer(2), row.Integer(3),
                         row.Text(4), row.Integer(5), row.Double(6), row.Double(7),
                         row.Double(8), row.Integer(9), row.Text(10), row.Text(11),
                         row.Text(12)});
    }
    return segments;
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
// The rows that the batch's copies made or widened are written at its end,
// each once; when a write fails there, the batch is built again writing each
// relative's rows at the relative's end, which meets the failure in the
// relative's work. The totals of the relatives whose rows changed are
// recounted once, at the batch's end; a failed recount undoes the whole batch.
bool ResearchProfileBuilder::AddBatch(const QVector<qint64>& relativeIds,
                                      const QString& groupName) {
    std::optional<StepFailure> failed;
    bool reported = false;
    bool storeFailed = false;
    qsizetype built = 0;
    try {
        Transaction batch(*App::db);
        StartBatch();
        QVector<qint64> recount;
        for (const qint64 relativeId : relativeIds) {
            try {
                Build(relativeId, groupName);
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
        if (!failed && !reported && !m_storeEachRelative) {
            try {
                StoreChanges();
            } catch (const StepFailure&) {
                storeFailed = true;
            } catch (const DatabaseError&) {
                storeFailed = true;
            }
        }
        if (!failed && !reported && !storeFailed) {
            {
                // The recounts' statements are prepared once.
                WriterSession recounts;
                for (const qint64 id : std::as_const(recount))
                    if (!Globals::SummarizeSharedCMS(id, false)) return false;
            }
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
    if (storeFailed) {
        // Stored relative by relative, the failure is met in its relative's work.
        m_storeEachRelative = true;
        const bool added = AddBatch(relativeIds, groupName);
        m_storeEachRelative = false;
        return added;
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
    m_sourceRows.clear();
    m_newRows.clear();
    m_widenedKeys.clear();
    m_profileName = Globals::ToProfileName(m_profileId);
    PrepareStatements();
}

void ResearchProfileBuilder::Build(qint64 relativeId, const QString& groupName) {
    m_recount.clear();
    Statement& read = groupName.isEmpty() ? *m_segments : *m_groupSegments;
    read.Reset();
    read.Bind(groupName.isEmpty() ? QVariantList{relativeId} : QVariantList{relativeId, groupName});
    const QVector<Segment> segments = SegmentRows(read);
    read.Reset();
    if (segments.isEmpty()) return;
    const std::optional<QVector<qint64>> icw = Globals::ReadICW(relativeId);
    Require(icw.has_value());
    for (const qint64 id : *icw)
        if (!m_loaded.contains(id)) LoadResearchProfile(id);
    const QVector<QVector<const Segment*>> overlapping = Triangulations(segments, *icw);
    for (int index = 0; index < segments.size(); ++index) {
        AddMatch(segments.at(index));
        for (const Segment* segment : overlapping.at(index)) AddMatch(*segment);
    }
    if (m_storeEachRelative) StoreChanges();
}

// The research profile's rows, link and name of a relative whose segments can
// be copied.
void ResearchProfileBuilder::LoadResearchProfile(qint64 relativeId) {
    m_loaded.insert(relativeId);
    Statement& rows = *m_researchRows;
    rows.Reset();
    rows.Bind({relativeId, m_profileId});
    QSet<qint64> chromosomes;
    while (rows.Step()) {
        const qint64 chr = rows.Integer(1);
        m_stored[{relativeId, chr}].append({rows.Integer(0), rows.Double(2), rows.Double(3),
                                            rows.Double(4), rows.Integer(5), rows.Integer(6)});
        chromosomes.insert(chr);
    }
    rows.Reset();
    // The index gives each chromosome's rows by position; they are merged into in Id order.
    for (const qint64 chr : std::as_const(chromosomes)) {
        QVector<StoredRow>& stored = m_stored[{relativeId, chr}];
        std::sort(stored.begin(), stored.end(),
                  [](const StoredRow& a, const StoredRow& b) { return a.id < b.id; });
    }
    AsStep("Relative/AddProfileToRelative", [&] {
        if (!m_link)
            m_link = std::make_unique<Statement>(
                *App::db, "SELECT 1 FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = ?");
        m_link->Reset();
        m_link->Bind({relativeId, m_profileId});
        if (m_link->Step()) m_linked.insert(relativeId);
        m_link->Reset();
    });
    m_name->Reset();
    m_name->Bind({relativeId});
    if (m_name->Step()) m_relativeNames.insert(relativeId, m_name->Text(0));
    m_name->Reset();
}

// The relative's rows in another profile, read once a batch.
const QVector<Segment>& ResearchProfileBuilder::SourceRows(qint64 relativeId, qint64 profileId) {
    const auto known = m_sourceRows.constFind({relativeId, profileId});
    if (known != m_sourceRows.constEnd()) return known.value();
    QVector<Segment> rows;
    AsStep("OverlapSweep", [&] {
        m_listing->Reset();
        m_listing->Bind({relativeId, profileId});
        rows = SegmentRows(*m_listing);
        m_listing->Reset();
    });
    return m_sourceRows.insert({relativeId, profileId}, rows).value();
}

void ResearchProfileBuilder::PrepareStatements() {
    const auto prepare = [](const QString& sql) { return std::make_unique<Statement>(*App::db, sql); };
    m_segments = prepare("SELECT " + kSegmentColumns + "WHERE RelativeId = ? ORDER BY Id");
    m_groupSegments =
        prepare("SELECT " + kSegmentColumns + "WHERE RelativeId = ? AND Grp = ? ORDER BY Id");
    // In the relative's overlap index order: by chromosome and position.
    m_listing = prepare("SELECT " + kSegmentColumns +
                        "INDEXED BY relOverlapIndex WHERE RelativeId = ? AND ProfileId = ? "
                        "ORDER BY Chr, Start_Point, End_Point, Id");
    m_researchRows = prepare(
        "SELECT Id, Chr, Start_Point, End_Point, cMs, SNPs, Match_Source FROM Matches INDEXED BY "
        "relOverlapIndex WHERE RelativeId = ? AND ProfileId = ?");
    m_link.reset();  // prepared at its first read, whose failure is the link's
    m_name = prepare("SELECT Relative_Name FROM Relatives WHERE Id = ?");
    m_insertMatch = prepare(
        "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, Match_Source, "
        "Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs, Notes, Maternal_MRCA, Paternal_MRCA, "
        "isHidden, Date_Added) VALUES (?, ?, ?, ?, ?, '?', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    m_insertLink = prepare(
        "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, Side) "
        "VALUES (?, ?, 1, ?, '?')");
    m_widen = prepare(
        "UPDATE Matches SET Start_Point = ?, End_Point = ?, cMs = ?, SNPs = ? WHERE Id = ?");
}

// For each segment outside the research profile, the segments of its ICW
// relatives (the relative itself included) in the same profile that qualify,
// found by one ordered sweep per profile and chromosome over those relatives'
// rows, which stay read while the batch lasts.
QVector<QVector<const Segment*>> ResearchProfileBuilder::Triangulations(
    const QVector<Segment>& segments, const QVector<qint64>& icw) {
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
    QVector<QVector<const Segment*>> overlapping(segments.size());
    for (auto it = chromosomes.cbegin(); it != chromosomes.cend(); ++it) {
        const qint64 profileId = it.key().first;
        const qint64 chr = it.key().second;
        for (const qint64 id : icw) SourceRows(id, profileId);
        // The ICW relatives' rows on the chromosome, by start, end and Id.
        QVector<const Segment*> rows;
        for (const qint64 id : icw) {
            const QVector<Segment>& of = m_sourceRows.value({id, profileId});
            const auto first = std::lower_bound(
                of.cbegin(), of.cend(), chr, [](const Segment& row, qint64 c) { return row.chr < c; });
            for (auto row = first; row != of.cend() && row->chr == chr; ++row) rows.append(&*row);
        }
        std::sort(rows.begin(), rows.end(), [](const Segment* a, const Segment* b) {
            if (a->start != b->start) return a->start < b->start;
            if (a->end != b->end) return a->end < b->end;
            return a->id < b->id;
        });
        QVector<OverlapSweep::Stored> stored;
        stored.reserve(rows.size());
        for (const Segment* row : std::as_const(rows))
            stored.append({row->id, row->relativeId, row->start, row->end, row->cMs});
        OverlapSweep::Sweep(stored, swept, it.value(), [&](int at, const OverlapSweep::Stored& row) {
            const Segment& segment = segments.at(sweptIndex.at(at));
            // The row reaches the tolerance into the segment at both ends, or contains it.
            if (!Globals::TriangulationCovers(row.start, row.end, segment.start, segment.end,
                                              tolerance))
                return;
            // The sweep hands out the listed rows themselves.
            overlapping[sweptIndex.at(at)].append(rows.at(&row - stored.constData()));
        });
    }
    return overlapping;
}

// A copy that no research-profile row absorbs becomes a row of its own, stored
// with whatever later copies of the relative's build widen it by.
void ResearchProfileBuilder::AddMatch(const Segment& source) {
    if (source.profileId == m_profileId) return;
    const RelativeChromosome key{source.relativeId, source.chr};
    QVector<StoredRow>& rows = m_stored[key];
    if (isDuplicate(source, key, rows)) return;
    rows.append({-1, source.start, source.end, source.cMs, source.snps, source.matchSource});
    m_newRows.append({source, key, rows.size() - 1});
    AddProfileToRelative(source);
    NoteRecount(source.relativeId);
}

bool ResearchProfileBuilder::isDuplicate(const Segment& source, const RelativeChromosome& key,
                                         QVector<StoredRow>& rows) {
    const double from = Globals::RoundToTenth(source.start);
    const double to = Globals::RoundToTenth(source.end);
    for (StoredRow& row : rows) {
        if (row.start >= to || row.end <= from) continue;
        if (row.matchSource != 0 && row.matchSource != source.matchSource) continue;
        const bool stored = row.id >= 0 && !row.widened;
        Widen(row, source);
        if (stored && row.widened) m_widenedKeys.append(key);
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
    widened.widened = row.id >= 0;
    row = widened;
    NoteRecount(source.relativeId);
}

void ResearchProfileBuilder::AddProfileToRelative(const Segment& source) {
    if (m_linked.contains(source.relativeId)) return;
    AsStep("Relative/AddProfileToRelative",
           [&] { m_insertLink->Run(m_profileId, source.relativeId, source.cMs); });
    m_linked.insert(source.relativeId);
}

// The rows that the copies made, in the order made, and the stored rows that
// they widened.
void ResearchProfileBuilder::StoreChanges() {
    for (const NewRow& made : std::as_const(m_newRows)) {
        StoredRow& row = m_stored[made.key][made.row];
        const Segment& source = made.source;
        m_insertMatch->Run(m_profileId, m_profileName, source.relativeId,
                           m_relativeNames.value(source.relativeId), source.matchSource,
                           source.grp, source.chr, row.start, row.end, row.cMs, row.snps,
                           source.notes, source.maternalMRCA, source.paternalMRCA,
                           Writer::Today());
        row.id = Writer::LastInsertId();
    }
    AsStep("Match/IsDuplicate", [this] {
        for (const RelativeChromosome& key : std::as_const(m_widenedKeys)) {
            for (StoredRow& row : m_stored[key]) {
                if (!row.widened) continue;
                m_widen->Run(row.start, row.end, row.cMs, row.snps, row.id);
                row.widened = false;
            }
        }
    });
    m_newRows.clear();
    m_widenedKeys.clear();
}

void ResearchProfileBuilder::NoteRecount(qint64 relativeId) {
    if (!m_recount.contains(relativeId)) m_recount.append(relativeId);
}
