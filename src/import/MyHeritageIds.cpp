/*
 * Recognises a whole match id by its length alone, 38 + 1 + 38 = 77 characters, and cuts it by
 * position.
 */
#include "import/MyHeritageIds.h"

namespace MyHeritageIds {

bool IsSource(const QString& sourceName) {
    return sourceName.compare(QLatin1String("MyHeritage"), Qt::CaseInsensitive) == 0;
}

bool IsWhole(QStringView field) { return field.size() == 2 * kIdLength + 1; }

// The view must hold at least 38 characters, which callers check with IsWhole.
QStringView TesterPart(QStringView whole) { return whole.first(kIdLength); }

QStringView MatchPart(QStringView whole) { return whole.last(kIdLength); }

QString RelativeKey(const QString& field, const QString& sourceName) {
    if (IsSource(sourceName) && IsWhole(field)) return MatchPart(field).toString();
    return field;
}

}  // namespace MyHeritageIds
