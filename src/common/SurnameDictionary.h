#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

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

    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    bool contains(const QString& key) const { return m_entries.contains(Folded(key)); }
    // The value of the key; empty when the key is missing.
    QString value(const QString& key) const;
    // Adds the pair unless the key is already there; true when it was added.
    bool tryInsert(const QString& key, const QString& value);
    QVector<Entry> entries() const;
    // The standard surnames in order, ignoring case; standard surnames that
    // differ only in case form one group under the first one's spelling. The
    // names of a group are in order too.
    QVector<Group> groups() const;

private:
    QHash<QString, Entry> m_entries;  // by case-folded key
};
