#include "common/SurnameDictionary.h"

#include <algorithm>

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

namespace {

bool ByValueThenKey(const SurnameDictionary::Entry& a, const SurnameDictionary::Entry& b) {
    const int byValue = a.value.compare(b.value, Qt::CaseInsensitive);
    if (byValue != 0) return byValue < 0;
    return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
}

}  // namespace

QVector<SurnameDictionary::Group> SurnameDictionary::groups() const {
    QVector<Entry> pairs = entries();
    std::sort(pairs.begin(), pairs.end(), ByValueThenKey);
    QVector<Group> grouped;
    for (const Entry& pair : pairs) {
        if (grouped.isEmpty() || Folded(grouped.last().standard) != Folded(pair.value))
            grouped.append({pair.value, {}});
        grouped.last().names.append(pair.key);
    }
    return grouped;
}
