#include "analysis/GroupAnalysis.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <mutex>
#include <numeric>
#include <unordered_set>
#include <vector>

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
    // The row's group among the GroupKeys.
    int group = -1;
};

// Each group name met, as its stored text reads, with its folded form and the
// number of its fold, or none for a name that gives no entry; each distinct
// name is looked up by its text once per row and folded once.
class GroupKeys {
  public:
    struct Key {
        QString group;
        QString folded;
        // The number of the fold; -1 for a name that gives no entry.
        int number = -1;
    };

    explicit GroupKeys(const QStringList* profileGroups) : m_filtered(profileGroups) {
        if (!profileGroups) return;
        for (const QString& group : *profileGroups) m_wanted.insert(Globals::CaseFold(group));
    }

    // The index of the name's key.
    int IndexOf(QByteArrayView utf8) {
        const auto known = m_indexes.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
        if (known != m_indexes.cend()) return *known;
        m_keys.append(Fold(utf8.isEmpty() ? QString() : QString::fromUtf8(utf8)));
        m_indexes.insert(utf8.toByteArray(), int(m_keys.size() - 1));
        return int(m_keys.size() - 1);
    }
    const Key& At(int index) const { return m_keys.at(index); }
    int FoldCount() const { return int(m_folds.size()); }
    // The rank of each fold number in the folds' order.
    QVector<int> Ranks() const {
        QVector<int> numbers(m_folds.size());
        std::iota(numbers.begin(), numbers.end(), 0);
        std::sort(numbers.begin(), numbers.end(),
                  [this](int a, int b) { return m_folds.at(a) < m_folds.at(b); });
        QVector<int> ranks(numbers.size());
        for (int rank = 0; rank < numbers.size(); ++rank) ranks[numbers.at(rank)] = rank;
        return ranks;
    }

  private:
    Key Fold(const QString& group) {
        if (!GroupAnalysis::isCountedGroup(group)) return {group, {}, -1};
        QString folded = Globals::CaseFold(group);
        if (m_filtered && !m_wanted.contains(folded)) return {group, {}, -1};
        auto number = m_numbers.find(folded);
        if (number == m_numbers.end()) {
            number = m_numbers.insert(folded, int(m_folds.size()));
            m_folds.append(folded);
        }
        return {group, folded, *number};
    }

    bool m_filtered;
    QSet<QString> m_wanted;
    QHash<QByteArray, int> m_indexes;
    QVector<Key> m_keys;
    QHash<QString, int> m_numbers;
    QStringList m_folds;
};

// Equal entries of one relative, letter case ignored.
bool SameCouple(const Entry& a, const Entry& b) {
    return a.groupKey == b.groupKey && Globals::CaseFold(a.husband) == Globals::CaseFold(b.husband) &&
           Globals::CaseFold(a.wife) == Globals::CaseFold(b.wife);
}

// The persons of one tree by number, each number's first row standing for
// it, with the hash of each row's folded name, so that couples compare their
// names by hash first: an empty name and a missing person are both row -1.
class TreeNames {
  public:
    explicit TreeNames(const QVector<TreeRow>& tree) : m_tree(tree) {
        m_bySequence.reserve(tree.size());
        m_hashes.reserve(tree.size());
        for (qsizetype row = 0; row < tree.size(); ++row) {
            m_bySequence.push_back({tree.at(row).sequence, row});
            m_hashes.push_back(qHash(Globals::CaseFold(tree.at(row).name)));
        }
        std::sort(m_bySequence.begin(), m_bySequence.end());
    }

    // The first row of the number, or -1 where it has no name.
    qsizetype NamedRow(qint64 sequence) const {
        const auto found = std::lower_bound(m_bySequence.cbegin(), m_bySequence.cend(),
                                            std::pair<qint64, qsizetype>{sequence, -1});
        if (found == m_bySequence.cend() || found->first != sequence) return -1;
        return m_tree.at(found->second).name.isEmpty() ? -1 : found->second;
    }
    QString NameAt(qsizetype row) const { return row < 0 ? QString() : m_tree.at(row).name; }
    size_t HashAt(qsizetype row) const { return row < 0 ? 0 : m_hashes.at(row); }
    // Whether the two rows' names are the same, letter case ignored.
    bool SameName(qsizetype first, qsizetype second) const {
        if (first == second) return true;
        if (first < 0 || second < 0 || m_hashes.at(first) != m_hashes.at(second)) return false;
        return Globals::CaseFold(m_tree.at(first).name) == Globals::CaseFold(m_tree.at(second).name);
    }

  private:
    const QVector<TreeRow>& m_tree;
    std::vector<std::pair<qint64, qsizetype>> m_bySequence;
    std::vector<size_t> m_hashes;
};

