/*
 * Answers which relatives are paired with a given one, on which stretches and how closely, from
 * the rows of Triangulations. Since a pair may stand in either order, the reads turn each row so
 * that the asked relative comes first and its partner second, or test both orders. Questions about
 * one relative run their own queries, while those about many fill a list of ids and fetch all rows
 * in one read, which is then sorted out in memory. Segment questions share one covering rule and
 * the option OverlappingLength.
 */
#include "common/Triangulations.h"

#include <mutex>

#include "app/App.h"
#include "common/Relationships.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"

namespace Globals {

namespace {

// The partners of the relative's rows: RelativeId2 where it is RelativeId1,
// then RelativeId1 where it is RelativeId2, each row with its chromosome.
struct Partner {
    qint64 id;
    qint64 chr;
};

// Nothing after a failed read, which is reported.
std::optional<QVector<Partner>> Partners(qint64 relativeId) {
    QVector<Partner> partners;
    // Without a usable connection the result is an empty list, not nothing: callers can tell only
    // a read that failed from a relative without partners.
    if (!App::isConnected || App::isClosing || !App::db) return partners;
    const std::pair<const char*, const char*> sides[] = {{"RelativeId1", "RelativeId2"},
                                                         {"RelativeId2", "RelativeId1"}};
    try {
        // Each pass matches the relative in one column and takes the partner from the other. The
        // column names are from the fixed table above; the id is bound.
        for (const auto& [own, other] : sides) {
            RowSet rows = App::db->Query(
                QString("SELECT %1 AS Partner, Chr FROM Triangulations WHERE %2 = ? ORDER BY Id")
                    .arg(other, own),
                {relativeId});
            for (; !rows.AfterLastRow(); rows.MoveToNextRow())
                partners.append({rows.Integer("Partner"), rows.Integer("Chr")});
        }
    } catch (const DatabaseError& error) {
        myDatabaseException("ToICW", error, false);
        // Partners already read from the first side are dropped too, so half a list is never taken
        // for a whole one.
        return std::nullopt;
    }
    return partners;
}

// Sees only rows stored in exactly this order of the two ids, so isTriangulated asks twice with
// the ids swapped. The first covering row ends the search; no result at all counts as not covered.
bool isCoveredOneWay(qint64 relativeId1, qint64 relativeId2, qint64 chr, double start, double end) {
    std::optional<RowSet> rows = App::GetData(
        "SELECT Start_Point, End_Point FROM Triangulations WHERE RelativeId1 = ? AND "
        "RelativeId2 = ? AND Chr = ? ORDER BY Id",
        {relativeId1, relativeId2, chr});
    const double minimum = double(App::Options.OverlappingLength);
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        if (TriangulationCovers(rows->Double("Start_Point"), rows->Double("End_Point"), start, end,
                                minimum))
            return true;
    }
    return false;
}

// A row of one of the listed relatives: its partner and the row's stretch.
struct PairRow {
    // The listed relative under which the row was read, whichever column it is stored in.
    qint64 own;
    qint64 partner;
    qint64 chr;
    double start;
    double end;
};

// The rows of the relatives, each under each listed relative of it, only the
// triangulations (Chr above 0) when asked; nothing after a failed read, which
// is reported.
std::optional<QVector<PairRow>> RowsOfRelatives(const QVector<qint64>& relativeIds,
                                                bool triangulationsOnly, const char* context) {
    QVector<PairRow> rows;
    if (!App::isConnected || App::isClosing || !App::db || relativeIds.isEmpty()) return rows;
    // Goes into both halves of the query below. Without it the ICW rows, which have Chr 0, come
    // along.
    const QString onChromosome = triangulationsOnly ? " AND Chr > 0" : "";
    try {
        // Held from the filling of the id list to the last row, since the list is a temporary
        // table of the shared connection that another thread could otherwise refill. Locals are
        // destroyed in reverse, so the statement ends first, then the list, and the lock goes
        // last.
        const std::lock_guard lock(App::db->Mutex());
        const ListedIds listed(*App::db, relativeIds);
        // The second half swaps the id columns, so column 0 is the listed relative in both. With 5
        // and 8 listed, a row (5, 8) comes twice: as 5 with partner 8 and as 8 with partner 5.
        Statement read(*App::db, QString("SELECT RelativeId1, RelativeId2, Chr, Start_Point, "
                                         "End_Point FROM Triangulations WHERE %1%3 UNION ALL "
                                         "SELECT RelativeId2, RelativeId1, Chr, Start_Point, "
                                         "End_Point FROM Triangulations WHERE %2%3")
                                     .arg(ListedIds::InList("RelativeId1"),
                                          ListedIds::InList("RelativeId2"), onChromosome));
        while (read.Step())
            rows.append({read.Integer(0), read.Integer(1), read.Integer(2), read.Double(3),
                         read.Double(4)});
    } catch (const DatabaseError& error) {
        myDatabaseException(context, error, false);
        return std::nullopt;
    }
    return rows;
}

}  // namespace

