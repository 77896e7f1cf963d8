#include "maintenance/CleanupRoutines.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/CascadingDeletes.h"
#include "common/FalsePositives.h"
#include "common/GroupNames.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"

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
    "ProfileId FROM Matches WHERE %1";

// The listed segments' relatives and places, indexed so that each
// triangulation of one of those relatives finds the segments that hold it.
const QStringList kListSegmentPlaces = {
    "CREATE TEMP TABLE IF NOT EXISTS ListedSegments (RelativeId INTEGER, Chr INTEGER, "
    "Start_Point REAL, End_Point REAL)",
    "CREATE INDEX IF NOT EXISTS temp.ListedSegmentsPlace ON ListedSegments (RelativeId, Chr, "
    "Start_Point)",
    "DELETE FROM temp.ListedSegments",
    "INSERT INTO temp.ListedSegments SELECT m.RelativeId, m.Chr, m.Start_Point, m.End_Point FROM "
    "temp.ListedIds AS l JOIN Matches AS m ON m.Id = l.Id",
};

// The triangulations inside a listed segment (both ends included) of its
// relative: each triangulation of a listed segment's relative is read once,
// through the relative index of one side at a time.
const QString kTriangulationsWithin =
    "SELECT t.Id FROM (SELECT DISTINCT RelativeId FROM temp.ListedSegments) AS r CROSS JOIN "
    "Triangulations AS t ON t.%1 = r.RelativeId WHERE EXISTS (SELECT 1 FROM temp.ListedSegments "
    "AS s WHERE s.RelativeId = t.%1 AND s.Chr = t.Chr AND s.Start_Point <= t.Start_Point AND "
    "s.End_Point >= t.End_Point)";
const QString kDeleteTriangulationsWithin =
    "DELETE FROM Triangulations WHERE Id IN (" + kTriangulationsWithin.arg("RelativeId1") +
    " UNION ALL " + kTriangulationsWithin.arg("RelativeId2") + ")";

bool SameWord(const QString& first, const QString& second) {
    return Globals::CaseFold(first) == Globals::CaseFold(second);
}

qint64 WholeNumber(const QString& text) { return text.trimmed().toLongLong(); }

// The set statements that apply rows of one type word to the listed Ids; none
// for a word without an action.
QStringList ApplyStatements(const QString& type) {
    const QString matches = "DELETE FROM Matches WHERE " + ListedIds::InList("Id");
    if (SameWord(type, kSegment))
        return kListSegmentPlaces + QStringList{kDeleteTriangulationsWithin, matches,
                                                "DELETE FROM temp.ListedSegments"};
    if (SameWord(type, kFalsePositive)) return {matches};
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

void ApplyType(const QString& type, const QVector<ReviewRow>& rows) {
    Transaction savepoint(*App::db);
    if (SameWord(type, kDeleteRelatives)) {
        Globals::DeleteRelativeRows(IdsOf(type, rows));
    } else {
        const QStringList statements = ApplyStatements(type);
        if (statements.isEmpty()) return;
        ListedIds listed(*App::db, IdsOf(type, rows));
        for (const QString& statement : statements) App::db->Execute(statement);
    }
    savepoint.Commit();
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
                            " that do not overlap a good region by  a base pair length of 5?  ",
                        kReview))
        return std::nullopt;
    return Globals::YesNo("Delete or Hide?", "Yes to HIDE segments", "No to Delete segments")
               ? kHideFalsePositive
               : kFalsePositive;
}

bool AskSegmentDelete(const QString& message) {
    return Globals::YesNo("Delete DNA Segments", message, kReview);
}

// The segments' rows in the end: a message when none are listed.
std::optional<QVector<ReviewRow>> Reviewed(const QString& condition, const QVariantList& values,
                                           const QString& type, const Criteria& criteria) {
    Globals::SetWaitCursor();
    const std::optional<QVector<ReviewRow>> rows = SelectMatches(condition, values, type, criteria);
    if (!rows) {
        Globals::ShowMsg("None found");
        return QVector<ReviewRow>();
    }
    if (rows->isEmpty()) Globals::ShowMsg("None Found");
    Globals::SetPointerCursor();
    return rows;
}

