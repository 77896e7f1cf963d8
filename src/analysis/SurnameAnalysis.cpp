/*
 * Gathers the standard surnames of relatives' trees into two parallel lists, surname and relative,
 * and answers questions from them. Collect reads the trees, stores the standard surnames that were
 * missing, and only then sorts the entries by key. The other methods get those lists back from the
 * caller and rely on that order: entries with equal keys must stand together for the runs to be
 * counted, and the keys must ascend for the binary search in EntriesOfKey.
 */
#include "analysis/SurnameAnalysis.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <numeric>
#include <vector>

#include "app/App.h"
#include "common/Lists.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace {

// Rows without a name take no part; a missing name counts as empty.
const QString kTrees = "SELECT RelativeId, Id, StdSurname, Surname FROM Ahnentafel WHERE " +
                       ListedIds::InList("RelativeId") + " AND Name <> '' ORDER BY RelativeId, Id";
const QString kAncestors =
    "SELECT Id, RelativeId, StdSurname, Name, BirthYear, BirthPlace, DeathYear, DeathPlace, "
    "GrpName FROM Ahnentafel WHERE " +
    ListedIds::InList("RelativeId") + " AND Name <> '' ORDER BY Id";
// The WHERE clause is needed: for a row that is not listed the subquery gives NULL, which would
// wipe its standard surname.
const QString kStore =
    "UPDATE Ahnentafel SET StdSurname = (SELECT l.Value1 FROM temp.ListedIds l WHERE l.Id = "
    "Ahnentafel.Id) WHERE " +
    ListedIds::InList("Id");

// The key of each distinct text met, folded once; sorted entries repeat a
// text many times in a row, so the last one is kept at hand.
class SurnameKeys {
  public:
    // A text equal to the previous one skips even the hash lookup; other texts are folded on first
    // sight only.
    QString KeyOf(const QString& surname) {
        if (surname == m_lastText) return m_lastKey;
        auto known = m_keys.find(surname);
        if (known == m_keys.end()) known = m_keys.insert(surname, SurnameAnalysis::Key(surname));
        m_lastText = surname;
        m_lastKey = *known;
        return m_lastKey;
    }

  private:
    QHash<QString, QString> m_keys;
    QString m_lastText;
    QString m_lastKey;
};

// A number for each distinct text read, so that what depends on the text
// alone is worked out once per number. A text met both as stored bytes and
// as a made text may have two numbers.
class TextNumbers {
  public:
    int Of(QByteArrayView utf8) {
        // The lookup wraps the bytes without copying them. The key inserted below is a real copy,
        // because the wrapper does not own its bytes.
        const auto known = m_byBytes.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
        if (known != m_byBytes.cend()) return *known;
        const int number = Add(utf8.isEmpty() ? QString() : QString::fromUtf8(utf8));
        m_byBytes.insert(utf8.toByteArray(), number);
        return number;
    }
    int Of(const QString& text) {
        const auto known = m_byText.constFind(text);
        if (known != m_byText.cend()) return *known;
        const int number = Add(text);
        m_byText.insert(text, number);
        return number;
    }
    // The reference holds only until the next new text is added, since the list may then move its
    // contents.
    const QString& Text(int number) const { return m_texts.at(number); }
    bool isBlank(int number) const { return m_isBlank.at(number); }
    int Count() const { return int(m_texts.size()); }

  private:
    // The number is the index into both m_texts and m_isBlank, so the two must grow together.
    int Add(const QString& text) {
        m_texts.append(text);
        m_isBlank.push_back(text.trimmed().isEmpty());
        return int(m_texts.size() - 1);
    }

    QHash<QByteArray, int> m_byBytes;
    QHash<QString, int> m_byText;
    QStringList m_texts;
    std::vector<bool> m_isBlank;
};

// The named rows of the trees read: their surnames by relative, each with
// its text's number, and the standard surnames still to be stored.
struct Trees {
    // Runs parallel to numbers: the same index is the same tree row in both.
    QStringList surnames;
    QVector<int> numbers;
    TextNumbers texts;
    // Each relative's rows as a half-open range of indexes into surnames; it is empty when none of
    // the relative's named rows gave a surname.
    QHash<qint64, QPair<qsizetype, qsizetype>> ranges;
    // Row Id and derived surname of the rows whose standard surname was empty, for
    // StoreStandardSurnames.
    QVector<QPair<qint64, QString>> filled;
};

