/*
 * Feeds GEDCOM lines to GedcomLineReader and checks how a line is classed and which persons and
 * families are built. GetType looks at one line on its own; ReadLines uses the levels as well, so
 * what a DATE, PLAC, GIVN or SURN does depends on the line it stands under. The ReadTest fixture
 * holds one reader: a test fills it through Read, then looks at the results through Person and
 * FamilyAt. Tests that run a table of cases replace the reader before each case.
 */
#include <gtest/gtest.h>

#include "import/gedcom/GedcomLineReader.h"
#include "support/AppFixture.h"

using Globals::eEventType;

namespace {

TEST(GedcomLineReaderTest, GetTypeClassifiesTheLineByItsTagIgnoringCase) {
    // Type 0 stands for a line of no known kind. Persons are accepted at level 0 or 1 but families
    // at level 0 alone, an unclosed id such as @I1 spoils the header, and a level of 100 is too
    // high. The last row shows that tabs around the line and lower case do not matter.
    const std::pair<const char*, qint64> cases[] = {
        {"0 @F3@ FAM", 1},
        {"  0 @F3@ FAM  ", 1},
        {"0 @f3@ fam", 1},
        {"0 @F3@ FAM extra", 1},
        {"1 @F3@ FAM", 0},
        {"0 FAM", 1},
        {"0 INDI", 2},
        {"0 @I12@ INDI", 2},
        {"0 @P12@ INDI", 2},
        {"1 @P12@ INDI", 2},
        {"0 @i12@ indi", 2},
        {"0 @I12@ NOTE", 0},
        {"0 @1@ INDI", 2},
        {"0 @FATHER@ INDI", 2},
        {"0 @I1 INDI", 0},
        {"0 @I12@ INDIVIDUAL", 0},
        {"1 HUSB @I5@", 3},
        {"1 HUSB @P5@", 3},
        {"1 HUSB @X5@", 3},
        {"1 WIFE @I6@", 4},
        {"1 WIFE @P6@", 4},
        {"1 MARR", 5},
        {"1 CHIL @I7@", 6},
        {"1 CHIL @P7@", 6},
        {"1 NAME John /Smith/", 7},
        {"2 NAME x", 7},
        {"1 SEX M", 8},
        {"2 SEX F", 8},
        {"1 BIRT", 9},
        {"1 BIRTH", 9},
        {"2 BIRT", 9},
        {"1 DEAT Y", 10},
        {"2 DEAT", 10},
        {"1 RESI", 11},
        {"2 RESI", 11},
        {"2 DATE 1850", 12},
        {"3 DATE 1850", 12},
        {"2 PLAC Boston", 13},
        {"3 PLAC Boston", 13},
        {"2 GIVN John", 14},
        {"2 SURN Smith", 15},
        {"0 @S1@ SOUR", 0},
        {"2 CONC more text", 0},
        {"3 CONT next line", 0},
        {"NAME John", 0},
        {"   ", 0},
        {"", 0},
        {"1 CHAN", 0},
        {"1 FAMC @F1@", 16},
        {"2 PEDI adopted", 17},
        {"100 NAME x", 0},
        {"\t2 date 1 jan 1900\t", 12},
    };
    for (const auto& [line, type] : cases)
        EXPECT_EQ(GedcomLineReader::GetType(QString(line)), type) << '"' << line << '"';
}

class ReadTest : public AppFixture {
  protected:
    GedcomLineReader reader;

