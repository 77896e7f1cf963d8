/*
 * These tests drive AutoMergeRoutine, which merges relatives that share an e-mail address or a
 * name, provided their segments overlap. A run has an e-mail pass with two questions and a name
 * pass with a third, so the helpers queue the answers before calling Run. Results are read from
 * the tables, from the summary message of each pass, from the relatives reported as removed and
 * from the profile ids handed to the callback. The helpers CleanedEmail, EmailKeys and
 * CommonSegments are also tested directly.
 */
#include "maintenance/AutoMergeRoutine.h"
#include "maintenance/RoutineFixture.h"
#include "relatives/RelativeMerge.h"
#include "support/StatementCounter.h"

namespace {

class AutoMergeRoutineTest : public RoutineFixture {
  protected:
    // Without a name the relative gets one built from its id, such as "Relative 5". Such names
    // differ, so the name pass cannot pair relatives that a test meant to pair by address.
    static void AddRelative(qint64 id, const QString& email, const QString& name = {}) {
        Add("Relatives", {{"Id", id},
                          {"Contact_Email", email},
                          {"Relative_Name", name.isEmpty() ? QString("Relative %1").arg(id) : name}});
    }
    // Both questions of the e-mail pass, then the name pass declined.
    void RunEmailPass() {
        AnswerYes(2);
        AnswerNo();
        AutoMergeRoutine::Run([this](qint64 profileId) { fixedProfiles.append(profileId); });
    }
    // Two answers for the e-mail pass and one for the name pass.
    void RunBothPasses() {
        AnswerYes(3);
        AutoMergeRoutine::Run([](qint64) {});
    }
    // Builds the text that a pass shows at its end. Found counts pairs with the same key, whether
    // or not they merge, so it can be higher than the other two numbers together.
    static QString Summary(const QString& what, int found, int mismatch, int merges) {
        return QString("Common %1 Found: %2\n\nSegment Mismatch: %3\n\nTotal Merges: %4")
            .arg(what)
            .arg(found)
            .arg(mismatch)
            .arg(merges);
    }
    // The ids the routine passes to its callback, in call order. They add up over several runs
    // within one test.
    QVector<qint64> fixedProfiles;
};

// Cleaning removes line breaks and trims the ends; splitting then cuts at semicolons, trims each
// part, drops empty ones and lowers the case. For "a;;b ;\r\n c" the cleaned text is "a;;b ; c"
// and the keys are a, b and c. Case folding has to cover letters beyond ASCII, as the Ü shows.
TEST_F(AutoMergeRoutineTest, EmailFieldsAreCleanedAndSplitIntoFoldedKeys) {
    const struct {
        const char* stored;
        const char* cleaned;
        QStringList keys;
    } cases[] = {
        {"  ABC1\r\n", "ABC1", {"abc1"}},
        {"ABC1; DEF2", "ABC1; DEF2", {"abc1", "def2"}},
        {"ABC1;", "ABC1;", {"abc1"}},
        {" \r\n \n", "", {}},
        {"a;;b ;\r\n c", "a;;b ; c", {"a", "b", "c"}},
        {"MÜLLER@X", "MÜLLER@X", {"müller@x"}},
    };
    for (const auto& c : cases) {
        const QString cleaned = AutoMergeRoutine::CleanedEmail(c.stored);
        EXPECT_EQ(cleaned, c.cleaned) << c.stored;
        EXPECT_EQ(AutoMergeRoutine::EmailKeys(cleaned), c.keys) << c.stored;
    }
}

// Two relatives match only if their segments pair up one to one. 10-20 and 20-30 merely touch and
// fail, while 10-20 and 15-25 share 15-20 and pass. One further pair that does not match spoils
// the result, even though the first pair still overlaps.
TEST_F(AutoMergeRoutineTest, SegmentsMustOverlapOneToOneUpToFive) {
    AddRelatives({5, 6});
    EXPECT_FALSE(AutoMergeRoutine::CommonSegments(5, 6));  // no segments
    AddSegment({.relativeId = 5, .start = 10.0, .end = 20.0});
    AddSegment({.relativeId = 6, .start = 20.0, .end = 30.0});
    EXPECT_FALSE(AutoMergeRoutine::CommonSegments(5, 6));  // touching only
    App::db->Execute("UPDATE Matches SET Start_Point = 15.0, End_Point = 25.0 WHERE RelativeId = 6");
    EXPECT_TRUE(AutoMergeRoutine::CommonSegments(5, 6));
    AddSegment({.relativeId = 5, .chr = 9});
    AddSegment({.relativeId = 6, .profileId = 2, .chr = 9});
    EXPECT_FALSE(AutoMergeRoutine::CommonSegments(5, 6));  // the second pair is another profile's
    App::db->Execute("DELETE FROM Matches");
    for (int i = 0; i < 6; ++i)
        for (const qint64 relative : {5, 6}) AddSegment({.relativeId = relative, .chr = qint64(i + 1)});
    EXPECT_FALSE(AutoMergeRoutine::CommonSegments(5, 6));  // more than five
}

// "ABC1" and "  abc1\r\n" become the same key. The relative with the higher id survives, and of
// the two overlapping segments one is left. The callback gets profiles 1, 2 and 3 although a
// single pair was merged.
TEST_F(AutoMergeRoutineTest, SharedAddressWithOverlappingSegmentsMerges) {
    AddRelative(5, "ABC1");
    AddRelative(6, "  abc1\r\n");
    AddSegment({.relativeId = 5, .start = 10.0, .end = 20.0});
    AddSegment({.relativeId = 6, .start = 15.0, .end = 25.0});
    RunEmailPass();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives"), QVector<qint64>({6}));
    EXPECT_EQ(Count("Matches", "RelativeId = 6"), 1);
    EXPECT_EQ(platform.messages, QStringList({Summary("Emails", 1, 0, 1)}));
    EXPECT_EQ(fixedProfiles, QVector<qint64>({1, 2, 3}));
}

// Both addresses fold to abc1, so a pair is found, but both sides are relative 5. It counts as
// found and neither as a mismatch nor as a merge.
TEST_F(AutoMergeRoutineTest, AnAddressTwiceInOneRecordIsNoMerge) {
    AddRelative(5, "abc1; ABC1");
    AddSegment({.relativeId = 5});
    RunEmailPass();
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_EQ(platform.messages, QStringList({Summary("Emails", 1, 0, 0)}));
}

// Three equal keys give two neighbouring pairs. Relative 6 goes into 7, and the pair of 5 and 6 is
// then passed over because 6 is gone, so the summary says two found and one merged. The second run
// pairs 5 with 7 and finishes the group.
TEST_F(AutoMergeRoutineTest, ThreeRecordsOfOneKeyMergeOncePerRun) {
    for (const qint64 id : {5, 6, 7}) {
        AddRelative(id, "same");
        AddSegment({.relativeId = id});
    }
    RunEmailPass();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives ORDER BY Id"), QVector<qint64>({5, 7}));
    EXPECT_EQ(platform.messages.last(), Summary("Emails", 2, 0, 1));
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({6}));
    RunEmailPass();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives"), QVector<qint64>({7}));
}

