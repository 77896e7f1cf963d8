#pragma once

#include <QRegularExpression>
#include <QString>

// True when text holds word as a whole word, letter case ignored: "Smith"
// is found in "J Smith" and in "Smith-Jones", not in "Smithfield".
inline bool ContainsWord(const QString& text, const QString& word) {
    const QRegularExpression pattern("\\b" + QRegularExpression::escape(word) + "\\b",
                                     QRegularExpression::CaseInsensitiveOption);
    return text.contains(pattern);
}
