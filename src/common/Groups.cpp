/*
 * Names the family group of a couple from the parents of a numbered person, and finds the
 * generation, relatives and surnames of a group. In a tree the father of person n has the number
 * 2n and the mother 2n + 1; GetGroupNames reads just those two, AssignGroupNames the whole tree,
 * and both end in CoupleGroupName. The lookup of a generation by name works on ProfileAhnentafel
 * instead and shares one cache of trees, used only under the connection's lock.
 */
#include "common/Groups.h"

#include <QHash>
#include <mutex>

#include "app/App.h"
#include "app/MainLink.h"
#include "common/GroupNames.h"
#include "common/RecordAccess.h"
#include "common/RecordLookups.h"
#include "common/SurnameMembership.h"
#include "common/TextHelpers.h"
#include "common/TreeSurnames.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace Globals {

namespace {

// The first row of each number of the relative's tree.
using Tree = QHash<qint64, CoupleParent>;

Tree ReadTree(RowSet& rows) {
    Tree tree;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        const qint64 number = rows.Integer("Sequence");
        if (!tree.contains(number))
            tree.insert(number, {rows.Text("Name"), rows.Text("StdSurname")});
    }
    return tree;
}

// A mother without a standard surname is named by her cleaned name.
QString CleanedName(const QString& name) {
    QString cleaned = name;
    cleaned.remove('_').remove(',').remove('?').remove("  ");
    return cleaned.trimmed();
}

QString GroupNameOf(const Tree& tree, qint64 number) {
    // Person 5, say, has the father 10 and the mother 11. The pointers handed on point into the
    // tree and hold only while it is unchanged.
    const auto father = tree.constFind(2 * number);
    const auto mother = tree.constFind(2 * number + 1);
    return CoupleGroupName(father == tree.constEnd() ? nullptr : &*father,
                           mother == tree.constEnd() ? nullptr : &*mother);
}

const QString kTreeInOrder =
    "SELECT Id, Sequence, Name, StdSurname FROM Ahnentafel WHERE RelativeId = ? ORDER BY "
    "Sequence, Id";

// The generation of each group of each profile's tree, by the group's name
// case-folded; kept while no row of a tree is written. The connection's lock
// guards it.
struct GenerationCache {
    quint64 writes = 0;  // Database::WatchedWrites when the trees were read
    QHash<qint64, QHash<QString, qint64>> byProfile;
};

GenerationCache& Generations() {
    static GenerationCache cache;
    return cache;
}

// The generation of the first person (by Id) whose parents form each group.
QHash<QString, qint64> ReadGroupGenerations(qint64 profileId) {
    QHash<QString, qint64> generations;
    RowSet rows = App::db->Query(
        "SELECT Seq, GrpName FROM ProfileAhnentafel WHERE ProfileId = ? AND GrpName IS NOT NULL "
        "ORDER BY Id",
        {profileId});
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        // Folded like the name that ToGeneration looks up, so the two meet whatever their letter
        // case.
        const QString name = CaseFold(rows.Text("GrpName"));
        if (!generations.contains(name))
            generations.insert(name, ToGeneration(rows.Integer("Seq")));
    }
    return generations;
}

}  // namespace

QString CoupleGroupName(const CoupleParent* father, const CoupleParent* mother) {
    // This start stays when the father is missing or has no standard surname. The father Smith and
    // a mother without a standard surname whose name is "Ann_?" give "Smith-", then "Ann" and "
    // LNU": "Smith-Ann LNU".
    QString name = "Unknown-";
    if (father && !father->stdSurname.isEmpty()) name = father->stdSurname + "-";
    if (!mother)
        name += "Unknown";
    else if (!mother->stdSurname.isEmpty())
        name += mother->stdSurname;
    else
        name += CleanedName(mother->name) + " LNU";
    // Letter case is ignored, so a father with the stored surname "UNKNOWN" beside a missing
    // mother gives the empty text too.
    return name.compare("Unknown-Unknown", Qt::CaseInsensitive) == 0 ? QString() : name;
}

QString GetGroupNames(qint64 relativeId, qint64 number) {
    std::optional<RowSet> rows = App::GetData(
        "SELECT Id, Sequence, Name, StdSurname FROM Ahnentafel WHERE RelativeId = ? AND Sequence "
        "IN (?, ?) ORDER BY Sequence, Id",
        {relativeId, 2 * number, 2 * number + 1});
    return GroupNameOf(rows ? ReadTree(*rows) : Tree(), number);
}

