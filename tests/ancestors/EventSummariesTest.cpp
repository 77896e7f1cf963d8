/*
 * Tests the text that sums up a person's birth, death, parents and spouse, first as it is stored
 * and then as it is shown. UpdateEventSummary works on one profile's rows in the database and
 * finds relatives by their numbers; Shown takes a stored text and disguises the names in it when
 * the global privacy options ask for that. Those options outlive a test, so the test that sets
 * them also puts them back.
 */
#include <gtest/gtest.h>

#include <QScopeGuard>

#include "ancestors/EventSummaries.h"
#include "ancestors/TreeFixture.h"
#include "app/App.h"

namespace {

class EventSummariesTest : public TreeFixture {
  protected:
    // The death is the same for each call, 1900 in Iowa, and only rows of profile 1 are changed.
    static void SetEvents(qint64 seq, const QString& born, const QString& bornIn) {
        App::db->Execute(
            "UPDATE ProfileAhnentafel SET Birth_Date = ?, Birth_Location = ?, Death_Date = "
            "'1900', Death_Location = 'Iowa' WHERE Seq = ? AND ProfileId = 1",
            {born, bornIn, seq});
    }
};

TEST_F(EventSummariesTest, EveryRowGetsItsBirthDeathParentsAndSpouse) {
    // Number 6 is left out on purpose: it would be the father of 3 and the spouse of 7, so those
    // two summaries must do without that line.
    for (const qint64 seq : {1, 2, 3, 4, 5, 7}) AddTreeRow(seq);
    AddTreeRow(3, 1, "Second Three");  // a repeated number: the first row names it
    SetEvents(2, "1850", "Ohio");
    App::db->Execute("UPDATE ProfileAhnentafel SET Name = '' WHERE Seq = 5");
    AddTreeRow(2, 2);
    App::db->Execute("UPDATE ProfileAhnentafel SET Event_Summary = 'kept' WHERE ProfileId = 2");
    EventSummaries::UpdateEventSummary(1);

    const QString none = "Birth:  in \nDeath:  in \n\n";
    struct Case {
        qint64 seq;
        QString summary;
    };
    // The parents of n are 2n and 2n + 1, and a couple is an even number and the next odd one. A
    // relative without a row gets no line, as the father of 3, while one with an empty name,
    // number 5, keeps a line with nothing after the label.
    const Case cases[] = {
        {1, none + "Father:  Person 2\nMother:  Person 3\n"},
        {2,
         "Birth: 1850 in Ohio\nDeath: 1900 in Iowa\n\nFather:  Person 4\nMother:  \n"
         "Spouse:  Person 3"},
        {3, none + "Mother:  Person 7\nSpouse:  Person 2"},
        {4, none + "Spouse:  "},
        {7, none},
    };
    for (const Case& c : cases) EXPECT_EQ(Column("Event_Summary", c.seq), c.summary) << c.seq;
    EXPECT_EQ(
        Read("SELECT Event_Summary FROM ProfileAhnentafel WHERE Name = 'Second Three'").toString(),
        none + "Mother:  Person 7\nSpouse:  Person 2");
    EXPECT_EQ(Column("Event_Summary", 2, 2), "kept");
}

TEST_F(EventSummariesTest, AFailedWriteLeavesEverySummaryAsItWas) {
    for (const qint64 seq : {1, 2, 3}) AddTreeRow(seq);
    App::db->Execute("UPDATE ProfileAhnentafel SET Event_Summary = 'old'");
    // RAISE(ABORT) undoes only the statement that failed, so rows written before number 3 return
    // to 'old' only if the whole update is one transaction.
    App::db->Execute(
        "CREATE TRIGGER refuse_three BEFORE UPDATE ON ProfileAhnentafel WHEN new.Seq = 3 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(EventSummaries::UpdateEventSummary(1), DatabaseError);
    EXPECT_EQ(Count("ProfileAhnentafel", "Event_Summary = 'old'"), 3);
    EventSummaries::UpdateEventSummary(3);  // no rows: nothing happens
}

// Both layouts of a summary, this program's and the GEDCOM import's (which
// opens with the person's name): only the names change, each stored name to
// one disguise.
TEST_F(EventSummariesTest, TheShownSummaryDisguisesTheNamesOfItsRelationLines) {
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        {"Birth: 1850 in Father Mills\nDeath:  in \n\nFather:  John Paul Smith\n"
         "Mother:  Mary Ann Jones\nSpouse:  Eve Rose Brown",
         "Birth: 1850 in Father Mills\nDeath:  in \n\nFather:  J P Smith\n"
         "Mother:  M A Jones\nSpouse:  E R Brown"},
        {"Amos Carver\r\n- Parents:  Elias Carver and Ruth Lindqvist\r\n- Spouse:  Hannah "
         "Pike\r\n- Residence: 1880 in Kettleby\r\n",
         "A Carver\r\n- Parents:  E Carver and R Lindqvist\r\n- Spouse:  H Pike\r\n"
         "- Residence: 1880 in Kettleby\r\n"},
        {"Thomas Carver\n", "T Carver\n"},
        {"- Parents:  Elias Carver and \n- Parents:   and Ruth Lindqvist\nFATHER:\nMother:  \n",
         "- Parents:  E Carver and \n- Parents:   and R Lindqvist\nFATHER:\nMother:  \n"},
        {"Born 1800 to the Father: of the bride", "Born 1800 to the Father: of the bride"},
    };
    // The guard also runs when the ASSERT below leaves the test early.
    const auto restore = qScopeGuard([] {
        App::Options.Privatize = false;
        App::UseInitialsLastName = false;
    });
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    for (const auto& c : cases) EXPECT_EQ(EventSummaries::Shown(c.stored), c.shown);

    App::UseInitialsLastName = false;
    // With initials off the disguise has no fixed text to compare with, so the test asks only that
    // it differs from the real name and is the same on both lines. "Father:  " and "Spouse:  " are
    // 9 characters each, hence sliced(9).
    const QString shown =
        EventSummaries::Shown("Father:  John Paul Smith\nSpouse:  John Paul Smith");
    const QStringList lines = shown.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines[0], "Father:  John Paul Smith");
    EXPECT_EQ(lines[1], "Spouse:  " + lines[0].sliced(9)) << "one disguise for one stored name";

    App::Options.Privatize = false;
    EXPECT_EQ(EventSummaries::Shown("Father:  John Paul Smith\n"), "Father:  John Paul Smith\n");
}

}  // namespace
