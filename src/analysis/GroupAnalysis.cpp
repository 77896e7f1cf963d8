#include "analysis/GroupAnalysis.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <mutex>
#include <numeric>
#include <optional>

#include "app/App.h"
#include "common/Groups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"

namespace {

using Entry = GroupAnalysis::Entry;

struct TreeRow {
    qint64 sequence = 0;
    QString name;
    QString group;
};

// The folded form of each group name met and the number of its fold, or none
// for a name that gives no entry; each distinct name is folded once.
class GroupKeys {
  public:
    struct Key {
        QString folded;
        int number = -1;
    };

    explicit GroupKeys(const QStringList* profileGroups) : m_filtered(profileGroups) {
        if (!profileGroups) return;
        for (const QString& group : *profileGroups) m_wanted.insert(Globals::CaseFold(group));
    }

    const std::optional<Key>& KeyOf(const QString& group) {
        auto known = m_keys.find(group);
        if (known == m_keys.end()) known = m_keys.insert(group, Fold(group));
        return *known;
    }
    // The folds in their order, by number.
    QVector<int> SortedNumbers() const {
        QVector<int> numbers(m_folds.size());
        std::iota(numbers.begin(), numbers.end(), 0);
        std::sort(numbers.begin(), numbers.end(),
                  [this](int a, int b) { return m_folds.at(a) < m_folds.at(b); });
        return numbers;
    }

  private:
    std::optional<Key> Fold(const QString& group) {
        if (!GroupAnalysis::isCountedGroup(group)) return std::nullopt;
        QString folded = Globals::CaseFold(group);
        if (m_filtered && !m_wanted.contains(folded)) return std::nullopt;
        auto number = m_numbers.find(folded);
        if (number == m_numbers.end()) {
            number = m_numbers.insert(folded, int(m_folds.size()));
            m_folds.append(folded);
        }
        return Key{folded, *number};
    }