void AssignGroupNames(qint64 relativeId) {
    // Must come first: ReadTree below takes StdSurname as it is stored, and the names are built
    // from it.
    AssignStdSurnames(relativeId);
    if (!DatabaseReady()) return;
    try {
        Transaction transaction(*App::db);
        RowSet rows = App::db->Query(kTreeInOrder, {relativeId});
        // Reading runs the row set to its end, which is why the loop below goes back to the first
        // row. The names depend on Name and StdSurname alone, so the updates of GrpName cannot
        // disturb one another.
        const Tree tree = ReadTree(rows);
        Statement update(*App::db, "UPDATE Ahnentafel SET GrpName = ? WHERE Id = ?");
        for (rows.MoveToFirstRow(); !rows.AfterLastRow(); rows.MoveToNextRow())
            update.Execute(
                {NoQuote(GroupNameOf(tree, rows.Integer("Sequence"))), rows.Value("Id")});
        TellGroupNames({.relativeIds = {relativeId}});
        transaction.Commit();
    } catch (const DatabaseError& error) {
        ShowDatabaseError(error);
    }
}

qint64 ToGeneration(qint64 number) {
    // Each halving steps from a parent to the child: 13, 6, 3, 1 takes three steps, so 13 is in
    // generation 4. Zero and negative numbers skip the loop and give 1.
    qint64 generation = 1;
    for (; number > 1; number /= 2) ++generation;
    return generation;
}

qint64 ToGeneration(const QString& groupName, qint64 profileId) {
    if (!DatabaseReady()) return -1;
    const QString name = CaseFold(groupName);
    GenerationCache& cache = Generations();
    // Held from the count to the read, so that no other thread writes a tree between them.
    const std::lock_guard connection(App::db->Mutex());
    // A changed count drops the trees of all profiles, as it does not tell whose tree was written.
    if (cache.writes != Database::WatchedWrites()) {
        cache.byProfile.clear();
        cache.writes = Database::WatchedWrites();
    }
    const auto kept = cache.byProfile.constFind(profileId);
    // A kept tree settles a missing name too: -1 without another read.
    if (kept != cache.byProfile.constEnd()) return kept->value(name, -1);
    QHash<QString, qint64> tree;
    try {
        tree = ReadGroupGenerations(profileId);
    } catch (const DatabaseError& error) {
        // Nothing is kept after a failure, so the next call tries the read again.
        myDatabaseException("ToGeneration", error, false);
        return -1;
    }
    // What a transaction has written may yet be rolled back.
    if (!App::db->InTransaction()) cache.byProfile.insert(profileId, tree);
    return tree.value(name, -1);
}

QVector<qint64> GetGroupRelatives(const QString& groupName) {
    QVector<qint64> relatives;
    const std::optional<qint64> profileId = CurrentProfileId();
    if (!profileId) return relatives;
    // Grp > '' lets the group index serve.
    QString sql = "SELECT RelativeId FROM Matches WHERE Grp > '' AND Grp = ?";
    QVariantList values{groupName};
    if (App::Options.ProfileSpecificSearchResults) {
        sql += " AND ProfileId = ?";
        values.append(*profileId);
    }
    std::optional<RowSet> rows = App::GetData(sql + " ORDER BY Id", values);
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const qint64 id = rows->Integer("RelativeId");
        if (!relatives.contains(id)) relatives.append(id);
    }
    return relatives;
}

QStringList GetGroupSurnames(const QString& groupName, qint64 relativeId) {
    const std::optional<RowSet> group = App::GetData(
        "SELECT SurnameList FROM GroupNames WHERE GroupName = ? ORDER BY Id LIMIT 1", {groupName});
    if (!group) return {};
    const std::optional<RowSet> relative = ToRelative(relativeId);
    if (!relative) return {};
    // The two lists are split differently: the group's at commas, the relative's at semicolons.
    // The relative's entries are tested and returned as split, neither trimmed nor freed of
    // duplicates.
    const QStringList groupSurnames = group->Text("SurnameList").split(',');
    QStringList found;
    for (const QString& entry : relative->Text("Surname_List").split(';')) {
        if (isGroupSurnameFound(entry, groupSurnames)) found.append(entry);
    }
    return found;
}

}  // namespace Globals
