// The rows that hang on the From relative, handed to the To relative.
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <memory>
#include <optional>
#include <unordered_map>

#include "app/App.h"
#include "common/Links.h"
#include "common/OldLinkConversion.h"
#include "db/Statement.h"
#include "relatives/RelativeBulkChanges.h"
#include "relatives/RelativeMerge.h"
#include "relatives/SegmentMergePass.h"

namespace {

const QString kTree = QStringLiteral("Tree");
const QString kProfile = QStringLiteral("Profile");

template <typename T>
std::optional<T> Optional(const Statement& row, int column);

template <>
std::optional<double> Optional(const Statement& row, int column) {
    if (row.IsNull(column)) return std::nullopt;
    return row.Double(column);
}

template <>
std::optional<qint64> Optional(const Statement& row, int column) {
    if (row.IsNull(column)) return std::nullopt;
    return row.Integer(column);
}

template <typename T>
QVariant Bound(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

// A statement prepared when it is first run, so that a merge with nothing of
// its kind to write prepares nothing; kept by the connection for the next merge.
class WhenNeeded {
  public:
    explicit WhenNeeded(QString sql) : m_sql(std::move(sql)) {}
    template <typename... Values>
    void Run(const Values&... values) {
        if (!m_statement) m_statement.emplace(*App::db, m_sql, Statement::kKept);
        m_statement->Run(values...);
    }

  private:
    const QString m_sql;
    std::optional<Statement> m_statement;
};

// The updates of the segments a merge changed. Each names only the columns
// that changed, since every column an update names is written to the row's
// indexes again; one statement for each set of columns, prepared when first
// used and kept by the connection for the next merge.
class SegmentUpdates {
  public:
    explicit SegmentUpdates(qint64 toId) : m_to(toId) {}

    void Write(const SegmentMergePass::Change& change) {
        const SegmentMergePass::Segment& row = change.segment;
        const SegmentMergePass::Segment& was = change.stored;
        const bool changed[kColumns] = {change.moved,          row.start != was.start,
                                        row.end != was.end,    row.cMs != was.cMs,
                                        row.snps != was.snps,  row.source != was.source};
        const QVariant values[kColumns] = {m_to,           row.start,       row.end,
                                           Bound(row.cMs), Bound(row.snps), Bound(row.source)};
        int set = 0;
        QVariantList bound;
        for (int column = 0; column < kColumns; ++column) {
            if (!changed[column]) continue;
            set |= 1 << column;
            bound.append(values[column]);
        }
        bound.append(row.id);
        std::unique_ptr<Statement>& update = m_updates[set];
        if (!update) update = std::make_unique<Statement>(*App::db, Sql(set), Statement::kKept);
        update->Execute(bound);
    }

  private:
    static constexpr int kColumns = 6;
    static QString Sql(int set) {
        // In the order of Write's columns.
        static const char* const names[kColumns] = {"RelativeId", "Start_Point", "End_Point",
                                                    "cMs",        "SNPs",        "Match_Source"};
        QStringList assignments;
        for (int column = 0; column < kColumns; ++column)
            if (set & (1 << column)) assignments.append(QString(names[column]) + " = ?");
        return "UPDATE Matches SET " + assignments.join(", ") + " WHERE Id = ?";
    }

    const qint64 m_to;
    std::unordered_map<int, std::unique_ptr<Statement>> m_updates;
};

// The relative's segments by the reading statement, which is reset afterwards.
QVector<SegmentMergePass::Segment> ReadSegments(Statement& rows, qint64 relativeId) {
    std::lock_guard lock(App::db->Mutex());
    rows.Bind({relativeId});
    QVector<SegmentMergePass::Segment> segments;
    while (rows.Step()) {
        segments.append({rows.Integer(0), rows.Integer(1), rows.Integer(2), rows.Double(3),
                         rows.Double(4), Optional<double>(rows, 5), Optional<qint64>(rows, 6),
                         Optional<qint64>(rows, 7)});
    }
    rows.Reset();
    return segments;
}

// A triangulation row's Id and its two relatives.
// A triangulation (an ICW on chromosome 0) seen from one of its relatives.
struct Pair {
    qint64 id = -1;
    qint64 partner = -1;
    qint64 chr = 0;
    double start = 0;
    double end = 0;
    std::optional<double> cMs;

    bool Overlaps(const Pair& other) const {
        return chr == other.chr && start < other.end && end > other.start;
    }
};

// The relative's triangulations by the reading statement, which is reset afterwards.
QVector<Pair> ReadPairs(Statement& rows, qint64 relativeId) {
    std::lock_guard lock(App::db->Mutex());
    rows.Bind({relativeId});
    QVector<Pair> pairs;
    while (rows.Step()) {
        const qint64 first = rows.Integer(1);
        pairs.append({rows.Integer(0), first == relativeId ? rows.Integer(2) : first,
                      rows.Integer(3), rows.Double(4), rows.Double(5), Optional<double>(rows, 6)});
    }
    rows.Reset();
    return pairs;
}

// The To row that a From triangulation repeats: for an ICW any row with the
// partner, for a segment an overlapping one on its chromosome.
Pair* Repeated(QMultiHash<qint64, Pair>& toPairs, const Pair& from) {
    for (auto it = toPairs.find(from.partner); it != toPairs.end() && it.key() == from.partner;
         ++it) {
        if (from.chr == 0 || it->Overlaps(from)) return &it.value();
    }
    return nullptr;
}

// A relative-to-profile row's totals, a missing value read as 0 or empty.
struct ProfileTotals {
    qint64 id = -1;
    double shared = 0;
    qint64 segments = 0;
    double largest = 0;
    QString relationship;

    bool operator==(const ProfileTotals&) const = default;
};

// The relative's first row with each profile that exists, by the reading
// statement, which is reset afterwards.
QHash<qint64, ProfileTotals> ReadProfileTotals(Statement& rows, qint64 relativeId) {
    std::lock_guard lock(App::db->Mutex());
    rows.Bind({relativeId});
    QHash<qint64, ProfileTotals> totals;
    while (rows.Step()) {
        totals.insert(rows.Integer(0), {rows.Integer(1), rows.Double(2), rows.Integer(3),
                                        rows.Double(4), rows.Text(5)});
    }
    rows.Reset();
    return totals;
}

// To's zero or empty totals filled from From's.
ProfileTotals Filled(ProfileTotals to, const ProfileTotals& from) {
    if (to.shared == 0) to.shared = from.shared;
    if (to.largest == 0) to.largest = from.largest;
    if (to.segments == 0) to.segments = from.segments;
    if (to.relationship.isEmpty()) to.relationship = from.relationship;
    return to;
}

}  // namespace

// Same Person: each profile's totals of To filled from From's, and From's row
// for a profile that To lacks re-keyed to To.
void RelativeMerge::MergeRTP() const {
    if (!SamePerson()) return;
    Statement rows(*App::db,
                   "SELECT r.ProfileId, r.Id, r.DNA_Shared, r.Segments, r.Largest_Segment, "
                   "r.Relationship FROM RelativeToProfile r JOIN Profiles p ON p.Id = r.ProfileId "
                   "WHERE r.RelativeId = ? ORDER BY r.Id DESC",
                   Statement::kKept);
    const QHash<qint64, ProfileTotals> toTotals = ReadProfileTotals(rows, m_to);
    const QHash<qint64, ProfileTotals> fromTotals = ReadProfileTotals(rows, m_from);
    WhenNeeded fill(
        "UPDATE RelativeToProfile SET DNA_Shared = ?, Segments = ?, Largest_Segment = ?, "
        "Relationship = ? WHERE Id = ?");
    WhenNeeded rekey("UPDATE RelativeToProfile SET RelativeId = ? WHERE Id = ?");
    for (auto from = fromTotals.cbegin(); from != fromTotals.cend(); ++from) {
        const auto to = toTotals.constFind(from.key());
        if (to == toTotals.cend()) {
            rekey.Run(m_to, from->id);
            continue;
        }
        const ProfileTotals filled = Filled(*to, *from);
        if (filled != *to)
            fill.Run(filled.shared, filled.segments, filled.largest, filled.relationship, to->id);
    }
}

void RelativeMerge::MergeMatches() const {
    MergeSegments();
    MergeKeys();
    MergeTriangulations();
}

namespace {

QString Counted(qint64 count, const QString& one, const QString& many) {
    return QString::number(count) + " " + (count == 1 ? one : many);
}

qint64 CountOf(const QString& sql, qint64 relativeId) {
    Statement count(*App::db, sql);
    return count.FirstInteger(relativeId).value_or(0);
}

}  // namespace

QString RelativeMerge::DeletedInOtherMode(qint64 fromId, qint64 toId) {
    Statement rows(*App::db,
                   "SELECT Id, ProfileId, Chr, Start_Point, End_Point, cMs, SNPs, Match_Source "
                   "FROM Matches WHERE RelativeId = ? ORDER BY Chr, Start_Point, End_Point, Id");
    SegmentMergePass pass(ReadSegments(rows, toId));
    qint64 unmatched = 0;
    for (const SegmentMergePass::Segment& from : ReadSegments(rows, fromId))
        if (!pass.Fold(from, false)) ++unmatched;
    const QString pairs =
        "SELECT count(*) FROM Triangulations WHERE (RelativeId1 = ?1 OR RelativeId2 = ?1) AND ";
    const qint64 triangulations = CountOf(pairs + "IFNULL(Chr, 0) <> 0", fromId);
    const qint64 icws = CountOf(pairs + "IFNULL(Chr, 0) = 0", fromId);
    const qint64 links = CountOf("SELECT count(*) FROM RelativeLinks WHERE RelativeId = ?", fromId);
    const qint64 profileRows =
        CountOf("SELECT count(*) FROM RelativeToProfile WHERE RelativeId = ?", fromId);
    QStringList parts;
    if (unmatched > 0)
        parts << Counted(unmatched, "DNA segment that overlaps none of To",
                         "DNA segments that overlap none of To");
    if (triangulations > 0) parts << Counted(triangulations, "triangulation", "triangulations");
    if (icws > 0) parts << Counted(icws, "ICW", "ICWs");
    if (links > 0) parts << Counted(links, "link", "links");
    if (profileRows > 0) parts << Counted(profileRows, "profile row", "profile rows");
    if (parts.size() < 2) return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(", ") + " and " + last;
}

// Afterwards To's totals are counted from its segments, autosomal ones only.
void RelativeMerge::MergeSegments() const {
    Statement rows(*App::db,
                   "SELECT Id, ProfileId, Chr, Start_Point, End_Point, cMs, SNPs, Match_Source "
                   "FROM Matches WHERE RelativeId = ? ORDER BY Chr, Start_Point, End_Point, Id",
                   Statement::kKept);
    SegmentMergePass pass(ReadSegments(rows, m_to));
    for (const SegmentMergePass::Segment& from : ReadSegments(rows, m_from))
        pass.Fold(from, SamePerson());
    {
        std::lock_guard lock(App::db->Mutex());
        SegmentUpdates updates(m_to);
        for (const SegmentMergePass::Change& change : pass.Changes()) updates.Write(change);
    }
    RelativeList::RecountSharedCM({m_to}, false);
}

// A key that To holds already stays with From; a moved key is primary in Same
// Person mode unless its source has a primary key of To.
void RelativeMerge::MergeKeys() const {
    QSet<QPair<qint64, QString>> held;
    QSet<qint64> primarySources;
    RowSet toKeys = App::db->Query(
        "SELECT MatchSource, MatchKey, isPrimaryKey FROM MatchKeys WHERE RelativeId = ?", {m_to});
    for (; !toKeys.AfterLastRow(); toKeys.MoveToNextRow()) {
        held.insert({toKeys.Integer("MatchSource"), toKeys.Text("MatchKey")});
        if (toKeys.Boolean("isPrimaryKey")) primarySources.insert(toKeys.Integer("MatchSource"));
    }
    WhenNeeded move("UPDATE MatchKeys SET RelativeId = ?, isPrimaryKey = ? WHERE Id = ?");
    RowSet keys = App::db->Query(
        "SELECT Id, MatchSource, MatchKey FROM MatchKeys WHERE RelativeId = ? ORDER BY Id",
        {m_from});
    for (; !keys.AfterLastRow(); keys.MoveToNextRow()) {
        const qint64 source = keys.Integer("MatchSource");
        const QPair<qint64, QString> key{source, keys.Text("MatchKey")};
        if (held.contains(key)) continue;
        held.insert(key);
        const bool primary = SamePerson() && !primarySources.contains(source);
        if (primary) primarySources.insert(source);
        move.Run(m_to, primary, keys.Integer("Id"));
    }
}

// Same Person: From's pairs pass to To, except the pair of the two, an ICW
// with a partner that any row of To has, and a segment that overlaps one of To
// with the same partner on its chromosome, which widens that row instead.
void RelativeMerge::MergeTriangulations() const {
    if (!SamePerson()) return;
    Statement pairs(*App::db,
                    "SELECT Id, RelativeId1, RelativeId2, IFNULL(Chr, 0), IFNULL(Start_Point, 0), "
                    "IFNULL(End_Point, 0), cMs FROM Triangulations WHERE RelativeId1 = ?1 OR "
                    "RelativeId2 = ?1 ORDER BY Chr, Start_Point, End_Point, Id",
                    Statement::kKept);
    QMultiHash<qint64, Pair> toPairs;
    for (const Pair& pair : ReadPairs(pairs, m_to)) toPairs.insert(pair.partner, pair);
    WhenNeeded move(
        "UPDATE Triangulations SET RelativeId1 = CASE WHEN RelativeId1 = ?1 THEN ?2 ELSE "
        "RelativeId1 END, RelativeId2 = CASE WHEN RelativeId2 = ?1 THEN ?2 ELSE RelativeId2 END "
        "WHERE Id = ?3");
    WhenNeeded widen(
        "UPDATE Triangulations SET Start_Point = ?, End_Point = ?, cMs = ? WHERE Id = ?");
    // A repeated row stays with From and goes with it.
    for (const Pair& pair : ReadPairs(pairs, m_from)) {
        if (pair.partner == m_to) continue;
        Pair* repeated = Repeated(toPairs, pair);
        if (!repeated) {
            move.Run(m_from, m_to, pair.id);
            toPairs.insert(pair.partner, pair);
            continue;
        }
        if (pair.chr == 0) continue;
        repeated->start = std::min(repeated->start, pair.start);
        repeated->end = std::max(repeated->end, pair.end);
        if (pair.cMs && (!repeated->cMs || *pair.cMs > *repeated->cMs)) repeated->cMs = pair.cMs;
        widen.Run(repeated->start, repeated->end, Bound(repeated->cMs), repeated->id);
    }
}

// From's tree passes to a To relative without one, in both modes: one set
// statement, whose test of To's tree runs once, before any row moves.
void RelativeMerge::MergeAhnentafel() const {
    Statement move(*App::db,
                   "UPDATE Ahnentafel SET RelativeId = ?1 WHERE RelativeId = ?2 AND NOT EXISTS "
                   "(SELECT 1 FROM Ahnentafel WHERE RelativeId = ?1)",
                   Statement::kKept);
    move.Run(m_to, m_from);
}

// Same Person: the links of From that To lacks, by kind and key, are copied;
// To's own links stay as they are.
void RelativeMerge::MergeLinks() const {
    if (!SamePerson()) return;
    // A relative whose row, as read, marks it converted needs no conversion.
    for (const auto& [id, row] : {std::pair{m_from, &m_fromRow}, std::pair{m_to, &m_toRow}})
        if (!OldLinkConversion::MarkedConverted(row->Value("ConvertedLinks")))
            Globals::StoreConvertedURLs(id);
    MergeLinksByKey();
}

// A From link is copied when To has none of its kind and key: the source for a
// tree link, the profile and source for a profile link. A link of a profile
// that no longer exists goes with From.
void RelativeMerge::MergeLinksByKey() const {
    RowSet links = App::db->Query(
        "SELECT ProfileId, Data_Source, The_URL, Type_URL FROM RelativeLinks WHERE RelativeId = ? "
        "AND (Type_URL = ? OR (Type_URL = ? AND ProfileId IN (SELECT Id FROM Profiles))) "
        "ORDER BY Type_URL = ? DESC, Id",
        {m_from, kTree, kProfile, kTree});
    if (links.AfterLastRow()) return;
    Statement held(*App::db,
                   "SELECT 1 FROM RelativeLinks WHERE RelativeId = ? AND Type_URL = ? AND "
                   "Data_Source = ? AND (Type_URL = ? OR ProfileId = ?) LIMIT 1");
    for (; !links.AfterLastRow(); links.MoveToNextRow()) {
        const bool isTree = links.Text("Type_URL") == kTree;
        const qint64 profile = links.Integer("ProfileId");
        const qint64 source = links.Integer("Data_Source");
        if (held.FirstInteger(m_to, links.Text("Type_URL"), source, kTree, profile)) continue;
        if (isTree)
            Globals::StoreTreeLink(m_to, source, links.Text("The_URL"),
                                   Globals::TreeLinkMode::AddOnly);
        else
            Globals::StoreProfileLink(m_to, profile, source, links.Text("The_URL"), false);
    }
}
