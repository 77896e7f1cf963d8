#include "common/Places.h"

#include <QStringList>

#include "common/TextHelpers.h"

namespace Globals {

namespace {

bool IsWordCharacter(const QString& text, qsizetype at) {
    return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber();
}

// Writes the word "usa" in capitals wherever it stands alone (not in "Jerusalem").
QString CapitalizeUSA(QString text) {
    for (qsizetype at = text.indexOf("usa", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf("usa", at + 3, Qt::CaseInsensitive)) {
        if (!IsWordCharacter(text, at - 1) && !IsWordCharacter(text, at + 3))
            text.replace(at, 3, "USA");
    }
    return text;
}

QString JoinTrimmedParts(const QString& text) {
    QStringList parts = text.split(',');
    for (QString& part : parts) part = part.trimmed();
    return parts.join(", ").trimmed();
}

QString WithoutOuterCommas(QString text) {
    while (text.startsWith(',')) text = text.mid(1).trimmed();
    while (text.endsWith(',')) text = text.chopped(1).trimmed();
    return text;
}

}  // namespace

QString FixLocationString(const QString& place) {
    QString text = place.toLower();
    text.replace("united states of america", "USA", Qt::CaseInsensitive);
    text.remove("county", Qt::CaseInsensitive).remove("unknown", Qt::CaseInsensitive);
    text.replace("united states", "USA", Qt::CaseInsensitive);
    text = CapitalizeUSA(TitleCase(text.trimmed()));
    text.replace('.', ' ');
    return NoDoubleQuote(WithoutOuterCommas(JoinTrimmedParts(text)));
}

}  // namespace Globals