// Normally the higher id survives, but being the person of a profile outweighs that, so 5 stays
// and 6 goes. If both are such persons the higher id wins again: 7 goes into 8 and profile 2 now
// points to 8.
TEST_F(AutoMergeRoutineTest, TheProfilePersonSurvives) {
    AddRelative(5, "same");
    AddRelative(6, "same");
    for (const qint64 id : {5, 6}) AddSegment({.relativeId = id});
    MakeProfilePerson(1, 5);
    RunEmailPass();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives"), QVector<qint64>({5}));

    // Two profiles' persons: the one merged away hands its profile on.
    AddRelative(7, "other");
    AddRelative(8, "other");
    for (const qint64 id : {7, 8}) AddSegment({.relativeId = id});
    MakeProfilePerson(2, 7);
    MakeProfilePerson(3, 8);
    RunEmailPass();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives ORDER BY Id"), QVector<qint64>({5, 8}));
    EXPECT_EQ(Ids("SELECT RelativeId FROM Profiles ORDER BY Id"), QVector<qint64>({5, 8, 8}));
}

// Relatives 5 and 6 share an address but no name, 7 and 8 a name but no address, so each pass
// merges one pair. The pages must hear of 5 and 7 in a single call after both passes, not in one
// call for each pass.
TEST_F(AutoMergeRoutineTest, BothPassesTellThePagesOnceOfEveryRelativeMergedAway) {
    AddRelative(5, "same", "Ann");
    AddRelative(6, "same", "Bea");
    AddRelative(7, "x7", "Cy");
    AddRelative(8, "x8", "cy");
    for (const qint64 id : {5, 6, 7, 8}) AddSegment({.relativeId = id});
    RunBothPasses();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives ORDER BY Id"), QVector<qint64>({6, 8}));
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({5, 7}));
    EXPECT_EQ(main.removeRelativesCalls, 1);
}

