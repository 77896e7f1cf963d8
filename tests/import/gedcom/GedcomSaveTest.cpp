/*
 * Saves staged persons into a profile and checks what reaches the user's database and what is left
 * in staging. A save marks the root's ancestors in staging, copies them to Ancestors, numbers them
 * into ProfileAhnentafel, hands the surnames to a callback and releases the copied rows. The tests
 * cover the limit on generations, the order of the tree, repeated and looping ancestors, and
 * several profiles side by side. Others make single steps fail, or end the process during the
 * commit, and expect the old state or the whole new one.
 */
#include "import/gedcom/GedcomSave.h"

#include <QFile>

#include "import/gedcom/GedcomTreeConversion.h"
#include "import/gedcom/StagingFixture.h"
#include "support/CrashInCommit.h"
#include "support/ScriptedPlatform.h"
#include "support/StatementCounter.h"

namespace {

// The fixture stands in for the page that takes the surnames: its callback records each call and
// can throw or refuse on request. GedcomIds passed to the helpers are numbers from the file, not
// row Ids.
class GedcomSaveTest : public StagingFixture {
  protected:
    bool Save(qint64 profileId, qint64 rootGedcomId) {
        // Save wants the Id of the staged row, so the number from the file is looked up first.
        return GedcomSave::Save(staging, profileId, StagedId(rootGedcomId),
                                [this](qint64 id, const QStringList& surnames) {
                                    // The call is recorded before it can fail, so surnameCalls
                                    // also holds the calls that were refused.
                                    surnameCalls.append({id, surnames});
                                    if (failSurnames) throw DatabaseError(1, "refused");
                                    return !refuseSurnames;
                                });
    }
    // The profile's tree as "seq:generation:name", in the order written.
    QStringList Tree(qint64 profileId) {
        QStringList rows;
        // Ordering by Id gives the order in which the rows were inserted, which is what the tests
        // on the walk compare; ordering by Seq would hide it.
        RowSet tree = App::db->Query(
            "SELECT Seq, Generation, Name FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id",
            {profileId});
        for (; !tree.AfterLastRow(); tree.MoveToNextRow())
            rows.append(QString("%1:%2:%3")
                            .arg(tree.Integer("Seq"))
                            .arg(tree.Integer("Generation"))
                            .arg(tree.Text("Name")));
        return rows;
    }
    static QStringList Seqs(const QStringList& tree) {
        QStringList seqs;
        // The first field of "seq:generation:name" is the number in the tree, where the father of
        // n is 2n and the mother 2n + 1.
        for (const QString& row : tree) seqs.append(row.section(':', 0, 0));
        return seqs;
    }
    // Every row of the tables a save writes.
    static QString UserTables() {
        // One text for all four tables makes a before and after comparison a single string check.
        // Each row starts with its table's name, and Id is among the columns, so a row deleted and
        // inserted again under another Id shows up as a change.
        QString dump;
        for (const char* table :
             {"Ancestors", "ProfileAhnentafel", "ProfileSurnames", "Profiles"}) {
            RowSet rows = App::db->Query(QString("SELECT * FROM %1 ORDER BY Id").arg(table));
            for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
                dump += table;
                for (int column = 0; column < rows.ColumnCount(); ++column)
                    dump += "|" + rows.Value(column).toString();
                dump += "\n";
            }
        }
        return dump;
    }
    // The same kind of snapshot for the staged persons. It includes the marks a save sets, such as
    // ProfileId, Generation and Times_Marked, so a mark left behind by a failed save is seen.
    QString StagingRows() {
        QString dump;
        RowSet rows = StagingDb().Query("SELECT * FROM Ancestors ORDER BY Id");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            for (int column = 0; column < rows.ColumnCount(); ++column)
                dump += rows.Value(column).toString() + "|";
        return dump;
    }
    static QStringList Pragmas(const StatementCounter& counter) {
        QStringList pragmas;
        for (const QString& statement : counter.statements)
            if (statement.startsWith("PRAGMA")) pragmas.append(statement);
        return pragmas;
    }

    ScriptedPlatform platform;
    // One entry per call of the surname callback: the profile's Id and the list it was given.
    QVector<QPair<qint64, QStringList>> surnameCalls;
    // Makes the callback throw a DatabaseError, which the save has to report itself.
    bool failSurnames = false;
    // The surname list refused after its own report, as the page does.
    bool refuseSurnames = false;
};

