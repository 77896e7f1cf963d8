/*
 * Checks how undetermined segments get the side and group of a known segment. A test stores known
 * segments whose MRCA names end in a generation such as "(3)", links relatives through
 * triangulation or ICW rows, and adds segments with side "?" and no group. Run then queues the
 * answers and calls the routine, and Assigned reads back what was written. The triangulation pass
 * comes before the ICW pass, and a segment settled by the first is not touched by the second.
 */
#include "db/DatabaseError.h"
#include "maintenance/MRCAGroupAssignment.h"
#include "records/WriterFixture.h"

namespace {

// Relatives 10 to 19 carry the known segments, 20 to 29 the undetermined ones.
class MRCAGroupAssignmentTest : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        App::Options.OverlappingLength = 5;
        for (qint64 id = 10; id < 30; ++id) AddRelatives({id});
    }

    // Tests fill this by position, so the order of the fields matters: {10, "Ann Doe (3)", {},
    // "M", "Doe-Lee", 1} leaves the paternal name empty and puts the segment on chromosome 1. The
    // defaults give profile 1, chromosome 7, from 10 to 30.
    struct Known {
        qint64 relative;
        QString maternal;
        QString paternal = {};
        QString side = "M";
        QString group = "Smith-Doe";
        qint64 chr = 7;
        double start = 10;
        double end = 30;
        qint64 profile = 1;
    };
    static qint64 AddKnown(const Known& known) {
        return Add("Matches", {{"ProfileId", known.profile},
                               {"RelativeId", known.relative},
                               {"Chr", known.chr},
                               {"Start_Point", known.start},
                               {"End_Point", known.end},
                               {"Side", known.side},
                               {"Grp", known.group},
                               {"Maternal_MRCA", known.maternal},
                               {"Paternal_MRCA", known.paternal}});
    }
    // The default bounds 12 to 28 lie inside the 10 to 30 of a default known segment, so the two
    // overlap unless a test moves one. No MRCA name is stored, which a candidate needs.
    static qint64 AddUnknown(qint64 relative, qint64 chr = 7, double start = 12, double end = 28,
                             qint64 profile = 1) {
        return Add("Matches", {{"ProfileId", profile},
                               {"RelativeId", relative},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", end},
                               {"Side", "?"},
                               {"Grp", ""}});
    }
    // The bounds 5 to 40 enclose the default segments of both kinds, so the extent of the
    // triangulation does not decide a test by accident.
    static void Triangulate(qint64 first, qint64 second, qint64 chr = 7) {
        Add("Triangulations", {{"RelativeId1", first},
                               {"RelativeId2", second},
                               {"Chr", chr},
                               {"Start_Point", 5.0},
                               {"End_Point", 40.0},
                               {"cMs", 20.0}});
    }
    // An ICW pair shares the table with the triangulations and is told apart by chromosome 0; it
    // has no bounds.
    static void AddICW(qint64 first, qint64 second) {
        Add("Triangulations", {{"RelativeId1", first}, {"RelativeId2", second}, {"Chr", 0}});
    }

    // Runs the routine with Yes to the first question and the two answers given.
    void Run(bool icw, bool earlyGenerations) {
        // The answers are used up in the order of the questions, so they are queued before the
        // call. A true third value keeps generations 1 and 2 in the triangulation pass, as the
        // question's message puts it.
        for (const bool yes : {true, icw, earlyGenerations})
            platform.answers.push_back(yes ? Platform::Answer::Action
                                           : Platform::Answer::Alternate);
        MRCAGroupAssignment::AssignSegmentsToMRCAGroups();
    }

    // "side group" of the segment.
    static QString Assigned(qint64 segment) {
        // An untouched segment reads "? ": the side, the blank and an empty group. The group must
        // be stored as an empty text, since joining a NULL in SQL would make the whole result
        // NULL.
        return Read("SELECT Side || ' ' || Grp FROM Matches WHERE Id = ?", {segment}).toString();
    }
};

TEST_F(MRCAGroupAssignmentTest, NoToTheFirstQuestionEndsIt) {
    AddKnown({10, "Ann Doe (3)"});
    Triangulate(10, 20);
    const qint64 unknown = AddUnknown(20);
    // Forgets cursors recorded during the set-up, so that a wait cursor found later can only come
    // from the routine.
    platform.cursors.clear();
    MRCAGroupAssignment::AssignSegmentsToMRCAGroups();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Assign MRCA Triangulation Groups?");
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_FALSE(platform.cursors.contains(Platform::Cursor::Wait));
    EXPECT_EQ(Assigned(unknown), "? ");
}

