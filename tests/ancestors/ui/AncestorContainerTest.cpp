/*
 * Runs adding, converting and summarising ancestors on a page that records its refresh steps in
 * calls, then compares those steps and the stored rows.
 */
#include <gtest/gtest.h>

#include "ancestors/TreeFixture.h"
#include "ancestors/ui/AncestorContainer.h"
#include "ancestors/ui/AncestorRefreshPage.h"

namespace {

class AncestorContainerTest : public TreeFixture {
  protected:
    AncestorRefreshPage page;
};

TEST_F(AncestorContainerTest, AnAddRefreshesTheDerivedListsThenThePageAndARefusalNothing) {
    page.AddSequence(1, -1);
    EXPECT_EQ(page.calls,
              QStringList({"UpdateDropDownList", "UpdateNewProfileSurnames", "LoadAncestors"}));
    page.calls.clear();
    // Number 1 is in the tree by now and 3 is refused as well, so neither call may refresh or
    // store anything.
    page.AddSequence(1, -1);
    page.AddSequence(3, 12345);
    EXPECT_TRUE(page.calls.isEmpty());
    EXPECT_EQ(Seqs(), QVector<qint64>({1}));
}

TEST_F(AncestorContainerTest, ThePageConvertsTheStagingAndRewritesTheCurrentProfilesSummaries) {
    Add("Ancestors", {{"ProfileId", 1},
                      {"GedcomId", 5},
                      {"FatherId", -1},
                      {"MotherId", -1},
                      {"Generation", 0},
                      {"Surname", "Doe"},
                      {"Given_Name", "Ann"}});
    page.UpgradeAncestors();
    EXPECT_EQ(Column("Name", 1), "Doe, Ann");
    page.UpdateEventSummary();
    // The staged person has no dates or places, which leaves the bare labels.
    EXPECT_EQ(Column("Event_Summary", 1), "Birth:  in \nDeath:  in \n\n");
    main.currentProfile.reset();
    // Nothing is compared afterwards; it is enough that the call returns without a profile.
    page.UpdateEventSummary();  // no profile: nothing to do
}

}  // namespace
