#include "segments/MapSegmentSelection.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/App.h"
#include "common/Groups.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"

namespace Globals {

namespace {

const QString kStoredSegments =
    "SELECT Id, ProfileId, Chr, Start_Point, End_Point, Side, SegmentName, Generation, Layer, "
    "Maternal_Ancestor, Paternal_Ancestor, Description, isConfirmed, IsStatic, IsFalsePositive, "
    "CrossesCentrometre FROM Segments WHERE ProfileId = ? AND Chr = ? "
    "ORDER BY Chr, Start_Point, End_Point";

// The DNA segments that make temporary map segments, with their relatives'
// names: an MRCA name or the relative's status 5 ("MRCA"), and side P or M.
// The first branch reads the partial index assignedIndex, which the engine
// takes only for its very condition (named, as an unanalysed file would make
// it prefer a wider index), so names of blanks alone pass it and are dropped
// by the caller unless the relative has the status; the second looks up the
// other segments of each relative with the status (CROSS JOIN keeps that order).
const QString kBlank = "char(32, 9, 10, 11, 12, 13)";
const QString kSideTerm = QString("UPPER(TRIM(IFNULL(m.Side, ''), %1)) IN ('M', 'P')").arg(kBlank);
const QString kAssignedSegments =
    "SELECT m.Side, m.Grp, m.Start_Point, m.End_Point, m.Maternal_MRCA, m.Paternal_MRCA, "
    "IFNULL(r.Relative_Name, ''), IFNULL(r.Status = 5, 0), m.Id "
    "FROM Matches m INDEXED BY assignedIndex LEFT JOIN Relatives r ON r.Id = m.RelativeId "
    "WHERE m.ProfileId = ?1 AND m.Chr = ?2 AND (m.Maternal_MRCA > '' OR m.Paternal_MRCA > '') "
    "AND " +
    kSideTerm +
    " UNION ALL "
    "SELECT m.Side, m.Grp, m.Start_Point, m.End_Point, m.Maternal_MRCA, m.Paternal_MRCA, "
    "IFNULL(r.Relative_Name, ''), 1, m.Id "
    "FROM Relatives r CROSS JOIN Matches m ON m.RelativeId = r.Id "
    "WHERE r.Status = 5 AND m.ProfileId = ?1 AND m.Chr = ?2 "
    "AND NOT (IFNULL(m.Maternal_MRCA, '') > '' OR IFNULL(m.Paternal_MRCA, '') > '') AND " +
    kSideTerm + " ORDER BY 3, 4, 9";

// True when the text holds nothing but the blanks that the queries trim.
bool IsBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

const QString kAnySegment = "SELECT 1 FROM Matches WHERE ProfileId = ? AND Chr = ? LIMIT 1";

// Runs the query and hands each row to read; a failed query is reported as
// App::GetData reports it and counts as one without (further) rows.
template <typename Reader>
void ForEachRow(const QString& sql, const QVariantList& values, Reader&& read) {
    if (!DatabaseReady()) return;
    try {
        Statement query(*App::db, sql);
        query.Bind(values);
        while (query.Step()) read(query);
    } catch (const DatabaseError& error) {
        myDatabaseException("App.GetData", error, false);
    }
}

std::shared_ptr<MapSegment> StoredSegment(const Statement& row) {
    auto segment = std::make_shared<MapSegment>();
    segment->Id = row.Integer(0);
    segment->ProfileId = row.Integer(1);
    segment->Chr = row.Integer(2);
    segment->StartPoint = row.Double(3);
    segment->EndPoint = row.Double(4);
    segment->Side = row.Text(5);
    segment->Grp = row.Text(6);
    segment->Generation = row.Integer(7);
    segment->Layer = row.Integer(8);
    segment->MaternalMRCA = row.Text(9);
    segment->PaternalMRCA = row.Text(10);
    segment->Notes = row.Text(11);
    segment->isConfirmed = row.Integer(12) != 0;
    segment->isPermanent = row.Integer(13) != 0;
    segment->isFalsePositive = row.Integer(14) != 0;
    segment->CrossesCentrometre = row.Integer(15) != 0;
    return segment;
}

// The collected segments by group and side, each list in array order, so that
// a temporary segment meets only the segments that may absorb it. Each keeps
// its notes case-folded too, for the test of its relatives' names.
class Collection {
  public:
    struct Collected {
        MapSegment* segment;
        QString foldedNotes;
    };

    explicit Collection(MapSegmentList& segments) : m_segments(segments) {
        for (const auto& segment : segments) SameKind(*segment).append(Entry(segment.get()));
    }

    // Gives the first collected segment of T's group and side that overlaps or
    // touches T, or appends T.
    Collected* AbsorberOf(const std::shared_ptr<MapSegment>& temporary) {
        QVector<Collected>& sameKind = SameKind(*temporary);
        for (Collected& collected : sameKind) {
            if (temporary->StartPoint <= collected.segment->EndPoint &&
                collected.segment->StartPoint <= temporary->EndPoint)
                return &collected;
        }
        sameKind.append(Entry(temporary.get()));
        m_segments.append(temporary);
        return nullptr;
    }

  private:
    static Collected Entry(MapSegment* segment) { return {segment, CaseFold(segment->Notes)}; }