    // ReadLines takes its list by reference and empties it, so it gets a copy and the fixture
    // stays whole.
    void Read(const QStringList& fixture) {
        QStringList lines = fixture;
        reader.ReadLines(lines);
        EXPECT_TRUE(lines.isEmpty()) << "the caller's lines are emptied";
    }
    const Individual& Person(int index = 0) { return reader.Persons().at(index); }
    const Family& FamilyAt(int index = 0) { return reader.Families().at(index); }
};

TEST_F(ReadTest, EventDatesAndPlacesFollowTheirEventOnly) {
    struct Case {
        const char* what;
        QStringList lines;
        const char* birthDate;
        const char* birthPlace;
    };
    // In the third case 4 DATE 1901 lies below the source, and 1 DATE 1902 is on the level of BIRT
    // and so closes the event; 2 PLAC Lyon then belongs to that DATE and the birth stays empty.
    // Two BIRT blocks fill one birth: the date 1850 is already there when 1851 comes, but the
    // place is still empty and takes Lyon. In the last case the value begins with a number and a
    // word holding the tag's letters, so a search for the tag could cut it wrongly.
    const Case cases[] = {
        {"plain",
         {"1 BIRT", "2 DATE 1 JAN 1900", "2 PLAC Springfield"},
         "1 JAN 1900",
         "Springfield"},
        {"a source under the event is skipped alone",
         {"1 BIRT", "2 SOUR @S1@", "3 PAGE 4", "2 DATE 1 JAN 1900", "2 PLAC Springfield"},
         "1 JAN 1900",
         "Springfield"},
        {"a DATE under another line is not the event's",
         {"1 BIRT", "2 SOUR @S1@", "3 DATA", "4 DATE 1901", "1 DATE 1902", "2 PLAC Lyon"},
         "",
         ""},
        {"level 2 event with level 3 lines", {"2 BIRT", "3 DATE 1850"}, "1850", ""},
        {"two blocks: first non-empty value wins",
         {"1 BIRT", "2 DATE 1850", "1 BIRT", "2 DATE 1851", "2 PLAC Lyon"},
         "1850",
         "Lyon"},
        {"a change date is no event", {"1 CHAN", "2 DATE 5 MAR 2019"}, "", ""},
        {"quotes are removed from the date, kept in the place",
         {"1 BIRT", "2 DATE \"ABT\" 1850", "2 PLAC \"Old\" Town"},
         "ABT 1850",
         "\"Old\" Town"},
        {"value cut by position",
         {"1 BIRT", "2 PLAC 3 Place du March\u00e9, Lyon"},
         "",
         "3 Place du March\u00e9, Lyon"},
    };
    for (const Case& c : cases) {
        reader = GedcomLineReader();
        QStringList lines = {"0 @I1@ INDI"};
        lines += c.lines;
        Read(lines);
        ASSERT_EQ(reader.Persons().size(), 1) << c.what;
        EXPECT_EQ(Person().Birth.Fact_Date_Text, QString::fromUtf8(c.birthDate)) << c.what;
        EXPECT_EQ(Person().Birth.Place, QString::fromUtf8(c.birthPlace)) << c.what;
    }
}

TEST_F(ReadTest, PlaceholderBirthStaysWithoutABirthLine) {
    Read({"0 @I1@ INDI", "1 DEAT", "2 DATE 1900", "1 SEX M", "1 SEX F"});
    // Birth exists from the start with this type, so a missing BIRT line shows here and not as a
    // missing object.
    EXPECT_EQ(Person().Birth.Fact_Type, eEventType::NoFact);
    EXPECT_EQ(Person().Death.Fact_Type, eEventType::Death);
    EXPECT_EQ(Person().Death.Fact_Date_Text, "1900");
    EXPECT_EQ(Person().Sex, "F") << "the last SEX line decides";
}

TEST_F(ReadTest, EveryResidenceKeepsItsOwnDateAndPlace) {
    Read({"0 @I1@ INDI", "1 RESI", "2 DATE 1880", "2 PLAC Kettleby", "1 RESI", "2 PLAC Ashford",
          "2 DATE 1890"});
    // Each RESI opens a new entry, unlike repeated BIRT lines, which share one; the order of DATE
    // and PLAC below it does not matter.
    ASSERT_EQ(Person().Residences.size(), 2);
    EXPECT_EQ(Person().Residences[0].Fact_Date_Text, "1880");
    EXPECT_EQ(Person().Residences[0].Place, "Kettleby");
    EXPECT_EQ(Person().Residences[1].Fact_Date_Text, "1890");
    EXPECT_EQ(Person().Residences[1].Place, "Ashford");
}

TEST_F(ReadTest, NamesComeFromTheFirstNameLineOrFromGivnAndSurn) {
    struct Case {
        const char* what;
        QStringList lines;
        const char* given;
        const char* surname;
    };
    const Case cases[] = {
        {"second NAME ignored", {"1 NAME John /Smith/", "1 NAME Jack /Smyth/"}, "John", "Smith"},
        {"NAME without slashes is the given name; SURN fills the surname",
         {"1 NAME John Smith", "2 GIVN Jack", "2 SURN Smith"},
         "John Smith",
         "Smith"},
        {"empty NAME filled by GIVN and SURN",
         {"1 NAME", "2 GIVN John", "2 SURN Smith"},
         "John",
         "Smith"},
        {"GIVN under another line is not the name",
         {"1 NAME /Lee/", "1 ALIA", "2 GIVN Jack"},
         "",
         "Lee"},
        {"GIVN and SURN without NAME", {"2 GIVN John", "2 SURN Smith"}, "John", "Smith"},
        {"GIVN blanks collapsed", {"2 GIVN   John    Paul  "}, "John Paul", ""},
        {"quoted nickname", {"2 GIVN John \"Jack\""}, "John Jack", ""},
    };
    for (const Case& c : cases) {
        reader = GedcomLineReader();
        QStringList lines = {"0 @I1@ INDI"};
        lines += c.lines;
        Read(lines);
        EXPECT_EQ(Person().Given_Name, c.given) << c.what;
        EXPECT_EQ(Person().Surname, c.surname) << c.what;
    }
}

TEST_F(ReadTest, TheLastMarriageOfAFamilyWinsWithItsQuotes) {
    Read({"0 @F1@ FAM", "1 HUSB @I2@", "1 WIFE @I3@", "1 CHIL @I1@", "1 MARR", "2 DATE 1920",
          "2 PLAC \"Boston\"", "0 @F2@ FAM", "1 MARR", "2 DATE 1930", "1 MARR", "2 PLAC Denver",
          "0 @F3@ FAM", "1 HUSB @I2@", "2 DATE 1940", "1 CHAN", "2 DATE 2019"});
    ASSERT_EQ(reader.Families().size(), 3);
    EXPECT_EQ(FamilyAt(0).FatherId, 2);
    EXPECT_EQ(FamilyAt(0).MotherId, 3);
    EXPECT_EQ(FamilyAt(0).ChildIds, QList<qint64>{1});
    EXPECT_EQ(FamilyAt(0).Marriage.Fact_Date_Text, "1920");
    EXPECT_EQ(FamilyAt(0).Marriage.Place, "\"Boston\"");
    // A second MARR starts the marriage afresh: 1930 goes with the first one and is not merged in,
    // the reverse of how two BIRT blocks are treated.
    EXPECT_EQ(FamilyAt(1).Marriage.Fact_Date_Text, "");
    EXPECT_EQ(FamilyAt(1).Marriage.Place, "Denver");
    EXPECT_EQ(FamilyAt(2).Marriage.Fact_Date_Text, "") << "no MARR line";
}

TEST_F(ReadTest, EveryRecordEndsAtTheNextLineOfItsLevel) {
    Read({"0 HEAD", "1 NAME Header /Name/", "0 @I1@ INDI", "0 @S1@ SOUR", "1 SEX M", "0 @F1@ FAM",
          "1 NAME Family /Name/", "0 @P2@ INDI", "0 @U1@ SUBM", "1 NAME Submitter /Name/",
          "0 TRLR"});
    // The header, the source, the family and the submitter add no person; @I1@ and @P2@ are the
    // two, in file order.
    ASSERT_EQ(reader.Persons().size(), 2);
    EXPECT_EQ(Person(0).Sex, "") << "a source record's lines are its own";
    EXPECT_EQ(Person(0).Surname, "") << "lines before the first header change nothing";
    EXPECT_EQ(Person(1).GedcomId, 2);
    EXPECT_EQ(Person(1).Surname, "") << "a submitter's name is the submitter's";
    EXPECT_EQ(reader.Families().size(), 1);
}

TEST_F(ReadTest, FamilyPointersGiveTheNumbersOfTheIds) {
    Read({"0 @F7@ FAM", "1 HUSB @I5@", "1 HUSB", "1 WIFE @P6@", "1 WIFE @@", "1 CHIL @I8@",
          "1 CHIL @i8@", "1 CHIL", "1 CHIL @I 9@", "0 @F8@ FAM", "1 husb @Smith@"});
    ASSERT_EQ(reader.Families().size(), 2);
    EXPECT_EQ(FamilyAt(0).FamilyId, 7);
    EXPECT_EQ(FamilyAt(0).FatherId, 5) << "a pointer without an id leaves the husband";
    EXPECT_EQ(FamilyAt(0).MotherId, 6);
    // The bare CHIL line adds no child, while the repeated one is kept, so the list may hold
    // duplicates.
    EXPECT_EQ(FamilyAt(0).ChildIds, QList<qint64>({8, 8, 9})) << "ids ignore case and blanks";
    EXPECT_EQ(FamilyAt(1).FamilyId, 8);
    // The highest number in use is 9, from @I 9@, so @Smith@ becomes 10; free numbers below it are
    // not filled.
    EXPECT_EQ(FamilyAt(1).FatherId, 10) << "an id without a number takes the next free one";
}

TEST_F(ReadTest, AnEmptyListReadsNothing) {
    Read({});
    EXPECT_TRUE(reader.Persons().isEmpty());
    EXPECT_TRUE(reader.Families().isEmpty());
}

}  // namespace
