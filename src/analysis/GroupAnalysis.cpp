#include "analysis/GroupAnalysis.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <compare>
#include <limits>
#include <mutex>
#include <numeric>
#include <tuple>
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

// A set of indexes by open addressing, cleared in time proportional to its
// use: the caller gives each index's hash and tells equal indexes apart.
class IndexSet {
  public:
    // Empties the set for up to count indexes.
    void Reset(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        if (m_slots.size() < capacity) m_slots.resize(capacity);
        std::fill_n(m_slots.begin(), capacity, kFree);
        m_mask = capacity - 1;
    }
    // The index already held that same() takes as equal to this one, or
    // kEmpty when there is none and the index is added.
    template <typename Same>
    std::size_t FindOrAdd(std::size_t hash, std::size_t index, Same same) {
        for (std::size_t slot = Spread(hash) & m_mask;; slot = (slot + 1) & m_mask) {
            if (m_slots[slot] == kFree) {
                m_slots[slot] = quint32(index);
                return kEmpty;
            }
            if (same(m_slots[slot])) return m_slots[slot];
        }
    }
    static constexpr std::size_t kEmpty = std::numeric_limits<std::size_t>::max();

  private:
    // Every bit of the hash reaches the low bits that pick the slot.
    static std::size_t Spread(std::size_t hash) {
        quint64 bits = hash;
        bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9ULL;
        bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebULL;
        return std::size_t(bits ^ (bits >> 31));
    }

    // Indexes of a tree's rows fit in 32 bits, which keeps the slots compact.
    static constexpr quint32 kFree = std::numeric_limits<quint32>::max();
    std::vector<quint32> m_slots;
    std::size_t m_mask = 0;
};

// The couples of one tree without repeats: a couple repeats an earlier one
// of the same folded group and generation whose names are the same, letter
// case ignored. Names are folded only once two couples share a group and a
// generation. The buffers are kept from tree to tree.
class TreeCouples {
  public:
    // Appends the entries of one tree.
    void Add(qint64 relativeId, const QVector<TreeRow>& tree, const GroupKeys& keys,
             QVector<Entry>& entries, QVector<int>& foldNumbers) {
        IndexPersons(tree);
        Gather(tree, keys);
        DropRepeats(tree);
        for (const Couple& couple : m_couples) {
            if (couple.repeated) continue;
            const GroupKeys::Key& key = keys.At(tree.at(couple.row).group);
            entries.append({key.group, key.folded, relativeId, NameAt(tree, couple.husband),
                            NameAt(tree, couple.wife), couple.generation});
            foldNumbers.append(key.number);
        }
    }

  private:
    struct Couple {
        // The folded group's number and the generation, as one number: a
        // generation is at most 64.
        quint64 groupAndGeneration = 0;
        qint64 generation = 0;
        qsizetype row = 0;
        // The parents' rows, -1 for a missing person or an empty name.
        qsizetype husband = -1;
        qsizetype wife = -1;
        bool repeated = false;
        // Whether the couple stands in the set of named couples.
        bool named = false;
    };

    // The persons by number, each number's first row standing for it: in a
    // table by number where the numbers are dense, else sorted by number.
    void IndexPersons(const QVector<TreeRow>& tree) {
        qint64 least = 0;
        qint64 most = 0;
        for (const TreeRow& row : tree) {
            least = std::min(least, row.sequence);
            most = std::max(most, row.sequence);
        }
        m_isDense = least >= 0 && most < 4 * tree.size() + 64;
        m_bySequence.clear();
        if (m_isDense) {
            m_rowOf.assign(std::size_t(most) + 1, -1);
            for (qsizetype row = 0; row < tree.size(); ++row) {
                qint32& first = m_rowOf[std::size_t(tree.at(row).sequence)];
                if (first < 0) first = qint32(row);
            }
        } else {
            for (qsizetype row = 0; row < tree.size(); ++row)
                m_bySequence.push_back({tree.at(row).sequence, row});
            std::sort(m_bySequence.begin(), m_bySequence.end());
        }
        m_folded.clear();
        m_folded.resize(tree.size());
        m_hashes.resize(tree.size());
        m_isFolded.assign(tree.size(), false);
    }
    qsizetype FirstRow(qint64 sequence) const {
        if (m_isDense)
            return sequence >= 0 && quint64(sequence) < m_rowOf.size()
                       ? m_rowOf[std::size_t(sequence)]
                       : -1;
        const auto found = std::lower_bound(m_bySequence.cbegin(), m_bySequence.cend(),
                                            std::pair<qint64, qsizetype>{sequence, -1});
        return found == m_bySequence.cend() || found->first != sequence ? -1 : found->second;
    }
    qsizetype NamedRow(const QVector<TreeRow>& tree, qint64 sequence) const {
        const qsizetype row = FirstRow(sequence);
        return row < 0 || tree.at(row).name.isEmpty() ? -1 : row;
    }
    static QString NameAt(const QVector<TreeRow>& tree, qsizetype row) {
        return row < 0 ? QString() : tree.at(row).name;
    }

    // The couples of the rows whose group counts, in row order.
    void Gather(const QVector<TreeRow>& tree, const GroupKeys& keys) {
        m_couples.clear();
        for (qsizetype row = 0; row < tree.size(); ++row) {
            const int number = keys.At(tree.at(row).group).number;
            if (number < 0) continue;
            const qint64 husband = 2 * tree.at(row).sequence;
            const qint64 generation = Globals::ToGeneration(husband);
            m_couples.push_back({quint64(number) << 7 | quint64(generation), generation, row,
                                 NamedRow(tree, husband), NamedRow(tree, husband + 1)});
        }
    }

