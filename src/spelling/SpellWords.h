#pragma once

#include <QString>
#include <QVector>

// Which stretches of a text are words to check: numbers, web and e-mail
// addresses, words in capitals and words with digits never are.
namespace SpellWords {

// Longer words are never checked (Hunspell's own limit).
constexpr int kLongestWord = 100;

struct Span {
    int start = 0;
    int length = 0;
    bool operator==(const Span&) const = default;
};

QVector<Span> InText(QStringView text);
// The checked word that holds the position (start <= position <= end), if any.
Span At(QStringView text, int position);
// The word as the dictionary expects it (typographic apostrophes made plain).
QString ForDictionary(QStringView word);

}  // namespace SpellWords
