#include "common/SurnameDictionary.h"

#include <algorithm>
#include <numeric>

#include "common/TextHelpers.h"

QString SurnameDictionary::value(const QString& key) const {
    const auto found = m_entries.constFind(Folded(key));
    return found == m_entries.constEnd() ? QString() : found->value;
}

// One look-up: the entry is made empty and filled when it is new.
SurnameDictionary::Entry* SurnameDictionary::addedEntry(const QString& folded) {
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
    Entry* added = addedEntry(Folded(key));
    if (added) *added = {key, value};
    return added;
}

void SurnameDictionary::insertRowName(const QString& key, const QString& value) {
    const QString folded = Folded(key);
    if (Entry* added = addedEntry(folded))
        *added = {key, value};
    else if (Folded(m_entries.value(folded).value) != Folded(value))
        m_shared.insert(folded);
}

bool SurnameDictionary::replaceRow(const QStringList& replaced, const QString& standard,
                                   const QStringList& names) {
    QSet<QString> standards;
    for (const QString& name : replaced) standards.insert(Folded(name));
    if (!standard.isEmpty()) standards.insert(Folded(standard));
    const auto isReplaced = [&standards](const QString& value) {
        // Folding keeps the length, so most values are told apart without it.
        for (const QString& folded : standards)
            if (folded.size() == value.size() && folded == Folded(value)) return true;
        return false;
    };
    QVector<QString> removed;
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        if (!isReplaced(entry->value)) continue;
        if (m_shared.contains(entry.key())) return false;
        removed.append(entry.key());
    }
    for (const QString& name : names) {
        const QString folded = Folded(name);
        const auto found = m_entries.constFind(folded);
        if (m_shared.contains(folded) || (found != m_entries.constEnd() && !isReplaced(found->value)))
            return false;
    }
    for (const QString& key : removed) m_entries.remove(key);
    for (const QString& name : names) tryInsert(name, standard);
    return true;
}

QVector<SurnameDictionary::Entry> SurnameDictionary::entries() const {
    return QVector<Entry>(m_entries.cbegin(), m_entries.cend());
}

// The names are gathered by the text of their standard surname first (the
// names of one stored row share it); those texts are sorted by their folding,
// texts that fold alike make one group, and the names are laid out group by
// group in one array: only standard surnames are folded and sorted as a whole.
QVector<SurnameDictionary::Group> SurnameDictionary::groups() const {
    if (m_entries.isEmpty()) return {};
    using FoldedEntry = std::pair<const QString*, const Entry*>;  // folded key, entry
    QHash<const QChar*, qsizetype> textOf;
    textOf.reserve(m_entries.size());
    QVector<QString> foldedTexts;
    QVector<std::pair<qsizetype, FoldedEntry>> gathered;  // text, entry
    gathered.reserve(m_entries.size());
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        const qsizetype known = textOf.size();
        qsizetype& text = textOf[entry->value.constData()];
        if (textOf.size() > known) {
            text = foldedTexts.size();
            foldedTexts.append(Folded(entry->value));
        }
        gathered.append({text, {&entry.key(), &*entry}});
    }
    QVector<qsizetype> order(foldedTexts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return foldedTexts[a] < foldedTexts[b]; });
    QVector<qsizetype> groupOfText(foldedTexts.size());
    QVector<qsizetype> groupStart{0};
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (i > 0 && foldedTexts[order[i]] != foldedTexts[order[i - 1]]) groupStart.append(0);
        groupOfText[order[i]] = groupStart.size() - 1;
    }
    // Each group's first place in the array, found from the sizes of the groups.
    for (const auto& [text, entry] : gathered) ++groupStart[groupOfText[text]];
    std::exclusive_scan(groupStart.begin(), groupStart.end(), groupStart.begin(), qsizetype(0));
    groupStart.append(gathered.size());
    QVector<qsizetype> filled = groupStart;
    QVector<FoldedEntry> byGroup(gathered.size());
    for (const auto& [text, entry] : gathered) byGroup[filled[groupOfText[text]]++] = entry;
    QVector<Group> grouped;
    grouped.reserve(groupStart.size() - 1);
    for (qsizetype group = 0; group + 1 < groupStart.size(); ++group) {
        const auto first = byGroup.begin() + groupStart[group];
        const auto last = byGroup.begin() + groupStart[group + 1];
        std::sort(first, last,
                  [](const FoldedEntry& a, const FoldedEntry& b) { return *a.first < *b.first; });
        // Standard surnames that differ in case go under the first name's.
        Group names{first->second->value, {}};
        names.names.reserve(last - first);
        for (auto entry = first; entry != last; ++entry) names.names.append(entry->second->key);
        grouped.append(std::move(names));
    }
    return grouped;
}

QString SurnameDictionary::Folded(const QString& name) { return Globals::CaseFold(name); }