    // The list of the segment's side and group, letter case ignored; the
    // folded key is made once for each spelling met.
    QVector<Collected>& SameKind(const MapSegment& segment) {
        const QPair<QString, QString> spelling(segment.Side, segment.Grp);
        auto known = m_bySpelling.constFind(spelling);
        if (known == m_bySpelling.constEnd())
            known = m_bySpelling.insert(
                spelling, &m_bySideAndGroup[CaseFold(segment.Side) + '\n' + CaseFold(segment.Grp)]);
        return **known;
    }

    MapSegmentList& m_segments;
    std::unordered_map<QString, QVector<Collected>> m_bySideAndGroup;  // stable references
    QHash<QPair<QString, QString>, QVector<Collected>*> m_bySpelling;
};

// Widens the collected segment by the temporary one and names its relative
// (foldedName is its name case-folded).
void Absorb(Collection::Collected& collected, const MapSegment& temporary,
            const QString& foldedName) {
    MapSegment& segment = *collected.segment;
    segment.StartPoint = std::min(segment.StartPoint, temporary.StartPoint);
    segment.EndPoint = std::max(segment.EndPoint, temporary.EndPoint);
    // The name is looked for letter case aside; an empty name counts as named already.
    if (!collected.foldedNotes.contains(foldedName)) {
        segment.Notes = temporary.Notes + "\n" + segment.Notes;
        collected.foldedNotes = foldedName + "\n" + collected.foldedNotes;
    }
}

// The generation of the temporary segments of one group and pair of MRCA texts.
struct GenerationKey {
    QString group, paternal, maternal;
    bool operator==(const GenerationKey& other) const {
        return group == other.group && paternal == other.paternal && maternal == other.maternal;
    }
};
size_t qHash(const GenerationKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.group, key.paternal, key.maternal);
}

QString Padded(qint64 value, int digits) {
    const QString text = QString::number(std::abs(value)).rightJustified(digits, '0');
    return value < 0 ? "-" + text : text;
}

QString Padded(double value, int integerDigits) {
    const QString text = QString::number(std::abs(value), 'f', 1);
    const QString padded = text.rightJustified(integerDigits + 2, '0');
    return value < 0 && text != "0.0" ? "-" + padded : padded;
}

}  // namespace

QString MapSortKey(const MapSegment& segment) {
    return segment.Side + Padded(segment.Generation, 2) + Padded(segment.Layer, 2) +
           Padded(segment.Chr, 2) + Padded(segment.StartPoint, 3) + Padded(segment.EndPoint, 3);
}

qint64 TemporaryGeneration(const QString& group, const QString& paternalMRCA,
                           const QString& maternalMRCA, qint64 profileId) {
    const qint64 inTree = ToGeneration(group, profileId);
    if (inTree != -1) return inTree;
    const QString paternal = paternalMRCA.trimmed();
    QString mrca = paternal.size() >= 5 ? paternal : maternalMRCA.trimmed();
    const QStringList pieces = mrca.remove(')').split('(');
    if (pieces.size() < 2) return 1;
    bool isNumber = false;
    const double number = pieces.last().trimmed().toDouble(&isNumber);
    return isNumber && std::isfinite(number) ? qint64(std::trunc(number)) : 1;
}

std::optional<MapSegmentList> SelectSegments(qint64 profileId, qint64 chromosome) {
    const QVariantList where{profileId, chromosome};
    MapSegmentList segments;
    ForEachRow(kStoredSegments, where,
               [&segments](const Statement& row) { segments.append(StoredSegment(row)); });

    Collection collection(segments);
    QHash<GenerationKey, qint64> generations;  // for this call
    bool anyTemporary = false;
    ForEachRow(kAssignedSegments, where, [&](const Statement& row) {
        const bool isMRCA = row.Integer(7) != 0;
        if (!isMRCA && IsBlank(row.Text(4)) && IsBlank(row.Text(5))) return;
        anyTemporary = true;
        auto temporary = std::make_shared<MapSegment>();
        temporary->Id = -1;
        temporary->ProfileId = profileId;
        temporary->Chr = chromosome;
        temporary->Side = row.Text(0).trimmed();
        temporary->Grp = row.Text(1).trimmed();
        temporary->StartPoint = row.Double(2);
        temporary->EndPoint = row.Double(3);
        temporary->MaternalMRCA = row.Text(4).trimmed();
        temporary->PaternalMRCA = row.Text(5).trimmed();
        temporary->Notes = row.Text(6);
        temporary->Layer = 1;
        const GenerationKey generationKey{temporary->Grp, temporary->PaternalMRCA,
                                          temporary->MaternalMRCA};
        auto generation = generations.constFind(generationKey);
        if (generation == generations.constEnd())
            generation = generations.insert(
                generationKey, TemporaryGeneration(temporary->Grp, temporary->PaternalMRCA,
                                                   temporary->MaternalMRCA, profileId));
        temporary->Generation = *generation;

        if (Collection::Collected* absorber = collection.AbsorberOf(temporary))
            Absorb(*absorber, *temporary, CaseFold(temporary->Notes));
    });

    bool anySegment = anyTemporary;
    if (!anySegment && segments.size() > 1)
        ForEachRow(kAnySegment, where, [&anySegment](const Statement&) { anySegment = true; });
    if (!anySegment) return segments;

    QVector<std::pair<QString, std::shared_ptr<MapSegment>>> keyed;
    keyed.reserve(segments.size());
    for (auto& segment : segments) keyed.append({MapSortKey(*segment), std::move(segment)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i) segments[i] = std::move(keyed[i].second);
    return segments;
}

}  // namespace Globals