    // Marks each couple that repeats an earlier one. The first couple of a
    // group and generation is new; a later one is looked up by its names
    // among the named couples, the first joining them then.
    void DropRepeats(const QVector<TreeRow>& tree) {
        m_firsts.Reset(m_couples.size());
        bool namesReset = false;
        for (std::size_t index = 0; index < m_couples.size(); ++index) {
            const quint64 key = m_couples[index].groupAndGeneration;
            const std::size_t first = m_firsts.FindOrAdd(key, index, [&](std::size_t other) {
                return m_couples[other].groupAndGeneration == key;
            });
            if (first == IndexSet::kEmpty) continue;
            if (!namesReset) {
                m_named.Reset(m_couples.size());
                namesReset = true;
            }
            if (!m_couples[first].named) AddNamed(tree, first);
            m_couples[index].repeated = AddNamed(tree, index);
        }
    }
    // Adds the couple to the named couples; whether an equal one was there.
    bool AddNamed(const QVector<TreeRow>& tree, std::size_t index) {
        Couple& couple = m_couples[index];
        couple.named = true;
        const std::size_t hash = qHashMulti(
            0, couple.groupAndGeneration, HashOf(tree, couple.husband), HashOf(tree, couple.wife));
        return m_named.FindOrAdd(hash, index, [&](std::size_t other) {
            const Couple& earlier = m_couples[other];
            return earlier.groupAndGeneration == couple.groupAndGeneration &&
                   SameName(earlier.husband, couple.husband) && SameName(earlier.wife, couple.wife);
        }) != IndexSet::kEmpty;
    }
    // Whether two rows' names, both folded already, are the same.
    bool SameName(qsizetype first, qsizetype second) const {
        if (first == second) return true;
        return first >= 0 && second >= 0 && m_hashes[first] == m_hashes[second] &&
               m_folded[first] == m_folded[second];
    }
    // The hash of the row's folded name, folded once per tree; 0 for no name.
    std::size_t HashOf(const QVector<TreeRow>& tree, qsizetype row) {
        if (row < 0) return 0;
        if (!m_isFolded[row]) {
            m_folded[row] = Globals::CaseFold(tree.at(row).name);
            m_hashes[row] = qHash(m_folded[row]);
            m_isFolded[row] = true;
        }
        return m_hashes[row];
    }

    bool m_isDense = false;
    std::vector<qint32> m_rowOf;
    std::vector<std::pair<qint64, qsizetype>> m_bySequence;
    std::vector<Couple> m_couples;
    // The first couple of each group and generation.
    IndexSet m_firsts;
    // The couples that were compared by their names.
    IndexSet m_named;
    // Each row's folded name and its hash, once asked for.
    std::vector<QString> m_folded;
    std::vector<std::size_t> m_hashes;
    std::vector<bool> m_isFolded;
};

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
        TreeCouples couples;
        const auto endTree = [&] {
            if (tree.isEmpty()) return;
            const qsizetype first = read.entries.size();
            couples.Add(relativeId, tree, keys, read.entries, read.foldNumbers);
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

// A key that orders numbers as their decimal texts do: "-5" before "0",
// "10" before "9", "1" before "10".
struct NumberText {
    bool nonNegative = true;
    // The digits, left-aligned in 19 places.
    quint64 digits = 0;
    int length = 0;
    auto operator<=>(const NumberText&) const = default;
};

NumberText ToNumberText(qint64 number) {
    const quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    int length = 1;
    for (quint64 rest = magnitude; rest >= 10; rest /= 10) ++length;
    quint64 digits = magnitude;
    for (int place = length; place < 19; ++place) digits *= 10;
    return {number >= 0, digits, length};
}

// One relative's entry of a group, with what orders it among the others.
struct OrderedCouple {
    QString husband;
    QString wife;
    NumberText generation;
    Entry* entry = nullptr;
};

// Appends one relative's entries of a group in the order of husband, wife
// and generation as text, letter case ignored, one per couple.
void KeepRelativesCouples(const std::vector<std::pair<NumberText, Entry*>>::iterator first,
                          const std::vector<std::pair<NumberText, Entry*>>::iterator last,
                          QVector<Entry>& kept) {
    std::vector<OrderedCouple> couples;
    couples.reserve(last - first);
    for (auto item = first; item != last; ++item)
        couples.push_back({Globals::CaseFold(item->second->husband),
                           Globals::CaseFold(item->second->wife),
                           ToNumberText(item->second->generation), item->second});
    std::stable_sort(couples.begin(), couples.end(), [](const auto& a, const auto& b) {
        return std::tie(a.husband, a.wife, a.generation) <
               std::tie(b.husband, b.wife, b.generation);
    });
    for (std::size_t index = 0; index < couples.size(); ++index) {
        const OrderedCouple& couple = couples[index];
        if (index > 0 && couple.husband == couples[index - 1].husband &&
            couple.wife == couples[index - 1].wife)
            continue;
        kept.append(std::move(*couple.entry));
    }
}

// One group's entries in the order of their texts, one per couple.
QVector<Entry> KeepCouples(Entry* first, Entry* last) {
    QVector<Entry> kept;
    kept.reserve(last - first);
    std::vector<std::pair<NumberText, Entry*>> order;
    order.reserve(last - first);
    for (Entry* entry = first; entry != last; ++entry)
        order.push_back({ToNumberText(entry->relativeId), entry});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto run = order.begin(); run != order.end();) {
        const auto end = std::find_if(run, order.end(), [&](const auto& item) {
            return item.second->relativeId != run->second->relativeId;
        });
        if (end - run > 1)
            KeepRelativesCouples(run, end, kept);
        else
            kept.append(std::move(*run->second));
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
        Entry* const end = std::find_if(
            group, last, [&](const Entry& entry) { return entry.groupKey != group->groupKey; });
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
