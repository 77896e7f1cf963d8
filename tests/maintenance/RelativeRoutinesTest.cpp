/*
 * Tests the routines that delete relatives or recompute their totals per profile. Deletions are
 * checked in the tables, in the ids reported to main and in the profiles handed to the FixProfile
 * callback. The listing of unassociated relatives and its later apply are separate steps, so data
 * may change in between. The totals tests read each relative and profile pair back as one string
 * and also cover failed writes and the journal settings.
 */
#include "maintenance/RelativeRoutines.h"
#include "maintenance/RoutineFixture.h"
#include "relatives/RelativeBulkChanges.h"

namespace {

using RelativeRoutines::FixProfile;

class RelativeRoutinesTest : public RoutineFixture {
  protected:
    // Stands in for the real profile rebuild and notes the ids in call order. It captures the
    // fixture, so it must not be kept beyond the test.
    FixProfile Recording() {
        return [this](qint64 profileId) { fixedProfiles.append(profileId); };
    }
    static void Link(qint64 relativeId, qint64 profileId) {
        Add("RelativeToProfile", {{"RelativeId", relativeId}, {"ProfileId", profileId}});
    }
    QVector<qint64> fixedProfiles;
};

TEST_F(RelativeRoutinesTest, UnassociatedRelativesSpareLinkedRelativesAndProfilePersons) {
    AddRelatives({5, 6, 7, 8});
    Link(5, 1);
    MakeProfilePerson(2, 6);  // no link row of its own
    AnswerYes();
    // Relative 5 has a link row and 6 is a profile's own person, so only 7 and 8 remain to be
    // listed.
    const auto found = RelativeRoutines::UnassociatedRelatives();
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->anyRelative);
    const QVector<CleanupRoutines::ReviewRow> expected = {
        {"Delete Relatives", "Relative 7", 7, true}, {"Delete Relatives", "Relative 8", 8, true}};
    EXPECT_EQ(found->rows, expected);
    EXPECT_EQ(platform.questions.at(0).message,
              "Delete all Relatives NOT associated with a profile?  ");
}

TEST_F(RelativeRoutinesTest, UnassociatedRelativesTellAnEmptyTableAndANo) {
    AnswerYes();
    const auto found = RelativeRoutines::UnassociatedRelatives();
    ASSERT_TRUE(found);
    // An empty table still gives a result, with anyRelative false, whereas a No gives none.
    // Callers must test the optional before reading the flag.
    EXPECT_FALSE(found->anyRelative);
    AnswerNo();
    EXPECT_FALSE(RelativeRoutines::UnassociatedRelatives());
}

TEST_F(RelativeRoutinesTest, TheApplyDeletesOnlyListedRelativesThatStillMeetTheRule) {
    AddRelatives({5, 6, 7, 8});
    AnswerYes();
    const auto found = RelativeRoutines::UnassociatedRelatives();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->rows.size(), 4);
    // Since the listing: 5 was linked to a profile, 6 became a profile's own person.
    Link(5, 1);
    // Belongs to a relative that was listed but is kept, so it shows that the apply leaves the
    // data of such a relative alone.
    const qint64 kept = AddSegment({.relativeId = 5});
    MakeProfilePerson(2, 6);
    // Cleared so that the check below sees only the ids reported by the apply.
    main.removedRelatives.clear();

    // The rule is tested again at this point, not taken from the listing. Four rows were listed
    // and two no longer qualify, so two are deleted and outcome.kept is 2.
    const CleanupRoutines::ApplyOutcome outcome = CleanupRoutines::ApplyReview(found->rows);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(outcome.kept, 2);
    EXPECT_EQ(Count("Relatives", "Id IN (5, 6)"), 2);
    EXPECT_EQ(Count("Relatives", "Id IN (7, 8)"), 0);
    EXPECT_EQ(Count("Matches", "Id = ?", {kept}), 1);
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = 5"), 1);
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({7, 8})) << "only what went is told";
    EXPECT_EQ(CleanupRoutines::AppliedMessage(found->rows, outcome.kept), "Relatives deleted: 2");
    EXPECT_EQ(CleanupRoutines::KeptExplanation(outcome.kept),
              "2 listed relatives were kept: they are now linked to a profile.");
    EXPECT_TRUE(CleanupRoutines::KeptExplanation(0).isEmpty());
}

