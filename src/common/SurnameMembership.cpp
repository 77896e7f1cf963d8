/*
 * Tests a surname directly first and goes to the dictionary only when that fails. The profile
 * check hands its query to the general isSurnameFound as a callback, while the group check
 * compares with a list, ignoring case.
 */
#include "common/SurnameMembership.h"

#include "app/App.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"

namespace Globals {

namespace {

// A value may hold several surnames: "Smith,Jones" gives two parts, and either one is enough for a
// match.
QStringList DictionaryParts(const QString& key) { return App::MySurnames.value(key).split(','); }

}  // namespace

bool isProfileSurname(const QString& surname, qint64 profileId) {
    if (profileId < 0 || surname.isEmpty()) return false;
    return App::GetData("SELECT Id FROM ProfileSurnames WHERE ProfileId = ? AND Surname = ?",
                        {profileId, TitleCase(surname)})
        .has_value();
}

bool isSurnameFound(const QString& surname, qint64 profileId) {
    return isSurnameFound(surname, [profileId](const QString& name) {
        return isProfileSurname(name, profileId);
    });
}

bool isSurnameFound(const QString& surname, const std::function<bool(const QString&)>& isHeld) {
    const QString standard = ToStdSurname(surname);
    if (standard.isEmpty()) return false;
    if (isHeld(TitleCase(standard))) return true;
    // The standard surname is looked up again as a key. With "A" mapped to "B" and "B" to "C,D",
    // "A" is found when B, C or D is held.
    if (!App::MySurnames.contains(standard)) return false;
    for (const QString& part : DictionaryParts(standard)) {
        if (isHeld(TitleCase(part))) return true;
    }
    return false;
}

bool isGroupSurnameFound(const QString& surname, const QStringList& groupSurnames) {
    const QString name = TitleCase(surname.trimmed());
    if (name.isEmpty()) return false;
    if (groupSurnames.contains(name, Qt::CaseInsensitive)) return true;
    if (!App::MySurnames.contains(name)) return false;
    for (const QString& part : DictionaryParts(name)) {
        if (groupSurnames.contains(part, Qt::CaseInsensitive)) return true;
    }
    return false;
}

}  // namespace Globals