Trees ReadTrees(const QVector<qint64>& relativeIds) {
    Trees trees;
    QHash<QString, QString> standardOf;
    const std::lock_guard lock(App::db->Mutex());
    const ListedIds listed(*App::db, relativeIds);
    Statement rows(*App::db, kTrees);
    // No tree is open yet, so the first call of endTree records nothing.
    qint64 relativeId = -1;
    qsizetype first = 0;
    const auto endTree = [&] {
        if (relativeId >= 0) trees.ranges.insert(relativeId, {first, trees.surnames.size()});
    };
    while (rows.Step()) {
        // The query orders by relative, so each tree is one unbroken block and a change of Id
        // closes the previous range.
        if (rows.Integer(0) != relativeId) {
            endTree();
            relativeId = rows.Integer(0);
            first = trees.surnames.size();
        }
        int number = trees.texts.Of(rows.Utf8(2));
        // An empty standard surname is derived from the stored Surname, once per distinct spelling
        // through standardOf. Only a result with text is queued for storing.
        if (trees.texts.Text(number).isEmpty()) {
            const QString stored = rows.Text(3);
            auto known = standardOf.find(stored);
            if (known == standardOf.end())
                known = standardOf.insert(stored, Globals::ToStdSurname(stored));
            number = trees.texts.Of(*known);
            if (!known->isEmpty()) trees.filled.append({rows.Integer(1), *known});
        }
        // A stored standard surname of spaces alone is not empty, so it is not derived anew above,
        // yet it gives no entry either.
        if (trees.texts.isBlank(number)) continue;
        trees.surnames.append(trees.texts.Text(number));
        trees.numbers.append(number);
    }
    // No further row follows to close the last tree.
    endTree();
    return trees;
}

// Stores the standard surnames in one set statement.
void StoreStandardSurnames(const QVector<QPair<qint64, QString>>& filled) {
    if (filled.isEmpty()) return;
    // The commit comes after the update, so an error while listing or updating leaves the whole
    // set uncommitted.
    Transaction work(*App::db);
    ListedIds listed(*App::db);
    for (const auto& [rowId, surname] : filled) listed.Add(rowId, {surname});
    App::db->Execute(kStore);
    work.Commit();
}

// The entries of the relatives in their order, sorted by key: each distinct
// key's entries stand together in the order met.
SurnameAnalysis::Collected SortedEntries(const Trees& trees, const QVector<qint64>& relativeIds) {
    // The key number of each text number, and the number of each distinct key.
    std::vector<int> keyOfText(std::size_t(trees.texts.Count()), -1);
    QHash<QString, int> keyNumbers;
    QStringList sortedKeys;
    QVector<QVector<qsizetype>> buckets;
    for (const qint64 id : relativeIds) {
        // An Id without rows gets the default range 0 to 0 and adds nothing. An Id passed twice
        // adds its rows twice.
        const QPair<qsizetype, qsizetype> range = trees.ranges.value(id);
        for (qsizetype index = range.first; index < range.second; ++index) {
            // A reference, so the key number set below is remembered for the text. With the texts
            // Smith and SMITH, the first creates key number 0 and bucket 0; the second finds the
            // same key and also gets 0.
            int& number = keyOfText[std::size_t(trees.numbers.at(index))];
            if (number < 0) {
                const QString key = SurnameAnalysis::Key(trees.surnames.at(index));
                auto keyNumber = keyNumbers.find(key);
                if (keyNumber == keyNumbers.end()) {
                    keyNumber = keyNumbers.insert(key, int(sortedKeys.size()));
                    sortedKeys.append(key);
                    buckets.append(QVector<qsizetype>());
                }
                number = *keyNumber;
            }
            buckets[number].append(index);
        }
    }
    QVector<int> order(sortedKeys.size());
    std::iota(order.begin(), order.end(), 0);
    // The keys are distinct, so an unstable sort cannot disturb anything; the order within a key
    // comes from the buckets. EntriesOfKey searches with this same comparison, so the two must
    // change together.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return sortedKeys.at(a) < sortedKeys.at(b); });
    // Every entry's relative, found by where its surname stands.
    QVector<qint64> owners(trees.surnames.size());
    for (auto range = trees.ranges.cbegin(); range != trees.ranges.cend(); ++range)
        std::fill(owners.begin() + range->first, owners.begin() + range->second, range.key());
    SurnameAnalysis::Collected collected;
    for (const int number : order)
        for (const qsizetype index : buckets.at(number)) {
            // Both lists grow in the same step, which keeps a surname and its relative at one
            // index.
            collected.surnames.append(trees.surnames.at(index));
            collected.relativeIds.append(owners.at(index));
        }
    return collected;
}

// The first spelling of each run of entries with one key; with the entries'
// relatives only of the runs that two different relatives carry.
QStringList FirstSpellings(const QStringList& surnames, const QVector<qint64>* relativeIds) {
    SurnameKeys keys;
    QStringList spellings;
    QString runKey;
    qsizetype runStart = -1;
    bool shared = false;
    const auto endRun = [&] {
        if (runStart >= 0 && (!relativeIds || shared)) spellings.append(surnames.at(runStart));
    };
    // For Smith and SMITH of relative 1 followed by Smyth of relative 2, the runs give Smith and
    // Smyth. With the relatives passed, neither run is shared and the result is empty.
    for (qsizetype index = 0; index < surnames.size(); ++index) {
        const QString key = keys.KeyOf(surnames.at(index));
        if (runStart < 0 || key != runKey) {
            endRun();
            runKey = key;
            runStart = index;
            shared = false;
        } else if (relativeIds && relativeIds->at(index) != relativeIds->at(runStart)) {
            // Comparing with the run's first relative is enough: if no entry differs from it, the
            // whole run belongs to one relative.
            shared = true;
        }
    }
    // The last run has no following key to end it.
    endRun();
    return spellings;
}

