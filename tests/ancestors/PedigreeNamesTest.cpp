/*
 * Checks how a name is parted into surname and given name, once with the surname known beforehand
 * and once by the comma in a profile name.
 */
#include <gtest/gtest.h>

#include "ancestors/PedigreeNames.h"
#include "support/QtPrinters.h"

namespace {

TEST(PedigreeNamesTest, GivenNamesDropTheSurnameOnlyAsTheLastWholeWords) {
    struct Case {
        QString name, surname, givenName;
    };
    // Case is ignored, also for accented letters, and runs of blanks count as one. "Smithson
    // Smith" keeps "Smithson", and "Jr." after the surname leaves the name uncut.
    const Case cases[] = {
        {"John Smith", "Smith", "John"},
        {"JOHN SMITH", "smith", "JOHN"},
        {"ÉMILE MÜLLER", "Müller", "ÉMILE"},
        {"Smithson Smith", "Smith", "Smithson"},
        {"John Smithson", "Smith", "John Smithson"},
        {"  Anna   van  der Berg ", "van der Berg", "Anna"},
        {"Smith", "Smith", ""},
        {"John Smith Jr.", "Smith", "John Smith Jr."},
        {"John Smith", "", "John Smith"},
        {"", "Smith", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PedigreeNames::GivenName(c.name, c.surname), c.givenName)
            << c.name.toStdString() << " / " << c.surname.toStdString();
}

TEST(PedigreeNamesTest, AProfileNameSplitsAtItsFirstComma) {
    struct Case {
        QString name, surname, givenName;
    };
    // Commas after the first are dropped, so "John, Jr." becomes "John Jr."; a name without a
    // comma is all given name.
    const Case cases[] = {
        {"Smith, John", "Smith", "John"},
        {"Smith, John, Jr.", "Smith", "John Jr."},
        {" Smith ,  Mary  Ann ", "Smith", "Mary Ann"},
        {"John Smith", "", "John Smith"},
        {", John", "", "John"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const PedigreeNames::ProfileName split = PedigreeNames::SplitProfileName(c.name);
        EXPECT_EQ(split.surname, c.surname) << c.name.toStdString();
        EXPECT_EQ(split.givenName, c.givenName) << c.name.toStdString();
    }
}

}  // namespace