QVector<qint64> toTriangulations(qint64 relativeId, qint64 chr) {
    QVector<qint64> ids{relativeId};
    // A failed read leaves the relative alone in the result. For partners 3 on chromosome 0 and 4
    // twice on chromosome 7, asking for 7 adds 4, 4 and asking for -1 adds 3, 4, 4.
    for (const Partner& partner : Partners(relativeId).value_or(QVector<Partner>())) {
        if (chr == -1 || chr == 0 || partner.chr == chr) ids.append(partner.id);
    }
    return ids;
}

QVector<qint64> ToICW(qint64 relativeId) {
    return ReadICW(relativeId).value_or(QVector<qint64>{relativeId});
}

std::optional<QVector<qint64>> ReadICW(qint64 relativeId) {
    const std::optional<QVector<Partner>> partners = Partners(relativeId);
    if (!partners) return std::nullopt;
    QVector<qint64> ids{relativeId};
    for (const Partner& partner : *partners) {
        // The list starts with the relative, so this test also drops a row that pairs it with
        // itself.
        if (!ids.contains(partner.id)) ids.append(partner.id);
    }
    return ids;
}

std::optional<RowSet> ToTriangulation(qint64 relativeId) {
    // The CASE picks the id that is not the relative's. The left join keeps a row whose partner
    // has no entry in Relatives; its PartnerName is then null.
    return App::GetData(
        "SELECT t.*, r.Relative_Name AS PartnerName FROM Triangulations t LEFT JOIN Relatives r "
        "ON r.Id = CASE WHEN t.RelativeId1 = ? THEN t.RelativeId2 ELSE t.RelativeId1 END WHERE "
        "t.RelativeId1 = ? OR t.RelativeId2 = ? ORDER BY t.Chr, t.Start_Point, t.End_Point",
        {relativeId, relativeId, relativeId});
}

QHash<qint64, QString> TriangulationRelationships(qint64 relativeId,
                                                  const QVector<qint64>& others) {
    QHash<qint64, QString> relationships;
    if (!App::isConnected || App::isClosing || !App::db) return relationships;
    try {
        // The two sums cover the two storage orders: 20 cM stored as (5, 8) and 15 as (8, 5) give
        // 35. A sum over no rows is null and would make the whole total null, hence the outer
        // IFNULL.
        RowSet rows = ListedIds::Read(
            *App::db, others,
            "SELECT l.Id, (SELECT IFNULL(sum(IFNULL(cMs, 0)), 0) FROM Triangulations WHERE "
            "RelativeId1 = ? AND RelativeId2 = l.Id) + (SELECT IFNULL(sum(IFNULL(cMs, 0)), 0) "
            "FROM Triangulations WHERE RelativeId1 = l.Id AND RelativeId2 = ?) AS Total FROM "
            "temp.ListedIds l",
            {relativeId, relativeId});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            relationships.insert(rows.Integer("Id"), CalcRelationship(rows.Double("Total")));
    } catch (const DatabaseError& error) {
        myDatabaseException("TriangulationRelationships", error, false);
    }
    return relationships;
}

