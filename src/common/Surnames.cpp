/*
 * Cleans a surname, then uses the cleaned form as the key into App::MySurnames; new pairs enter
 * the dictionary trimmed and are saved only if they were added. Alternate spellings come from the
 * Surnames table, under the standard surname.
 */
#include "common/Surnames.h"

#include "app/App.h"
#include "common/Lists.h"
#include "common/TextHelpers.h"

namespace Globals {

namespace {

// True for a surname of printable ASCII in which nothing is removed: its
// cleaned form is its title case with single blanks.
bool isCleanSurname(QStringView surname) {
    for (const QChar c : surname) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 || unit > 0x7e || QStringView(u"_?()\\\"'/,#").contains(c)) return false;
    }
    return !ContainsAnyWord(surname, {QLatin1StringView("lnu"), QLatin1StringView("unknown"),
                                      QLatin1StringView("private")});
}

}  // namespace

QString FixSurname(const QString& surname) {
    // Lower case comes first because TitleCase keeps words of mixed case: "McDonald" becomes
    // "Mcdonald", the same form the longer path below gives.
    if (isCleanSurname(surname)) return TitleCase(LowerCase(RemoveDoubleSpaces(surname)));
    QString text = surname.toLower();
    for (QLatin1StringView removed : {QLatin1StringView("_"), QLatin1StringView("?"),
                                      QLatin1StringView("lnu"), QLatin1StringView("("),
                                      QLatin1StringView(")"), QLatin1StringView("\\"),
                                      QLatin1StringView("\""), QLatin1StringView("'"),
                                      QLatin1StringView("/")})
        text.remove(removed);
    // A comma parts two words, so it turns into a blank: "smith,jones" becomes "Smith Jones".
    text.replace(',', ' ');
    // These words go after the signs, so that "un(known)", by now "unknown", is caught as well.
    for (QLatin1StringView removed :
         {QLatin1StringView("unknown"), QLatin1StringView("private"), QLatin1StringView("#")})
        text.remove(removed);
    return TitleCase(RemoveDoubleSpaces(text));
}

QString ToStdSurname(const QString& surname) {
    const QString cleaned = FixSurname(surname);
    // A surname the dictionary lacks counts as its own standard surname.
    return App::MySurnames.find(cleaned).value_or(cleaned);
}

void SaveMySurname(const QString& name, const QString& standardSurname) {
    if (LearnMySurname(name, standardSurname)) App::SaveMySurnames();
}

bool LearnMySurname(const QString& name, const QString& standardSurname) {
    const QString key = name.trimmed();
    const QString value = standardSurname.trimmed();
    // Blank names or standard surnames are refused, so this way no entry gets an empty value.
    if (key.isEmpty() || value.isEmpty()) return false;
    return App::MySurnames.tryInsert(key, value);
}

QStringList ToAltSurnames(const QString& surname) {
    const auto rows =
        App::GetData("SELECT Alternate_List FROM Surnames WHERE Surname = ? ORDER BY Id",
                     {ToStdSurname(surname)});
    if (!rows) return {};
    QStringList parts = rows->Text("Alternate_List").split(',');
    return ToSortedList(parts);
}

}  // namespace Globals