TEST_F(AutoMergeRoutineTest, AFailedMergeKeepsTheEarlierOnesAndIsNotCounted) {
    for (const qint64 id : {5, 6, 7, 8}) AddRelative(id, id < 7 ? "first" : "second");
    for (const qint64 id : {5, 6, 7, 8}) AddSegment({.relativeId = id});
    // "second" sorts last, so the pair 7 and 8 merges first.
    App::db->Execute(
        "CREATE TEMP TRIGGER RefuseFive BEFORE DELETE ON Relatives WHEN OLD.Id = 5 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    RunEmailPass();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives ORDER BY Id"), QVector<qint64>({5, 6, 8}));
    EXPECT_EQ(platform.messages.last(), Summary("Emails", 2, 0, 1));
    EXPECT_EQ(platform.questions.size(), 2);  // the name pass is not offered
}

// The key trims the ends and folds the case, so 5 and 6 pair up. The double blank inside the name
// of 7 is kept, and it stays apart.
TEST_F(AutoMergeRoutineTest, NamesPairThroughTheFoldAndTrimming) {
    AddRelative(5, "", "MÜLLER Anna");
    AddRelative(6, "", " müller anna");
    AddRelative(7, "", "müller  anna");
    // This address keeps the run going: without one stored, the routine ends before it reaches the
    // name pass.
    AddRelative(8, "x@y", "Other");
    for (const qint64 id : {5, 6, 7}) AddSegment({.relativeId = id});
    RunBothPasses();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives ORDER BY Id"), QVector<qint64>({6, 7, 8}));
    EXPECT_EQ(platform.messages,
              QStringList({Summary("Emails", 0, 0, 0), Summary("Names", 1, 0, 1)}));
}

// The apostrophe does not count in the name key, so O'Sullivan and OSullivan are one name.
// Relative 7 is there for its address, which lets the run reach the name pass.
TEST_F(AutoMergeRoutineTest, NamesPairWhetherAnImportKeptTheirApostropheOrNot) {
    AddRelative(5, "", "Kieran O'Sullivan");
    AddRelative(6, "", "Kieran OSullivan");
    AddRelative(7, "x@y", "Other");
    for (const qint64 id : {5, 6}) AddSegment({.relativeId = id});
    RunBothPasses();
    EXPECT_EQ(Ids("SELECT Id FROM Relatives ORDER BY Id"), QVector<qint64>({6, 7}));
    EXPECT_EQ(platform.messages,
              QStringList({Summary("Emails", 0, 0, 0), Summary("Names", 1, 0, 1)}));
}

TEST_F(AutoMergeRoutineTest, NoAddressEndsBeforeTheNamePass) {
    AddRelatives({5});
    RunBothPasses();
    EXPECT_EQ(platform.messages, QStringList({"No common emails found"}));
    EXPECT_EQ(platform.questions.size(), 2);
}

// Declining must also leave the address as stored, with its blank and line break: cleaning is part
// of the confirmed work.
TEST_F(AutoMergeRoutineTest, ANoChangesNothingAndRebuildsNothing) {
    AddRelative(5, " a\r\n");
    AnswerNo();
    AutoMergeRoutine::Run([this](qint64 profileId) { fixedProfiles.append(profileId); });
    EXPECT_EQ(Row("Relatives", 5).Text("Contact_Email"), " a\r\n");
    EXPECT_TRUE(fixedProfiles.isEmpty());
}

// A pair costs the pass the read of both relatives' segments besides the merge
// itself: whether both are still stored it knows from its own merges.
TEST_F(AutoMergeRoutineTest, EachPairAddsOnlyItsSegmentReadsToTheMerge) {
    const auto addPair = [](qint64 first, const QString& email) {
        for (const qint64 id : {first, first + 1}) {
            AddRelative(id, email);
            AddSegment({.relativeId = id, .start = 10.0 + double(id - first), .end = 20.0});
        }
    };
    // The statements of the pass over one pair and over two, and of one merge alone.
    addPair(5, "one");
    int onePair = 0;
    {
        StatementCounter counter(*App::db);
        RunEmailPass();
        onePair = counter.Count();
    }
    addPair(7, "two");
    addPair(9, "three");
    int twoPairs = 0;
    {
        StatementCounter counter(*App::db);
        RunEmailPass();
        twoPairs = counter.Count();
    }
    EXPECT_EQ(Ids("SELECT Id FROM Relatives ORDER BY Id"), QVector<qint64>({6, 8, 10}));
    addPair(11, "four");
    StatementCounter merge(*App::db);
    // Stops the test if the merge fails, since its statement count would then say nothing about a
    // complete merge.
    ASSERT_TRUE(RelativeMerge::AutoMerge(11, 12));
    EXPECT_EQ(twoPairs - onePair, 2 + merge.Count());
}

}  // namespace
