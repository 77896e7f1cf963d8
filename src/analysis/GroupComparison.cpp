/*
 * Works out, for one family group, who carries it, which segments those relatives have with a
 * profile, and which ancestors lie between the group's couple and each relative. Queries over a
 * list of Ids go through EachListedRow, which holds the database mutex while rows are handed on
 * and turns a database error into false, so its callers drop what they gathered. Lines of descent
 * are walked in memory after one read of the trees, by Ahnentafel numbering: the parents of person
 * n are 2n and 2n + 1.
 */
#include "analysis/GroupComparison.h"

#include <QHash>
#include <functional>
#include <limits>
#include <mutex>

#include "app/App.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"

namespace {

// Runs a query over the listed Ids, handing each row on; a failure is
// reported and gives false.
bool EachListedRow(const QVector<qint64>& ids, const QString& sql, const QVariantList& values,
                   const std::function<void(const Statement& row)>& take) {
    // No database or an empty list counts as a successful read of no rows, so callers return an
    // empty result without a report.
    if (!App::db || ids.isEmpty()) return true;
    try {
        // Declared first and so released last: the statement and the listed Ids are destroyed
        // while the mutex is still held. The callbacks run under it too, and here they only fill
        // containers.
        const std::lock_guard lock(App::db->Mutex());
        const ListedIds listed(*App::db, ids);
        Statement rows(*App::db, sql);
        rows.Bind(values);
        while (rows.Step()) take(rows);
        return true;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        // Rows before the failure have already been handed on, so a caller that gets false must
        // throw away its partial result.
        return false;
    }
}

struct TreeRow {
    qint64 id = -1;
    qint64 sequence = 0;
    QString name;
    qint64 born = 0;
    QString birthPlace;
    qint64 died = 0;
    QString deathPlace;
    QString group;
};

// One relative's tree: its rows in stored order and the first row of each number.
struct Tree {
    QVector<TreeRow> rows;
    QHash<qint64, int> firstOfNumber;
};

QHash<qint64, Tree> ReadTrees(const QVector<qint64>& relativeIds) {
    QHash<qint64, Tree> trees;
    const bool read = EachListedRow(
        relativeIds,
        "SELECT RelativeId, Id, Sequence, Name, BirthYear, BirthPlace, DeathYear, DeathPlace, "
        "GrpName FROM Ahnentafel WHERE " +
            ListedIds::InList("RelativeId") + " ORDER BY RelativeId, Id",
        {}, [&trees](const Statement& row) {
            // The entry is created by a relative's first row, so a relative without tree rows has
            // none, and LinesOfDescent skips it.
            Tree& tree = trees[row.Integer(0)];
            const qint64 sequence = row.Integer(2);
            // Rows arrive by Id, so when a tree holds a number twice, the row with the lowest Id
            // stands for it.
            if (!tree.firstOfNumber.contains(sequence))
                tree.firstOfNumber.insert(sequence, int(tree.rows.size()));
            tree.rows.append({row.Integer(1), sequence, row.Text(3), row.Integer(4), row.Text(5),
                              row.Integer(6), row.Text(7), row.Text(8)});
        });
    // A tree cut off by an error would look like one with missing ancestors and give shortened
    // lines.
    if (!read) trees.clear();
    return trees;
}

// The group must be passed already folded. The pointer leads into the tree's rows and holds only
// while the tree is unchanged.
const TreeRow* FirstRowOfGroup(const Tree& tree, const QString& folded) {
    for (const TreeRow& row : tree.rows)
        if (Globals::CaseFold(row.group) == folded) return &row;
    return nullptr;
}

}  // namespace

