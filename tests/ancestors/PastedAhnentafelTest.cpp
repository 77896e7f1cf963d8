/*
 * Follows pasted ancestor lists from raw text to stored rows. Normalise cleans the text, ReadLine
 * and ReadPersons turn its lines into persons, and RecalcSeq moves their numbers so that pasted
 * person 1 lands on a chosen start. The list then replaces that person's ancestry in a relative's
 * tree or in the profile tree, the two differing in what they accept and how they report failure.
 * Pages of a web tree take a detour through TreePageLines, which writes lines that the same reader
 * understands.
 */
#include <gtest/gtest.h>

#include "ancestors/PastedAhnentafel.h"
#include "ancestors/TreeFixture.h"
#include "common/Surnames.h"
#include "db/DatabaseError.h"

namespace {

using namespace PastedAhnentafel;
using Answer = Platform::Answer;

// Normalise has to come first, since it turns "Birth:" and "Death:" into the "born:" and "died:"
// that mark the parts of a line. Inside the fixture class below, Read means the inherited SQL
// helper instead.
std::optional<Person> Read(const QString& pasted) { return ReadLine(Normalise(pasted)); }

// The persons of a paste in which each line is only a number and a name.
QVector<Person> Numbered(std::initializer_list<qint64> numbers) {
    QString text;
    // Each line also carries a birth and a death: 6 gives "6. Given6 Surname6 born: 1850 Boston
    // died: -1". Later tests count on 1850, on Boston and on -1 being stored as no year.
    for (const qint64 number : numbers)
        text += QString("%1. Given%1 Surname%1 born: 1850 Boston died: -1\n").arg(number);
    return ReadPersons(Normalise(text));
}

TEST(PastedAhnentafelLinesTest, EachLineGivesItsPersonInBothTreesForms) {
    struct Case {
        QString line;
        qint64 number;
        QString name;
        QString surname;
        // -1 stands for a year that the line does not give, here and in died.
        qint64 born;
        QString birthPlace;  // as both trees store it
        qint64 died;
        QString deathPlace;
    };
    // A marker needs a blank after it, so "born:1852" stays in the name. A four-digit year is
    // found anywhere in the date and cut out, which leaves two blanks in "5 Mar  Springfield";
    // without one, the leading 12 is taken as the year. The surname is the last word, passing over
    // a final "Jr", so "Smith, John" yields John and a one-word name yields none. A tab does not
    // end the number, which is why "1.\tJohn Smith" loses its given name.
    const Case cases[] = {
        {"3. Mary Ann Jones born: 1852 Boston, Massachusetts died: 1920 Boston", 3,
         "Mary Ann Jones", "Jones", 1852, "Boston, Massachusetts", 1920, "Boston"},
        {"3 MARY ANN JONES Birth: 1852 Boston Death: 1920", 3, "Mary Ann Jones", "Jones", 1852,
         "Boston", 1920, ""},
        {"4 John born:1852 Smith", 4, "John Born:1852 Smith", "Smith", -1, "", -1, ""},
        {"1.\tJohn Smith", 1, "Smith", "", -1, "", -1, ""},
        {"2 Tom Hill born: 5 Mar 1852 Springfield", 2, "Tom Hill", "Hill", 1852,
         "5 Mar  Springfield", -1, ""},
        {"5 Tom Hill born: 12 Mar Springfield", 5, "Tom Hill", "Hill", 12, "Mar Springfield", -1,
         ""},
        {"6 Ann Lee died: 1900 Leeds", 6, "Ann Lee", "Lee", -1, "", 1900, "Leeds"},
        {"7 Ann Lee born: 1801 York", 7, "Ann Lee", "Lee", 1801, "York", -1, ""},
        {"8 John Smith Jr. (Jack)", 8, "John Smith Jr Jack", "Jack", -1, "", -1, ""},
        {"9 John Smith Jr.", 9, "John Smith Jr", "Smith", -1, "", -1, ""},
        {"10 Smith, John", 10, "Smith John", "John", -1, "", -1, ""},
        {"11 Private", 11, "Private", "", -1, "", -1, ""},
        {"12.5 Ann Ray", 125, "Ann Ray", "Ray", -1, "", -1, ""},
        {"32767 Ann Ray", 32767, "Ann Ray", "Ray", -1, "", -1, ""},
        {"13", 13, "", "", -1, "", -1, ""},
        {"14 Jo \"Bo\" Doe born: 1850 United States of America", 14, "Jo Bo Doe", "Doe", 1850,
         "USA", -1, ""},
    };
    for (const Case& c : cases) {
        const std::optional<Person> person = Read(c.line);
        ASSERT_TRUE(person) << c.line.toStdString();
        EXPECT_EQ(person->number, c.number) << c.line.toStdString();
        EXPECT_EQ(person->name, c.name) << c.line.toStdString();
        EXPECT_EQ(person->surname, c.surname) << c.line.toStdString();
        EXPECT_EQ(person->born, c.born) << c.line.toStdString();
        EXPECT_EQ(person->died, c.died) << c.line.toStdString();
        // The row takes its number from the second argument, 40, and not from the person, because
        // pasted numbers may be moved before they are stored.
        const TreeListRow row = ProfileRow(*person, 40);
        EXPECT_EQ(row.Text(TreeListRow::Number), "40");
        EXPECT_EQ(row.Text(TreeListRow::BirthPlace), c.birthPlace) << c.line.toStdString();
        EXPECT_EQ(row.Text(TreeListRow::DeathPlace), c.deathPlace) << c.line.toStdString();
        EXPECT_EQ(row.Text(TreeListRow::Born), QString::number(c.born));
        EXPECT_EQ(row.Text(TreeListRow::Died), QString::number(c.died));
    }
}

TEST(PastedAhnentafelLinesTest, LinesWithoutANumberFromOneTo32767AreSkipped) {
    // The number must open the line: a leading blank, "#" or "-" rules it out. 32768 is the first
    // number too high, and the last but one of these lines has its digits only at the end, where
    // they do not count.
    for (const QString line : {"", " 1 John Smith", "0. John", "-2 John", "32768 John", "#1 John",
                               "John Smith 1850", "99999999999999999999 John"})
        EXPECT_FALSE(Read(line)) << line.toStdString();
}

// A date or place without its marker would be read as the name and surname.
TEST(PastedAhnentafelLinesTest, TheFirstLineWhoseNameHoldsADigitDoesNotFit) {
    // Only the part before the first marker is the name, so years behind "born:" do no harm. A
    // line that gives no person, such as the heading, is passed over even with digits in it. In
    // the third case two lines are unfit and the first is returned.
    const struct {
        QString text;
        std::optional<QString> unfit;
    } cases[] = {
        {"1 Inga Carlsson born: 1950 Stockholm, Sweden\n2. Per died: 1945", std::nullopt},
        {"heading 1950\n1 Inga Carlsson\n3 Smith, John", std::nullopt},
        {"1 Inga Carlsson born: 1950\n2 Per Carlsson 1920 1945\n3 Eva 1921",
         "2 Per Carlsson 1920 1945"},
        {"1 Inga Carlsson 1950 Stockholm, Sweden", "1 Inga Carlsson 1950 Stockholm, Sweden"},
        {"4 John born:1852 Smith", "4 John born:1852 Smith"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstUnfitLine(Normalise(c.text)), c.unfit) << c.text.toStdString();
}

TEST(PastedAhnentafelLinesTest, TheTextIsNormalisedBeforeItIsCutIntoLines) {
    // Quotes, "*", "/" and "?" become blanks before runs of blanks shrink to one, so C*D/E?F falls
    // into four words. The tab is kept, and a carriage return at the very end leaves no empty line
    // behind.
    EXPECT_EQ(Normalise("1 A\t\"B\"   C*D/E?F  united STATES\r\n2 x BIRTH: y Death: z\r"),
              "1 A\t B C D E F USA\n2 x born: y died: z");
    // Two of the five lines give nobody: the empty one and " 2. Skipped", which starts with a
    // blank.
    const QVector<Person> persons =
        ReadPersons(Normalise("1. Jo Smith\r\n\r\n 2. Skipped\r\n3. Ann Lee\r\n3. Ann Ray"));
    ASSERT_EQ(persons.size(), 3);
    EXPECT_EQ(persons[0].name, "Jo Smith") << "no carriage return left in the name";
    EXPECT_EQ(persons[2].name, "Ann Ray") << "a repeated number gives a second person";
}

TEST(PastedAhnentafelLinesTest, TheProfileRowCarriesTheCleanedAndTheStandardSurname) {
    Person person;
    person.name = "Jo O'neil";
    // The first letter is raised and the marks are dropped, but the apostrophe stays and the
    // letter after it is not raised.
    person.surname = "o'neil?,_";
    const TreeListRow row = ProfileRow(person, 1);
    EXPECT_EQ(row.Cells.size(), 13);
    EXPECT_EQ(row.Text(TreeListRow::Surname), "O'neil");
    EXPECT_EQ(row.Text(TreeListRow::StandardSurname), Globals::ToStdSurname("O'neil?,_"));
    EXPECT_EQ(row.Text(TreeListRow::Born), "-1");
}

TEST(PastedAhnentafelNumbersTest, RenumberingPutsPastedPersonOneOnTheStartingNumber) {
    struct Case {
        qint64 start;
        QVector<qint64> pasted;
        QVector<qint64> target;
    };
    // The highest bit of the pasted number is replaced by the start. For start 5 and pasted 6, the
    // highest power of two is 4, so the result is 5 * 4 + (6 - 4) = 22. From 2^62 one doubling
    // already passes the qint64 range, and -1 says so.
    const Case cases[] = {
        {5, {1, 2, 3, 4, 6, 7}, {5, 10, 11, 20, 22, 23}},
        {6, {1, 2, 3, 4, 7}, {6, 12, 13, 24, 27}},
        {1, {1, 2, 3, 1000, 32767}, {1, 2, 3, 1000, 32767}},
        {qint64(1) << 62, {1, 2, 4}, {qint64(1) << 62, -1, -1}},
    };
    for (const Case& c : cases)
        for (int at = 0; at < c.pasted.size(); ++at)
            EXPECT_EQ(RecalcSeq(c.pasted[at], c.start), c.target[at]) << c.start << " " << at;
}

// The details of a person sit in the title attribute; the content matters only for the "#" item,
// which holds the number.
QString TreeItem(const QString& title, const QString& content = "x") {
    return "<li title=\"" + title + "\" style=\"color: red\">" + content + "</li>";
}

// Builds the eight items that make one person. Their order and count matter, since the page has
// nothing else to show where a person ends.
QString TreePerson(const QString& given, const QString& surname, const QString& born,
                   const QString& birthPlace, const QString& died, const QString& deathPlace,
                   qint64 seq) {
    return TreeItem(given) + TreeItem(surname) + TreeItem(born) + TreeItem(birthPlace) +
           TreeItem(died) + TreeItem(deathPlace) + TreeItem("#", QString::number(seq)) +
           TreeItem("more");
}

QString TreePage(const QString& items) { return "<html><body><ul>" + items + "</ul></body>"; }

TEST(PastedAhnentafelTreePageTest, EightItemsPerPersonGiveOneLineEachInPageOrder) {
    // The year is picked out of "b. 12 Mar 1850" and put after the place, with the day and month
    // left out. The quote entities vanish from the name.
    const QString john = TreePerson("john &quot;jack&quot;", "SMITH", "b. 12 Mar 1850", "Boston",
                                    "1910", "Leeds", 5);
    // An empty name becomes "Private", but the line is still written, so the number 2 is not lost.
    const QString nameless = TreePerson("", "", "", "", "", "", 2);
    const QString given = TreePerson("ann", "", "abt 1801", "&amp; York", "", "", 3);
    EXPECT_EQ(TreePageLines(TreePage(john)),
              QStringList({"5.  John Jack Smith born:  Boston,  1850 died:  Leeds,  1910"}));
    EXPECT_EQ(TreePageLines(TreePage(john + nameless + given)),
              QStringList({"5.  John Jack Smith born:  Boston,  1850 died:  Leeds,  1910",
                           "2.  Private born:  ,   died:  ,  ",
                           "3.  Ann  born:  &amp; York,  1801 died:  ,  "}));
    // A page without items gives an empty list, which is not the same as the missing value for a
    // page with broken groups of items.
    EXPECT_EQ(TreePageLines("<p>no list</p>"), QStringList());
    EXPECT_EQ(TreePageLines(QString()), QStringList());

    // The line written for a page must be readable as a pasted line, even though its year stands
    // behind the place.
    const std::optional<Person> read = Read(TreePageLines(TreePage(john))->first());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->number, 5);
    EXPECT_EQ(read->name, "John Jack Smith");
    EXPECT_EQ(read->born, 1850);
    EXPECT_EQ(read->died, 1910);
}

TEST(PastedAhnentafelTreePageTest, APageWhoseItemsAreNotWholePersonsGivesNoLineAtAll) {
    const QString person = TreePerson("a", "b", "1850", "c", "1900", "d", 1);
    // One to seven extra items make 9 to 15, none of them a multiple of eight. The whole person at
    // the front is not saved, because a wrong count leaves it unclear which items belong together.
    for (int extra = 1; extra <= 7; ++extra) {
        QString items = person;
        for (int item = 0; item < extra; ++item) items += TreeItem("e");
        EXPECT_FALSE(TreePageLines(TreePage(items))) << extra + 8 << " items";
    }
}

class PastedAhnentafelStoreTest : public TreeFixture {
  protected:
    void SetUp() override {
        TreeFixture::SetUp();
        AddRelatives({1, 2});
    }
    static void Relative(qint64 relative, std::initializer_list<qint64> numbers) {
        // The name "Old" lets a test tell a row that was kept from a pasted one with the same
        // number.
        for (const qint64 number : numbers)
            Add("Ahnentafel", {{"RelativeId", relative}, {"Sequence", number}, {"Name", "Old"}});
    }
    static QVector<qint64> Stored(qint64 relative) {
        return Ids("SELECT Sequence FROM Ahnentafel WHERE RelativeId = ? ORDER BY Sequence",
                   {relative});
    }
    static QString RelativeColumn(const QString& column, qint64 number) {
        return Read("SELECT " + column +
                        " FROM Ahnentafel WHERE RelativeId = 1 AND Sequence = ? ORDER BY Id",
                    {number})
            .toString();
    }
    void Profile(std::initializer_list<qint64> numbers) {
        for (const qint64 number : numbers) AddTreeRow(number);
    }
};

TEST_F(PastedAhnentafelStoreTest, TheRelativeTreeOrOnePersonsAncestryIsReplacedByRanges) {
    struct Case {
        QVector<qint64> before;
        qint64 start;
        std::initializer_list<qint64> pasted;
        QVector<qint64> after;
    };
    // Pasted numbers are moved first: with start 2, the persons 1, 2, 3 become 2, 4, 5. The old
    // rows 2, 4, 5, 8, 10 and 11 all belong to the ancestry of 2 and go, though nothing replaces
    // the last three; 1 and 3 lie outside it and stay.
    const Case cases[] = {
        {{1, 2, 3, 4}, 1, {1, 2}, {1, 2}},
        {{1, 2, 3, 4, 5, 8, 10, 11}, 2, {1, 2, 3}, {1, 2, 3, 4, 5}},
        {{1, 2, 3, 6, 12, 13, 24, 25}, 6, {1, 2, 3, 4, 7}, {1, 2, 3, 6, 12, 13, 24, 27}},
    };
    for (const Case& c : cases) {
        App::db->Execute("DELETE FROM Ahnentafel");
        for (const qint64 number : c.before) Relative(1, {number});
        Relative(2, {1, 2});
        // The result counts the persons left out because their moved number is too high, so 0
        // means that everybody fitted.
        EXPECT_EQ(StoreRelativeTree(1, c.start, Numbered(c.pasted)), 0);
        EXPECT_EQ(Stored(1), c.after) << c.start;
        EXPECT_EQ(Stored(2), QVector<qint64>({1, 2})) << "another relative's tree stays";
        EXPECT_EQ(Count("Ahnentafel", "RelativeId = 1 AND Name = 'Old'"),
                  c.after.size() - qsizetype(c.pasted.size()))
            << "only persons outside the replaced ancestry keep their rows";
    }
}

TEST_F(PastedAhnentafelStoreTest, RelativeRowsKeepTheLaterOfTwoLinesAndCountNumbersTooHigh) {
    const QVector<Person> persons = ReadPersons(Normalise(
        "1 ann ray born: 1850 united states died: -1\n2 First\n2 Bob Ray born: 1820 york\n"
        "4 Too High"));
    EXPECT_EQ(StoreRelativeTree(1, 1, persons), 0);
    EXPECT_EQ(Stored(1), QVector<qint64>({1, 2, 4}));
    EXPECT_EQ(RelativeColumn("Name", 1), "Ann Ray");
    EXPECT_EQ(RelativeColumn("Surname", 1), "Ray");
    EXPECT_EQ(RelativeColumn("BirthPlace", 1), "USA");
    EXPECT_EQ(RelativeColumn("BirthYear", 1), "1850");
    EXPECT_EQ(RelativeColumn("DeathYear", 1), "0") << "no year";
    EXPECT_EQ(RelativeColumn("Name", 2), "Bob Ray") << "the later line of number 2";
    EXPECT_EQ(RelativeColumn("BirthPlace", 2), "York");

    // From 40000 the persons become 40000, 80000 and 160000. The last is left out and counted,
    // while the others are stored all the same.
    Relative(2, {40000});
    EXPECT_EQ(StoreRelativeTree(2, 40000, persons), 1) << "4 becomes 160000";
    EXPECT_EQ(Stored(2), QVector<qint64>({40000, 80000}));
}

TEST_F(PastedAhnentafelStoreTest, AFailedRelativeWriteLeavesTheTreeAsItWas) {
    Relative(1, {1, 2, 3});
    // The insert of 3 fails when the old tree has already been cleared for the new one. Numbers
    // alone would not reveal a half-done change, as both trees hold 1 to 3, so the names are
    // checked too.
    App::db->Execute(
        "CREATE TRIGGER refuse_three BEFORE INSERT ON Ahnentafel WHEN new.Sequence = 3 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(StoreRelativeTree(1, 1, Numbered({1, 2, 3})), DatabaseError);
    EXPECT_EQ(Stored(1), QVector<qint64>({1, 2, 3}));
    EXPECT_EQ(Count("Ahnentafel", "Name = 'Old'"), 3);
}

TEST_F(PastedAhnentafelStoreTest, TheProfileTreeStoresPersonsWhoseChildIsStored) {
    struct Case {
        std::initializer_list<qint64> before;
        qint64 start;
        std::initializer_list<qint64> pasted;
        QVector<qint64> after;
    };
    // A pasted person is stored only if the child, at half the number, is stored as well. In the
    // first case 8 needs 4, which is not in the paste, and the old 4 does not help because it is
    // being replaced.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 1, {1, 2, 8}, {1, 2}},
        {{1, 2, 3}, 1, {2, 3}, {1, 2, 3}},  // no person 1: nothing is stored, nothing lost
        {{1, 2, 3, 4, 5}, 2, {1, 2, 3}, {1, 2, 3, 4, 5}},
        {{1, 2, 3, 6, 12, 13, 24, 25}, 6, {1, 2, 3, 4, 7}, {1, 2, 3, 6, 12, 13, 24, 27}},
    };
    for (const Case& c : cases) {
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        Profile(c.before);
        AddTreeRow(1, 2);
        // Assigning the list, not adding to it, drops an answer that the case before did not use.
        platform.answers = {Answer::Action};
        StoreProfileTree(1, c.start, Numbered(c.pasted));
        EXPECT_EQ(Seqs(), c.after) << c.start;
        EXPECT_EQ(Seqs(2), QVector<qint64>({1})) << "another profile's tree stays";
    }
    // Told after the rollback: the scripted platform fails a message inside a transaction.
    EXPECT_EQ(platform.messages,
              QStringList({"None of the pasted persons could be added to the tree."}));
    // From here on the checks read the tree left by the last case, where the start was 6: row 6 is
    // pasted person 1 and row 27 is pasted person 7.
    EXPECT_EQ(Column("Name", 6), "Surname1, Given1 ");
    EXPECT_EQ(Column("Generation", 6), "2") << "above the kept row 3";
    EXPECT_EQ(Column("Birth_Location", 27), "Boston");
    EXPECT_EQ(Column("Death_Date", 27), "") << "\"-1\" is no year";
    EXPECT_EQ(Column("Birth_Date", 27), "1850");
}

TEST_F(PastedAhnentafelStoreTest, ProfileRowsAreStoredInNumberOrderAfterOneQuestion) {
    Profile({1, 2});
    App::db->Execute("UPDATE ProfileAhnentafel SET Event_Summary = 'old'");
    platform.answers = {Answer::Action};
    // In this order 10 comes before its child 5, and 9 before its child 4. Without sorting, both
    // would seem to have no child in the tree and would be dropped.
    EXPECT_TRUE(StoreProfileTree(1, 1, Numbered({1, 10, 2, 5, 9, 4})));
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].message, "Is profile person Male?");
    EXPECT_EQ(Column("Sex", 1), "M");
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 4, 5, 9, 10}));
    EXPECT_LT(Column("Id", 9).toLongLong(), Column("Id", 10).toLongLong()) << "9 before 10";
    // Null is counted as well, since a new row whose summary was never written would hold null and
    // not 'old'.
    EXPECT_EQ(Count("ProfileAhnentafel", "Event_Summary = 'old' OR Event_Summary IS NULL"), 0);

    AddTreeRow(3);
    App::db->Execute("UPDATE ProfileAhnentafel SET Event_Summary = 'old'");
    platform.questions.clear();
    // The persons land on 2 and 4, which clears 5, 9 and 10 as older ancestry of 2. Rows 1 and 3
    // are kept.
    EXPECT_TRUE(StoreProfileTree(1, 2, Numbered({1, 2})));
    EXPECT_TRUE(platform.questions.isEmpty()) << "no person 1 among the pasted rows";
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(Count("ProfileAhnentafel", "Event_Summary = 'old'"), 0)
        << "the kept rows' summaries are rewritten too";
}