TEST_F(MRCAGroupAssignmentTest, ThreeQuestionsThenNoneFoundWithoutKnownSegments) {
    AddUnknown(20);
    Run(true, true);
    // The questions all come before the routine reports that it has nothing to work with.
    ASSERT_EQ(platform.questions.size(), 3);
    EXPECT_EQ(platform.questions.at(1).title, "Assign MRCA ICW Groups?");
    EXPECT_EQ(platform.questions.at(2).title, "Skip 1st 2 Generations?");
    EXPECT_EQ(
        platform.questions.at(2).message,
        "Do you want to include the MRCA Triangulation matches from the 1st two generations?");
    EXPECT_TRUE(platform.cursors.contains(Platform::Cursor::Wait));
    EXPECT_EQ(platform.messages, QStringList({"None found"}));
}

TEST_F(MRCAGroupAssignmentTest, OlderGenerationThenLowerIdThenTriangulationBeforeICW) {
    // Chromosome 1: generations 3 and 5 both triangulate; the older one wins.
    AddKnown({10, "Ann Doe (3)", {}, "M", "Doe-Lee", 1});
    // Added after relative 10 and with the higher id, so it can win only through its generation, 5
    // against 3.
    AddKnown({11, "Bo Ray (5)", {}, "P", "Ray-Fox", 1});
    Triangulate(10, 20, 1);
    Triangulate(20, 11, 1);  // stored the other way round
    const qint64 older = AddUnknown(20, 1);
    // Chromosome 2: one generation; the lower Id wins.
    AddKnown({12, "Cy Orr (4)", {}, "P", "Orr-Day", 2});
    // Same generation as relative 12 but another side and group, so the result shows which of the
    // two was taken.
    AddKnown({13, "Di Orr (4)", {}, "M", "Orr-Kay", 2});
    Triangulate(12, 21, 2);
    Triangulate(13, 21, 2);
    const qint64 lowerId = AddUnknown(21, 2);
    // Chromosome 3: a triangulating generation 2 against an ICW generation 9.
    AddKnown({14, "Ed Poe (2)", {}, "M", "Poe-Ash", 3});
    // Generation 9 would beat generation 2 if both kinds of link were ranked together. It loses
    // because the triangulation pass has already settled the segment.
    AddKnown({15, "Fay Hill (9)", {}, "P", "Hill-Gray", 3});
    Triangulate(14, 22, 3);
    AddICW(22, 15);
    const qint64 contested = AddUnknown(22, 3);

    Run(true, true);
    EXPECT_EQ(Assigned(older), "P Ray-Fox");
    EXPECT_EQ(Assigned(lowerId), "P Orr-Day");
    EXPECT_EQ(Assigned(contested), "M Poe-Ash") << "a triangulation beats an ICW";
    EXPECT_EQ(platform.messages, QStringList({"3 triangulation and 0 ICW goups assigned."}));
}

TEST_F(MRCAGroupAssignmentTest, WithoutTheFirstTwoGenerationsTheICWPassDecides) {
    AddKnown({14, "Ed Poe (2)", {}, "M", "Poe-Ash"});
    AddKnown({15, "Fay Hill (9)", {}, "P", "Hill-Gray", 7, 20, 50});
    // With the third answer No, generation 2 drops out of the triangulation pass. The segment is
    // still undetermined when the ICW pass reaches it and takes relative 15.
    Triangulate(14, 22);
    AddICW(22, 15);
    const qint64 contested = AddUnknown(22);
    // Generation 1 takes part in the ICW pass, whatever the third answer.
    AddKnown({16, "Gus Hill (1)", {}, "M", "Hill-Oak", 9});
    AddICW(16, 23);
    const qint64 parentsOnly = AddUnknown(23, 9);

    Run(true, false);
    EXPECT_EQ(Assigned(contested), "P Hill-Gray");
    EXPECT_EQ(Assigned(parentsOnly), "M Hill-Oak");
    EXPECT_EQ(platform.messages, QStringList({"0 triangulation and 2 ICW goups assigned."}));
}

TEST_F(MRCAGroupAssignmentTest, OnlyClosingMarksOfGenerationsOneToFifteenAct) {
    // The generation counts only as a number from 1 to 15 in brackets at the very end of the name.
    // "(11)" with early generations left out shows that both digits are read, as a 1 would be
    // skipped. In the last case the maternal generation 2 is left out, but the paternal 7 still
    // lets the segment act.
    const struct {
        const char* maternal;
        const char* paternal;
        bool earlyGenerations;
        bool assigns;
    } cases[] = {
        {"Ann Doe (0)", "", true, false},
        {"Ann Doe (16)", "", true, false},
        {"Ann Doe", "", true, false},
        {"Ann Doe (3) of York", "", true, false},
        {"Ann Doe (1)", "", true, true},
        {"Ann Doe (1)", "", false, false},
        {"Ann Doe (2)", "", false, false},
        {"Ann Doe (3)", "", false, true},
        {"Ann Doe (11)", "", false, true},
        {"", "John Smith (4)", true, true},
        {"Ann Doe (2)", "John Smith (7)", false, true},
    };
    Triangulate(10, 20);
    for (const auto& c : cases) {
        // Segments are cleared for each case, while the one triangulation above serves them all.
        App::db->Execute("DELETE FROM Matches");
        AddKnown({10, c.maternal, c.paternal});
        const qint64 unknown = AddUnknown(20);
        Run(false, c.earlyGenerations);
        EXPECT_EQ(Assigned(unknown), c.assigns ? "M Smith-Doe" : "? ")
            << c.maternal << c.paternal << c.earlyGenerations;
    }
}

