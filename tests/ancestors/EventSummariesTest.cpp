#include <gtest/gtest.h>

#include "ancestors/EventSummaries.h"
#include "ancestors/TreeFixture.h"

namespace {

class EventSummariesTest : public TreeFixture {
  protected:
    static void SetEvents(qint64 seq, const QString& born, const QString& bornIn) {
        App::db->Execute(
            "UPDATE ProfileAhnentafel SET Birth_Date = ?, Birth_Location = ?, Death_Date = "
            "'1900', Death_Location = 'Iowa' WHERE Seq = ? AND ProfileId = 1",
            {born, bornIn, seq});
    }
};

TEST_F(EventSummariesTest, EveryRowGetsItsBirthDeathParentsAndSpouse) {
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
    App::db->Execute(
        "CREATE TRIGGER refuse_three BEFORE UPDATE ON ProfileAhnentafel WHEN new.Seq = 3 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(EventSummaries::UpdateEventSummary(1), DatabaseError);
    EXPECT_EQ(Count("ProfileAhnentafel", "Event_Summary = 'old'"), 3);
    EventSummaries::UpdateEventSummary(3);  // no rows: nothing happens
}

}  // namespace