bool TriangulationCovers(double storedStart, double storedEnd, double start, double end,
                         double minimum) {
    // Needed for segments shorter than the minimum: 12 to 13 lies within a stored 10 to 20 and
    // counts, though with a minimum of 5 the rule below would refuse it.
    if (start >= storedStart && storedEnd >= end) return true;
    // The minimum is measured from the segment's start to the stored end and from the stored start
    // to the segment's end. For a stored 10 to 20 and a segment 15 to 30, a minimum of 5 holds (20
    // <= 20, 10 <= 25), while 7 fails (22 > 20).
    return storedEnd >= start && end >= storedStart && start + minimum <= storedEnd &&
           storedStart <= end - minimum;
}

bool isTriangulated(qint64 relativeId1, qint64 relativeId2, qint64 chr, double start, double end) {
    if (relativeId1 == relativeId2) return true;
    return isCoveredOneWay(relativeId1, relativeId2, chr, start, end) ||
           isCoveredOneWay(relativeId2, relativeId1, chr, start, end);
}

QSet<qint64> TriangulatedPartners(qint64 relativeId, qint64 chr, double start, double end) {
    QSet<qint64> partners;
    // The column names of the first half hold for the whole union, so Partner also names
    // RelativeId1 in the second.
    std::optional<RowSet> rows = App::GetData(
        "SELECT RelativeId2 AS Partner, Start_Point, End_Point FROM Triangulations WHERE "
        "RelativeId1 = ? AND Chr = ? UNION ALL SELECT RelativeId1, Start_Point, End_Point FROM "
        "Triangulations WHERE RelativeId2 = ? AND Chr = ?",
        {relativeId, chr, relativeId, chr});
    const double minimum = double(App::Options.OverlappingLength);
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const qint64 partner = rows->Integer("Partner");
        if (partner != relativeId &&
            TriangulationCovers(rows->Double("Start_Point"), rows->Double("End_Point"), start, end,
                                minimum))
            partners.insert(partner);
    }
    return partners;
}

QVector<QSet<qint64>> TriangulatedPartners(const QVector<RelativeStretch>& stretches) {
    // One set for each stretch from the start, so a set's index is its stretch's index, even when
    // nothing is found.
    QVector<QSet<qint64>> partners(stretches.size());
    QVector<qint64> relatives;
    for (const RelativeStretch& stretch : stretches) relatives.append(stretch.relativeId);
    const std::optional<QVector<PairRow>> rows =
        RowsOfRelatives(relatives, true, "TriangulatedPartners");
    if (!rows) return partners;
    // Positions in rows by relative and chromosome, so that a stretch is tested against its own
    // few rows instead of all that were read.
    QHash<std::pair<qint64, qint64>, QVector<int>> byChromosome;
    for (int row = 0; row < rows->size(); ++row)
        byChromosome[{rows->at(row).own, rows->at(row).chr}].append(row);
    const double minimum = double(App::Options.OverlappingLength);
    for (int index = 0; index < stretches.size(); ++index) {
        const RelativeStretch& stretch = stretches.at(index);
        // A key without rows gives an empty list, and the stretch keeps its empty set.
        for (const int row : byChromosome.value({stretch.relativeId, stretch.chr})) {
            const PairRow& pair = rows->at(row);
            if (pair.partner != stretch.relativeId &&
                TriangulationCovers(pair.start, pair.end, stretch.start, stretch.end, minimum))
                partners[index].insert(pair.partner);
        }
    }
    return partners;
}

QHash<qint64, QSet<qint64>> ICWPartners(const QVector<qint64>& relativeIds) {
    QHash<qint64, QSet<qint64>> partners;
    // value_or hands out a list of its own that lives as long as the loop; a reference into the
    // temporary optional would not.
    for (const PairRow& row :
         RowsOfRelatives(relativeIds, false, "ToICW").value_or(QVector<PairRow>()))
        if (row.partner != row.own) partners[row.own].insert(row.partner);
    return partners;
}

}  // namespace Globals