// Runs one statement in a transaction of its own; false after a reported failure.
bool Run(const QString& context, const QStringList& statements) {
    std::optional<DatabaseError> failure;
    try {
        Transaction transaction(*App::db);
        for (const QString& statement : statements) App::db->Execute(statement);
        transaction.Commit();
    } catch (const DatabaseError& error) {
        failure = error;
    }
    if (failure) Globals::myDatabaseException(context, *failure, false);
    return !failure;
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

// In the order of the lists' sort by text, letter case ignored. A segment
// text is never a number or blank, so its folded form is the whole key.
QVector<ReviewRow> SortedByText(const QVector<ReviewRow>& rows) {
    QVector<QString> keys;
    keys.reserve(rows.size());
    for (const ReviewRow& row : rows) keys.append(Globals::CaseFold(row.text));
    QVector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int first, int second) { return keys.at(first) < keys.at(second); });
    QVector<ReviewRow> sorted;
    sorted.reserve(rows.size());
    for (const int index : order) sorted.append(rows.at(index));
    return sorted;
}

QVector<QPair<qint64, QString>> StoredGroupNames() {
    QVector<QPair<qint64, QString>> names;
    Statement groups(*App::db, "SELECT Id, GroupName FROM GroupNames");
    while (groups.Step()) names.append({groups.Integer(0), groups.Text(1)});
    return names;
}

}  // namespace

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
    QVector<ReviewRow> rows;
    while (query.Step()) {
        anyRow = true;
        if (falsePositives && !Globals::isFalsePositive(query.Integer(2), query.Integer(5),
                                                        query.Double(3), query.Double(4)))
            continue;
        rows.append({type, query.Text(1), query.Integer(0)});
    }
    if (!anyRow) return std::nullopt;
    return SortedByText(rows);
}

std::optional<QVector<ReviewRow>> SegmentReview(qint64 routineId, const Criteria& criteria) {
    switch (routineId) {
        case 0:
            if (!AskSegmentDelete("Delete DNA segments" + ForAndFrom(criteria) +
                                  " where cMs is below " + criteria.cms + "?"))
                return std::nullopt;
            return Reviewed(kBelowCms, {CmsCriterion(criteria.cms)}, kSegment, criteria);
        case 1:
            if (!AskSegmentDelete("Delete DNA segments" + ForAndFrom(criteria) +
                                  " where SNPs is below " + criteria.snps + "?"))
                return std::nullopt;
            return Reviewed(kBelowSnps, {WholeNumber(criteria.snps)}, kSegment, criteria);
        case 2:
            if (!AskSegmentDelete("Delete DNA segments" + ForAndFrom(criteria) +
                                  " where base pair length is less than " + criteria.length + "?"))
                return std::nullopt;
            return Reviewed(kShorterThan, {WholeNumber(criteria.length)}, kSegment, criteria);
        case 3: {
            const std::optional<QString> type = FalsePositiveType(criteria);
            if (!type) return std::nullopt;
            return Reviewed(kEveryPlacedSegment, {}, *type, criteria);
        }
        case 4:
            if (!AskSegmentDelete("Delete All DNA segments" + ForAndFrom(criteria) + "?"))
                return std::nullopt;
            return Reviewed(kEveryPlacedSegment, {}, kSegment, criteria);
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

ApplyOutcome ApplyReview(const QVector<ReviewRow>& rows) {
    const QStringList types = TypeWords(rows);
    qsizetype applied = 0;
    ApplyOutcome outcome;
    try {
        Transaction transaction(*App::db);
        try {
            for (; applied < types.size(); ++applied) ApplyType(types.at(applied), rows);
        } catch (const DatabaseError& error) {
            outcome.failure = error;
        }
        transaction.Commit();
    } catch (const DatabaseError& error) {
        // Nothing was kept, not even what went before.
        outcome.failure = error;
        applied = 0;
    }
    if (outcome.failure) outcome.notApplied = RowsOfTypes(rows, types.mid(applied));
    return outcome;
}

void RemoveTriangulations() {
    if (!Globals::YesNo(
            "Remove Triangulation/ICW Data?",
            "Do you want to permanently remove all triangulation and ICW data from the database?",
            kNoReview))
        return;
    Globals::SetWaitCursor();
    if (!Run("RemoveTriangulations", {"DELETE FROM Triangulations"})) return;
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
    if (!Run("RemoveSegmentData", {"DELETE FROM Triangulations", "DELETE FROM Matches"})) return;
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

void RemoveUnusedGroupNames(const std::function<void()>& reloadLists) {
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
        transaction.Commit();
    }
    Globals::ClearGroupColors();
    reloadLists();
    Globals::ShowMsg("Unused group names removed");
}

}  // namespace CleanupRoutines
