#include <gtest/gtest.h>

#include "import/gedcom/Family.h"
#include "import/gedcom/Individual.h"
#include "support/AppFixture.h"
#include "support/FakeMainLink.h"

using Globals::eEventType;

namespace {

TEST(GedcomRecordsTest, NameLinesGiveGivenNameAndSurname) {
    struct Case {
        const char* line;
        const char* given;
        const char* surname;
    };
    const Case cases[] = {
        {"1 NAME John /Smith/", "John", "Smith"},
        {"1 NAME John Smith", "_____", "_____"},
        {"1 NAME /Smith/", "", "Smith"},
        {"1 NAME John //", "John", "_____"},
        {"1 NAME John   Paul /Smith/ Jr", "John Paul", "Smith"},
        {"1 NAME", "_____", "_____"},
        {"1 name John /Smith/", "John", "Smith"},
        {"2 NAME Mary /O'Brien/Kelly/", "Mary", "O'Brien"},
        {"  1 NAME  Ann /Lee/  ", "Ann", "Lee"},
    };
    for (const Case& c : cases) {
        Individual person;
        person.SetNameFields(QString(c.line));
        EXPECT_EQ(person.Given_Name, c.given) << c.line;
        EXPECT_EQ(person.Surname, c.surname) << c.line;
    }
}

TEST(GedcomRecordsTest, IdsAreTheLeadingDigitsOfTheCrossReference) {
    const std::pair<const char*, qint64> persons[] = {
        {"0 @I12@ INDI", 12},  {"0 @P12@ INDI", 12},
        {"1 @P12@ INDI", 12},  {"0 @I0012@ INDI", 12},
        {"0 @IAB@ INDI", 0},   {"0 @i7@ indi", 7},
        {"0 @I12A@ INDI", 12}, {"0 @I99999999999999999999@ INDI", 9223372036854775807},
    };
    for (const auto& [line, id] : persons) {
        Individual person;
        person.SetGedcomId(QString(line));
        EXPECT_EQ(person.GedcomId, id) << line;
    }
    Family family;
    family.SetFamilyId(u"0 @F3@ FAM");
    EXPECT_EQ(family.FamilyId, 3);
}

TEST(GedcomRecordsTest, SexIsTheValueAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 SEX M", "M"}, {"2 SEX F", "F"}, {"1 SEX", ""}, {"1 sex  U ", "U"}};
    for (const auto& [line, sex] : cases) {
        Individual person;
        person.SetSexField(QString(line));
        EXPECT_EQ(person.Sex, sex) << line;
    }
}

TEST(GedcomRecordsTest, FamilyPointersGivePersonNumbers) {
    struct Case {
        const char* line;
        qint64 father, mother;
    };
    const Case parents[] = {
        {"1 HUSB @I5@", 5, -1}, {"1 HUSB @P5@", 5, -1}, {"1 HUSB @I@", -1, -1},
        {"1 WIFE @I6@", -1, 6}, {"1 WIFE @P6@", -1, 6}, {"1 WIFE @P@", -1, -1},
        {"1 husb @i8@", 8, -1},
    };
    for (const Case& c : parents) {
        Family family;
        const QString line(c.line);
        if (line.contains("HUSB", Qt::CaseInsensitive))
            family.SetHusband(line);
        else
            family.SetWife(line);
        EXPECT_EQ(family.FatherId, c.father) << c.line;
        EXPECT_EQ(family.MotherId, c.mother) << c.line;
    }

    Family family;
    for (const char* line : {"1 CHIL @I7@", "1 CHIL @P8@", "1 CHIL @I@", "1 CHIL @I7@"})
        family.SetChild(QString(line));
    EXPECT_EQ(family.ChildIds, QList<qint64>({7, 8, 0, 7}));
}

TEST(GedcomRecordsTest, EqualResidencesAreFiledOnce) {
    Individual person;
    auto residence = [](const char* date, const char* place) {
        Fact fact(eEventType::Residence);
        fact.Fact_Date_Text = date;
        fact.Place = place;
        return fact;
    };
    person.AddFact(residence("1900", "Boston"));
    person.AddFact(residence("1900", "BOSTON"));
    person.AddFact(residence("1900", "Salem"));
    person.AddFact(Fact(eEventType::NoFact));
    ASSERT_EQ(person.Residences.size(), 2);
    EXPECT_EQ(person.Residences[1].Place, "Salem");
    EXPECT_EQ(person.Birth.Fact_Type, eEventType::NoFact);
}

class FactTextTest : public AppFixture {};

TEST_F(FactTextTest, ToStringNamesTheKindDateAndPlace) {
    struct Case {
        eEventType kind;
        const char* date;
        const char* place;
        const char* text;
    };
    const Case cases[] = {
        {eEventType::Birth, "1 JAN 1900", "Boston", "-Birth: 1 JAN 1900 in Boston"},
        {eEventType::Birth, "1 JAN 1900", "", "-Birth: 1 JAN 1900"},
        {eEventType::Death, "", "X", "-Death:  in X"},
        {eEventType::Residence, "1880", "Kettleby", "-Residence: 1880 in Kettleby"},
        {eEventType::Marriage, "1920", "", "-1920"},
        {eEventType::NoFact, "1920", "Boston", "no fact"},
    };
    FakeMainLink main;  // no current profile: a spouse is never looked up
    for (const Case& c : cases) {
        Fact fact(c.kind);
        fact.Fact_Date_Text = c.date;
        fact.Place = c.place;
        EXPECT_EQ(fact.ToString(), c.text);
    }
}

}  // namespace
