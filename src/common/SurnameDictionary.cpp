#include "common/SurnameDictionary.h"

#include <algorithm>

#include "common/TextHelpers.h"

QString SurnameDictionary::value(const QString& key) const {
    const auto found = m_entries.constFind(Folded(key));
    return found == m_entries.constEnd() ? QString() : found->value;
}

bool SurnameDictionary::tryInsert(const QString& key, const QString& value) {
    const QString folded = Folded(key);
    if (m_entries.contains(folded)) return false;
    m_entries.insert(folded, {key, value});
    return true;
}

QVector<SurnameDictionary::Entry> SurnameDictionary::entries() const {
    return QVector<Entry>(m_entries.cbegin(), m_entries.cend());
}

// Sorting on folded texts compares them once each instead of folding at every
// comparison.
QVector<SurnameDictionary::Group> SurnameDictionary::groups() const {
    struct FoldedPair {
        QString value;
        const QString* foldedKey;
        const Entry* entry;
    };
    QVector<FoldedPair> pairs;
    pairs.reserve(m_entries.size());
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry)
        pairs.append({Folded(entry->value), &entry.key(), &*entry});
    std::sort(pairs.begin(), pairs.end(), [](const FoldedPair& a, const FoldedPair& b) {
        const int byValue = a.value.compare(b.value);
        return byValue != 0 ? byValue < 0 : *a.foldedKey < *b.foldedKey;
    });
    QVector<Group> grouped;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i == 0 || pairs.at(i).value != pairs.at(i - 1).value)
            grouped.append({pairs.at(i).entry->value, {}});
        grouped.last().names.append(pairs.at(i).entry->key);
    }
    return grouped;
}

QString SurnameDictionary::Folded(const QString& name) { return Globals::CaseFold(name); }
