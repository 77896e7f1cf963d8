/*
 * Finds keys that seem to stand for two people, in two ways. Relative lines are compared with the
 * key's first line, while segments are compared with how far the key's earlier ones reach on the
 * same chromosome. Both ways end in Report, which logs a key once however often it clashes.
 */
#include "import/RepeatedKeys.h"

#include <algorithm>

#include "app/App.h"

const QString RepeatedKeys::kWord = "Key Twice With Other Values";

// One look-up of the key: a key seen first gets a new entry.
void RepeatedKeys::Note(const QString& key, const QString& values, qsizetype line,
                        const std::function<QString(qsizetype)>& valuesOf) {
    // The look-up below inserts a missing key, so a grown size tells a new key from a known one.
    const qsizetype known = m_firstLines.size();
    qsizetype& first = m_firstLines[key];
    if (m_firstLines.size() != known)
        first = line;
    else if (valuesOf(first) != values)
        Report(key);
}

QString RepeatedKeys::SegmentValues::Text() const {
    return QString("%1 %2 %3 %4").arg(start).arg(end).arg(cMs).arg(snps);
}

qint64 RepeatedKeys::ReachOf(const QString& key, qint64 chr) {
    if (m_lastNumber < 0 || key != m_lastKey) {
        auto number = m_keyNumbers.constFind(key);
        if (number == m_keyNumbers.cend()) number = m_keyNumbers.insert(key, m_keyNumbers.size());
        m_lastKey = key;
        m_lastNumber = *number;
    }
    // The key's number fills the high 32 bits: number 2 and chromosome 5 give 8589934597.
    return (m_lastNumber << 32) | quint32(chr);
}

void RepeatedKeys::NoteSegment(const QString& key, qint64 chr, const SegmentValues& values) {
    const qint64 place = ReachOf(key, chr);
    if (place != m_currentPlace) {
        // The current reach lives outside the map, so it is put back before another takes its
        // place.
        if (m_currentPlace >= 0) m_reaches.insert(m_currentPlace, m_current);
        m_currentPlace = place;
        const auto known = m_reaches.constFind(place);
        if (known == m_reaches.cend()) {
            m_current = {values.end, values};
            return;
        }
        m_current = known.value();
    }
    Reach& reach = m_current;
    // Numbers that differ may still write the same text.
    if (values.start < reach.end && !(values == reach.last) &&
        values.Text() != reach.last.Text())
        Report(key);
    // A segment may lie inside an earlier one: after 10 to 50 and 20 to 30 the reach stays 50, so
    // one starting at 40 still overlaps.
    reach.end = std::max(reach.end, values.end);
    reach.last = values;
}

void RepeatedKeys::Report(const QString& key) {
    if (m_reported.contains(key)) return;
    m_reported.insert(key);
    App::AddToLog(kWord, key, App::eLogFile::AddEntry);
}
