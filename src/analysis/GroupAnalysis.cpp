#include "analysis/GroupAnalysis.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <tuple>
#include <mutex>

#include "app/App.h"
#include "common/Groups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"

namespace {

struct TreeRow {
    qint64 sequence = 0;
    QString name;
    QString group;
};

// Each relative's tree rows in stored order, by relative.
QHash<qint64, QVector<TreeRow>> ReadTrees(const QVector<qint64>& relativeIds) {
    QHash<qint64, QVector<TreeRow>> trees;
    if (!App::db || relativeIds.isEmpty()) return trees;
    try {
        const std::lock_guard lock(App::db->Mutex());
        const ListedIds listed(*App::db, relativeIds);
        Statement rows(*App::db,
                       "SELECT RelativeId, Sequence, Name, GrpName FROM Ahnentafel WHERE " +
                           ListedIds::InList("RelativeId") + " ORDER BY RelativeId, Id");
        Statement::SharedTexts texts;
        while (rows.Step())
            trees[rows.Integer(0)].append({rows.Integer(1), rows.Text(2), rows.Text(3, texts)});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        trees.clear();
    }
    return trees;
}

// The first name stored under each number of one tree.
QHash<qint64, QString> NamesByNumber(const QVector<TreeRow>& tree) {
    QHash<qint64, QString> names;
    for (const TreeRow& row : tree)
        if (!names.contains(row.sequence)) names.insert(row.sequence, row.name);
    return names;
}

QString Folded(const GroupAnalysis::Entry& entry) { return Globals::CaseFold(entry.group); }

// The entry's text as the comparisons read it: relative, husband and wife,
// then the generation as text.
QString CoupleKey(const GroupAnalysis::Entry& entry) {
    return Globals::CaseFold(QString::number(entry.relativeId) + '~' + entry.husband + '~' +
                             entry.wife);
}

void SortByGroup(QVector<GroupAnalysis::Entry>& entries) {
    QVector<QString> keys;
    keys.reserve(entries.size());
    for (const GroupAnalysis::Entry& entry : entries) keys.append(Folded(entry));
    QVector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
    QVector<GroupAnalysis::Entry> sorted;
    sorted.reserve(entries.size());
    for (const int index : order) sorted.append(std::move(entries[index]));
    entries = std::move(sorted);
}

// Drops every entry equal to an earlier one, letter case ignored: a relative
// passed several times counts once.
void RemoveRepeats(QVector<GroupAnalysis::Entry>& entries) {
    QSet<QString> seen;
    entries.removeIf([&seen](const GroupAnalysis::Entry& entry) {
        const QString key = Folded(entry) + '~' + CoupleKey(entry) + '~' +
                            QString::number(entry.generation);
        if (seen.contains(key)) return true;
        seen.insert(key);
        return false;
    });
}

}  // namespace

bool GroupAnalysis::isCountedGroup(const QString& groupName) {
    if (groupName.isEmpty()) return false;
    const QString folded = Globals::CaseFold(groupName);
    return folded != Globals::CaseFold("* End of Line *") && !folded.contains("private");
}

QStringList GroupAnalysis::ProfileGroups(qint64 profileId) {
    QStringList groups;
    App::EachRow("SELECT GrpName FROM ProfileAhnentafel WHERE ProfileId = ? AND GrpName <> ''",
                 {profileId}, [&groups](const Statement& row) { groups.append(row.Text(0)); });
    std::sort(groups.begin(), groups.end());
    return groups;
}

QVector<GroupAnalysis::Entry> GroupAnalysis::CollectEntries(const QVector<qint64>& relativeIds,
                                                            const QStringList* profileGroups) {
    QSet<QString> wanted;
    if (profileGroups)
        for (const QString& group : *profileGroups) wanted.insert(Globals::CaseFold(group));
    const QSet<qint64> distinct(relativeIds.begin(), relativeIds.end());
    const QHash<qint64, QVector<TreeRow>> trees = ReadTrees(distinct.values().toVector());
    QHash<qint64, QVector<Entry>> byRelative;
    for (auto tree = trees.cbegin(); tree != trees.cend(); ++tree) {
        const QHash<qint64, QString> names = NamesByNumber(*tree);
        QVector<Entry>& entries = byRelative[tree.key()];
        for (const TreeRow& row : *tree) {
            if (profileGroups && !wanted.contains(Globals::CaseFold(row.group))) continue;
            if (!isCountedGroup(row.group)) continue;
            const qint64 husband = 2 * row.sequence;
            entries.append({row.group, tree.key(), names.value(husband), names.value(husband + 1),
                            Globals::ToGeneration(husband)});
        }
    }
    QVector<Entry> collected;
    for (const qint64 id : relativeIds) collected += byRelative.value(id);
    SortByGroup(collected);
    RemoveRepeats(collected);
    return collected;
}

QVector<GroupAnalysis::Entry> GroupAnalysis::RemoveRepeatedCouples(QVector<Entry> entries) {
    struct Keyed {
        QString couple;
        QString group;
        QString generation;
        int index;
    };
    QVector<Keyed> keys;
    keys.reserve(entries.size());
    for (int index = 0; index < entries.size(); ++index)
        keys.append({CoupleKey(entries.at(index)), Folded(entries.at(index)),
                     QString::number(entries.at(index).generation), index});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.couple, a.group, a.generation) <
               std::tie(b.couple, b.group, b.generation);
    });
    QVector<Entry> kept;
    kept.reserve(entries.size());
    for (int at = 0; at < keys.size(); ++at) {
        const Keyed& key = keys.at(at);
        if (at > 0 && key.couple == keys.at(at - 1).couple && key.group == keys.at(at - 1).group)
            continue;
        kept.append(std::move(entries[key.index]));
    }
    SortByGroup(kept);
    return kept;
}

QVector<GroupAnalysis::Group> GroupAnalysis::CountGroups(const QVector<Entry>& entries,
                                                         bool withOthers) {
    QVector<Group> groups;
    QVector<QSet<qint64>> relatives;
    QString last;
    for (const Entry& entry : entries) {
        const QString folded = Folded(entry);
        if (groups.isEmpty() || folded != last) {
            groups.append({entry.group, 0});
            relatives.append(QSet<qint64>());
            last = folded;
        }
        ++groups.last().count;
        relatives.last().insert(entry.relativeId);
    }
    if (!withOthers) return groups;
    QVector<Group> shared;
    for (int index = 0; index < groups.size(); ++index)
        if (groups.at(index).count > 1 && relatives.at(index).size() > 1)
            shared.append(groups.at(index));
    return shared;
}

QVector<GroupAnalysis::Entry> GroupAnalysis::EntriesOf(const QVector<Entry>& entries,
                                                       const QString& groupName) {
    const QString folded = Globals::CaseFold(groupName);
    QVector<Entry> found;
    for (const Entry& entry : entries)
        if (Folded(entry) == folded) found.append(entry);
    return found;
}