// What makes two entries of one relative equal: the folded group (by its
// fold number), the generation and the couple's names (TreeNames rows).
struct CoupleKey {
    int foldNumber = -1;
    qint64 generation = 0;
    qsizetype husband = -1;
    qsizetype wife = -1;
};

// Appends the entries of one tree, without repeats.
void AddTreeEntries(qint64 relativeId, const QVector<TreeRow>& tree, const GroupKeys& keys,
                    QVector<Entry>& entries, QVector<int>& foldNumbers) {
    const TreeNames names(tree);
    const auto hash = [&names](const CoupleKey& key) {
        return qHashMulti(0, key.foldNumber, key.generation, names.HashAt(key.husband),
                          names.HashAt(key.wife));
    };
    const auto same = [&names](const CoupleKey& a, const CoupleKey& b) {
        return a.foldNumber == b.foldNumber && a.generation == b.generation &&
               names.SameName(a.husband, b.husband) && names.SameName(a.wife, b.wife);
    };
    std::unordered_set<CoupleKey, decltype(hash), decltype(same)> added(
        std::size_t(tree.size()), hash, same);
    for (const TreeRow& row : tree) {
        const GroupKeys::Key& key = keys.At(row.group);
        if (key.number < 0) continue;
        const qint64 husband = 2 * row.sequence;
        const CoupleKey couple{key.number, Globals::ToGeneration(husband), names.NamedRow(husband),
                               names.NamedRow(husband + 1)};
        if (!added.insert(couple).second) continue;
        entries.append({key.group, key.folded, relativeId, names.NameAt(couple.husband),
                        names.NameAt(couple.wife), couple.generation});
        foldNumbers.append(key.number);
    }
}

// Where one relative's entries stand among those read.
struct EntryRange {
    qint64 relativeId = -1;
    qsizetype first = 0;
    qsizetype last = 0;
};

// The entries of the listed relatives' trees, read in one query ordered by
// relative, and where each relative's entries stand.
struct ReadEntries {
    QVector<Entry> entries;
    // The number of each entry's folded group (GroupKeys).
    QVector<int> foldNumbers;
    // In Id order, as the query reads the trees.
    std::vector<EntryRange> ranges;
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
        qint64 relativeId = -1;
        QVector<TreeRow> tree;
        const auto endTree = [&] {
            if (tree.isEmpty()) return;
            const qsizetype first = read.entries.size();
            AddTreeEntries(relativeId, tree, keys, read.entries, read.foldNumbers);
            read.ranges.push_back({relativeId, first, read.entries.size()});
            tree.clear();
        };
        while (rows.Step()) {
            if (rows.Integer(0) != relativeId) {
                endTree();
                relativeId = rows.Integer(0);
            }
            tree.append({rows.Integer(1), rows.Text(2), keys.IndexOf(rows.Utf8(3))});
        }
        endTree();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        read = {};
    }
    return read;
}

// The read ranges in the order of the relatives, each once: a relative passed
// again would only repeat its entries.
std::vector<const EntryRange*> RangesInOrder(const ReadEntries& read,
                                             const QVector<qint64>& relativeIds) {
    std::vector<const EntryRange*> order;
    order.reserve(read.ranges.size());
    std::vector<bool> taken(read.ranges.size());
    for (const qint64 id : relativeIds) {
        const auto range = std::lower_bound(
            read.ranges.cbegin(), read.ranges.cend(), id,
            [](const EntryRange& range, qint64 id) { return range.relativeId < id; });
        if (range == read.ranges.cend() || range->relativeId != id) continue;
        const auto index = std::size_t(range - read.ranges.cbegin());
        if (taken[index]) continue;
        taken[index] = true;
        order.push_back(&*range);
    }
    return order;
}

// The entries of the relatives in their order, grouped by their group: the
// groups in folded order, each group's entries in the relatives' order.
QVector<Entry> SortByGroup(ReadEntries& read, const QVector<qint64>& relativeIds,
                           const GroupKeys& keys) {
    const std::vector<const EntryRange*> order = RangesInOrder(read, relativeIds);
    // Each entry's place, counted out by the ranks of the groups.
    const QVector<int> ranks = keys.Ranks();
    QVector<qsizetype> starts(keys.FoldCount() + 1, 0);
    for (const EntryRange* range : order)
        for (qsizetype index = range->first; index < range->last; ++index)
            ++starts[ranks.at(read.foldNumbers.at(index)) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    QVector<Entry> sorted(starts.last());
    for (const EntryRange* range : order)
        for (qsizetype index = range->first; index < range->last; ++index)
            sorted[starts[ranks.at(read.foldNumbers.at(index))]++] = std::move(read.entries[index]);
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
    GroupKeys keys(profileGroups);
    ReadEntries read = Read(relativeIds, keys);
    return SortByGroup(read, relativeIds, keys);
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
