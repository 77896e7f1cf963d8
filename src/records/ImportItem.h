#pragma once

#include <QString>

// One entry of the import field catalogue. Template column maps name a field by
// its key, so a key keeps its meaning for good.
struct ImportItem {
    // The key of the relative's user-defined field; no other entry uses it.
    static constexpr qint64 UserDefinedKey = 53;
    // The surname of the first person of a segment line, when the name column
    // holds only the given name.
    static constexpr qint64 SurnameKey = 54;

    ImportItem(qint64 key, const QString& name, const QString& record, const QString& source,
               const QString& record2, bool required)
        : Key(key),
          Name(name),
          Record(record),
          Source(source),
          Record2(record2),
          Required(required) {}

    qint64 Key;
    QString Name;     // the label in the template editor
    QString Record;   // the data type whose templates offer the field
    QString Source;   // the one source whose templates offer it; empty for every source
    QString Record2;  // a second data type, for sources whose segment files carry relative data
    bool Required;    // a template that offers the field must map it
};
