#include "maintenance/CleanupRoutines.h"

#include <QLocale>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/WorkMeter.h"
#include "app/WorkerTransaction.h"
#include "common/CascadingDeletes.h"
#include "common/FalsePositives.h"
#include "common/GroupNames.h"
#include "common/Names.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "maintenance/RelativeRoutines.h"
#include "relatives/RelativeBulkChanges.h"

namespace CleanupRoutines {

namespace {

// The routines' own conditions; their values are bound.
const char* const kBelowCms = "cMs < ?";
const char* const kBelowSnps = "SNPs > 0 AND SNPs < ?";
const char* const kShorterThan = "End_Point - Start_Point < ?";
const char* const kEveryPlacedSegment = "End_Point > 0";

// The listed segments with their review text ("P vs R  7: 12.3-45.7 8.3 cMs
// 1234 SNPs").
const char* const kSegmentRows =
    "SELECT Id, IFNULL(Profile_Name, '') || ' vs ' || IFNULL(Relative_Name, '') || '  ' || "
    "CAST(IFNULL(Chr, 0) AS INTEGER) || ': ' || printf('%.1f', IFNULL(Start_Point, 0)) || '-' || "
    "printf('%.1f', IFNULL(End_Point, 0)) || ' ' || printf('%.1f', IFNULL(cMs, 0)) || ' cMs ' || "
    "CAST(IFNULL(SNPs, 0) AS INTEGER) || ' SNPs' AS Segment_Text, Chr, Start_Point, End_Point, "
    "ProfileId, IFNULL(Profile_Name, ''), IFNULL(Relative_Name, '') FROM Matches WHERE %1";

// The listed segments' relatives and places, indexed so that each
// triangulation of one of those relatives finds the segments that hold it
// from the index alone. The listed Ids come first and each segment is looked
// up by its Id (the engine would otherwise read every segment of the file).
const QStringList kListSegmentPlaces = {
    "CREATE TEMP TABLE IF NOT EXISTS ListedSegments (RelativeId INTEGER, Chr INTEGER, "
    "Start_Point REAL, End_Point REAL)",
    "CREATE INDEX IF NOT EXISTS temp.ListedSegmentsPlace ON ListedSegments (RelativeId, Chr, "
    "Start_Point, End_Point)",
    "DELETE FROM temp.ListedSegments",
    "INSERT INTO temp.ListedSegments SELECT m.RelativeId, m.Chr, m.Start_Point, m.End_Point FROM "
    "temp.ListedIds AS l CROSS JOIN Matches AS m ON m.Id = l.Id",
};

// Whether a triangulation lies inside a listed segment (both ends included)
// of its relative on the side named.
const QString kInsideListedSegment =
    "EXISTS (SELECT 1 FROM temp.ListedSegments AS s WHERE s.RelativeId = t.%1 AND s.Chr = t.Chr "
    "AND s.Start_Point <= t.Start_Point AND s.End_Point >= t.End_Point)";
// The triangulations inside the listed segments, each triangulation of a
// listed segment's relative read through the relative index of one side at a
// time (an Id may come twice) ...
const QString kOneSideWithin =
    "SELECT t.Id, t.RelativeId1 FROM (SELECT DISTINCT RelativeId FROM temp.ListedSegments) AS r "
    "CROSS JOIN Triangulations AS t ON t.%1 = r.RelativeId WHERE " +
    kInsideListedSegment;
const QString kTriangulationsWithinByRelative =
    kOneSideWithin.arg("RelativeId1") + " UNION ALL " + kOneSideWithin.arg("RelativeId2");
// ... or every triangulation read once, in the table's order.
const QString kTriangulationsWithinByScan =
    "SELECT t.Id, t.RelativeId1 FROM Triangulations AS t WHERE " +
    kInsideListedSegment.arg("RelativeId1") + " OR " + kInsideListedSegment.arg("RelativeId2");

bool SameWord(const QString& first, const QString& second) {
    return Globals::CaseFold(first) == Globals::CaseFold(second);
}

qint64 WholeNumber(const QString& text) { return text.trimmed().toLongLong(); }

// A segment text ("P vs R  7: ...") with its two names disguised.
QString ShownSegmentText(const ReviewRow& row) {
    const QString vs = QStringLiteral(" vs ");
    const qsizetype relativeStart = row.profileLength + vs.size();
    return Globals::ToPrivitizedName(row.text.left(row.profileLength)) + vs +
           Globals::ToPrivitizedName(row.text.mid(relativeStart, row.relativeLength)) +
           row.text.mid(relativeStart + row.relativeLength);
}

bool DeletesSegments(const QString& type) {
    return SameWord(type, kSegment) || SameWord(type, kFalsePositive);
}

// The set statements that apply rows of one type word to the listed Ids; none
// for a word without an action.
QStringList ApplyStatements(const QString& type) {
    const QString matches = "DELETE FROM Matches WHERE " + ListedIds::InList("Id");
    if (DeletesSegments(type)) return {matches};
    if (SameWord(type, kHideFalsePositive))
        return {"UPDATE Matches SET isHidden = 1 WHERE " + ListedIds::InList("Id")};
    if (SameWord(type, kRemoveKeys))
        return {"DELETE FROM MatchKeys WHERE " + ListedIds::InList("Id")};
    return {};
}

// The type words in the order of their first row, each once.
QStringList TypeWords(const QVector<ReviewRow>& rows) {
    QStringList words;
    for (const ReviewRow& row : rows) {
        const bool known = std::any_of(words.begin(), words.end(), [&row](const QString& word) {
            return SameWord(word, row.type);
        });
        if (!known) words.append(row.type);
    }
    return words;
}

QVector<qint64> IdsOf(const QString& type, const QVector<ReviewRow>& rows) {
    QVector<qint64> ids;
    for (const ReviewRow& row : rows)
        if (SameWord(row.type, type)) ids.append(row.id);
    return ids;
}

// The rows are applied in batches, so that the work shows how far it is and
// can be cancelled between two batches.
constexpr qsizetype kApplyBatch = 5000;

struct ApplySteps {
    WorkMeter& work;
    qint64 total = 0;
    qint64 done = 0;
    // The relatives that committed types deleted, and the listed ones they left.
    QSet<qint64> deletedRelatives{};
    qsizetype keptRelatives = 0;
};

// Raised when the user cancels: the whole apply rolls back.
struct ApplyCancelled {};

// The relatives of the listed segments.
void AddRelativesOfListedSegments(QSet<qint64>& relatives) {
    Statement query(*App::db,
                    "SELECT DISTINCT RelativeId FROM Matches WHERE " + ListedIds::InList("Id"));
    while (query.Step()) relatives.insert(query.Integer(0));
}

// One relative in this many or more among the segments' relatives reads every
// triangulation: a row read through an index costs some rows read in order.
constexpr qint64 kRelativesForScan = 8;

// The Ids of the triangulations inside the segments, each once, in the order
// of their first relative, which keeps the deletes from the indexes near each
// other. Where the segments' relatives are many, reading every triangulation
// in the table's order costs less than reading theirs through the indexes.
QVector<qint64> TriangulationsWithin(const QVector<qint64>& segmentIds) {
    if (segmentIds.isEmpty()) return {};
    const ListedIds listed(*App::db, segmentIds);
    for (const QString& statement : kListSegmentPlaces) App::db->Execute(statement);
    const qint64 relatives =
        Statement(*App::db, "SELECT count(DISTINCT RelativeId) FROM temp.ListedSegments")
            .FirstInteger()
            .value_or(0);
    const qint64 all =
        Statement(*App::db, "SELECT count(*) FROM Relatives").FirstInteger().value_or(0);
    const bool scan = relatives * kRelativesForScan >= all;
    std::vector<std::pair<qint64, qint64>> found;  // first relative, Id
    {
        Statement within(*App::db,
                         scan ? kTriangulationsWithinByScan : kTriangulationsWithinByRelative);
        while (within.Step()) found.push_back({within.Integer(1), within.Integer(0)});
    }
    App::db->Execute("DELETE FROM temp.ListedSegments");
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    QVector<qint64> ids;
    ids.reserve(qsizetype(found.size()));
    for (const auto& [relative, id] : found) ids.append(id);
    return ids;
}

// The part of the work's items that falls to the rows from first to last of
// the total: the items shared out in proportion.
QVector<qint64> ShareOf(const QVector<qint64>& items, qsizetype first, qsizetype last,
                        qsizetype total) {
    const auto at = [&](qsizetype row) { return qsizetype(qint64(items.size()) * row / total); };
    return items.mid(at(first), at(last) - at(first));
}

void ApplyType(const QString& type, const QVector<ReviewRow>& rows, ApplySteps& steps) {
    Transaction savepoint(*App::db);
    QVector<qint64> ids = IdsOf(type, rows);
    const QStringList statements = ApplyStatements(type);
    const bool relatives = SameWord(type, kDeleteRelatives);
    // A relative linked to a profile since it was listed is no longer one to delete.
    const RelativeRoutines::Rechecked rechecked =
        relatives ? RelativeRoutines::StillUnassociated(ids) : RelativeRoutines::Rechecked();
    if (relatives) {
        steps.done += ids.size() - rechecked.deletable.size();
        ids = rechecked.deletable;
    }
    // Deleted segments take the triangulations inside them along, found at
    // once and deleted a share with each batch.
    const QVector<qint64> triangulations =
        SameWord(type, kSegment) ? TriangulationsWithin(ids) : QVector<qint64>();
    QSet<qint64> recounted;
    for (qsizetype at = 0; at < ids.size(); at += kApplyBatch) {
        const QVector<qint64> batch = ids.mid(at, kApplyBatch);
        if (relatives) {
            Globals::DeleteRelativeRows(batch);
        } else {
            if (!triangulations.isEmpty()) {
                const ListedIds listed(*App::db,
                                       ShareOf(triangulations, at, at + batch.size(), ids.size()));
                App::db->Execute("DELETE FROM Triangulations WHERE " + ListedIds::InList("Id"));
            }
            ListedIds listed(*App::db, batch);
            if (DeletesSegments(type)) AddRelativesOfListedSegments(recounted);
            for (const QString& statement : statements) App::db->Execute(statement);
        }
        steps.done += batch.size();
        steps.work.Measure(steps.done, steps.total, WorkMeter::Unit::Steps);
        if (steps.work.Cancelled()) throw ApplyCancelled();
    }
    // The totals follow the segments that are left.
    if (!recounted.isEmpty())
        RelativeList::RecountSharedCM(QVector<qint64>(recounted.begin(), recounted.end()), false);
    savepoint.Commit();
    if (!relatives) return;
    steps.deletedRelatives.unite(QSet<qint64>(ids.cbegin(), ids.cend()));
    steps.keptRelatives += rechecked.kept;
}

QVector<ReviewRow> RowsOfTypes(const QVector<ReviewRow>& rows, const QStringList& types) {
    QVector<ReviewRow> kept;
    for (const ReviewRow& row : rows) {
        const bool listed = std::any_of(types.begin(), types.end(), [&row](const QString& word) {
            return SameWord(word, row.type);
        });
        if (listed) kept.append(row);
    }
    return kept;
}

bool IsFalsePositiveType(const QString& type) {
    return SameWord(type, kFalsePositive) || SameWord(type, kHideFalsePositive);
}

struct Condition {
    QString where;
    QVariantList values;
};

// The condition of the source and profile pickers joined to the routine's.
Condition Narrowed(const QString& condition, const QVariantList& values, const Criteria& criteria) {
    Condition narrowed{"(" + condition + ")", values};
    if (!SameWord(criteria.sourceText, "All Sources")) {
        narrowed.where += " AND Match_Source = ?";
        narrowed.values.append(Globals::ToMatchSourceCode(criteria.sourceText));
    }
    if (criteria.profileId >= 0) {
        narrowed.where += " AND ProfileId = ?";
        narrowed.values.append(criteria.profileId);
    }
    return narrowed;
}

QString ForAndFrom(const Criteria& criteria) {
    return " for " + criteria.profileText + " from " + criteria.sourceText;
}

// Routine 3's two questions; none when declined, else the type word.
std::optional<QString> FalsePositiveType(const Criteria& criteria) {
    if (!Globals::YesNo("Delete or Hide False Positive Segments?",
                        "Delete or Hide DNA segments" + ForAndFrom(criteria) +
                            " that do not overlap a good region by " +
                            QString::number(Globals::kFalsePositiveMargin) + " Mb?",
                        kReview))
        return std::nullopt;
    return Globals::YesNo("Delete or Hide?", "Yes to HIDE segments", "No to Delete segments")
               ? kHideFalsePositive
               : kFalsePositive;
}

bool AskSegmentDelete(const QString& message) {
    return Globals::YesNo("Delete DNA Segments", message, kReview);
}

// The segments' rows in the end: a message naming what was sought when none are listed.
std::optional<QVector<ReviewRow>> Reviewed(const QString& condition, const QVariantList& values,
                                           const QString& type, const Criteria& criteria,
                                           const QString& sought) {
    Globals::SetWaitCursor();
    std::optional<QVector<ReviewRow>> rows;
    if (!Globals::InTransactionOnWorker("Finding " + sought + "...", [&](WorkMeter&) {
            rows = SelectMatches(condition, values, type, criteria);
        })) {
        Globals::SetPointerCursor();
        return std::nullopt;
    }
    const QString explanation = "No " + sought + ".";
    if (!rows) {
        Globals::ShowMsg("None found", explanation);
        return QVector<ReviewRow>();
    }
    if (rows->isEmpty()) Globals::ShowMsg("None Found", explanation);
    Globals::SetPointerCursor();
    return rows;
}

// A statement of a bulk removal and what the box says while it runs.
struct Removal {
    QString phase;
    QString statement;
};

// Runs the statements in one transaction on the worker, behind a box whose
// Cancel undoes them all; false after a failure or a cancel, each reported.
bool Run(const QString& context, const QVector<Removal>& removals) {
    std::optional<DatabaseError> failure;
    bool committed = false;
    try {
        committed = Globals::InTransactionOnWorker(removals.first().phase, [&](WorkMeter& meter) {
            for (const Removal& removal : removals) {
                meter.Phase(removal.phase);
                App::db->Execute(removal.statement);
            }
        });
    } catch (const DatabaseError& error) {
        failure = error;
    }
    if (failure) {
        Globals::myDatabaseException(context, *failure, false);
        return false;
    }
    if (!committed) {
        Globals::ShowCancelled("removed");
        return false;
    }
    RecordChanges{.kinds = RecordChanges::Segments, .allRelatives = true}.Tell();
    return true;
}

// Every group name that some column other than GroupNames holds, each in its
// cleaned and case-folded form.
QSet<QString> GroupsInUse() {
    QSet<QString> used;
    for (const auto& [table, column] : Globals::GroupNameColumns()) {
        if (table == "GroupNames") continue;
        Statement read(*App::db,
                       QString("SELECT DISTINCT %1 FROM %2 WHERE %1 > ''").arg(column, table));
        while (read.Step()) used.insert(Globals::CaseFold(Globals::CleanGroupName(read.Text(0))));
    }
    return used;
}

// A listed segment with what it is sorted by: the names of its text, letter
// case ignored, then its chromosome and start as numbers (2 before 10).
struct ListedSegment {
    ReviewRow row;
    QString names;
    qint64 chr = 0;
    double start = 0;
};

QVector<ReviewRow> SortedSegments(QVector<ListedSegment> segments) {
    std::stable_sort(segments.begin(), segments.end(),
                     [](const ListedSegment& first, const ListedSegment& second) {
                         return std::tie(first.names, first.chr, first.start) <
                                std::tie(second.names, second.chr, second.start);
                     });
    QVector<ReviewRow> sorted;
    sorted.reserve(segments.size());
    for (ListedSegment& segment : segments) sorted.append(std::move(segment.row));
    return sorted;
}

QVector<QPair<qint64, QString>> StoredGroupNames() {
    QVector<QPair<qint64, QString>> names;
    Statement groups(*App::db, "SELECT Id, GroupName FROM GroupNames");
    while (groups.Step()) names.append({groups.Integer(0), groups.Text(1)});
    return names;
}

}  // namespace

QString ListedText(const ReviewRow& row) {
    if (!App::Options.Privatize) return row.text;
    if (row.isName) return Globals::ToPrivitizedName(row.text);
    if (row.profileLength >= 0) return ShownSegmentText(row);
    return row.text;
}

QString SegmentQuery(const QString& condition) { return QString(kSegmentRows).arg(condition); }

double CmsCriterion(const QString& text) {
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch number = leading.match(text);
    if (!number.hasMatch()) return 0.0;
    return std::round(number.captured(0).toDouble() * 10.0) / 10.0;
}

std::optional<QVector<ReviewRow>> SelectMatches(const QString& condition,
                                                const QVariantList& values, const QString& type,
                                                const Criteria& criteria) {
    const Condition narrowed = Narrowed(condition, values, criteria);
    Statement query(*App::db, SegmentQuery(narrowed.where));
    query.Bind(narrowed.values);
    const bool falsePositives = IsFalsePositiveType(type);
    bool anyRow = false;
    QVector<ListedSegment> segments;
    while (query.Step()) {
        anyRow = true;
        if (falsePositives && !Globals::isFalsePositive(query.Integer(2), query.Integer(5),
                                                        query.Double(3), query.Double(4)))
            continue;
        const QString text = query.Text(1);
        segments.append(
            {{type, text, query.Integer(0), false, qint32(query.Text(6).size()),
              qint32(query.Text(7).size())},
             Globals::CaseFold(text.left(text.lastIndexOf(QLatin1String("  ")))),
             query.Integer(2),
             query.Double(3)});
    }
    if (!anyRow) return std::nullopt;
    return SortedSegments(std::move(segments));
}

std::optional<QVector<ReviewRow>> SegmentReview(qint64 routineId, const Criteria& criteria) {
    const QString segments = "DNA segments" + ForAndFrom(criteria);
    switch (routineId) {
        case 0: {
            const QString sought = segments + " where cMs is below " + criteria.cms;
            if (!AskSegmentDelete("Delete " + sought + "?")) return std::nullopt;
            return Reviewed(kBelowCms, {CmsCriterion(criteria.cms)}, kSegment, criteria, sought);
        }
        case 1: {
            const QString sought = segments + " where SNPs is below " + criteria.snps;
            if (!AskSegmentDelete("Delete " + sought + "?")) return std::nullopt;
            return Reviewed(kBelowSnps, {WholeNumber(criteria.snps)}, kSegment, criteria, sought);
        }
        case 2: {
            const QString sought = segments + " where base pair length is less than " +
                                   criteria.length;
            if (!AskSegmentDelete("Delete " + sought + "?")) return std::nullopt;
            return Reviewed(kShorterThan, {WholeNumber(criteria.length)}, kSegment, criteria,
                            sought);
        }
        case 3: {
            const std::optional<QString> type = FalsePositiveType(criteria);
            if (!type) return std::nullopt;
            return Reviewed(kEveryPlacedSegment, {}, *type, criteria,
                            segments + " in false positive regions");
        }
        case 4:
            if (!AskSegmentDelete("Delete All " + segments + "?")) return std::nullopt;
            return Reviewed(kEveryPlacedSegment, {}, kSegment, criteria, segments);
        default:
            return std::nullopt;
    }
}

QString ApplyCaption(const QVector<ReviewRow>& rows) {
    if (rows.isEmpty()) return "Delete All";
    if (SameWord(rows.first().type, kHideFalsePositive)) return "Hide All";
    if (SameWord(rows.first().type, kRemoveKeys)) return "Remove Keys";
    if (SameWord(rows.first().type, kDeleteRelatives)) return "Delete Relatives";
    return "Delete All";
}

QString AppliedMessage(const QVector<ReviewRow>& rows, qsizetype kept) {
    const QString count = QLocale().toString(rows.size() - kept);
    if (rows.isEmpty()) return "Nothing applied";
    const QString& type = rows.first().type;
    if (SameWord(type, kHideFalsePositive)) return "DNA segments hidden: " + count;
    if (SameWord(type, kRemoveKeys)) return "Match keys changed: " + count;
    if (SameWord(type, kDeleteRelatives)) return "Relatives deleted: " + count;
    return "DNA segments deleted: " + count;
}

QString KeptExplanation(qsizetype kept) {
    if (kept == 0) return {};
    return QLocale().toString(kept) +
           (kept == 1 ? " listed relative was kept: it is"
                      : " listed relatives were kept: they are") +
           " now linked to a profile.";
}

ApplyOutcome ApplyReview(const QVector<ReviewRow>& rows) {
    // Found on the worker: a long list has many rows to compare.
    QStringList types;
    qsizetype applied = 0;
    ApplyOutcome outcome;
    QSet<qint64> deletedRelatives;
    qsizetype keptRelatives = 0;
    const auto apply = [&](WorkMeter& work) {
        ApplySteps steps{work, rows.size()};
        types = TypeWords(rows);
        try {
            for (; applied < types.size(); ++applied) ApplyType(types.at(applied), rows, steps);
        } catch (const DatabaseError& error) {
            outcome.failure = error;
        }
        deletedRelatives = steps.deletedRelatives;
        keptRelatives = steps.keptRelatives;
    };
    try {
        const QString label = ApplyCaption(rows) + ": " + QLocale().toString(rows.size()) + " rows";
        if (!Globals::InTransactionOnWorker(label, apply)) {
            // The transaction rolled back whole: every row stays listed.
            outcome = ApplyOutcome();
            outcome.cancelled = true;
            outcome.notApplied = rows;
            return outcome;
        }
    } catch (const DatabaseError& error) {
        // Nothing was kept, not even what went before.
        outcome.failure = error;
        types = TypeWords(rows);
        applied = 0;
        deletedRelatives.clear();
        keptRelatives = 0;
    }
    if (outcome.failure) outcome.notApplied = RowsOfTypes(rows, types.mid(applied));
    outcome.kept = keptRelatives;
    if (!deletedRelatives.isEmpty()) MainLink::Current().RemoveRelatives(deletedRelatives);
    if (applied > 0)
        RecordChanges{.kinds = RecordChanges::Segments, .allRelatives = true}.Tell();
    return outcome;
}

void RemoveTriangulations() {
    if (!Globals::YesNo(
            "Remove Triangulation/ICW Data?",
            "Do you want to permanently remove all triangulation and ICW data from the database?",
            kNoReview))
        return;
    Globals::SetWaitCursor();
    if (!Run("RemoveTriangulations",
             {{"Removing triangulation and ICW data", "DELETE FROM Triangulations"}}))
        return;
    Globals::Vacuum();
    Globals::ShowMsg(
        "Triangulation and ICW data removed.  It will be repopulated as DNA segments are loaded.");
}

void RemoveSegmentData() {
    if (!Globals::YesNo(
            "Remove Segment Data?",
            "Do you want to permanently remove ALL (all profiles, all sources) dna segment, "
            "triangulation and ICW data from the database?",
            kNoReview))
        return;
    Globals::SetWaitCursor();
    if (!Run("RemoveSegmentData",
             {{"Removing triangulation and ICW data", "DELETE FROM Triangulations"},
              {"Removing DNA segments", "DELETE FROM Matches"}}))
        return;
    Globals::Vacuum();
    Globals::ShowMsg("DNA Segments, Triangulation and ICW data removed.");
}

void DeleteTriangulationsBelow(const QString& cmsText) {
    if (!Globals::YesNo("Delete Triangulations?",
                        "Delete Triangulation data where cMs is below " + cmsText + "?", kNoReview))
        return;
    const double minimum = CmsCriterion(cmsText);
    Globals::SetWaitCursor();
    const QString below = "FROM Triangulations WHERE Chr > 0 AND cMs < ?";
    qint64 deleted = 0;
    {
        Transaction transaction(*App::db);
        Statement count(*App::db, "SELECT COUNT(*) " + below);
        deleted = count.FirstInteger(minimum).value_or(0);
        if (deleted > 0) App::db->Execute("DELETE " + below, {minimum});
        transaction.Commit();
    }
    if (deleted == 0) {
        Globals::ShowMsg("None found");
        return;
    }
    Globals::ShowMsg("Triangulations deleted: " + QString::number(deleted));
}

void RemoveUnusedGroupNames() {
    if (!Globals::YesNo("Remove Unused Group Names?",
                        "Remove unused group names from Relative tab drop down selection?",
                        kNoReview))
        return;
    const QVector<QPair<qint64, QString>> names = StoredGroupNames();
    if (names.isEmpty()) {
        Globals::ShowMsg("None found");
        return;
    }
    Globals::SetWaitCursor();
    {
        Transaction transaction(*App::db);
        const QSet<QString> used = GroupsInUse();
        QVector<qint64> unused;
        for (const auto& [id, name] : names)
            if (!used.contains(Globals::CaseFold(Globals::CleanGroupName(name)))) unused.append(id);
        ListedIds listed(*App::db, unused);
        App::db->Execute("DELETE FROM GroupNames WHERE " + ListedIds::InList("Id"));
        Globals::TellGroupNames();
        transaction.Commit();
    }
    Globals::ShowMsg("Unused group names removed");
}

}  // namespace CleanupRoutines
