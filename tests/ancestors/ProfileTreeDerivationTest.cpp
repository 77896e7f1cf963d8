/*
 * Checks the values derived for a row of the ancestor tree: sex, generation, side and X flags from
 * the number and the child's row, then the names, which come from hand-adding or from pasted
 * cells. The rows are plain values passed from call to call, with no database behind them. They
 * are built from number 1 upwards, since a parent is derived from the finished row of its child, n
 * / 2.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "ancestors/ProfileTree.h"
#include "support/QtPrinters.h"

namespace {

// Numbers 1 to 7 derived one above the other, as hand-adding builds them.
QMap<qint64, ProfileTreeRow> FirstThreeGenerations(bool isMale) {
    QMap<qint64, ProfileTreeRow> rows;
    rows[1] = ProfileTree::DeriveAncestorRow(1, 1, nullptr, isMale);
    // Ascending order has the child ready before its parents. The last argument counts for number
    // 1 alone; above it even numbers are men and odd ones women, so false does for both trees.
    for (qint64 n = 2; n <= 7; ++n)
        rows[n] = ProfileTree::DeriveAncestorRow(1, n, &rows[n / 2], false);
    return rows;
}

// Turns the two flags into letters, M before P, so that one string comparison covers both.
QString XFlags(const ProfileTreeRow& row) {
    return QString(row.isXM ? "M" : "") + (row.isXP ? "P" : "");
}

QString Sides(const ProfileTreeRow& row) {
    return QString(row.isPaternal ? "P" : "") + (row.isMaternal ? "M" : "");
}

TEST(ProfileTreeDerivation, XPathSidesSexAndGenerationOfTheFirstThreeGenerations) {
    struct Case {
        qint64 n;
        const char* male;    // X flags under a male profile person
        const char* female;  // under a female one
        const char* sides;
        const char* sex;
        qint64 generation;
    };
    // A man gets his X from his mother alone, so a father is on the path only when the child is a
    // woman. Under a man, 2, 4 and 5 have no flag; under a woman 2 has both, 5 has P, and 4 has
    // none because 2 is a man.
    const Case cases[] = {{1, "M", "MP", "PM", nullptr, 0}, {2, "", "MP", "P", "M", 1},
                          {3, "M", "M", "M", "F", 1},       {4, "", "", "P", "M", 2},
                          {5, "", "P", "P", "F", 2},        {6, "M", "M", "M", "M", 2},
                          {7, "M", "M", "M", "F", 2}};
    const QMap<qint64, ProfileTreeRow> male = FirstThreeGenerations(true);
    const QMap<qint64, ProfileTreeRow> female = FirstThreeGenerations(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(XFlags(male[c.n]), c.male);
        EXPECT_EQ(XFlags(female[c.n]), c.female);
        EXPECT_EQ(Sides(male[c.n]), c.sides);
        EXPECT_EQ(male[c.n].Generation, c.generation);
        EXPECT_EQ(male[c.n].Seq, c.n);
        // Number 1 has no fixed sex; it is checked for each tree below the loop.
        if (c.sex) {
            EXPECT_EQ(male[c.n].Sex, c.sex);
        }
    }
    EXPECT_EQ(male[1].Sex, "M");
    EXPECT_EQ(female[1].Sex, "F");
}

TEST(ProfileTreeDerivation, ChildSexDecidesAFathersXPathAndIgnoresCase) {
    // Starts as a woman at number 1 to have both X flags set, then becomes number 6 on the
    // maternal side; after that only Sex varies.
    ProfileTreeRow child = ProfileTree::DeriveAncestorRow(1, 1, nullptr, false);
    child.Seq = 6;
    child.isPaternal = false;
    for (const auto& [sex, fatherX] : {std::pair{"f", "MP"}, {"M", ""}, {"X", ""}, {"", ""}}) {
        SCOPED_TRACE(sex);
        child.Sex = sex;
        EXPECT_EQ(XFlags(ProfileTree::DeriveAncestorRow(1, 12, &child, false)), fatherX);
        // A mother keeps her own rule whatever the child's sex.
        EXPECT_EQ(XFlags(ProfileTree::DeriveAncestorRow(1, 13, &child, false)), "M");
    }
}

TEST(ProfileTreeDerivation, HandAddedNamesFromTheProfileNameAndTheChild) {
    struct Case {
        const char* profileName;
        const char* surname;
        const char* name;
    };
    // The last word is the surname and is cut from the name where it is first found: "Johnson
    // John" becomes "son John". A single word is all surname, with nothing after the comma.
    for (const Case& c :
         {Case{"Mary Ann Smith", "Smith", "Smith, Mary Ann"}, Case{"Mary", "Mary", "Mary, "},
          Case{"Johnson John", "John", "John, son John"}}) {
        SCOPED_TRACE(c.profileName);
        ProfileTreeRow root = ProfileTree::DeriveAncestorRow(1, 1, nullptr, false);
        ProfileTree::SetHandAddedNames(root, c.profileName, nullptr);
        EXPECT_EQ(root.Surname, c.surname);
        EXPECT_EQ(root.Name, c.name);
        EXPECT_EQ(root.StandardSurname, c.surname);
    }

    QMap<qint64, ProfileTreeRow> rows = FirstThreeGenerations(false);
    ProfileTree::SetHandAddedNames(rows[1], "Mary Ann Smith", nullptr);
    // The order matters, as 6 builds on the name of 3. A father takes over his child's surname and
    // a mother gets none, so 6 takes the empty one from 3.
    for (qint64 n : {2, 3, 6}) ProfileTree::SetHandAddedNames(rows[n], {}, &rows[n / 2]);
    EXPECT_EQ(rows[2].Name, "Smith, Mary Ann, father");
    EXPECT_EQ(rows[2].Surname, "Smith");
    EXPECT_EQ(rows[2].StandardSurname, "Smith");
    EXPECT_EQ(rows[3].Name, "Smith, Mary Ann, mother");
    EXPECT_EQ(rows[3].Surname, "");
    EXPECT_EQ(rows[3].StandardSurname, "");
    EXPECT_EQ(rows[6].Name, "Smith, Mary Ann, mother, father");
    EXPECT_EQ(rows[6].Surname, "");
    EXPECT_EQ(rows[6].StandardSurname, "");
}

TEST(ProfileTreeDerivation, PastedNamesKeepTheRemainderUntrimmed) {
    struct Case {
        const char* nameCell;
        const char* surnameCell;
        const char* surname;
        const char* name;
    };
    // The surname is cut out whatever its case and the blanks around it stay: "Smith John" leaves
    // " John", hence two blanks after the comma. An empty surname cell gives "_____".
    for (const Case& c : {Case{"John Smith", "Smith", "Smith", "Smith, John "},
                          Case{"Smith John", "Smith", "Smith", "Smith,  John"},
                          Case{"Mary", "", "_____", "_____, Mary"},
                          Case{"john SMITH", "Smith", "Smith", "Smith, john "}}) {
        SCOPED_TRACE(c.nameCell);
        TreeListRow pasted;
        // "Smyth" differs from the surname cells above, so the check below shows that
        // StandardSurname is copied from its own cell.
        pasted.Cells = {"12",   c.nameCell, "1850", "Ohio",  "1900",
                        "Iowa", "",         "",     "Smyth", c.surnameCell};
        ProfileTreeRow row;
        ProfileTree::SetPastedValues(row, pasted);
        EXPECT_EQ(row.Surname, c.surname);
        EXPECT_EQ(row.Name, c.name);
        EXPECT_EQ(row.StandardSurname, "Smyth");
        EXPECT_EQ(
            QStringList({row.Birth_Date, row.Birth_Location, row.Death_Date, row.Death_Location}),
            QStringList({"1850", "Ohio", "1900", "Iowa"}));
    }
}

TEST(ProfileTreeDerivation, GenerationOfANumber) {
    // The generation is the number of halvings down to 1, so it steps up at each power of two:
    // 32767 is 2^15 - 1 and gives 14, 32768 gives 15.
    for (const auto& [n, generation] : {std::pair<qint64, qint64>{1, 0},
                                        {2, 1},
                                        {3, 1},
                                        {7, 2},
                                        {8, 3},
                                        {32767, 14},
                                        {32768, 15},
                                        {65535, 15},
                                        {65536, 16}}) {
        EXPECT_EQ(ProfileTree::GenerationOf(n), generation) << n;
    }
}

}  // namespace