TEST_F(PastedAhnentafelStoreTest, EveryStoredProfileRowHoldsItsDerivedAndPastedColumns) {
    // Lines out of order, a number given twice (both stored, the first line's
    // row the child of the next), a person without a stored child (12), apostrophes,
    // non-ASCII letters, no dates and a one-word name.
    const QVector<Person> persons = ReadPersons(Normalise(
        "3. Éva Ñúñez born: 1830 Zürich\n1. Ann O'Brien born: 1850 united states died: -1\n"
        "2. Bob O'Brien died: 1901 Cork, Ireland\n2. Robert o'brien born: 1821\n4. Carl\n"
        "10. No Child born: 1700\n7. Dora de la Cruz\n12. Lost Person\n5. Ida Ångström\n"
        "15. Zoë Ångström\n"));
    // Flattens the profile's rows into one text, in the order in which they were inserted. The
    // four digits are paternal, maternal, XM and XP. Joining with a null gives null, and
    // group_concat skips nulls, so a row with a null column would be missing from the text
    // altogether.
    const auto rows = [] {
        return Read("SELECT group_concat(line, ' ; ') FROM (SELECT Seq || '|' || Generation || "
                    "'|' || Sex || '|' || isPaternal || isMaternal || isXM || isXP || '|' || "
                    "Name || '|' || Surname || '|' || StandardSurname || '|' || Birth_Date || "
                    "'|' || Birth_Location || '|' || Death_Date || '|' || Death_Location AS line "
                    "FROM ProfileAhnentafel WHERE ProfileId = 1 ORDER BY Id)")
            .toString();
    };
    const auto lines = [](const QStringList& expected) { return expected.join(" ; "); };
    Profile({1, 2, 3});
    platform.answers = {Answer::Action};
    ASSERT_TRUE(StoreProfileTree(1, 1, persons));
    // Even numbers are male and odd ones female; only person 1 takes the sex from the answer. The
    // generation counts the doublings from 1, so 10, between 8 and 15, is in generation 3. Person
    // 12 is absent because there is no 6, and a name of one word gets "_____" as its surname.
    EXPECT_EQ(rows(), lines({"1|0|M|1110|O'Brien, Ann |O'Brien|Obrien|1850|USA||",
                             "2|1|M|1000|O'Brien, Bob |O'Brien|Obrien|||1901|Cork, Ireland",
                             "2|1|M|1000|O'brien, Robert |O'brien|Obrien|1821|||",
                             "3|1|F|0110|Ñúñez, Éva |Ñúñez|Ñúñez|1830|Zürich||",
                             "4|2|M|1000|_____, Carl|_____|||||",
                             "5|2|F|1000|Ångström, Ida |Ångström|Ångström||||",
                             "7|2|F|0110|Cruz, Dora De La |Cruz|Cruz||||",
                             "10|3|M|1000|Child, No |Child|Child|1700|||",
                             "15|3|F|0110|Ångström, Zoë |Ångström|Ångström||||"}));

    App::db->Execute("DELETE FROM ProfileAhnentafel");
    AddTreeRow(1, 1, "Kept, Person", "F");
    AddTreeRow(3);
    // No answer is scripted, as the pasted person 1 becomes 3 here. The others move along: 10
    // becomes 3 * 8 + 2 = 26, and 12 would become 28 but is dropped for want of 14.
    ASSERT_TRUE(StoreProfileTree(1, 3, persons));
    EXPECT_EQ(rows(), lines({"3|1|F|0100|O'Brien, Ann |O'Brien|Obrien|1850|USA||",
                             "6|2|M|0100|O'Brien, Bob |O'Brien|Obrien|||1901|Cork, Ireland",
                             "6|2|M|0100|O'brien, Robert |O'brien|Obrien|1821|||",
                             "7|2|F|0100|Ñúñez, Éva |Ñúñez|Ñúñez|1830|Zürich||",
                             "12|3|M|0100|_____, Carl|_____|||||",
                             "13|3|F|0100|Ångström, Ida |Ångström|Ångström||||",
                             "15|3|F|0100|Cruz, Dora De La |Cruz|Cruz||||",
                             "26|4|M|0100|Child, No |Child|Child|1700|||",
                             "31|4|F|0100|Ångström, Zoë |Ångström|Ångström||||"}))
        << "pasted person 1 above the kept row 1";
}

TEST_F(PastedAhnentafelStoreTest, AFailedProfileWriteLeavesTheTreeAsItWas) {
    Profile({1, 2, 3});
    App::db->Execute(
        "CREATE TRIGGER refuse_three BEFORE INSERT ON ProfileAhnentafel WHEN new.Seq = 3 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    platform.answers = {Answer::Action};
    // Unlike StoreRelativeTree, which throws, this one catches the database error, shows it as a
    // message and returns false.
    EXPECT_FALSE(StoreProfileTree(1, 1, Numbered({1, 2, 3})));
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3}));
    // The numbers would be 1 to 3 in either tree; the old name shows that the rows themselves came
    // back.
    EXPECT_EQ(Column("Name", 2), "Person 2");
    EXPECT_TRUE(platform.messages.last().contains("Database Error: refused"));
}

}  // namespace