// The root is generation 0, so person n of the line is generation n - 1 and has the number 2 to
// the power n - 1. Person 16 is generation 15 with number 32768 and is the last one copied; person
// 17 is marked as generation 16 but not copied.
TEST_F(GedcomSaveTest, GenerationFifteenIsCopiedAndReleasedSixteenStaysMarked) {
    StageLine(1, 17, true);  // 17 is the sixteenth generation
    SetStaged(1, "Birth_Location", "Boston, Suffolk County, United States");
    SetStaged(1, "Birth_Date", "12 MARCH 1850");
    ASSERT_TRUE(Save(2, 1));
    EXPECT_EQ(Count("Ancestors", "ProfileId = 2"), 16);
    EXPECT_EQ(Read("SELECT max(Generation) FROM Ancestors"), 15);
    EXPECT_EQ(Read("SELECT Birth_Location FROM Ancestors WHERE GedcomId = 1"),
              "Boston, Suffolk County, United States")
        << "the hand-over rows keep the staged texts";
    // The tree gets shortened texts: "County" is dropped, the country becomes "USA" and the month
    // is cut to three letters. Only the tree rows change; the Ancestors row checked above keeps
    // the long form.
    EXPECT_EQ(Read("SELECT Birth_Location FROM ProfileAhnentafel WHERE Seq = 1"),
              "Boston, Suffolk, USA");
    EXPECT_EQ(Read("SELECT Birth_Date FROM ProfileAhnentafel WHERE Seq = 1"), "12 Mar 1850");
    EXPECT_EQ(Seqs(Tree(2)).size(), 16);
    EXPECT_EQ(Tree(2).last(), "32768:15:Surname, Given");

    // Release puts the marks of a copied person back to -1, so that a later save can mark the same
    // person for another profile.
    EXPECT_EQ(Staged(16, "ProfileId"), -1);
    EXPECT_EQ(Staged(16, "Times_Marked"), -1);
    EXPECT_EQ(Staged(16, "Generation"), -1);
    EXPECT_EQ(Staged(17, "ProfileId"), 2);
    EXPECT_EQ(Staged(17, "Generation"), 16);

    EXPECT_EQ(Read("SELECT GedcomId FROM Profiles WHERE Id = 2"), 1);
    EXPECT_TRUE(Read("SELECT GedcomId FROM Profiles WHERE Id = 1").isNull())
        << "the current profile is another one";
}

// The summary of person 16 names 17 as his father even though 17 is not copied, so it must be made
// while the generation after the last copied one is still marked. The mother is unknown, which
// leaves nothing after "and".
TEST_F(GedcomSaveTest, CopiedRowsCarryTheirSummariesAndGenerationSixteenKeepsItsOwn) {
    StageLine(1, 17, true);
    SetStaged(16, "Birth_Date", "1 MAR 1800");
    SetStaged(16, "Birth_Location", "Kettleby");
    SetStaged(17, "Birth_Date", "2 MAR 1775");
    ASSERT_TRUE(Save(2, 1));
    const QString copied =
        "Given Surname\n- Parents:  Given Surname and \n- Birth:  1 MAR 1800 in Kettleby\n";
    EXPECT_EQ(Read("SELECT Event_Summary FROM Ancestors WHERE GedcomId = 16"), copied);
    EXPECT_EQ(Read("SELECT Event_Summary FROM ProfileAhnentafel WHERE Seq = 32768"), copied);
    // Release empties the staged summary of a copied person, while the one of generation 16 stays
    // along with its mark.
    EXPECT_EQ(Staged(16, "Event_Summary"), "") << "released";
    EXPECT_EQ(Staged(17, "Event_Summary"), "Given Surname\n- Birth:  2 MAR 1775 in \n")
        << "still marked";
}

