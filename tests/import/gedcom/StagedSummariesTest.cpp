/*
 * Checks how staged GEDCOM persons get their marriages and a multi-line Event_Summary text. Each
 * database test fills the in-memory staging tables, marks the ancestors of one person for profile
 * 2, runs the marriage and summary updates, and compares what the rows then hold. The updates work
 * on marked rows, so marking has to come first. The last test calls AppendEvent directly and needs
 * no rows.
 */
#include "import/gedcom/AncestorMarking.h"
#include "import/gedcom/StagedSummaries.h"
#include "import/gedcom/StagingFixture.h"

namespace {

using Globals::eEventType;

class StagedSummariesTest : public StagingFixture {
  protected:
    // AncestorId holds the staging row's Id, not the GEDCOM number, so the person must be staged
    // before a residence is added.
    void AddResidence(qint64 gedcomId, const QString& date, const QString& place) {
        StagingDb().Execute(
            "INSERT INTO Residences (AncestorId, Residence_Date, Residence_Location) "
            "VALUES (?, ?, ?)",
            {StagedId(gedcomId), date, place});
    }
    // Unlike residences, marriages name the couple by GEDCOM numbers, the same numbers that
    // FatherId and MotherId hold, so no lookup is made here.
    void AddMarriage(qint64 father, qint64 mother, const QString& date, const QString& place) {
        StagingDb().Execute(
            "INSERT INTO Marriages (FatherId, MotherId, Marriage_Date, "
            "Marriage_Location) VALUES (?, ?, ?, ?)",
            {father, mother, date, place});
    }
    // Marks from the root for profile 2 and writes marriages and summaries.
    void Summarise(qint64 rootGedcomId) {
        // The order matters: marking chooses the rows, UpdateMarriages then fills SpouseId and the
        // marriage columns of the couples, and the summary comes last so that it can include them.
        AncestorMarking::MarkAncestors(StagingDb(), 2, StagedId(rootGedcomId));
        StagedSummaries::UpdateMarriages(StagingDb(), 2);
        StagedSummaries::UpdateEventSummary(StagingDb(), 2);
    }
    QString Summary(qint64 gedcomId) { return Staged(gedcomId, "Event_Summary").toString(); }
};

TEST_F(StagedSummariesTest, AFullSummaryReadsLineByLineAndASecondSaveGivesTheSame) {
    // Person 5 is the root, 1 and 4 are her parents, and 2 and 3 are the parents of 1. Person 6 is
    // nobody's parent, so the walk from 5 never reaches her.
    Stage({{5, "F", 1, 4, "Ada", "Carver"},
           {1, "M", 2, 3, "Thomas", "Carver"},
           {2, "M", -1, -1, "Elias", "Carver"},
           {3, "F", -1, -1, "Ruth", "Lindqvist"},
           {4, "F", -1, -1, "Hannah", "Pike"},
           {6, "F", -1, -1, "Nell", "Other"}});
    SetStaged(1, "Birth_Date", "14 MAR 1851");
    SetStaged(1, "Birth_Location", "Ashford Mill");
    SetStaged(1, "Death_Date", "9 JAN 1912");
    SetStaged(1, "Death_Location", "Kettleby");
    SetStaged(6, "Event_Summary", "not marked");
    AddMarriage(1, 4, "2 JUN 1874", "Kettleby");
    // A second marriage of the same couple. The expected text has only the 1874 one, which is both
    // the earlier and the first added.
    AddMarriage(1, 4, "1 JAN 1900", "Elsewhere");
    AddResidence(1, "1880", "Kettleby");
    // Added after 1880 but expected before it, and "ABT 1870" is expected as the bare year 1870.
    AddResidence(1, "ABT 1870", "Ashford Mill");
    const QString expected =
        "Thomas Carver\n"
        "- Parents:  Elias Carver and Ruth Lindqvist\n"
        "- Birth:  14 MAR 1851 in Ashford Mill\n"
        "- Spouse:  Hannah Pike\n"
        "- Marriage:  2 JUN 1874 in Kettleby\n"
        "- Residence: 1870 in Ashford Mill\n"
        "- Residence: 1880 in Kettleby\n"
        "- Death:  9 JAN 1912 in Kettleby\n";
    // The second round runs over rows that are already marked and summarised. Text appended to the
    // old summary instead of replacing it would show up here as doubled lines.
    for (int save = 1; save <= 2; ++save) {
        Summarise(5);
        EXPECT_EQ(Summary(1), expected) << "save " << save;
        EXPECT_EQ(Summary(4),
                  "Hannah Pike\n- Spouse:  Thomas Carver\n"
                  "- Marriage:  2 JUN 1874 in Kettleby\n");
        EXPECT_EQ(Summary(5), "Ada Carver\n- Parents:  Thomas Carver and Hannah Pike\n")
            << "the profile person gets no spouse";
        EXPECT_EQ(Summary(6), "not marked") << "only the profile's rows are written";
    }
}

TEST_F(StagedSummariesTest, MissingPartsLeaveTheirLinesShort) {
    struct Case {
        const char* what;
        qint64 father, mother;
        QStringList birth;  // date, place
        QList<QStringList> residences;
        const char* summary;
    };
    // A parent of -1 or 0 counts as none, while 50 is a number that no staged row has. One known
    // parent is enough for a Parents line, with the other name left empty. A residence needs both
    // a date and a place: " " with Lea and 1901 with "" give no line, whereas "3 MAR" is kept with
    // an empty year.
    const Case cases[] = {
        {"nothing known", -1, -1, {"", ""}, {}, "Ann Pike\n"},
        {"only a father", 2, -1, {"", ""}, {}, "Ann Pike\n- Parents:  Eli Pike and \n"},
        {"only a mother", -1, 3, {"", ""}, {}, "Ann Pike\n- Parents:   and Ruth Pike\n"},
        {"a father without a row", 50, 3, {"", ""}, {}, "Ann Pike\n- Parents:   and Ruth Pike\n"},
        {"a parent numbered 0", 0, -1, {"", ""}, {}, "Ann Pike\n"},
        {"a birth date alone", -1, -1, {"1851", " "}, {}, "Ann Pike\n- Birth:  1851 in  \n"},
        {"a birth place alone", -1, -1, {"", "Ashford"}, {}, "Ann Pike\n- Birth:   in Ashford\n"},
        {"residences sorted, yearless first",
         -1,
         -1,
         {"", ""},
         {{"1880", "Kettleby"}, {"ABT 1870", "Ashford"}, {"3 MAR", "Lea"}},
         "Ann Pike\n- Residence:  in Lea\n- Residence: 1870 in Ashford\n"
         "- Residence: 1880 in Kettleby\n"},
        {"residences equal but for case, or half blank",
         -1,
         -1,
         {"", ""},
         {{"1900", "Kettleby  "}, {"1900", "kettleby"}, {" ", "Lea"}, {"1901", ""}},
         "Ann Pike\n- Residence: 1900 in Kettleby\n"},
    };
    for (const Case& c : cases) {
        // The cases reuse the same GEDCOM numbers, and StagedId looks rows up by that number, so
        // rows of the previous case must go first.
        StagingDb().Execute("DELETE FROM Ancestors");
        StagingDb().Execute("DELETE FROM Residences");
        // A row numbered 0 is really staged, so the case with father 0 would print "Zero Pike" if
        // 0 were looked up like other numbers.
        Stage({{1, "F", c.father, c.mother, "Ann", "Pike"},
               {2, "M", -1, -1, "Eli", "Pike"},
               {3, "F", -1, -1, "Ruth", "Pike"},
               {0, "F", -1, -1, "Zero", "Pike"}});
        SetStaged(1, "Birth_Date", c.birth[0]);
        SetStaged(1, "Birth_Location", c.birth[1]);
        for (const QStringList& residence : c.residences)
            AddResidence(1, residence[0], residence[1]);
        Summarise(1);
        EXPECT_EQ(Summary(1), c.summary) << c.what;
    }
}

TEST_F(StagedSummariesTest, OnlyMarkedCouplesGetTheirMarriage) {
    Stage({{1, "F", 2, 3}, {2, "M"}, {3, "F"}});
    AddMarriage(2, 3, "1870", "Lea");
    // The mother is staged but lies outside the walk.
    AncestorMarking::MarkAncestors(StagingDb(), 2, StagedId(1));
    // Generation -1 is the value Stage gives unmarked rows, so this takes the mother out of the
    // marked set while her row stays.
    SetStaged(3, "Generation", -1);
    StagedSummaries::UpdateMarriages(StagingDb(), 2);
    // One unmarked partner is enough to leave both without a spouse, the marked father included.
    EXPECT_EQ(Staged(2, "SpouseId"), -1);
    EXPECT_EQ(Staged(3, "SpouseId"), -1);
    StagedSummaries::UpdateEventSummary(StagingDb(), 2);
    // The Parents line still names the mother: parents are found by their staged rows, marked or
    // not.
    EXPECT_EQ(Summary(1), "Given Surname\n- Parents:  Given Surname and Given Surname\n");

    // With the mother back in the marked set, the same Marriages row now links the couple in both
    // directions.
    SetStaged(3, "Generation", 1);
    StagedSummaries::UpdateMarriages(StagingDb(), 2);
    EXPECT_EQ(Staged(2, "SpouseId"), 3);
    EXPECT_EQ(Staged(3, "SpouseId"), 2);
    EXPECT_EQ(Staged(3, "Marriage_Location"), "Lea");
}

TEST_F(StagedSummariesTest, AppendEventAddsOneLabelledLine) {
    struct Case {
        eEventType kind;
        const char* first;
        const char* second;
        const char* line;
    };
    // Residence text arrives with its own label and is only given the dash, and Parents joins two
    // names with "and". Two blank values, even a space and a tab, add nothing, and NoFact adds
    // nothing whatever the text.
    const Case cases[] = {
        {eEventType::Birth, "1851", "Lea", "- Birth:  1851 in Lea\n"},
        {eEventType::Marriage, "1874", "", "- Marriage:  1874 in \n"},
        {eEventType::Death, "", "Lea", "- Death:   in Lea\n"},
        {eEventType::Residence, "Residence: 1880 in Lea", "", "- Residence: 1880 in Lea\n"},
        {eEventType::Parents, "Eli Pike", "", "- Parents:  Eli Pike and \n"},
        {eEventType::Spouse, "Ann Pike", "", "- Spouse:  Ann Pike\n"},
        {eEventType::Birth, " ", "\t", ""},
        {eEventType::NoFact, "1851", "Lea", ""},
    };
    for (const Case& c : cases) {
        // Starting from a name line shows that existing text is kept and the new line goes after
        // it.
        QString summary = "Ann Pike\n";
        StagedSummaries::AppendEvent(summary, c.kind, c.first, c.second);
        EXPECT_EQ(summary, QString("Ann Pike\n") + c.line) << c.line;
    }
}

}  // namespace