TEST_F(RelativeRoutinesTest, DeleteAllEmptiesTheRelativeTablesOnlyAndRebuildsInProfileOrder) {
    AddRelatives({5, 6});
    AddSegment({});
    Link(5, 1);
    Add("MatchKeys", {{"RelativeId", 5}, {"MatchKey", "k"}});
    Add("Triangulations", {{"RelativeId1", 5}, {"RelativeId2", 6}, {"Chr", 0}});
    Add("Ahnentafel", {{"RelativeId", 5}, {"Sequence", 1}});
    Add("GroupNames", {{"GroupName", "G"}});
    Add("ProfileKeys", {{"ProfileId", 1}, {"ProfileKey", "p1"}, {"SourceName", "FTDNA"}});
    // Turns the order round: profiles 1, 2 and 3 get the orders 3, 2 and 1. The callback must then
    // see 3, 2, 1, which sorting by id would not give.
    App::db->Execute("UPDATE Profiles SET Profile_Order = 4 - Id");
    AnswerYes();
    EXPECT_TRUE(RelativeRoutines::DeleteAllRelativeData(Recording()));
    for (const char* table : {"Ahnentafel", "MatchKeys", "Matches", "RelativeNotes",
                              "RelativeLinks", "RelativeToProfile", "Triangulations", "Relatives"})
        EXPECT_EQ(Count(table), 0) << table;
    EXPECT_EQ(Count("Profiles"), 3);
    EXPECT_EQ(Count("ProfileKeys"), 1);
    EXPECT_EQ(Count("GroupNames"), 1);
    EXPECT_EQ(fixedProfiles, QVector<qint64>({3, 2, 1}));
    EXPECT_EQ(platform.messages.last(), "All Relative and DNA Segments data deleted.");
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({5, 6}));
    // Both ids are reported in a single call, not one call per relative.
    EXPECT_EQ(main.removeRelativesCalls, 1);
}

TEST_F(RelativeRoutinesTest, DeleteAllAnsweredNoTouchesNothing) {
    AddRelatives({5});
    AnswerNo();
    EXPECT_FALSE(RelativeRoutines::DeleteAllRelativeData(Recording()));
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(fixedProfiles.isEmpty());
}

TEST_F(RelativeRoutinesTest, WithoutSegmentsSparesArchivedHiddenSegmentsAndProfilePersons) {
    AddRelatives({5, 6, 7, 8, 9});
    // A segment under any profile spares its relative, and so does a hidden one, as with relative
    // 6.
    AddSegment({.relativeId = 5, .profileId = 2});
    AddSegment({.relativeId = 6, .hidden = true});
    App::db->Execute("UPDATE Relatives SET Data_Source = 5 WHERE Id = 7");
    MakeProfilePerson(1, 8);
    // Relative 9 has a match key but no segment. A key does not spare it, and the key row goes
    // with it.
    Add("MatchKeys", {{"RelativeId", 9}, {"MatchKey", "k"}});
    AnswerYes();
    AnswerNo();  // no defrag
    RelativeRoutines::DeleteRelativesWithoutSegments(Recording());
    EXPECT_EQ(Ids("SELECT Id FROM Relatives ORDER BY Id"), QVector<qint64>({5, 6, 7, 8}));
    EXPECT_EQ(Count("MatchKeys"), 0);
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({9}));
    EXPECT_EQ(main.removeRelativesCalls, 1);
    // The callback runs for the profiles 1 to 3, although the one deleted relative had no link to
    // any of them.
    EXPECT_EQ(fixedProfiles, QVector<qint64>({1, 2, 3}));
    EXPECT_TRUE(platform.messages.contains("Relatives Deleted: 1"));
    EXPECT_TRUE(platform.messages.contains("Cannot delete a Profile relative record.  Remove "
                                           "Profile first."));
}

TEST_F(RelativeRoutinesTest, WithoutSegmentsAgreesWithTheListRule) {
    AddRelatives({5, 6, 7, 8, 9, 10, 11});
    AddSegment({.relativeId = 5});
    AddSegment({.relativeId = 6, .profileId = 3});
    AddSegment({.relativeId = 9, .profileId = 3});
    App::db->Execute("UPDATE Relatives SET Data_Source = 5 WHERE Id IN (8, 9)");
    // Shown as source "5" by the list, so archived too.
    App::db->Execute("UPDATE Relatives SET Data_Source = 5.5 WHERE Id = 10");
    // A text that starts with 5 counts as archived as well: relative 11 has no segments, yet it
    // appears in neither group.
    App::db->Execute("UPDATE Relatives SET Data_Source = '5x' WHERE Id = 11");
    const QVector<qint64> all = {5, 6, 7, 8, 9, 10, 11};
    // Seen from profile 1, relative 5 has a segment there and 6 has one only under profile 3.
    // Relative 9 also has one under 3, but its source keeps it out.
    const RelativeList::WithoutSegments perProfile = RelativeList::ReadWithoutSegments(all, 1);
    // With one profile's view, 6 only has segments elsewhere; over every profile only 7 has
    // none. Archived relatives are in neither group.
    EXPECT_EQ(perProfile.otherProfilesOnly, QVector<qint64>({6}));
    EXPECT_EQ(perProfile.noSegments, QVector<qint64>({7}));
    EXPECT_EQ(RelativeList::ReadWithoutAnySegments(), perProfile.noSegments);
}

