/*
 * Keeps two views of the same data: a hash from folded key to entry, which answers look-ups, and a
 * list of rows, from which the sorted groups are built. Insertions go through addedEntry, so a key
 * already present keeps its value and joins no second row. Replacing a row first checks for
 * conflicts, then takes the old keys and rows out and inserts the new row. Grouping sorts the rows
 * by folded standard surname and merges those that fold alike.
 */
#include "common/SurnameDictionary.h"

#include <algorithm>

#include "common/TextHelpers.h"

QString SurnameDictionary::value(const QString& key) const {
    const auto found = m_entries.constFind(Folded(key));
    return found == m_entries.constEnd() ? QString() : found->value;
}

// One look-up: the entry is made empty and filled when it is new.
SurnameDictionary::Entry* SurnameDictionary::addedEntry(const QString& folded) {
    // Growth of the hash is what tells a new key from a known one. The pointer stays good only
    // until the hash changes again, so callers fill the entry at once.
    const qsizetype before = m_entries.size();
    Entry& entry = m_entries[folded];
    return m_entries.size() > before ? &entry : nullptr;
}

std::optional<QString> SurnameDictionary::find(const QString& key) const {
    const auto found = m_entries.constFind(Folded(key));
    if (found == m_entries.constEnd()) return std::nullopt;
    return found->value;
}

bool SurnameDictionary::tryInsert(const QString& key, const QString& value) {
    const QString folded = Folded(key);
    Entry* added = addedEntry(folded);
    if (!added) return false;
    *added = {key, value};
    // Each pair gets a row of its own, even when its standard surname has one already; groups()
    // joins them later.
    m_rows.append({value, key == value ? folded : Folded(value), {key}, true});
    return true;
}

// The row keeps the caller's list unless a name of it was there already.
void SurnameDictionary::insertRow(const QString& standard, const QStringList& names) {
    Row row{standard, {}, {}, true};
    // Folds the standard surname on first need and keeps the result in the row.
    const auto foldedStandard = [&row] {
        if (row.folded.isNull()) row.folded = Folded(row.standard);
        return row.folded;
    };
    QString lastFolded;
    qsizetype added = 0;
    bool whole = true;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        QString folded = Folded(name);
        Entry* entry = addedEntry(folded);
        if (!entry) {
            // Listing a name again under the same standard surname is no conflict: "Smyth" held by
            // "Smith" becomes shared when "Jones" lists it, but not when "SMITH" does.
            if (Folded(m_entries.value(folded).value) != foldedStandard()) m_shared.insert(folded);
            // At the first known name the row takes over the names accepted so far; later ones are
            // appended singly. With A, B, C and B known, it starts as A and ends as A, C.
            if (whole) row.names = names.first(i);
            whole = false;
            continue;
        }
        *entry = {name, standard};
        if (!whole) row.names.append(name);
        // A name written as its standard surname saves folding that again.
        if (name == standard) row.folded = folded;
        row.inOrder = row.inOrder && (added++ == 0 || lastFolded < folded);
        lastFolded = std::move(folded);
    }
    if (whole) row.names = names;
    // A row without new names is dropped, so no group comes out empty and Merged has a first name
    // to read.
    if (row.names.isEmpty()) return;
    foldedStandard();
    m_rows.append(std::move(row));
}

// Every entry is in the row of its value, so the entries of the replaced
// standard surnames are the names of their rows.
bool SurnameDictionary::replaceRow(const QStringList& replaced, const QString& standard,
                                   const QStringList& names) {
    QSet<QString> standards;
    for (const QString& name : replaced) standards.insert(Folded(name));
    // The rows already under the new standard surname go too, so the names passed in must include
    // those it is to keep.
    if (!standard.isEmpty()) standards.insert(Folded(standard));
    const auto isReplaced = [&standards](const Row& row) { return standards.contains(row.folded); };
    QVector<QString> removed;
    for (const Row& row : m_rows) {
        if (!isReplaced(row)) continue;
        for (const QString& name : row.names) {
            const QString folded = Folded(name);
            if (m_shared.contains(folded)) return false;
            removed.append(folded);
        }
    }
    for (const QString& name : names) {
        const QString folded = Folded(name);
        const auto found = m_entries.constFind(folded);
        // A name held by one of the replaced surnames is free to move, since its entry goes as
        // well.
        if (m_shared.contains(folded) ||
            (found != m_entries.constEnd() && !standards.contains(Folded(found->value))))
            return false;
    }
    // Changes start only here, after the last refusal. The old entries must go before insertRow,
    // which would otherwise skip their names as known.
    for (const QString& key : removed) m_entries.remove(key);
    m_rows.removeIf(isReplaced);
    insertRow(standard, names);
    return true;
}

QVector<SurnameDictionary::Entry> SurnameDictionary::entries() const {
    return QVector<Entry>(m_entries.cbegin(), m_entries.cend());
}

// Rows are sorted by their folded standard surnames; a row alone under its
// folding whose names are in order gives its group as it is.
QVector<SurnameDictionary::Group> SurnameDictionary::groups() const {
    QVector<const Row*> order;
    order.reserve(m_rows.size());
    for (const Row& row : m_rows) order.append(&row);
    // Rows that fold alike may land in any order; Merged does not depend on it.
    std::sort(order.begin(), order.end(),
              [](const Row* a, const Row* b) { return a->folded < b->folded; });
    QVector<Group> grouped;
    grouped.reserve(order.size());
    for (auto first = order.cbegin(); first != order.cend();) {
        const auto last = std::find_if(first + 1, order.cend(), [first](const Row* row) {
            return row->folded != (*first)->folded;
        });
        if (last - first == 1 && (*first)->inOrder)
            grouped.append({(*first)->standard, (*first)->names});
        else
            grouped.append(Merged({&*first, size_t(last - first)}));
        first = last;
    }
    return grouped;
}

// Sorts pointers into the rows instead of copying names. The first name in folded order decides
// the spelling: "Smith" with "Smyth" and "SMITH" with "Smithe" give "SMITH", as "smithe" sorts
// before "smyth".
SurnameDictionary::Group SurnameDictionary::Merged(std::span<const Row* const> rows) {
    struct Name {
        QString folded;
        const QString* name;
        const QString* standard;
    };
    QVector<Name> names;
    for (const Row* row : rows)
        for (const QString& name : row->names) names.append({Folded(name), &name, &row->standard});
    std::sort(names.begin(), names.end(),
              [](const Name& a, const Name& b) { return a.folded < b.folded; });
    Group group{*names.front().standard, {}};
    group.names.reserve(names.size());
    for (const Name& name : names) group.names.append(*name.name);
    return group;
}

QString SurnameDictionary::Folded(const QString& name) { return Globals::CaseFold(name); }
