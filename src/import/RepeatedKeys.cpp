#include "import/RepeatedKeys.h"

#include <algorithm>

#include "app/App.h"

const QString RepeatedKeys::kWord = "Key Twice With Other Values";

void RepeatedKeys::Note(const QString& key, const QString& values) {
    const auto first = m_firstValues.constFind(key);
    if (first == m_firstValues.constEnd())
        m_firstValues.insert(key, values);
    else if (first.value() != values)
        Report(key);
}

QString RepeatedKeys::SegmentValues::Text() const {
    return QString("%1 %2 %3 %4").arg(start).arg(end).arg(cMs).arg(snps);
}

QString RepeatedKeys::Shared(const QString& key) {
    const auto known = m_keys.constFind(key);
    return known != m_keys.cend() ? *known : *m_keys.insert(key);
}

void RepeatedKeys::NoteSegment(const QString& key, qint64 chr, const SegmentValues& values) {
    const auto known = m_reaches.find({key, chr});
    if (known == m_reaches.end()) {
        m_reaches.insert({Shared(key), chr}, {values.end, values});
        return;
    }
    Reach& reach = known.value();
    // Numbers that differ may still write the same text.
    if (values.start < reach.end && !(values == reach.last) &&
        values.Text() != reach.last.Text())
        Report(key);
    reach.end = std::max(reach.end, values.end);
    reach.last = values;
}

void RepeatedKeys::Report(const QString& key) {
    if (m_reported.contains(key)) return;
    m_reported.insert(key);
    App::AddToLog(kWord, key, App::eLogFile::AddEntry);
}