TEST_F(RelativeRoutinesTest, WithoutSegmentsOnAnEmptyTableOffersNoDefrag) {
    AnswerYes();
    RelativeRoutines::DeleteRelativesWithoutSegments(Recording());
    EXPECT_EQ(platform.messages, QStringList({"No Relatives found"}));
    // Only the confirming question was asked; the defrag question is left out when there was
    // nothing to delete.
    EXPECT_EQ(platform.questions.size(), 1);
}

TEST_F(RelativeRoutinesTest, WithoutSegmentsCountsNothingWhenTheDeleteFails) {
    AddRelatives({5});
    RefuseWrites("Relatives");
    AnswerYes();
    // The error leaves the routine before the count is shown, so no deletion is reported that did
    // not happen.
    EXPECT_THROW(RelativeRoutines::DeleteRelativesWithoutSegments(Recording()), DatabaseError);
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_FALSE(platform.messages.contains("Relatives Deleted: 1"));
}

class ProfileTotalsTest : public RelativeRoutinesTest {
  protected:
    // Two answers are queued: the first starts the run, the second decides whether relationship
    // texts already stored may be replaced.
    void RunTotals(bool replace) {
        AnswerYes();
        if (replace)
            AnswerYes();
        else
            AnswerNo();
        RelativeRoutines::AddProfileToRelativeForAll();
    }
    static QString Totals(qint64 relativeId, qint64 profileId) {
        RowSet row = Pair(relativeId, profileId);
        // A missing link row must be caught before the columns are read; "none" also lets tests
        // assert that no row was created.
        if (row.AfterLastRow()) return "none";
        return QString("%1|%2|%3|%4")
            .arg(row.Integer("Segments"))
            .arg(row.Double("DNA_Shared"))
            .arg(row.Double("Largest_Segment"))
            .arg(row.Text("Relationship"));
    }
};

TEST_F(ProfileTotalsTest, EveryPairGetsItsCountTotalLargestAndBand) {
    AddRelatives({5, 6, 7, 8});
    // The three segments give the count 3, the total 30 + 10 + 25 = 65 and the largest 30.
    for (const double cms : {30.0, 10.0, 25.0}) AddSegment({.relativeId = 5, .cms = cms});
    // Chromosome 23 counts towards the totals like the others, and profile 2 gets a row of its
    // own.
    AddSegment({.relativeId = 5, .profileId = 2, .chr = 23, .cms = 12.5});
    Add("RelativeToProfile", {{"RelativeId", 6},
                              {"ProfileId", 1},
                              {"Segments", 4},
                              {"DNA_Shared", 40.0},
                              {"Largest_Segment", 20.0},
                              {"Relationship", "Uncle"}});
    // Two segments that add up to 0 cM change the count from 4 to 2, but a zero total must not
    // overwrite the stored 40 and 20.
    for (int i = 0; i < 2; ++i) AddSegment({.relativeId = 6, .cms = 0.0});
    Add("RelativeToProfile", {{"RelativeId", 7},
                              {"ProfileId", 1},
                              {"Segments", 2},
                              {"DNA_Shared", 9.0},
                              {"Largest_Segment", 5.0},
                              {"Relationship", "Typed"}});
    AddSegment({.relativeId = 8, .cms = 40.0});
    // The stored total already equals the new one, so this checks that the relationship is
    // replaced even when the figure does not change.
    Add("RelativeToProfile",
        {{"RelativeId", 8}, {"ProfileId", 1}, {"DNA_Shared", 40.0}, {"Relationship", "Typed"}});
    RunTotals(true);
    EXPECT_EQ(Totals(5, 1), "3|65|30|4th Cousin");
    EXPECT_EQ(Totals(5, 2), "1|12.5|12.5|Distant Cousin");
    // All 0 cM: the count follows, the stored figures and a typed text stay.
    EXPECT_EQ(Totals(6, 1), "2|40|20|Uncle");
    EXPECT_EQ(Totals(7, 1), "2|9|5|Typed");  // no segments: untouched
    EXPECT_EQ(Totals(8, 1), "1|40|40|4th Cousin");
}

