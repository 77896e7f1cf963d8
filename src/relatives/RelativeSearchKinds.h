#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The search kinds of the relative search bars: the texts of their field
// selectors, each with the place it searches.
namespace RelativeSearchKinds {

// The kinds' texts in the order of the selectors.
const QStringList& Texts();
// The relatives whose field of the kind (its text, letter case ignored) holds
// every term of the text; a research-note page that any one term matches
// finds its relative too. None for a kind that is not one of the texts.
QVector<qint64> FindRelatives(const QString& kind, const QString& text);

}  // namespace RelativeSearchKinds
