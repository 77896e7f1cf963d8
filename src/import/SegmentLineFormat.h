#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "import/ImportFields.h"

// What the parse of every segment line reads from an import's settings,
// worked out once per import: the column map's pairs with their field
// indexes, the source's code and rules, and the current profile's key there.
class SegmentLineFormat {
public:
    explicit SegmentLineFormat(const ImportFields::Settings& settings);

    struct Pair {
        qint64 key;
        qint64 fieldIndex;  // 0-based, as ImportFields::FieldIndex gives it
    };
    const QVector<Pair>& Pairs() const { return m_pairs; }
    bool HasPairs() const { return m_hasMap; }
    qint64 SourceCode() const { return m_sourceCode; }
    bool DividesBasePairs() const { return m_dividesBasePairs; }
    bool IsMyHeritage() const { return m_isMyHeritage; }
    bool Is23andMe() const { return m_is23andMe; }
    // The current profile's first key at the source; none without one.
    const std::optional<QString>& CurrentProfileKey() const { return m_profileKey; }

private:
    QVector<Pair> m_pairs;
    bool m_hasMap = false;
    qint64 m_sourceCode = -1;
    bool m_dividesBasePairs = false;
    bool m_isMyHeritage = false;
    bool m_is23andMe = false;
    std::optional<QString> m_profileKey;
};
