#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <span>

// The user's surname dictionary: each written form of a surname (the key) maps
// to its standard surname (the value). Keys compare without regard to case but
// keep the spelling under which they were added, and a key, once added, keeps
// its first value.
class SurnameDictionary {
public:
    struct Entry {
        QString key;
        QString value;
    };
    // One standard surname with the names that map to it.
    struct Group {
        QString standard;
        QStringList names;
    };

    // Keys, and standard surnames compared with each other, fold as every
    // case-blind compare does.
    static QString Folded(const QString& name);

    void clear() {
        m_entries.clear();
        m_shared.clear();
        m_rows.clear();
    }
    void reserve(qsizetype size) { m_entries.reserve(size); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    bool contains(const QString& key) const { return m_entries.contains(Folded(key)); }
    // The value of the key; empty when the key is missing.
    QString value(const QString& key) const;
    // The value of the key; none when the key is missing.
    std::optional<QString> find(const QString& key) const;
    // Adds the pair unless the key is already there; true when it was added.
    bool tryInsert(const QString& key, const QString& value);
    // The same for the names of a stored row (sorted, each once, ignoring
    // case); a key that another standard surname holds already is noted as
    // shared between rows.
    void insertRow(const QString& standard, const QStringList& names);
    // Follows a change of one stored row: the keys of the standard surnames
    // replaced go, the names map to the standard surname. False, changing
    // nothing, when a key involved is shared between rows or held by another
    // standard surname, as only the rows' order tells where it goes then.
    bool replaceRow(const QStringList& replaced, const QString& standard,
                    const QStringList& names);
    QVector<Entry> entries() const;
    // The standard surnames in order, ignoring case; standard surnames that
    // differ only in case form one group under the first one's spelling. The
    // names of a group are in order too.
    QVector<Group> groups() const;

private:
    // Names added together under one standard surname, kept so that the groups
    // need no walk over the hash: every entry is in one row, under its value.
    struct Row {
        QString standard;
        QString folded;     // the standard surname folded
        QStringList names;  // never empty
        bool inOrder;       // names in the order of their folded keys
    };

    // The names of rows whose standard surnames fold alike, in the order of
    // their folded keys, under the standard surname of the first name.
    static Group Merged(std::span<const Row* const> rows);
    // The entry of the folded key when this adds it; none when it was there.
    Entry* addedEntry(const QString& folded);

    QHash<QString, Entry> m_entries;  // by case-folded key
    QSet<QString> m_shared;           // case-folded keys that several rows list
    QVector<Row> m_rows;
};