// A save and UpgradeAncestors must number the stored rows alike. If they differed, a tree would
// change when the conversion ran over rows a save had already written.
TEST_F(GedcomSaveTest, TheStoredRowsGiveWhatAConversionOfThemGivesForEveryProfile) {
    // Profiles stored before, one on each side of the saved one.
    for (const qint64 profile : {1, 3}) {
        // Person 50 names a father, 51, who has no row, and a mother, 52, who has one. The old
        // tree row with number 9 matches neither, so it can't pass for the result of a rebuild.
        Add("Ancestors", {{"ProfileId", profile},
                          {"GedcomId", 50},
                          {"FatherId", 51},
                          {"MotherId", 52},
                          {"Generation", 0},
                          {"Surname", "Old"}});
        Add("Ancestors", {{"ProfileId", profile},
                          {"GedcomId", 52},
                          {"FatherId", -1},
                          {"MotherId", -1},
                          {"Generation", 1},
                          {"Surname", "Mother"}});
        Add("ProfileAhnentafel", {{"ProfileId", profile}, {"Seq", 9}, {"Name", "Old, Tree"}});
    }
    // Person 4 fathers both parents: he is reached twice.
    Stage({{1, "F", 2, 3, "Ann"},
           {2, "M", 4, 5, "Bob"},
           {3, "F", 4, 6, "Cat"},
           {4, "M", -1, -1, "Dan"},
           {5, "F", -1, -1, "Eve"},
           {6, "F", -1, -1, "Fay"}});
    ASSERT_TRUE(Save(2, 1));
    const auto rows = [](const char* table, const char* columns) {
        QStringList dump;
        RowSet all = App::db->Query(QString("SELECT %1 FROM %2 ORDER BY Id").arg(columns, table));
        for (; !all.AfterLastRow(); all.MoveToNextRow()) {
            QStringList values;
            // NULL is spelled out so that a missing SeqNum is not taken for an empty text.
            for (int column = 0; column < all.ColumnCount(); ++column)
                values.append(all.Value(column).isNull() ? "null" : all.Value(column).toString());
            dump.append(values.join('|'));
        }
        return dump;
    };
    // The Id is compared for Ancestors, whose rows the conversion must keep in place. It is left
    // out for the tree, where only the content and order of the rows have to match.
    const QStringList ancestors = rows("Ancestors", "Id, ProfileId, GedcomId, Surname, SeqNum");
    const QStringList trees = rows("ProfileAhnentafel", "ProfileId, Seq, Generation, Name");
    // Person 4 is the father of both 2 and 3, so he appears as 4 and as 6.
    EXPECT_EQ(Seqs(Tree(2)), QString("1 3 7 6 2 5 4").split(QLatin1Char(' ')));

    GedcomTreeConversion::UpgradeAncestors();
    EXPECT_EQ(rows("Ancestors", "Id, ProfileId, GedcomId, Surname, SeqNum"), ancestors);
    EXPECT_EQ(rows("ProfileAhnentafel", "ProfileId, Seq, Generation, Name"), trees);
}

// With two profiles called "Same", an update that looked the profile up by name would write the
// number to both rows. Profile 1 has to stay NULL.
TEST_F(GedcomSaveTest, TheProfileIdIsWrittenByIdWhenNamesAreShared) {
    App::db->Execute("UPDATE Profiles SET Name = 'Same' WHERE Id IN (1, 2)");
    Stage({{7, "F"}});
    main.currentProfile = 2;
    ASSERT_TRUE(Save(2, 7));
    EXPECT_EQ(Read("SELECT GedcomId FROM Profiles WHERE Id = 2"), 7);
    EXPECT_TRUE(Read("SELECT GedcomId FROM Profiles WHERE Id = 1").isNull());
}

// "SMITH" and "smith" become one "Smith", and "Ash,Birch" is split at the comma into two surnames.
// The stored Ancestors row keeps the spelling it was staged with.
TEST_F(GedcomSaveTest, SurnamesAreTitleCasedSortedAndGivenOnce) {
    Stage({{1, "F", 2, 3, "A", "SMITH"},
           {2, "M", 4, 5, "B", "smith"},
           {3, "F", -1, -1, "C", "van der berg"},
           {4, "M", -1, -1, "D", "Ash,Birch"},
           {5, "F", -1, -1, "E", "_____"}});
    ASSERT_TRUE(Save(2, 1));
    ASSERT_EQ(surnameCalls.size(), 1);
    EXPECT_EQ(surnameCalls[0].first, 2);
    QStringList surnames = surnameCalls[0].second;
    // The placeholder for a missing surname is passed on too. It is taken out first because the
    // test leaves open where it sorts.
    EXPECT_TRUE(surnames.removeOne("_____"));
    EXPECT_EQ(surnames, QStringList({"Ash", "Birch", "Smith", "Van Der Berg"}));
    EXPECT_EQ(Read("SELECT Surname FROM Ancestors WHERE GedcomId = 1"), "SMITH");
}

