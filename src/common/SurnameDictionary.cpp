#include "common/SurnameDictionary.h"

#include <algorithm>

#include "common/TextHelpers.h"

QString SurnameDictionary::value(const QString& key) const {
    const auto found = m_entries.constFind(Folded(key));
    return found == m_entries.constEnd() ? QString() : found->value;
}

std::optional<QString> SurnameDictionary::find(const QString& key) const {
    const auto found = m_entries.constFind(Folded(key));
    if (found == m_entries.constEnd()) return std::nullopt;
    return found->value;
}

bool SurnameDictionary::tryInsert(const QString& key, const QString& value) {
    const QString folded = Folded(key);
    if (m_entries.contains(folded)) return false;
    m_entries.insert(folded, {key, value});
    return true;
}

void SurnameDictionary::insertRowName(const QString& key, const QString& value) {
    const QString folded = Folded(key);
    const auto found = m_entries.constFind(folded);
    if (found == m_entries.constEnd())
        m_entries.insert(folded, {key, value});
    else if (Folded(found->value) != Folded(value))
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

// The names are gathered by folded standard surname first, so that only the
// groups are sorted; the names of one stored row share their standard
// surname's text, which is folded once for them all.
QVector<SurnameDictionary::Group> SurnameDictionary::groups() const {
    using FoldedEntry = std::pair<const QString*, const Entry*>;  // folded key, entry
    struct FoldedGroup {
        QString folded;
        QVector<FoldedEntry> entries;
    };
    QVector<FoldedGroup> gathered;
    QHash<QString, qsizetype> groupOfFolded;
    QHash<const QChar*, qsizetype> groupOfText;
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        auto known = groupOfText.constFind(entry->value.constData());
        if (known == groupOfText.constEnd()) {
            const QString folded = Folded(entry->value);
            auto group = groupOfFolded.constFind(folded);
            if (group == groupOfFolded.constEnd()) {
                group = groupOfFolded.insert(folded, gathered.size());
                gathered.append({folded, {}});
            }
            known = groupOfText.insert(entry->value.constData(), *group);
        }
        gathered[*known].entries.append({&entry.key(), &*entry});
    }
    std::sort(gathered.begin(), gathered.end(), [](const FoldedGroup& a, const FoldedGroup& b) {
        return a.folded < b.folded;
    });
    QVector<Group> grouped;
    grouped.reserve(gathered.size());
    for (FoldedGroup& group : gathered) {
        std::sort(group.entries.begin(), group.entries.end(),
                  [](const FoldedEntry& a, const FoldedEntry& b) { return *a.first < *b.first; });
        // Standard surnames that differ in case go under the first name's.
        Group names{group.entries.first().second->value, {}};
        names.names.reserve(group.entries.size());
        for (const FoldedEntry& entry : group.entries) names.names.append(entry.second->key);
        grouped.append(std::move(names));
    }
    return grouped;
}

QString SurnameDictionary::Folded(const QString& name) { return Globals::CaseFold(name); }
