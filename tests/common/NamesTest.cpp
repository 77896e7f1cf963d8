/*
 * Checks the functions that pick words out of a person's name, clean it, reorder it, shorten it or
 * scramble it for privacy. Fixed results are compared through tables. Some functions read their
 * settings from global App state, which the fixture puts back to its defaults around each test.
 * The scramble differs from call to call, so its tests repeat it many times and check properties
 * of the result instead of exact text.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "TextCases.h"
#include "app/App.h"
#include "common/Names.h"

namespace {

// Resets before a test so that it starts from known settings, and again afterwards so that a
// changed option does not reach other tests in the same process.
class Names : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // A fresh UserOptions replaces every option at once. UseInitialsLastName lives outside
        // that object and needs its own line.
        App::Options = UserOptions();
        App::UseInitialsLastName = false;
    }
};

TEST_F(Names, GetSurnameDropsTitlesAndInitials) {
    // The second result differs only where a single usable word is left. "Smith J" loses the
    // initial and yields Smith only with the option on. "John Smith Dr" gives Dr, since that title
    // is dropped at the front but not at the end.
    const struct {
        QString name;
        QString surname;
        QString singleWordSurname;  // with AssumeSingleNameIsSurname on
    } cases[] = {
        {"John Smith Jr.", "Smith", "Smith"},
        {"Dr. John Smith", "Smith", "Smith"},
        {"John A Smith J", "Smith", "Smith"},
        {"SMITH", "", "SMITH"},
        {"Smith J", "", "Smith"},
        {"A B", "", ""},
        {"V Smith", "", "Smith"},
        {"A Smith", "Smith", "Smith"},
        {"John Smith Dr", "Dr", "Dr"},
        {"John Smith III PhD.", "Smith", "Smith"},
        {"Maj. John Smith esq", "Smith", "Smith"},
        {"Private", "", ""},
        {"", "", ""},
        {"John  Smith", "Smith", "Smith"},
        {"  john smith  ", "smith", "smith"},
    };
    for (const auto& c : cases) {
        // Both values are set in every round, because the round before leaves the option on.
        App::Options.AssumeSingleNameIsSurname = false;
        EXPECT_EQ(Globals::GetSurname(c.name), c.surname) << c.name.toStdString();
        App::Options.AssumeSingleNameIsSurname = true;
        EXPECT_EQ(Globals::GetSurname(c.name), c.singleWordSurname) << c.name.toStdString();
    }
}

TEST_F(Names, ToFirstNameTakesTheWordToGreet) {
    // A text containing @ gives a fixed phrase, so no part of an address is shown. The first word
    // is taken without reordering, hence "Smith, John" gives Smith, and a leading blank makes that
    // word empty. A leading dash is skipped unless it is all there is.
    ExpectMaps(Globals::ToFirstName, {{"", ""},
                                      {"john@example.com", "Private email"},
                                      {"John Smith <a@b>", "Private email"},
                                      {"Smith, John", "Smith"},
                                      {"- John Smith", "John"},
                                      {" John Smith", ""},
                                      {",John", ""},
                                      {"Mary", "Mary"},
                                      {"-", "-"}});
}

TEST_F(Names, FormatMRCANameMovesTheSurnameToTheFront) {
    // The leading part in parentheses goes to the end and the last word to the front. With no
    // given name the comma still stands, as in "Smith, (12)". Without parentheses the text is
    // returned unchanged.
    ExpectMaps(Globals::FormatMRCAName, {{"(12) John Smith", "Smith, John (12)"},
                                         {"(x) First Middle Last", "Last, First Middle (x)"},
                                         {"(12) Smith", "Smith, (12)"},
                                         {"(12)", "(12)"},
                                         {"John Smith", "John Smith"},
                                         {"", ""}});
}

TEST_F(Names, FiltersRemoveStrayCharactersAndCollapseBlanks) {
    EXPECT_EQ(Globals::toFilteredName("  O'Brien*   Jr  "), "OBrien Jr");
    // Removed characters leave no blank behind, so their neighbours join up.
    EXPECT_EQ(Globals::toFilteredName("\"Kit\\123\""), "Kit123");

    // Runs such as ggf are cut in either case and also inside a word, so Eggfield becomes Eield,
    // while a plain gf stays. Digits go but the parentheses around them remain.
    ExpectMaps(Globals::toFilteredAhnentafelName, {{"3ggf John Smith 1850", "John Smith"},
                                                   {"GGM Mary Jones", "Mary Jones"},
                                                   {"Mary (1850)", "Mary ()"},
                                                   {"gggggggf Adam", "g Adam"},
                                                   {"gf John", "gf John"},
                                                   {"{Anna} $Maria+ ?*", "Anna Maria"},
                                                   {"Eggfield", "Eield"}});
}

TEST_F(Names, ReformatNamePutsGivenNamesFirst) {
    // Only the first two parts between commas are used, so a third one such as Jr is lost.
    ExpectMaps(Globals::ReformatName, {{"Smith, John", "John Smith"},
                                       {"Smith, John, Jr", "John Smith"},
                                       {"  John Smith ", "John Smith"},
                                       {"Smith,", "Smith"},
                                       {"", ""}});
}

TEST_F(Names, ToInitialsLastNameAbbreviatesAllButTheLastWord) {
    // The text is not trimmed first: a trailing blank makes the last word empty, so in "John Smith
    // " Smith is shortened too and the result is "J S".
    ExpectMaps(Globals::ToInitialsLastName, {{"John Paul Smith", "J P Smith"},
                                             {"Smith", "Smith"},
                                             {" Smith ", "S"},
                                             {"John  Smith", "J Smith"},
                                             {"John Smith ", "J S"},
                                             {"john smith", "j smith"},
                                             {"", ""}});
}

TEST_F(Names, PrivacyIsOffByDefaultAndTheInitialsFormIsChosenByTheApp) {
    EXPECT_EQ(Globals::ToPrivitizedName("John Paul Smith"), "John Paul Smith");
    // Privatize switches the hiding on, and UseInitialsLastName then selects initials instead of
    // the scramble.
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    EXPECT_EQ(Globals::ToPrivitizedName("John Paul Smith"), "J P Smith");
}

// Here y counts as a consonant, and so does anything else outside the five vowels, such as é, a
// digit or a hyphen.
bool IsVowel(QChar c) { return QString("aeiou").contains(c, Qt::CaseInsensitive); }

bool IsEnglishLetter(QChar c) {
    const char16_t u = c.toLower().unicode();
    return u >= 'a' && u <= 'z';
}

// The scramble keeps the shape of the name: its blanks and the lengths of its
// words; it gives only letters, a vowel where the name has one and a consonant
// elsewhere, each word starting with a capital.
void ExpectScrambleShape(const QString& name, const QString& scrambled) {
    const std::string context = name.toStdString() + " -> " + scrambled.toStdString();
    // The length must match before the loop reads both texts at the same index. A failed ASSERT
    // leaves only this function, not the calling test.
    ASSERT_EQ(scrambled.size(), name.size()) << context;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = scrambled.at(i);
        if (name.at(i) == ' ') {
            EXPECT_EQ(c, QChar(' ')) << context;
            continue;
        }
        EXPECT_TRUE(IsEnglishLetter(c)) << context;
        EXPECT_EQ(IsVowel(c), IsVowel(name.at(i))) << context << " at " << i;
        // Only a blank starts a new word. "O'Brien-Smith" is one word with a single capital, and
        // its apostrophe and hyphen are expected to become small consonants.
        const bool wordStart = i == 0 || name.at(i - 1) == ' ';
        EXPECT_EQ(c.isUpper(), wordStart) << context << " at " << i;
    }
}

TEST_F(Names, ScrambleKeepsTheShapeOfTheNameAndVariesFromCallToCall) {
    App::Options.Privatize = true;
    const QString names[] = {"John Paul Smith",
                             "O'Brien-Smith  Jr. 3rd",
                             " Anna ",
                             "X",
                             QString::fromUtf8("mary-ann #42 (née) jones"),
                             "aaaa eeee",
                             "bbbb AEIOU xyz"};
    for (const QString& name : names) {
        for (int i = 0; i < 10; ++i) ExpectScrambleShape(name, Globals::ToPrivitizedName(name));
    }

    QSet<QString> forms;
    // The set drops repeats, so a scramble that was fixed for each name would leave exactly one
    // form.
    for (int i = 0; i < 20; ++i) forms.insert(Globals::ToPrivitizedName("Johnathan Smithson"));
    EXPECT_GT(forms.size(), 1);
}

TEST_F(Names, ScrambleNeverShowsAStoredWordOfTwoLettersOrMore) {
    App::Options.Privatize = true;
    // Short words draw their own letters back often enough to show up in a
    // few thousand tries.
    for (const QString& name : {QString("Ann Moe"), QString("Bo Li Lee"), QString("Eve")}) {
        // Bo has 21 consonants times 5 vowels, or 105 possible forms. If all were equally likely,
        // it would come back about 28 times in 3000 tries.
        for (int i = 0; i < 3000; ++i) {
            const QStringList shown = Globals::ToPrivitizedName(name).split(' ');
            const QStringList words = name.split(' ');
            // Words are paired by position, which works because the scramble keeps the blanks. The
            // comparison ignores case, as the scramble sets its own capitals.
            for (qsizetype w = 0; w < words.size(); ++w)
                ASSERT_NE(shown.at(w).toLower(), words.at(w).toLower()) << name.toStdString();
        }
    }
}

}  // namespace