// The range of the sorted entries whose key is the key.
QPair<qsizetype, qsizetype> EntriesOfKey(const QStringList& surnames, const QString& key) {
    // The entries hold the spellings as read, so each one probed is turned into its key first. A
    // key that no entry has gives an empty range.
    const auto first = std::lower_bound(surnames.cbegin(), surnames.cend(), key,
                                        [](const QString& entry, const QString& wanted) {
                                            return SurnameAnalysis::Key(entry) < wanted;
                                        });
    const auto last = std::upper_bound(first, surnames.cend(), key,
                                       [](const QString& wanted, const QString& entry) {
                                           return wanted < SurnameAnalysis::Key(entry);
                                       });
    return {first - surnames.cbegin(), last - surnames.cbegin()};
}

}  // namespace

// Both steps matter: " Smith" and "SMITH" get one key.
QString SurnameAnalysis::Key(const QString& surname) {
    return Globals::CaseFold(surname.trimmed());
}

std::optional<SurnameAnalysis::Collected> SurnameAnalysis::Collect(
    const QVector<qint64>& relativeIds) {
    if (!App::db || relativeIds.isEmpty()) return Collected();
    try {
        // Each tree is read once even if its Id is repeated; the repeats come back in
        // SortedEntries, which goes through the list as passed.
        const Trees trees =
            ReadTrees(QSet<qint64>(relativeIds.begin(), relativeIds.end()).values());
        // ReadTrees has finished its statement and released the mutex by now. If storing fails,
        // the entries just read are not returned either.
        StoreStandardSurnames(trees.filled);
        return SortedEntries(trees, relativeIds);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(QString(), error, false);
        return std::nullopt;
    }
}

QStringList SurnameAnalysis::AllSurnames(const QStringList& surnames) {
    QStringList spellings = FirstSpellings(surnames, nullptr);
    return Globals::ToSortedList(spellings);
}

QStringList SurnameAnalysis::CommonSurnames(const QStringList& surnames,
                                            const QVector<qint64>& relativeIds) {
    // Relatives are compared by Id, so one relative collected twice does not make a surname
    // common.
    QStringList spellings = FirstSpellings(surnames, &relativeIds);
    return Globals::ToSortedList(spellings);
}

// The lookup uses the title-cased form, but the list returned keeps the spelling found in the
// trees.
QStringList SurnameAnalysis::ProfileSurnames(const QStringList& surnames, qint64 profileId) {
    QSet<QString> held;
    App::EachRow("SELECT Surname FROM ProfileSurnames WHERE ProfileId = ?", {profileId},
                 [&held](const Statement& row) { held.insert(row.Text(0)); });
    QStringList listed;
    for (const QString& surname : AllSurnames(surnames))
        if (held.contains(Globals::TitleCase(surname))) listed.append(surname);
    return listed;
}

std::optional<QVector<SurnameAnalysis::Ancestor>> SurnameAnalysis::AncestorsOf(
    const QString& surname, const QStringList& surnames, const QVector<qint64>& relativeIds) {
    SurnameKeys keys;
    const QString key = Key(surname);
    const QPair<qsizetype, qsizetype> range = EntriesOfKey(surnames, key);
    // Both lists must come from the same Collect, since positions found in surnames are used in
    // relativeIds. The set drops the repeats of a relative with several such rows.
    const QSet<qint64> carriers(relativeIds.cbegin() + range.first,
                                relativeIds.cbegin() + range.second);
    QVector<Ancestor> ancestors;
    // An empty list here means that nobody was found; none is kept for a database error.
    if (!App::db || carriers.isEmpty()) return ancestors;
    try {
        const std::lock_guard lock(App::db->Mutex());
        const ListedIds listed(*App::db, carriers.values().toVector());
        Statement rows(*App::db, kAncestors);
        Statement::SharedTexts texts;
        while (rows.Step()) {
            // The query returns every named row of the carriers' trees. The choice is made here,
            // by the same key as the entries, so spellings that differ in case or outer spaces are
            // found too.
            if (keys.KeyOf(rows.Text(2, texts)) != key) continue;
            ancestors.append({rows.Integer(0), rows.Integer(1), rows.Text(3), rows.Integer(4),
                              rows.Text(5, texts), rows.Integer(6), rows.Text(7, texts),
                              rows.Text(8, texts)});
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return std::nullopt;
    }
    return ancestors;
}