TEST_F(GedcomSaveTest, TheSaveKeepsTheJournalAndWritesInOneTransaction) {
    Stage({{1, "F"}});
    App::db->Execute("INSERT INTO ProfileSurnames (ProfileId, Surname) VALUES (2, 'Old')");
    struct Case {
        const char* what;
        qint64 profileId;
        std::optional<qint64> current;
        bool memoryJournal;
        // Serves as the expected number of Ancestors rows and of surname calls. Both are 1 or 0,
        // since a single person is staged and the callback runs only when something is copied.
        int copied;
    };
    const Case cases[] = {
        {"a save", 2, 1, false, 1},
        {"the journal kept in memory", 2, 1, true, 1},
        {"no current profile", 2, std::nullopt, false, 0},
        {"no such profile", 9, 1, false, 0},
    };
    for (const Case& c : cases) {
        App::db->Execute("DELETE FROM Ancestors");
        main.currentProfile = c.current;
        App::Options.UseMemoryJournal = c.memoryJournal;
        surnameCalls.clear();
        // Created after the case is set up, so the DELETE above is not among the counted
        // statements.
        StatementCounter counter(*App::db);
        ASSERT_TRUE(Save(c.profileId, 1)) << c.what;
        EXPECT_EQ(Pragmas(counter), QStringList()) << c.what;
        EXPECT_EQ(counter.statements.count("BEGIN IMMEDIATE"), 1) << c.what;
        EXPECT_EQ(counter.statements.count("COMMIT"), 1) << c.what;
        EXPECT_EQ(Read("PRAGMA journal_mode"), "delete") << c.what;
        // In SQLite 2 means FULL, so the setting must be the same after the save.
        EXPECT_EQ(Read("PRAGMA synchronous"), 2) << c.what;
        EXPECT_EQ(Count("Ancestors"), c.copied) << c.what;
        EXPECT_EQ(surnameCalls.size(), c.copied) << c.what;
    }
    EXPECT_EQ(Count("ProfileSurnames"), 0) << "the profile's earlier rows are deleted";
    EXPECT_EQ(Staged(1, "ProfileId"), -1) << "no profile row: not marked";
    EXPECT_TRUE(platform.messages.isEmpty());
}

// Each person is written before the mother's whole line, and that before the father's. From 1 the
// walk goes to 3, 7, 15 and 30, then to the father's side of 7, which is 14, and so on back to 2.
// Person 100 is reached through both parents and gets a row for each place, and so does her father
// 101, as 30 and as 18.
TEST_F(GedcomSaveTest, TheTreeIsWrittenMotherFirstAndACollapsedPersonOncePerLine) {
    // 100 is the father's father's mother (9) and the mother's mother's mother (15).
    Stage({{1, "F", 2, 3},
           {2, "M", 4, 5},
           {3, "F", 6, 7},
           {4, "M", 8, 100},
           {5, "F"},
           {6, "M"},
           {7, "F", 14, 100},
           {8, "M"},
           {14, "M"},
           {100, "F", 101},
           {101, "M"}});
    ASSERT_TRUE(Save(2, 1));
    const QStringList tree = Tree(2);
    EXPECT_EQ(Seqs(tree), QString("1 3 7 15 30 14 6 2 5 4 9 18 8").split(' '));
    EXPECT_EQ(tree.at(3), "15:3:Surname, Given");
    EXPECT_EQ(tree.at(4), "30:4:Surname, Given");
    // An Ancestors row has room for one number only. Person 100 keeps 9 although 15 comes earlier
    // in the tree, and her father keeps the matching 18, which is twice 9.
    EXPECT_EQ(Read("SELECT SeqNum FROM Ancestors WHERE GedcomId = 100"), 9);
    EXPECT_EQ(Read("SELECT SeqNum FROM Ancestors WHERE GedcomId = 101"), 18);

    // Only the grandparents: the order 1, 3, 7, 6, 2, 5, 4.
    StagingDb().Execute("DELETE FROM Ancestors");
    // The second save of the same profile replaces its first tree, so none of the thirteen earlier
    // rows may remain.
    Stage({{1, "F", 2, 3}, {2, "M", 4, 5}, {3, "F", 6, 7}, {4, "M"}, {5, "F"}, {6, "M"}, {7, "F"}});
    ASSERT_TRUE(Save(2, 1));
    EXPECT_EQ(Seqs(Tree(2)), QString("1 3 7 6 2 5 4").split(' '));
}

