#include "common/SurnameDictionary.h"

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
