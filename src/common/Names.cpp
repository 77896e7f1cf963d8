/*
 * Cuts names into words and builds surnames, greetings, reordered forms and disguises from them. A
 * name to be displayed enters at ToPrivitizedName, which returns it unchanged, shortens it to
 * initials or hands it to Scrambled; that repeats ScrambledOnce while KeepsAWord finds a stored
 * word in the result. The options are read at each call, so a changed setting counts from the next
 * name on.
 */
#include "common/Names.h"

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>

#include "app/App.h"
#include "common/TextHelpers.h"

namespace Globals {

namespace {

const QStringList& TitleWords() {
    // Entries must be in lower case, because GetSurname lowers each word before looking it up
    // here.
    static const QStringList words{"private", "sr",   "jr",  "i",    "ii",  "iii", "iv",
                                   "v",       "vi",   "phd", "sr.",  "jr.", "esq", "esq.",
                                   "dr.",     "phd.", "1st", "2nd",  "3rd", "4th", "5th",
                                   "maj",     "maj.", "col", "col.", "lt",  "lt."};
    return words;
}

// Longest first within the fathers' and then the mothers' marks.
const QStringList& GenerationMarks() {
    static const QStringList marks{"ggggggf", "gggggf", "ggggf", "gggf", "ggf",
                                   "ggggggm", "gggggm", "ggggm", "gggm", "ggm"};
    return marks;
}

const QString kVowels = QStringLiteral("aeiou");
const QString kConsonants = QStringLiteral("bcdfghjklmnpqrstvwxyz");

QChar RandomLetterOf(const QString& letters) {
    return letters.at(QRandomGenerator::global()->bounded(int(letters.size())));
}

// Each replacement covers the whole text, so equal letters stay equal: for "Bob", drawing k for b
// and a for o gives "Kak". Vowels become vowels, and any other character but a blank becomes a
// consonant. Blanks stay in place, which lets KeepsAWord compare the words by position.
QString ScrambledOnce(const QString& name) {
    QString working = LowerCase(name);
    for (const QChar c : name) {
        if (c == ' ') continue;
        const QChar picked =
            RandomLetterOf(kVowels.contains(c, Qt::CaseInsensitive) ? kVowels : kConsonants);
        working.replace(c, picked, Qt::CaseInsensitive);
    }
    // Only letters and blanks are left: each word starts with a capital. Title
    // case would also write random letters that spell a numeral ("Dxc") in capitals.
    for (qsizetype i = 0; i < working.size(); ++i)
        if (i == 0 || working.at(i - 1) == ' ') working[i] = working.at(i).toUpper();
    return working;
}

// True when a word of two letters or more came out as it was: a short name
// can draw its own letters back, and a disguise must not show the stored word.
bool KeepsAWord(const QString& name, const QString& scrambled) {
    const QStringList words = name.split(' ');
    const QStringList shown = scrambled.split(' ');
    for (qsizetype i = 0; i < std::min(words.size(), shown.size()); ++i)
        if (words.at(i).size() > 1 && words.at(i).compare(shown.at(i), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Scrambled(const QString& name) {
    // Each try keeps a word with a chance of at most one in 25.
    QString scrambled = ScrambledOnce(name);
    // The limit ends the loop for every name; the twentieth result is taken as it is.
    for (int tries = 1; tries < 20 && KeepsAWord(name, scrambled); ++tries)
        scrambled = ScrambledOnce(name);
    return scrambled;
}

QString FirstCharacter(const QString& word) {
    if (word.isEmpty()) return {};
    // A character outside the basic plane takes two QChars, and cutting between them would leave
    // half a character.
    return word.left(word.at(0).isHighSurrogate() ? 2 : 1);
}

}  // namespace

QString GetSurname(const QString& name) {
    QStringList words = name.trimmed().split(' ');
    // Titles go first, wherever they stand, so that a short word before one becomes the last:
    // "John Smith B Jr." loses "Jr.", then "B", and gives "Smith".
    words.removeIf([](const QString& word) { return TitleWords().contains(word.toLower()); });
    while (!words.isEmpty() && words.last().size() <= 1) words.removeLast();
    if (words.isEmpty()) return {};
    if (words.size() == 1 && !App::Options.AssumeSingleNameIsSurname) return {};
    return words.last();
}

QString ToFirstName(const QString& name) {
    if (name.isEmpty()) return name;
    if (Contains(name, "@")) return QStringLiteral("Private email");
    const QString text = QString(name).replace(',', ' ');
    const QStringList words = text.split(' ');
    if (StartsWith(text, "- ") && words.size() >= 2) return words.at(1);
    return words.first();
}

QString FormatMRCAName(const QString& name) {
    if (!name.startsWith('(')) return name;
    QStringList words = name.split(' ');
    words.append(words.takeFirst());
    // The bracket now stands last and the surname just before it: "First Last (x)" becomes "Last,
    // First (x)". A bracket alone stays as it is.
    if (words.size() >= 2) words.prepend(words.takeAt(words.size() - 2) + ',');
    return words.join(' ');
}

QString toFilteredName(const QString& name) {
    return RemoveDoubleSpaces(WithoutNameSigns(name.trimmed()));
}

QString toFilteredAhnentafelName(const QString& name) {
    QString text = name.trimmed();
    for (const QChar c : QStringLiteral("\\\"'*?$+{}1234567890")) text.remove(c);
    // The order of the marks matters: taking "ggf" out of "gggf" first would leave a stray "g".
    for (const QString& mark : GenerationMarks()) text.remove(mark, Qt::CaseInsensitive);
    return RemoveDoubleSpaces(text);
}

QString ReformatName(const QString& name) {
    const QStringList parts = name.split(',');
    if (parts.size() == 1) return name.trimmed();
    // Only the first two parts are used; text after a second comma drops out.
    return (parts.at(1) + ' ' + parts.at(0)).trimmed();
}

QString ToInitialsLastName(const QString& name) {
    const QStringList words = name.split(' ');
    if (words.size() < 2) return name.trimmed();
    QString initials;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        // Double blanks give empty words, which have no initial.
        if (!words.at(i).trimmed().isEmpty()) initials += FirstCharacter(words.at(i)) + ' ';
    }
    return (initials.trimmed() + ' ' + words.last()).trimmed();
}

QString ToPrivitizedName(const QString& name) {
    if (!App::Options.Privatize) return name;
    if (App::UseInitialsLastName) return ToInitialsLastName(name);
    return Scrambled(name);
}

}  // namespace Globals