// Person 1 would come back as number 4, the father of 2, so the walk stops after 2. Unlike a
// person reached over two separate lines, one who returns on his own line is not written again.
TEST_F(GedcomSaveTest, LoopsAndLongLinesEndTheWalk) {
    Stage({{1, "M", 2}, {2, "M", 1}});
    ASSERT_TRUE(Save(2, 1));
    EXPECT_EQ(Seqs(Tree(2)), QStringList({"1", "2"}))
        << "the profile person is his own grandfather";

    // A line of 17 fathers whose stored generations do not stop it: the
    // numbers do, above 65535.
    App::db->Execute("DELETE FROM Ancestors");
    // Generation is 1 for everyone after the root, so it can't end the walk. Person 16 has number
    // 32768 and person 17 would have 65536, which is over the limit: he gets no tree row and his
    // SeqNum stays NULL.
    for (qint64 id = 1; id <= 17; ++id)
        Add("Ancestors", {{"ProfileId", 3},
                          {"GedcomId", id},
                          {"FatherId", id + 1},
                          {"MotherId", -1},
                          {"Generation", id == 1 ? 0 : 1}});
    GedcomTreeConversion::UpgradeAncestors();
    EXPECT_EQ(Seqs(Tree(3)).size(), 16);
    EXPECT_EQ(Seqs(Tree(3)).last(), "32768");
    EXPECT_TRUE(Read("SELECT SeqNum FROM Ancestors WHERE GedcomId = 17").isNull());
}

// Person 2 is the father of both roots, 1 and 10, and has to turn up in both trees. That works
// only if the first save releases him, as his staged row has a single ProfileId.
TEST_F(GedcomSaveTest, TwoProfilesFromOneFileGetTheirOwnTrees) {
    Stage({{1, "F", 2, 3}, {2, "M"}, {3, "F"}, {10, "M", 2, 11}, {11, "F"}});
    ASSERT_TRUE(Save(2, 1));
    // Tags the rows of the first tree. A rebuild writes new rows without the tag, so a count of 0
    // afterwards shows that they were replaced.
    App::db->Execute("UPDATE ProfileAhnentafel SET GrpName = 'first'");
    ASSERT_TRUE(Save(3, 10));
    EXPECT_EQ(Seqs(Tree(2)), QStringList({"1", "3", "2"}));
    EXPECT_EQ(Seqs(Tree(3)), QStringList({"1", "3", "2"}));
    EXPECT_EQ(Count("ProfileAhnentafel", "GrpName = 'first'"), 0)
        << "the second save rebuilds the first tree as well";
    EXPECT_EQ(Count("Ancestors", "ProfileId = 2"), 3);
    EXPECT_EQ(Read("SELECT Generation FROM Ancestors WHERE ProfileId = 3 AND GedcomId = 2"), 1)
        << "the shared father was released by the first save and marked afresh";
}

