/*
 * Checks the small parts of the GEDCOM import on single values, with no file and no staging
 * tables: how NAME and SEX lines fill an Individual, how record ids turn into numbers, how facts
 * are filed on a person and how a fact prints. Several tests run a table of inputs through one
 * call. Only the fact text test uses the application fixture; the others work on plain objects.
 */
#include <gtest/gtest.h>

#include "import/gedcom/GedcomIds.h"
#include "import/gedcom/Individual.h"
#include "support/AppFixture.h"
#include "support/FakeMainLink.h"

using Globals::eEventType;

namespace {

// Text after the closing slash is dropped and runs of spaces shrink to one, so "John   Paul
// /Smith/ Jr" gives "John Paul" and "Smith". A lone slash starts a surname that runs to the end of
// the line: "Ann /Lee" gives "Lee", "Ann/" gives an empty one.
TEST(GedcomRecordsTest, NameLinesGiveGivenNameAndSurname) {
    struct Case {
        const char* line;
        const char* given;
        const char* surname;
    };
    const Case cases[] = {
        {"1 NAME John /Smith/", "John", "Smith"},
        {"1 NAME John Smith", "John Smith", ""},
        {"1 NAME \u00c9douard", "\u00c9douard", ""},
        {"1 NAME /Smith/", "", "Smith"},
        {"1 NAME John //", "John", ""},
        {"1 NAME John   Paul /Smith/ Jr", "John Paul", "Smith"},
        {"1 NAME", "", ""},
        {"1 name John /Smith/", "John", "Smith"},
        // The surname is the first pair of slashes; with an odd number of three or more it
        // is the last pair.
        {"2 NAME Mary /O'Brien/Kelly/", "Mary /O'Brien", "Kelly"},
        {"1 NAME Grelod / Gruaidh Dungadsdotter / inghen Donnchaidh /? same as below/", "Grelod",
         "Gruaidh Dungadsdotter"},
        {"1 NAME Ann /Lee/ or /Leigh/", "Ann", "Lee"},
        {"1 NAME A/B /C/ /D/ /E/", "A/B /C/ /D/", "E"},
        {"1 NAME George (10th/11th Earl of) /DUNBAR/", "George (10th/11th Earl of)", "DUNBAR"},
        {"1 NAME Ann /Lee", "Ann", "Lee"},
        {"1 NAME Ann/", "Ann", ""},
        {"  1 NAME  Ann /Lee/  ", "Ann", "Lee"},
    };
    for (const Case& c : cases) {
        Individual person;
        person.SetNameFields(QString::fromUtf8(c.line));
        EXPECT_EQ(person.Given_Name, QString::fromUtf8(c.given)) << c.line;
        EXPECT_EQ(person.Surname, c.surname) << c.line;
    }
}

// The digits must run to the end of the id and may have letters before them, but no sign. Leading
// zeros don't count, so two different ids can hold the same number. Fifteen digits are accepted
// and sixteen are not, which stays well inside a qint64.
TEST(GedcomRecordsTest, AnIdHoldsTheNumberAfterItsLetters) {
    const std::pair<const char*, std::optional<qint64>> ids[] = {
        {"I12", 12},
        {"P0012", 12},
        {"PERSON7", 7},
        {"123", 123},
        {"i7", 7},
        {"I0", 0},
        {"IAB", std::nullopt},
        {"3I", std::nullopt},
        {"I12A", std::nullopt},
        {"I-1", std::nullopt},
        {"", std::nullopt},
        {"I1234567890123456", std::nullopt},
        {"I123456789012345", 123456789012345},
    };
    for (const auto& [id, number] : ids)
        EXPECT_EQ(GedcomIds::HeldNumber(QString(id)), number) << id;
}

TEST(GedcomRecordsTest, IdsKeepTheirNumberWhenNoOtherHoldsIt) {
    GedcomIds ids;
    for (const char* id : {"I5", "FATHER", "I01", "i 5", "I1", "I9", "P9", "MOTHER"})
        ids.Add(QString(id));
    // A record without an id still takes a place in the list; as the last one added it gets 12.
    ids.AddUnnamed();
    EXPECT_EQ(ids.Count(), 8) << "\"i 5\" is \"I5\"";
    // I5 keeps 5; I01 and I1 share 1 and I9 and P9 share 9: none of them keeps it.
    EXPECT_EQ(ids.Numbers(), QVector<qint64>({5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(ids.Text(1), "@FATHER@");
}

// The tag is matched in either case and the spaces around the value go, but the value itself is
// not checked or changed.
TEST(GedcomRecordsTest, SexIsTheValueAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 SEX M", "M"}, {"2 SEX F", "F"}, {"1 SEX", ""}, {"1 sex  U ", "U"}};
    for (const auto& [line, sex] : cases) {
        Individual person;
        person.SetSexField(QString(line));
        EXPECT_EQ(person.Sex, sex) << line;
    }
}

// Date and place decide whether two residences are equal, and the place is compared without regard
// to case. A NoFact is filed nowhere, so Birth stays unset.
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
    // An empty date still leaves its space, hence the two blanks in "-Death:  in X". A marriage
    // prints no kind name.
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
