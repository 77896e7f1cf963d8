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

void RepeatedKeys::NoteSegment(const QString& key, qint64 chr, double start, double end,
                               const QString& values) {
    const std::pair<QString, qint64> place{key, chr};
    const auto known = m_reaches.find(place);
    if (known == m_reaches.end()) {
        m_reaches.insert(place, {end, values});
        return;
    }
    Reach& reach = known.value();
    if (start < reach.end && values != reach.lastValues) Report(key);
    reach.end = std::max(reach.end, end);
    reach.lastValues = values;
}

void RepeatedKeys::Report(const QString& key) {
    if (m_reported.contains(key)) return;
    m_reported.insert(key);
    App::AddToLog(kWord, key, App::eLogFile::AddEntry);
}
