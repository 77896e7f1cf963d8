#include "common/SurnameDictionary.h"

#include <QVarLengthArray>
#include <algorithm>
#include <numeric>
#include <vector>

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
// names of one stored row share it), then those texts are sorted by their
// folding and the texts that fold alike merged: only standard surnames are
// folded and sorted as a whole.
QVector<SurnameDictionary::Group> SurnameDictionary::groups() const {
    using FoldedEntry = std::pair<const QString*, const Entry*>;  // folded key, entry
    using Entries = QVarLengthArray<FoldedEntry, 8>;
    struct TextGroup {
        QString folded;
        Entries entries;
    };
    std::vector<TextGroup> texts;
    QHash<const QChar*, qsizetype> textOf;
    textOf.reserve(m_entries.size());
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        const qsizetype known = textOf.size();
        qsizetype& text = textOf[entry->value.constData()];
        if (textOf.size() > known) {
            text = qsizetype(texts.size());
            texts.push_back({Folded(entry->value), {}});
        }
        texts[text].entries.append({&entry.key(), &*entry});
    }
    std::vector<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&texts](qsizetype a, qsizetype b) { return texts[a].folded < texts[b].folded; });
    QVector<Group> grouped;
    grouped.reserve(qsizetype(texts.size()));
    for (auto run = order.cbegin(); run != order.cend();) {
        Entries& entries = texts[*run].entries;
        auto next = run + 1;
        for (; next != order.cend() && texts[*next].folded == texts[*run].folded; ++next)
            entries.append(texts[*next].entries.constData(), texts[*next].entries.size());
        run = next;
        std::sort(entries.begin(), entries.end(),
                  [](const FoldedEntry& a, const FoldedEntry& b) { return *a.first < *b.first; });
        // Standard surnames that differ in case go under the first name's.
        Group names{entries.first().second->value, {}};
        names.names.reserve(entries.size());
        for (const FoldedEntry& entry : entries) names.names.append(entry.second->key);
        grouped.append(std::move(names));
    }
    return grouped;
}

QString SurnameDictionary::Folded(const QString& name) { return Globals::CaseFold(name); }