// Each step breaks one write of the save and expects the same snapshots as before it. Both
// databases have to roll back together, whichever of them the error comes from.
TEST_F(GedcomSaveTest, AFailureAtAnyStepLeavesBothDatabasesAsTheyWere) {
    Stage({{1, "F", 2, 3}, {2, "M"}, {3, "F"}});
    // Gives the profile an old number, tree and surname, and another profile an ancestor, so that
    // a save which had deleted or replaced something before it failed would show in the snapshot.
    App::db->Execute("UPDATE Profiles SET GedcomId = 77 WHERE Id = 2");
    Add("ProfileAhnentafel", {{"ProfileId", 2}, {"Seq", 1}, {"Name", "Old, Tree"}});
    Add("ProfileSurnames", {{"ProfileId", 2}, {"Surname", "Old"}});
    Add("Ancestors", {{"ProfileId", 3}, {"GedcomId", 5}, {"Generation", 0}});
    const QString userBefore = UserTables();
    const QString stagingBefore = StagingRows();

    const char* const steps[] = {"ProfileSurnames",   "Profiles", "Ancestors",
                                 "ProfileAhnentafel", "surnames", "refused surnames",
                                 "staging"};
    for (const QString step : steps) {
        if (step == "surnames") {
            failSurnames = true;
        } else if (step == "refused surnames") {
            refuseSurnames = true;
        } else if (step == "staging") {
            // Marking and releasing staged rows set Event_Summary, so this trigger stops the save
            // on the staging side. It is never dropped, as the clean-up below works on App::db
            // only, and so this step has to stay the last.
            StagingDb().Execute(
                "CREATE TRIGGER refuse BEFORE UPDATE OF Event_Summary ON "
                "Ancestors BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else {
            RefuseWrites(step);
        }
        platform.messages.clear();
        EXPECT_FALSE(Save(2, 1)) << step.toStdString();
        // A refused surname list has already been reported by the callback's side, so the save
        // adds no message of its own. The other failures give exactly one.
        EXPECT_EQ(platform.messages.size(), step == "refused surnames" ? 0 : 1)
            << step.toStdString();
        EXPECT_EQ(UserTables(), userBefore) << step.toStdString();
        EXPECT_EQ(StagingRows(), stagingBefore) << step.toStdString();
        EXPECT_EQ(Read("PRAGMA journal_mode"), "delete") << step.toStdString();
        EXPECT_EQ(Read("PRAGMA synchronous"), 2) << step.toStdString();
        EXPECT_FALSE(App::db->InTransaction());
        // Removes the triggers that RefuseWrites made, whichever table this step used; IF EXISTS
        // lets one loop serve all the steps. Without it the next step could fail at the wrong
        // table.
        for (const char* table : {"ProfileSurnames", "Profiles", "Ancestors", "ProfileAhnentafel"})
            for (const char* action : {"INSERT", "UPDATE", "DELETE"})
                App::db->Execute(QString("DROP TRIGGER IF EXISTS refuse_%1_%2").arg(table, action));
        failSurnames = false;
        refuseSurnames = false;
    }
}

// Both databases, every column, after saves over awkward data: a man with
// two wives (one known only by her family record), a woman who is a child
// in one family and a wife in another, a number given twice, a person
// without one, a parent nobody has, a collapsed line, a line past the copied
// generations, and names with an apostrophe and letters beyond ASCII. The
// rows are compared with the ones pinned in the data file.
TEST_F(GedcomSaveTest, AwkwardTreesStoreThePinnedRows) {
    // Person 99, the father of 5, has no record. Person 8 is the father of 3 and is also named as
    // the mother of 4, so he is reached over two lines, and 9 is given twice with different names.
    Stage({{1, "F", 2, 3, "Siobhán", "O'Brien"},
           {2, "M", 4, 5, "Jürgen", "Müller"},
           {3, "F", 8, 9, "Åsa", "Ångström"},
           {4, "M", 20, 8, "Dan", "D'Arcy"},
           {5, "F", 99, 9, "Eve", "Łukasz"},
           {6, "F", -1, -1, "Fay", "Second Wife"},
           {7, "M", 2, 6, "Gus", "Half Brother"},
           {8, "M", -1, -1, "Hal", "Twice"},
           {9, "F", -1, -1, "Ida", "First Of Two"},
           {9, "F", -1, -1, "Ivy", "Second Of Two"},
           {10, "M", 2, 3, "Ned", "Sibling"}});
    // The line joins the tree at person 4, who is generation 2, so 20 is generation 3 and 32 is
    // generation 15. A save from person 1 therefore copies up to 32; one from person 2 moves
    // everybody one generation nearer and reaches 33.
    StageLine(20, 34, true);  // 34 is the seventeenth generation
    StagingDb().Execute(
        "INSERT INTO Ancestors (ProfileId, GedcomId, FatherId, MotherId, Generation, Surname, "
        "Given_Name, Sex, Birth_Date, Birth_Location, SpouseId, Marriage_Date, "
        "Marriage_Location, Death_Date, Death_Location, isMaternal, isPaternal, isXM, isXP, "
        "Event_Summary, Times_Marked) VALUES (-1, NULL, NULL, NULL, -1, 'No', 'Number', 'M', "
        "'', '', -1, '', '', '', '', 0, 0, 0, 0, '', 0)");
    SetStaged(1, "Birth_Date", "3 FEB 1901");
    SetStaged(1, "Birth_Location", "Cóbh, Cork, Ireland");
    SetStaged(2, "Death_Date", "ABT 1950");
    SetStaged(2, "Death_Location", "Zürich");
    SetStaged(9, "Event_Summary", "from the file");
    // NULL in text and number columns, which the files of the other tests don't produce, has to
    // pass through marking and copying as well.
    for (const char* column : {"Death_Location", "Marriage_Location", "Event_Summary"})
        SetStaged(5, column, QVariant());
    SetStaged(8, "SpouseId", QVariant());
    SetStaged(8, "isXP", QVariant());
    const auto marriage = [this](qint64 father, qint64 mother, const char* date,
                                 const char* place) {
        StagingDb().Execute(
            "INSERT INTO Marriages (FatherId, MotherId, Marriage_Date, Marriage_Location) "
            "VALUES (?, ?, ?, ?)",
            {father, mother, date, place});
    };
    // Two records of one couple, a marriage without children in the tree, one with the unknown
    // person 99 and one with no place: the pinned rows settle which of them reaches a summary.
    marriage(2, 3, "4 MAY 1899", "St Mary's, Cóbh");
    marriage(2, 3, "1 JAN 1900", "a later record of the same couple");
    marriage(2, 6, "1920", "Bern");
    marriage(4, 8, "1870", "nowhere");
    marriage(99, 9, "1860", "Łódź");
    marriage(8, 9, "1865", "");
    const auto residence = [this](qint64 gedcomId, const char* date, const char* place) {
        StagingDb().Execute(
            "INSERT INTO Residences (AncestorId, Residence_Date, Residence_Location) "
            "VALUES (?, ?, ?)",
            {StagedId(gedcomId), date, place});
    };
    // The residences of person 1 are out of date order, differ only in case in their place, or
    // lack a date. Those of 3 are equal but for case, and that of 2 has spaces round its place.
    residence(1, "1911", "Cóbh");
    residence(1, "ABT 1905", "cóbh");
    residence(1, "", "Nowhere");
    residence(3, "1901", "O'Connell Street");
    residence(3, "1901", "o'connell street");
    residence(25, "1700", "Ancient");
    residence(2, "1930", "  Bern ");
    residence(34, "1500", "Beyond the copies");

    QString rows;
    const auto dump = [&](const char* what) {
        rows += QString("== %1\n").arg(what);
        RowSet staged = StagingDb().Query("SELECT * FROM Ancestors ORDER BY Id");
        for (; !staged.AfterLastRow(); staged.MoveToNextRow()) {
            rows += "Staged";
            for (int column = 0; column < staged.ColumnCount(); ++column)
                rows += "|" + (staged.Value(column).isNull() ? QString("null")
                                                             : staged.Value(column).toString());
            rows += "\n";
        }
        rows += UserTables();
    };
    // The saves build on each other, so their order is part of the pinned result. The third
    // repeats the first over rows that already exist, and the fourth runs with no current profile.
    ASSERT_TRUE(Save(2, 1));
    dump("profile 2 from 1");
    ASSERT_TRUE(Save(3, 2));
    dump("profile 3 from 2");
    ASSERT_TRUE(Save(2, 1));
    dump("profile 2 from 1 again");
    main.currentProfile = std::nullopt;
    ASSERT_TRUE(Save(3, 2));
    dump("profile 3 without a current profile");

    QFile pinned(TSK_TEST_DATA "/gedcom_save_rows.txt");
    ASSERT_TRUE(pinned.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList expected = QString::fromUtf8(pinned.readAll()).split('\n');
    const QStringList actual = rows.split('\n');
    // value() gives an empty text past the end of a list, so lists of different length can be
    // compared line by line. The first line that differs ends the test and is named by its number.
    for (qsizetype line = 0; line < std::max(expected.size(), actual.size()); ++line)
        ASSERT_EQ(actual.value(line), expected.value(line)) << "line " << line + 1;
}

// The numbers of the persons are also their places in the tree: 1 to 15 have both parents and 16
// to 31 have none. The old tree and surname rows make "none of it" a state that differs from an
// empty profile.
TEST_F(GedcomSaveTest, AProcessDeathInsideTheSavesCommitStoresAllOfItOrNone) {
    // Five generations: each person's father is 2n and mother 2n + 1.
    for (qint64 id = 1; id < 32; ++id)
        Stage({{id, id % 2 ? "F" : "M", id < 16 ? 2 * id : -1, id < 16 ? 2 * id + 1 : -1,
                QString("Given %1").arg(id), QString("Surname %1").arg(id % 7)}});
    for (qint64 seq = 1; seq < 16; ++seq)
        Add("ProfileAhnentafel", {{"ProfileId", 2}, {"Seq", seq}, {"Name", "Old, Tree"}});
    Add("ProfileSurnames", {{"ProfileId", 2}, {"Surname", "Old"}});
    CrashInCommit::ExpectAllOrNothing([this] { return Save(2, 1); });
}

}  // namespace
