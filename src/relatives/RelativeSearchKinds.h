#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

// The search kinds of the relative search bars: the texts of their field
// selectors, each with the place it searches.
namespace RelativeSearchKinds {

// The kinds' texts in the order of the selectors.
const QStringList& Texts();
// The relatives whose field of the kind (its text, letter case ignored) holds
// every term of the text; a research-note page that any one term matches
// finds its relative too. None for a kind that is not one of the texts.
QVector<qint64> FindRelatives(const QString& kind, const QString& text);
// Where the kind searches one column of Relatives alone, the condition on a
// Relatives row that finds what FindRelatives finds, its bound values appended
// to values; none for the other kinds.
std::optional<QString> FoundCondition(const QString& kind, const QString& text,
                                      QVariantList& values);

}  // namespace RelativeSearchKinds