std::optional<QVector<GroupComparison::Carrier>> GroupComparison::Carriers(
    const QString& groupName, qint64 profileId) {
    QVector<Carrier> carriers;
    bool carried = false;
    App::EachRow(
        "SELECT a.RelativeId, EXISTS (SELECT 1 FROM RelativeToProfile p WHERE p.RelativeId = "
        "a.RelativeId AND p.ProfileId = ?), EXISTS (SELECT 1 FROM Matches m WHERE m.RelativeId "
        "= a.RelativeId), min(a.Id) AS FirstRow FROM Ahnentafel a WHERE CaseFold(a.GrpName) = ? "
        "GROUP BY a.RelativeId ORDER BY FirstRow",
        {profileId, Globals::CaseFold(groupName)}, [&](const Statement& row) {
            // Set before the link to the profile is tested: an empty list then means that only
            // unlinked relatives carry the group, while none means that no row does.
            carried = true;
            if (row.Integer(1)) carriers.append({row.Integer(0), row.Integer(2) != 0});
        });
    if (!carried) return std::nullopt;
    return carriers;
}

QVector<GroupComparison::Segment> GroupComparison::Segments(const QVector<qint64>& relativeIds,
                                                            qint64 profileId) {
    QVector<Segment> segments;
    const bool read = EachListedRow(
        relativeIds,
        "SELECT RelativeId, Grp, Side, Chr, Start_Point, End_Point, cMs FROM Matches WHERE "
        "ProfileId = ? AND " +
            ListedIds::InList("RelativeId"),
        {profileId}, [&segments](const Statement& row) {
            segments.append({row.Integer(0), row.Text(1), row.Text(2), row.Integer(3),
                             row.Double(4), row.Double(5), row.Double(6)});
        });
    if (!read) segments.clear();
    return segments;
}

// Integer halving leads from a parent to the child: n = 5 gives 10, 5, 2 and stops before 1, the
// relative. For n = 1 only 2, the father, remains.
QVector<qint64> GroupComparison::DescentNumbers(qint64 n) {
    QVector<qint64> numbers;
    // Above half the maximum, 2 * n would overflow; such numbers and those below 1 give an empty
    // line.
    if (n < 1 || n > std::numeric_limits<qint64>::max() / 2) return numbers;
    for (qint64 number = 2 * n; number > 1; number /= 2) numbers.append(number);
    return numbers;
}

QVector<GroupComparison::Ancestor> GroupComparison::LinesOfDescent(
    const QVector<qint64>& relativeIds, const QString& groupName) {
    const QHash<qint64, Tree> trees = ReadTrees(relativeIds);
    const QString folded = Globals::CaseFold(groupName);
    QVector<Ancestor> lines;
    for (const qint64 relativeId : relativeIds) {
        const auto tree = trees.constFind(relativeId);
        if (tree == trees.constEnd()) continue;
        const TreeRow* start = FirstRowOfGroup(*tree, folded);
        if (!start) continue;
        for (const qint64 number : DescentNumbers(start->sequence)) {
            const int at = tree->firstOfNumber.value(number, -1);
            // When the husband's own row (2n) is missing, the relative gets no line at all, even
            // if later numbers exist.
            if (at < 0) break;
            const TreeRow& row = tree->rows.at(at);
            // Couples are an even number and the odd one after it: 10 pairs with 11, and 5 with 4.
            const int spouse = tree->firstOfNumber.value(Globals::isEven(number) ? number + 1
                                                                                 : number - 1,
                                                         -1);
            lines.append({row.id, relativeId, number, row.name,
                          spouse < 0 ? QString("Unknown") : tree->rows.at(spouse).name, row.born,
                          row.birthPlace, row.died, row.deathPlace});
        }
    }
    return lines;
}

// Only neighbours are compared, so Anna, ANNA, Bert, Anna gives false, false, true, false.
QVector<bool> GroupComparison::Bands(const QStringList& relativeNames) {
    QVector<bool> bands;
    bands.reserve(relativeNames.size());
    QString last;
    for (const QString& name : relativeNames) {
        const QString folded = Globals::CaseFold(name);
        // The first row has no row above, and bands.last() must not be called on an empty list.
        if (bands.isEmpty())
            bands.append(false);
        else
            bands.append(folded == last ? bands.last() : !bands.last());
        last = folded;
    }
    return bands;
}