TEST_F(MRCAGroupAssignmentTest, OnlyAMaternalOrPaternalSideIsPassedOn) {
    // Relative 10 has the older generation, 9 against 3, but a side that cannot be passed on, so
    // the routine must fall through to relative 11. Its lower-case "p" is accepted and written
    // unchanged, and the group loses its apostrophe.
    for (const char* side : {"B", "I", "?", ""}) {
        App::db->Execute("DELETE FROM Matches");
        AddKnown({10, "Ann Doe (9)", {}, side, "Doe-Lee"});
        AddKnown({11, "Bo Ray (3)", {}, "p", "O'Brien-Smith"});
        Triangulate(10, 20);
        Triangulate(11, 20);
        const qint64 unknown = AddUnknown(20);
        Run(false, true);
        EXPECT_EQ(Assigned(unknown), "p OBrien-Smith") << side;
        // Removed here because the next round adds the same two pairs again.
        App::db->Execute("DELETE FROM Triangulations");
    }
}

TEST_F(MRCAGroupAssignmentTest, CandidatesOverlapTheKnownBoundsToATenth) {
    // The known end 20.04 is taken as 20.0. A segment starting at 20.02 therefore lies outside,
    // although the exact bounds would overlap, and one starting at 19.96 still reaches in.
    AddKnown({10, "Ann Doe (5)", {}, "M", "Doe-Lee", 7, 10, 20.04});
    Triangulate(10, 20);
    // Also triangulated on chromosome 8, so the segment there is refused because the known segment
    // is on 7, not for want of a triangulation.
    Triangulate(10, 20, 8);
    const qint64 touching = AddUnknown(20, 7, 20.02, 30);
    const qint64 reaching = AddUnknown(20, 7, 19.96, 30);
    const qint64 otherChromosome = AddUnknown(20, 8, 12, 18);
    const qint64 otherProfile = AddUnknown(20, 7, 12, 18, 2);
    // The known relative's own overlapping segment: a relative triangulates with itself.
    const qint64 own = AddUnknown(10, 7, 15, 25);
    const qint64 untriangulated = AddUnknown(21, 7, 12, 18);
    Run(false, true);
    EXPECT_EQ(Assigned(touching), "? ");
    EXPECT_EQ(Assigned(reaching), "M Doe-Lee");
    EXPECT_EQ(Assigned(otherChromosome), "? ");
    EXPECT_EQ(Assigned(otherProfile), "? ");
    EXPECT_EQ(Assigned(own), "M Doe-Lee");
    EXPECT_EQ(Assigned(untriangulated), "? ");
    EXPECT_EQ(platform.messages, QStringList({"2 triangulation and 0 ICW goups assigned."}));
}

TEST_F(MRCAGroupAssignmentTest, ASegmentIsAssignedOnceAndKnownSegmentsNever) {
    AddKnown({10, "Ann Doe (5)", {}, "M", "Doe-Lee"});
    // Older than relative 10 but linked by ICW only, so a second pass that overwrote results would
    // show as "P Ray-Fox".
    AddKnown({11, "Bo Ray (9)", {}, "P", "Ray-Fox"});
    Triangulate(10, 20);
    AddICW(11, 20);
    const qint64 unknown = AddUnknown(20);
    // Undetermined in side but with an MRCA name of no generation: never a candidate.
    const qint64 named = AddKnown({21, "Cy Orr", {}, "?", ""});
    // With this link in place, the MRCA name is what keeps the segment out.
    Triangulate(10, 21);
    // A self-pairing ICW row never makes the relative its own partner twice.
    AddICW(11, 11);
    Run(true, true);
    EXPECT_EQ(Assigned(unknown), "M Doe-Lee");
    EXPECT_EQ(Assigned(named), "? ");
    EXPECT_EQ(platform.messages, QStringList({"1 triangulation and 0 ICW goups assigned."}));

    // The segment now has a side and a group, so a repeat finds no candidate. The counts are shown
    // rather than "None found", because known segments still exist.
    Run(true, true);
    EXPECT_EQ(platform.messages.last(), "0 triangulation and 0 ICW goups assigned.");
}

TEST_F(MRCAGroupAssignmentTest, AFailedSaveChangesNothingAndShowsNoCount) {
    AddKnown({10, "Ann Doe (5)"});
    Triangulate(10, 20);
    const qint64 unknown = AddUnknown(20);
    RefuseWrites("Matches");
    // The error reaches the caller, and the count message belongs after a successful save, so none
    // may appear.
    EXPECT_THROW(Run(false, true), DatabaseError);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(Assigned(unknown), "? ");
}

}  // namespace