    bool m_filtered;
    QSet<QString> m_wanted;
    QHash<QString, std::optional<Key>> m_keys;
    QHash<QString, int> m_numbers;
    QStringList m_folds;
};

// The name of the tree's first row of the number.
QString NameOf(const QVector<TreeRow>& tree, qint64 sequence) {
    for (const TreeRow& row : tree)
        if (row.sequence == sequence) return row.name;
    return {};
}

// Equal entries of one relative, letter case ignored.
bool SameCouple(const Entry& a, const Entry& b) {
    return a.groupKey == b.groupKey && Globals::CaseFold(a.husband) == Globals::CaseFold(b.husband) &&
           Globals::CaseFold(a.wife) == Globals::CaseFold(b.wife);
}

// Appends the entries of one tree, without repeats.
void AddTreeEntries(qint64 relativeId, const QVector<TreeRow>& tree, GroupKeys& keys,
                    QVector<Entry>& entries, QVector<int>& foldNumbers) {
    // Trees are small; a large one looks its names up by number.
    QHash<qint64, QString> names;
    const bool large = tree.size() > 32;
    if (large)
        for (const TreeRow& row : tree)
            if (!names.contains(row.sequence)) names.insert(row.sequence, row.name);
    const auto nameOf = [&](qint64 sequence) {
        return large ? names.value(sequence) : NameOf(tree, sequence);
    };
    const qsizetype first = entries.size();
    for (const TreeRow& row : tree) {
        const std::optional<GroupKeys::Key>& key = keys.KeyOf(row.group);
        if (!key) continue;
        const qint64 husband = 2 * row.sequence;
        Entry entry{row.group, key->folded, relativeId, nameOf(husband), nameOf(husband + 1),
                    Globals::ToGeneration(husband)};
        const bool repeated =
            std::any_of(entries.cbegin() + first, entries.cend(), [&](const Entry& other) {
                return other.generation == entry.generation && SameCouple(other, entry);
            });
        if (repeated) continue;
        entries.append(std::move(entry));
        foldNumbers.append(key->number);
    }
}

// The entries of the listed relatives' trees, read in one query ordered by
// relative, and where each relative's entries stand.
struct ReadEntries {
    QVector<Entry> entries;
    // The number of each entry's folded group (GroupKeys).
    QVector<int> foldNumbers;
    QHash<qint64, QPair<qsizetype, qsizetype>> ranges;
};

ReadEntries Read(const QVector<qint64>& relativeIds, GroupKeys& keys) {
    ReadEntries read;
    if (!App::db || relativeIds.isEmpty()) return read;
    try {
        const std::lock_guard lock(App::db->Mutex());
        const ListedIds listed(*App::db, relativeIds);
        Statement rows(*App::db,
                       "SELECT RelativeId, Sequence, Name, GrpName FROM Ahnentafel WHERE " +
                           ListedIds::InList("RelativeId") + " ORDER BY RelativeId, Id");
        Statement::SharedTexts texts;
        qint64 relativeId = -1;
        QVector<TreeRow> tree;
        const auto endTree = [&] {
            if (tree.isEmpty()) return;
            const qsizetype first = read.entries.size();
            AddTreeEntries(relativeId, tree, keys, read.entries, read.foldNumbers);
            read.ranges.insert(relativeId, {first, read.entries.size()});
            tree.clear();
        };
        while (rows.Step()) {
            if (rows.Integer(0) != relativeId) {
                endTree();
                relativeId = rows.Integer(0);
            }
            tree.append({rows.Integer(1), rows.Text(2), rows.Text(3, texts)});
        }
        endTree();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        read = {};
    }
    return read;
}

// The entries of the relatives in their order, grouped by their group: the
// groups in folded order, each group's entries in the relatives' order.
QVector<Entry> SortByGroup(ReadEntries& read, const QVector<qint64>& relativeIds,
                           const GroupKeys& keys) {
    QVector<QVector<qsizetype>> buckets;
    for (const qint64 id : relativeIds) {
        const QPair<qsizetype, qsizetype> range = read.ranges.value(id);
        for (qsizetype index = range.first; index < range.second; ++index) {
            const int number = read.foldNumbers.at(index);
            if (number >= buckets.size()) buckets.resize(number + 1);
            buckets[number].append(index);
        }
    }
    QVector<Entry> sorted;
    sorted.reserve(read.entries.size());
    for (const int number : keys.SortedNumbers())
        for (const qsizetype index : number < buckets.size() ? buckets.at(number) : QVector<qsizetype>())
            sorted.append(std::move(read.entries[index]));
    return sorted;
}

// An Id's decimal text, padded with zero bytes: compared bytewise, Ids
// order as their texts do ("10" before "9", "1" before "10").
std::array<char, 21> IdText(qint64 id) {
    std::array<char, 21> text{};
    std::to_chars(text.data(), text.data() + text.size() - 1, id);
    return text;
}

// The order of one relative's entries within a group: husband, wife, generation as text.
bool CoupleBefore(const Entry& a, const Entry& b) {
    const QString husbandA = Globals::CaseFold(a.husband);
    const QString husbandB = Globals::CaseFold(b.husband);
    if (husbandA != husbandB) return husbandA < husbandB;
    const QString wifeA = Globals::CaseFold(a.wife);
    const QString wifeB = Globals::CaseFold(b.wife);
    if (wifeA != wifeB) return wifeA < wifeB;
    return QString::number(a.generation) < QString::number(b.generation);
}

// One group's entries in the order of their texts, one per couple.
QVector<Entry> KeepCouples(Entry* first, Entry* last) {
    QVector<Entry> kept;
    QVector<std::pair<std::array<char, 21>, Entry*>> order;
    order.reserve(last - first);
    for (Entry* entry = first; entry != last; ++entry)
        order.append({IdText(entry->relativeId), entry});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return std::memcmp(a.first.data(), b.first.data(), a.first.size()) < 0;
    });
    for (auto run = order.begin(); run != order.end();) {
        const auto end = std::find_if(run, order.end(), [&](const auto& item) {
            return item.second->relativeId != run->second->relativeId;
        });
        if (end - run > 1)
            std::stable_sort(run, end, [](const auto& a, const auto& b) {
                return CoupleBefore(*a.second, *b.second);
            });
        const qsizetype start = kept.size();
        for (auto item = run; item != end; ++item) {
            if (kept.size() > start && SameCouple(kept.last(), *item->second)) continue;
            kept.append(std::move(*item->second));
        }
        run = end;
    }
    return kept;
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
    // A relative passed again would only repeat its entries.
    QVector<qint64> distinct;
    QSet<qint64> seen;
    for (const qint64 id : relativeIds)
        if (!seen.contains(id)) {
            seen.insert(id);
            distinct.append(id);
        }
    GroupKeys keys(profileGroups);
    ReadEntries read = Read(distinct, keys);
    return SortByGroup(read, distinct, keys);
}

QVector<GroupAnalysis::Entry> GroupAnalysis::RemoveRepeatedCouples(QVector<Entry> entries) {
    // Each group's kept entries move back in place, behind those before them.
    qsizetype written = 0;
    Entry* const last = entries.data() + entries.size();
    for (Entry* group = entries.data(); group != last;) {
        Entry* const end = std::find_if(group, last, [&](const Entry& entry) {
            return entry.groupKey != group->groupKey;
        });
        for (Entry& entry : KeepCouples(group, end)) entries[written++] = std::move(entry);
        group = end;
    }
    entries.resize(written);
    return entries;
}

QVector<GroupAnalysis::Group> GroupAnalysis::CountGroups(const QVector<Entry>& entries,
                                                         bool withOthers) {
    QVector<Group> groups;
    // A group's entries of one relative stand together.
    QVector<qint64> relatives;
    const Entry* last = nullptr;
    for (const Entry& entry : entries) {
        if (!last || entry.groupKey != last->groupKey) {
            groups.append({entry.group, 0});
            relatives.append(0);
        }
        if (!last || entry.groupKey != last->groupKey || entry.relativeId != last->relativeId)
            ++relatives.last();
        ++groups.last().count;
        last = &entry;
    }
    if (!withOthers) return groups;
    QVector<Group> shared;
    for (int index = 0; index < groups.size(); ++index)
        if (groups.at(index).count > 1 && relatives.at(index) > 1) shared.append(groups.at(index));
    return shared;
}

QVector<GroupAnalysis::Entry> GroupAnalysis::EntriesOf(const QVector<Entry>& entries,
                                                       const QString& groupName) {
    const QString folded = Globals::CaseFold(groupName);
    QVector<Entry> found;
    for (const Entry& entry : entries)
        if (entry.groupKey == folded) found.append(entry);
    return found;
}