TEST_F(ProfileTotalsTest, EveryLinkRowOfAPairIsRecountedAndSegmentsNeedARelative) {
    AddRelatives({5});
    AddSegment({.relativeId = 5, .cms = 30.0});
    Add("RelativeToProfile",
        {{"RelativeId", 5}, {"ProfileId", 1}, {"DNA_Shared", 10.0}, {"Relationship", "Typed"}});
    // A second row for the same pair. Both must end at 30, one coming up from 10 and the other
    // down from 50, and each keeps its own relationship because replacing was declined.
    Add("RelativeToProfile",
        {{"RelativeId", 5}, {"ProfileId", 1}, {"DNA_Shared", 50.0}, {"Relationship", "Uncle"}});
    Add("Matches", {{"ProfileId", 1}, {"Chr", 7}, {"cMs", 20.0}});  // no relative
    RunTotals(false);
    // Joined inside SQL, so the totals appear as 30.0 here, while Totals prints the same figure as
    // 30.
    EXPECT_EQ(Read("SELECT group_concat(Segments || '|' || DNA_Shared || '|' || Largest_Segment || "
                   "'|' || Relationship, ',') FROM (SELECT * FROM RelativeToProfile ORDER BY Id)")
                  .toString(),
              "1|30.0|30.0|Typed,1|30.0|30.0|Uncle");
    EXPECT_EQ(Count("RelativeToProfile"), 2);
}

TEST_F(ProfileTotalsTest, WithoutReplaceATypedRelationshipStays) {
    AddRelatives({5});
    AddSegment({.relativeId = 5, .cms = 40.0});
    Add("RelativeToProfile",
        {{"RelativeId", 5}, {"ProfileId", 1}, {"DNA_Shared", 10.0}, {"Relationship", "Typed"}});
    RunTotals(false);
    EXPECT_EQ(Totals(5, 1), "1|40|40|Typed");
}

TEST_F(ProfileTotalsTest, GivesTheFiguresOfTheListRecount) {
    AddRelatives({5, 6});
    for (const double cms : {30.0, 10.0, 25.0}) AddSegment({.relativeId = 5, .cms = cms});
    AddSegment({.relativeId = 5, .profileId = 2, .chr = 23, .cms = 7.5});
    AddSegment({.relativeId = 6, .profileId = 3, .cms = 150.0});
    RunTotals(false);
    const QStringList routine = {Totals(5, 1), Totals(5, 2), Totals(6, 3)};
    // The rows are removed in between so that the second set of figures comes from the recount and
    // not from what the routine left behind.
    App::db->Execute("DELETE FROM RelativeToProfile");
    RelativeList::RecountSharedCM({5, 6}, true);
    EXPECT_EQ(routine, QStringList({Totals(5, 1), Totals(5, 2), Totals(6, 3)}));
}

TEST_F(ProfileTotalsTest, AFailedWriteLeavesEveryPairAsItWas) {
    AddRelatives({5, 6});
    AddSegment({.relativeId = 5, .cms = 30.0});
    AddSegment({.relativeId = 6, .profileId = 2, .cms = 30.0});
    // Refuses only new rows for profile 2, so the pair of profile 1 could already have been
    // written. Finding "none" for both shows that the pairs are saved together or not at all.
    App::db->Execute(
        "CREATE TEMP TRIGGER RefuseProfileTwo BEFORE INSERT ON RelativeToProfile WHEN "
        "NEW.ProfileId = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    AnswerYes(2);
    EXPECT_THROW(RelativeRoutines::AddProfileToRelativeForAll(), DatabaseError);
    EXPECT_EQ(Totals(5, 1), "none");
    EXPECT_EQ(Totals(6, 2), "none");
}

// Runs the same check with in-memory journaling switched on and off.
class ProfileTotalsJournalTest : public ProfileTotalsTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(ProfileTotalsJournalTest, LeavesTheJournalModeAsItWas) {
    App::SetInMemoryJournaling(GetParam(), true);
    const auto journal = [] {
        return Read("PRAGMA journal_mode").toString() + "|" + Read("PRAGMA synchronous").toString();
    };
    // Read after the mode is set and before the run, since the routine has to restore whatever it
    // found and not a fixed default.
    const QString before = journal();
    AddRelatives({5});
    AddSegment({});
    RunTotals(true);
    EXPECT_EQ(journal(), before);
    // Declining must leave the settings alone as well, so the same comparison follows a run that
    // is answered No.
    AnswerNo();
    RelativeRoutines::AddProfileToRelativeForAll();
    EXPECT_EQ(journal(), before);
}

INSTANTIATE_TEST_SUITE_P(MemoryJournal, ProfileTotalsJournalTest, ::testing::Bool());

}  // namespace
