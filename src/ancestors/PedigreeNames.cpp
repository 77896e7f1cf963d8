/*
 * Splits a person's name into given names and surname by two rules: GivenName cuts a separately
 * known surname off the end, and SplitProfileName divides at the first comma.
 */
#include "ancestors/PedigreeNames.h"

#include <QStringList>

#include "common/TextHelpers.h"

namespace PedigreeNames {

namespace {

QStringList Words(const QString& text) { return text.split(' ', Qt::SkipEmptyParts); }

}  // namespace

QString GivenName(const QString& name, const QString& surname) {
    // Most names end with their surname as stored, after one blank.
    const QString trimmed = name.trimmed();
    // This shortcut handles only a one-word surname. The blank required before it keeps "Jones"
    // from being cut out of "McJones".
    if (!surname.isEmpty() && surname == surname.trimmed() && trimmed.endsWith(surname) &&
        trimmed.size() > surname.size() && trimmed.at(trimmed.size() - surname.size() - 1) == ' ' &&
        !surname.contains(' ') && !trimmed.contains(QLatin1String("  ")))
        return trimmed.left(trimmed.size() - surname.size()).trimmed();
    QStringList words = Words(name);
    const QStringList surnameWords = Words(surname);
    if (surnameWords.isEmpty() || surnameWords.size() > words.size()) return words.join(' ');
    const qsizetype first = words.size() - surnameWords.size();
    // For "Anna De La Cruz" and "de la Cruz" first is 1, so words 1 to 3 are compared and "Anna"
    // remains.
    for (qsizetype i = 0; i < surnameWords.size(); ++i) {
        if (Globals::CaseFold(words.at(first + i)) != Globals::CaseFold(surnameWords.at(i)))
            return words.join(' ');
    }
    return words.mid(0, first).join(' ');
}

ProfileName SplitProfileName(const QString& name) {
    const qsizetype comma = name.indexOf(',');
    if (comma < 0) return {QString(), Globals::RemoveDoubleSpaces(name)};
    return {name.left(comma).trimmed(),
            Globals::RemoveDoubleSpaces(name.mid(comma + 1).remove(','))};
}

}  // namespace PedigreeNames
