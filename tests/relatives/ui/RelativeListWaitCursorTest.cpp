#include <gtest/gtest.h>

#include "relatives/ui/RelativeListFixture.h"

namespace {

// Ann, Bob and Cy of profile Pat, Bob and Cy with a DNA segment; Cy below the
// import minimum.
class RelativeListWaitCursorTest : public RelativeListFixture {
  protected:
    void SetUp() override {
        RelativeListFixture::SetUp();
        App::Options.ImportCMS = 35;
        Relative("Ann *Dr.*", 500);
        for (const qint64 id : {Relative("Bob (Mr)", 400), Relative("Cy", 30)})
            Add("Matches", {{"ProfileId", profile},
                            {"RelativeId", id},
                            {"Chr", 1},
                            {"Start_Point", 1.0},
                            {"End_Point", 9.0},
                            {"cMs", 12.0},
                            {"Side", "P"}});
    }
    void TearDown() override {
        App::Options.ImportCMS = UserOptions().ImportCMS;
        RelativeListFixture::TearDown();
    }
};

// The commands that can run long on a big database set the wait cursor
// themselves, after their question when they ask one.
TEST_F(RelativeListWaitCursorTest, EveryLongCommandSetsTheWaitCursorAfterItsQuestion) {
    const struct {
        const char* command;
        bool writes;  // a bulk change, shown in a box that names it
    } commands[] = {
        {"Show Relatives Without ICW", false},
        {"Show Relatives Unique to this Profile", false},
        {"Show Relatives on Multiple Profiles", false},
        {"Show Relatives with Tree URLs", false},
        {"Show Relatives without Tree URLs", false},
        {"Mark Family Group for Selected Relatives", true},
        {"Mark Family Group from DNA Segments", true},
        {"Set the Side Values", true},
        {"Compute Shared cMs", true},
        {"Set Relative Lists to Ahnentafel Values", true},
        {"Remove Ahnentafel for Displayed Relatives", true},
        {"Remove * and () from Relative Names", true},
        {"Remove Titles from Relative Names", true},
        // The deletions come last, each on the first row that the one before leaves.
        {"Delete Relatives without Chromosome Data", true},
        {"Delete Selected Relatives", true},
        {"Remove Relatives < Minimum cMs", true},
    };
    for (const auto& c : commands) {
        ListAll();
        list->RelativeListBox->SetListIndex(0);
        platform.cursors.clear();
        platform.questions.clear();
        platform.questionsBeforeWait.clear();
        platform.works.clear();
        platform.answers.assign(4, Platform::Answer::Action);
        Run(c.command);
        ASSERT_FALSE(platform.questionsBeforeWait.isEmpty()) << c.command;
        EXPECT_GE(platform.questionsBeforeWait.first(), platform.questions.isEmpty() ? 0 : 1)
            << c.command << ": the wait cursor follows the confirmation";
        if (c.writes) {
            // The box names the command and offers Cancel.
            EXPECT_TRUE(platform.works.contains(QString(c.command) + "... [Cancel]")) << c.command;
        }
    }
}

}  // namespace
