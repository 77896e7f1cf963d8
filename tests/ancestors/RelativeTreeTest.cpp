/*
 * Exercises the ancestor tree of a relative in two layers: pure functions over lists of numbers,
 * texts and names, then functions that change the Ahnentafel and Relatives tables. Both rest on
 * the same numbering, where person n has father 2n and mother 2n + 1, so halving leads down to the
 * child and doubling leads up to the parents. The pure tests compare tables of cases with marked
 * rows, keys or match grades. The store tests insert rows through the fixture, run one operation
 * and read the tables back, usually with a second relative present to show that the operation
 * stays within its own tree.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "ancestors/RelativeTree.h"
#include "common/RecordFixture.h"
#include "db/DatabaseError.h"

namespace {

using namespace RelativeTree;

QVector<double> Numbers(std::initializer_list<double> numbers) { return numbers; }

// The numbers of the rows marked.
QVector<double> Marked(const QVector<double>& numbers, const QVector<bool>& marked) {
    QVector<double> taken;
    for (int row = 0; row < numbers.size(); ++row)
        if (marked[row]) taken.append(numbers[row]);
    return taken;
}

// Gives -1 for a number that is not listed, so each case has to select a number from its own list.
int RowOf(const QVector<double>& numbers, double number) { return int(numbers.indexOf(number)); }

// DirectLine joins the walk down to person 1 with the walk up through the ancestors, while
// WithAncestors makes only the walk up. For 5 the way down is 5, 2, 1 and the way up is 10, 11,
// then 20 to 23, so 3 and 4 stay unmarked in both views.
TEST(RelativeTreeWalksTest, DirectLineAndAncestorViewsMarkTheRightRows) {
    const QVector<double> tree = Numbers({1, 2, 3, 4, 5, 10, 11, 20, 21, 22, 23});
    struct Case {
        QVector<double> listed;
        double selected;
        QVector<double> directLine;
        QVector<double> withAncestors;
    };
    // Zero and negative numbers mark only their own row: doubling or halving them must not reach
    // another person or loop.
    const Case cases[] = {
        {tree, 5, {1, 2, 5, 10, 11, 20, 21, 22, 23}, {5, 10, 11, 20, 21, 22, 23}},
        {Numbers({1, 2}), 1, {1, 2}, {1, 2}},
        {Numbers({1, 2, 3, 4, 5, 6, 7}), 3, {1, 3, 6, 7}, {3, 6, 7}},
        {Numbers({1, 2, 4}), 2, {1, 2, 4}, {2, 4}},
        // A fraction matches no whole number; the walks end below 1.
        {Numbers({1, 2, 4.5, 5}), 2, {1, 2, 5}, {2, 5}},
        {Numbers({0, 1, 2, 3}), 0, {0}, {0}},
        {Numbers({-3, 1, 2, 3}), -3, {-3}, {-3}},
    };
    for (const Case& c : cases) {
        const int row = RowOf(c.listed, c.selected);
        EXPECT_EQ(Marked(c.listed, DirectLine(c.listed, row)), c.directLine) << c.selected;
        EXPECT_EQ(Marked(c.listed, WithAncestors(c.listed, row)), c.withAncestors) << c.selected;
    }
}

// A man passes on the path only to his mother, a woman to both parents. Starting male, 1 leads to
// 3, 3 to 6 and 7, then 6 only to 13 but 7 to 14 and 15. Starting female, 1 also leads to 2, and 2
// only to 5. Above the first person an even number is a man and an odd one a woman, so the flag
// matters just for person 1.
TEST(RelativeTreeWalksTest, TheXPathFollowsTheInheritanceAndStopsAtAGap) {
    auto texts = [](int last, QSet<int> missing = {}) {
        QStringList cells;
        for (int number = last; number >= 1; --number)  // listed in any order
            if (!missing.contains(number)) cells.append(QString::number(number));
        return cells;
    };
    auto kept = [](const QStringList& cells, bool male) {
        const QVector<bool> onPath = XPath(cells, male);
        QSet<int> numbers;
        for (int row = 0; row < cells.size(); ++row)
            if (onPath[row]) numbers.insert(cells[row].toInt());
        return numbers;
    };
    EXPECT_EQ(kept(texts(7), true), QSet<int>({1, 3, 6, 7}));
    EXPECT_EQ(kept(texts(7), false), QSet<int>({1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(kept(texts(15), true), QSet<int>({1, 3, 6, 7, 13, 14, 15}));
    // With 3 unlisted, its parents 6 and 7 are listed but cannot be reached, so the path ends at
    // 1.
    EXPECT_EQ(kept(texts(15, {3}), true), QSet<int>({1}));
    EXPECT_EQ(kept(texts(7, {1}), false), QSet<int>());
    EXPECT_EQ(kept({"0", "-2", "x", "1", "3"}, true), QSet<int>({1, 3}));

    // A row is found by its number only through a plain decimal text, the
    // first of a repeated one; any text walks on from its whole number.
    auto keptRows = [](const QStringList& cells, bool male) {
        const QVector<bool> onPath = XPath(cells, male);
        QVector<int> rows;
        for (int row = 0; row < cells.size(); ++row)
            if (onPath[row]) rows.append(row);
        return rows;
    };
    EXPECT_EQ(keptRows({"1", "03", "3", "7"}, true), QVector<int>({0, 2, 3}));
    EXPECT_EQ(keptRows({"1", "3", "3", "7"}, true), QVector<int>({0, 1}));
    EXPECT_EQ(keptRows({"1", "3.5", "7"}, true), QVector<int>({0}));
    EXPECT_EQ(keptRows({"1.5", " 3", "3", "6"}, false), QVector<int>({0, 2, 3}));
}

// A key is the lower-case name with given names first, then the birth year and the death year,
// each after a tilde and empty when unknown. The surname is split off at a comma followed by a
// space, so "Smith,John" gives no key at all. Parts after a second comma, such as "Jr" or
// "father", are dropped, and from a full date only the year is kept.
TEST(RelativeTreeNamesTest, ProfileKeysTurnStoredNamesGivenNamesFirst) {
    struct Case {
        QString name, born, died;
        std::optional<QString> key;
    };
    const Case cases[] = {
        {"Smith, John William", "12 Mar 1850", "", "john william smith~1850~"},
        {"Smith, John, father", "", "", "john smith~~"},
        {"Smith,  John ", "1850-03-12", "3/4/1901", "john smith~1850~1901"},
        {"Smith John", "1850", "", std::nullopt},
        {"Smith,John", "1850", "", std::nullopt},
        {"Smith, ", "", "", "smith~~"},
        {"Smith, John, Jr, father", "", "1901", "john smith~~1901"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileAncestorKey(c.name, c.born, c.died), c.key) << c.name.toStdString();
}

// Bold means name and years agree, Plain that only the name does, and Absent that no usable key
// has the name. One close year is enough: 1849 is 11 years from 1860, but death in 1900 is 9 from
// 1909, so the second case is Bold. The third is Plain although the later key 1850~1900 would fit,
// because only the first key of a name is consulted.
TEST(RelativeTreeNamesTest, ListedNamesMeetTheProfileByNameAndYears) {
    // A key needs exactly three parts between tildes. "broken" has two and "four" has four, so
    // neither can be matched even where the name and birth year agree.
    const QStringList keys = {"john smith~1860~1909", "mary jones~~",         "broken~1850",
                              "four~1850~1900~1",     "john smith~1850~1900", "ann lee~1700~1900"};
    struct Case {
        ListedPerson person;
        NameMatch match;
    };
    const Case cases[] = {
        {{"John Smith", 1850, 0}, NameMatch::Bold},      // first key counts: born 10 apart
        {{"JOHN SMITH", 1849, 1900}, NameMatch::Bold},   // died 9 apart
        {{"John Smith", 1849, 1899}, NameMatch::Plain},  // died 10 apart
        {{"Mary Jones", 0, 0}, NameMatch::Bold},         // no years on both sides
        {{"Ann Lee", 1800, 1950}, NameMatch::Plain},
        {{"Broken", 1850, 0}, NameMatch::Absent},
        {{"Four", 1850, 1900}, NameMatch::Absent},
        {{"Sam Smith", 1850, 1900}, NameMatch::Absent},
    };
    QVector<ListedPerson> persons;
    // The persons are matched in one call, and the results come back in the order of the persons,
    // so one index serves both lists.
    for (const Case& c : cases) persons.append(c.person);
    const QVector<NameMatch> matches = MatchProfileNames(persons, keys);
    for (int i = 0; i < persons.size(); ++i)
        EXPECT_EQ(matches[i], cases[i].match) << persons[i].name.toStdString() << " " << i;
}

// The placeholders are removed from the end, repeatedly and in any letter case. A name that merely
// begins with the same letters, such as "Fatherly", stays whole.
TEST(RelativeTreeNamesTest, ParentPlaceholdersAreStrippedBeforeTheSurname) {
    EXPECT_EQ(WithoutParentPlaceholders("John Smith, father"), "John Smith");
    EXPECT_EQ(WithoutParentPlaceholders("John Smith, mother, Father "), "John Smith");
    EXPECT_EQ(WithoutParentPlaceholders("Fatherly Jones"), "Fatherly Jones");
}

// Gives the store tests two relatives, of which the second mostly serves as a bystander whose rows
// must survive what is done to the first.
class RelativeTreeStoreTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1, 2});
    }
    // Returns the new row's Id, which is separate from the person's number in the tree.
    static qint64 Person(qint64 relative, qint64 number, const QString& name = {}) {
        return Add("Ahnentafel", {{"RelativeId", relative}, {"Sequence", number}, {"Name", name}});
    }
    static QVector<qint64> Stored(qint64 relative) {
        // Sorted by number, so the insertion order does not matter and a repeated number shows up
        // twice.
        return Ids("SELECT Sequence FROM Ahnentafel WHERE RelativeId = ? ORDER BY Sequence",
                   {relative});
    }
    static QString RelativeText(qint64 relative, const QString& column) {
        // The column name is joined into the SQL because a placeholder can bind only a value; pass
        // fixed column names only.
        return Read("SELECT " + column + " FROM Relatives WHERE Id = ?", {relative}).toString();
    }
};

// The ancestors of n fill one unbroken range of numbers per generation: 2n to 2n + 1, then 4n to
// 4n + 3, and so on. For 3 these are 6-7, 12-15 and 24-31, so 32, on the father's side, stays.
// With ancestorsOnly the person's own row is kept as well. Because rows go by number, both copies
// of a repeated 4 are deleted, and person 0 removes nothing.
TEST_F(RelativeTreeStoreTest, RemovalsDeleteByNumberRangesAlsoWhatNoListShows) {
    struct Case {
        QVector<qint64> tree;
        qint64 person;
        bool ancestorsOnly;
        QVector<qint64> left;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 10}, 2, true, {1, 2, 3, 6, 7}},
        {{1, 2}, 1, true, {1}},
        {{1, 2, 3, 6, 7, 12, 15, 24, 31, 32}, 3, false, {1, 2, 32}},
        {{1, 2, 3}, 0, false, {1, 2, 3}},
        {{1, 2, 4, 4}, 2, true, {1, 2}},
    };
    for (const Case& c : cases) {
        App::db->Execute("DELETE FROM Ahnentafel");
        // Stays -1 where the tree does not hold the person, as in the case of person 0.
        qint64 personId = -1;
        for (const qint64 number : c.tree) {
            const qint64 id = Person(1, number);
            if (number == c.person) personId = id;
        }
        // The other tree gets a number that lies in the range being deleted for persons above 0,
        // so a deletion that ignored the relative would take it too.
        Person(2, 2 * c.person);
        RemoveAncestors(1, c.person, personId, c.ancestorsOnly);
        EXPECT_EQ(Stored(1), c.left) << c.person;
        EXPECT_EQ(Stored(2), QVector<qint64>({2 * c.person})) << "another tree stays";
    }
}

// Refusing number 5 alone shows that the deletion is all or nothing: 4 must be back as well. The
// error passes on to the caller, who has to handle it.
TEST_F(RelativeTreeStoreTest, ARemovalThatFailsLeavesTheTreeWhole) {
    for (const qint64 number : {1, 2, 4, 5}) Person(1, number);
    App::db->Execute(
        "CREATE TRIGGER refuse_five BEFORE DELETE ON Ahnentafel WHEN old.Sequence = 5 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(RemoveAncestors(1, 2, -1, true), DatabaseError);
    EXPECT_EQ(Stored(1), QVector<qint64>({1, 2, 4, 5}));
}

// The surname is the last word once the placeholder is set aside, so the father gets "Smith" and
// not "father", while his stored name keeps the placeholder. Stray characters such as the asterisk
// and the digit are removed from the name itself.
TEST_F(RelativeTreeStoreTest, CleanupGivesSurnamesButNeverFatherOrMother) {
    const qint64 child = Person(1, 1, "John* Smith2");
    const qint64 father = Person(1, 2, "John Smith, father");
    const qint64 mother = Person(1, 3, "John Smith, mother");
    const qint64 other = Person(2, 1, "Ann Lee");
    CleanupNames(1);
    auto row = [](qint64 id) {
        const RowSet rows =
            App::db->Query("SELECT Name, Surname FROM Ahnentafel WHERE Id = ?", {id});
        return rows.Text("Name") + "|" + rows.Text("Surname");
    };
    EXPECT_EQ(row(child), "John Smith|Smith");
    EXPECT_EQ(row(father), "John Smith, father|Smith");
    EXPECT_EQ(row(mother), "John Smith, mother|Smith");
    EXPECT_EQ(row(other), "Ann Lee|");
}

// An entry is the surname, a comma and a space, the name without the surname, and the known years.
// The surname is cut out as plain text in any letter case and wherever it occurs, which turns
// "Smithson" into "son". Cutting it from "John Smith" leaves "John " with its space, hence two
// spaces before "b. 1850" but one after "Mary Jones". Years of 0 or below are left out.
TEST_F(RelativeTreeStoreTest, SummaryListsFollowTheEntryFormat) {
    struct Case {
        QString name, surname;
        qint64 born, died;
        QString entry;
    };
    const Case cases[] = {
        {"John Smith", "Smith", 1850, 1910, "Smith, John  b. 1850 d. 1910"},
        {"John Smith", "Smith", 0, 0, "Smith, John"},
        {"John SMITH", "Smith", 0, 1901, "Smith, John  d. 1901"},
        {"Mary Jones", "", 1802, 0, ", Mary Jones b. 1802"},
        {"Smithson Jones", "Smith", 0, 0, "Smith, son Jones"},
        {"Smith", "Smith", 0, 0, "Smith,"},
        {"", "", 1850, 0, ",  b. 1850"},
        {"Smith John Smith", "Smith", 0, 0, "Smith,  John"},
        {"Jo Doe", "Doe", -1, 0, "Doe, Jo"},
        {"", "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        App::db->Execute("DELETE FROM Ahnentafel");
        // The marker shows whether the list was written: a person without name, surname and years
        // yields no entry, and an empty list leaves the old text in place.
        App::db->Execute("UPDATE Relatives SET Ancestor_List = 'old'");
        Add("Ahnentafel", {{"RelativeId", 1},
                           {"Sequence", 1},
                           {"Name", c.name},
                           {"Surname", c.surname},
                           {"BirthYear", c.born},
                           {"DeathYear", c.died}});
        UpdateLists(1);
        EXPECT_EQ(RelativeText(1, "Ancestor_List"), c.entry.isEmpty() ? "old" : c.entry)
            << c.name.toStdString();
    }
}

// Entries that differ only in letter case or outer spaces are merged, and the lists are then
// sorted. Birth and death places go into one list, joined with colons, while surnames and
// ancestors are joined with semicolons.
TEST_F(RelativeTreeStoreTest, SummaryListsKeepTheFirstFormAndOldTextsOfEmptyLists) {
    App::db->Execute(
        "UPDATE Relatives SET Surname_List = 'OldS', Family_Locations = 'OldF', Ancestor_List = "
        "'OldA'");
    Add("Ahnentafel", {{"RelativeId", 1},
                       {"Sequence", 5},
                       {"Name", "Jo Smith"},
                       {"Surname", "SMITH"},
                       {"BirthPlace", "Leeds"},
                       {"DeathPlace", "Boston"}});
    // This row has the lower number but was added later, so the spelling of the row before it
    // wins: "SMITH" and "Boston".
    Add("Ahnentafel", {{"RelativeId", 1},
                       {"Sequence", 1},
                       {"Name", "Jo Smith"},
                       {"Surname", " Smith"},
                       {"BirthPlace", "boston "}});
    Add("Ahnentafel",
        {{"RelativeId", 1}, {"Sequence", 2}, {"Name", "Al Jones"}, {"Surname", "Jones"}});
    Add("Ahnentafel", {{"RelativeId", 2}, {"Sequence", 1}, {"Name", "Nobody"}});
    UpdateLists(1);
    EXPECT_EQ(RelativeText(1, "Surname_List"), "Jones;SMITH");
    EXPECT_EQ(RelativeText(1, "Family_Locations"), "Boston:Leeds");
    EXPECT_EQ(RelativeText(1, "Ancestor_List"), "Jones, Al;SMITH, Jo");
    // The only person here has no surname and no places, so those two lists keep their old texts
    // while the ancestor list is written.
    UpdateLists(2);
    EXPECT_EQ(RelativeText(2, "Surname_List"), "OldS");
    EXPECT_EQ(RelativeText(2, "Family_Locations"), "OldF");
    EXPECT_EQ(RelativeText(2, "Ancestor_List"), ", Nobody");
    // An unknown relative is no error, and no row is created for it.
    UpdateLists(99);
    EXPECT_EQ(Count("Relatives", "Id = 99"), 0);
}

// A stored name without a comma gives no key and is left out, but equal persons keep a key each,
// so the list's positions do not line up with the rows.
TEST_F(RelativeTreeStoreTest, ProfileKeysComeInStoredOrder) {
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Name", "NoComma"}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Name", "Smith, John"}, {"Birth_Date", "1850"}});
    Add("ProfileAhnentafel", {{"ProfileId", 2}, {"Name", "Lee, Ann"}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Name", "Smith, John"}, {"Birth_Date", "1850"}});
    EXPECT_EQ(ProfileAncestorKeys(1), QStringList({"john smith~1850~", "john smith~1850~"}));
    EXPECT_TRUE(ProfileAncestorKeys(3).isEmpty());
}

// Names read straight from the rows meet the listed persons exactly as the keys do.
TEST_F(RelativeTreeStoreTest, ProfileNamesMatchAsTheirKeysDo) {
    // Within this test the local type hides the fixture's Stored function.
    struct Stored {
        QString name, born, died;
    };
    // The tilde in "Til~de" gives its key a part too many, so that name can match nobody. The name
    // ", " gives an empty name without years, which a listed person with no name and no years does
    // meet.
    const Stored stored[] = {
        {"O'Brien, Seán", "3 Mar 1850", ""},
        {"ÖLUND,   Åsa  Maria, Jr", "1901", "1970"},
        {"  Smith ,  \tJohn", "", "1 Jan 1900"},
        {"Til~de, Ann", "1800", ""},
        {"Lee, Tom", "18~5", ""},
        {"Lee, Tom", "1825", "1880"},
        {"İNCE, ALİ", "1920", ""},
        {", ", "", ""},
        {"NoComma", "1850", ""},
    };
    for (const Stored& person : stored)
        Add("ProfileAhnentafel", {{"ProfileId", 1},
                                  {"Name", person.name},
                                  {"Birth_Date", person.born},
                                  {"Death_Date", person.died}});
    const QVector<ListedPerson> persons = {
        {"Seán O'brien", 1855, 0},
        {"åsa maria ölund", 1890, 1990},
        {"Åsa Maria Ölund", 0, 0},
        {"john smith", 1700, 1905},
        {"\tJohn Smith ", 0, 1900},
        {"Ann Til~de", 1800, 0},
        {"Tom Lee", 1826, 0},
        {"Tom Lee", 1700, 1700},
        {"ali̇ i̇nce", 1920, 0},
        {"ALİ İNCE", 1920, 0},
        {"", 0, 0},
        {"NoComma", 1850, 0},
    };
    const QVector<NameMatch> expected = MatchProfileNames(persons, ProfileAncestorKeys(1));
    EXPECT_EQ(MatchProfileNames(persons, ProfileAncestorNames(1)), expected);
    using enum NameMatch;
    // Spelling the grades out keeps the comparison above from passing when both ways fail alike.
    // Tom Lee of 1826 is Bold through the row born 1825, so the row born "18~5" does not count as
    // his first. Åsa without years is Plain: a missing year does not stand for every year.
    EXPECT_EQ(expected, QVector<NameMatch>({Bold, Plain, Plain, Absent, Absent, Absent, Bold, Plain,
                                            Bold, Bold, Bold, Absent}));
    EXPECT_TRUE(ProfileAncestorNames(3).isEmpty());
}

}  // namespace
