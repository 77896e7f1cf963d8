#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/App.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "support/GeneratedResearch.h"
#include "support/TableRows.h"
#include "support/WatchedCommand.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"

namespace {

// The research database a review's Delete All runs on: large enough that the
// search for the triangulations within its segments froze the window.
constexpr ResearchSize kResearch{12000, 37, 47, 8};
// The segments below this many cM are listed: about half of them.
constexpr const char* kBelowCms = "20";

class ReviewApplyResponsivenessTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Routines.sqlite");
        const qint64 profile = App::db->InsertRow("Profiles", {"Name"}, {QString("Pat")});
        const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {QString("Quinn")});
        GenerateResearch(kResearch, profile, other);
        Page().ClearRelativeList = [] {};
        Page().ReloadGroupLists = [] {};
        boxed = std::make_unique<BoxedPlatform>(window.get());
        window->show();
    }
    void TearDown() override {
        boxed.reset();
        MainFixture::TearDown();
    }
    DatabaseCleanup& Page() { return *window->OptionsPage()->DatabaseCleanupPage; }
    // Lists the segments below the cM criterion for review, as a double click does.
    void ListSegmentsBelow() {
        Page().cmsCriteria->setText(kBelowCms);
        ListBox& routines = *Page().DatabaseRoutines;
        for (int row = 0; row < routines.RowCount(); ++row)
            if (routines.Cell(row, 0) == "0") routines.SetListIndex(row);
        Page().DatabaseRoutines_DoubleClick();
    }
    // Applies the review, the user clicking Cancel when asked; gives whether the user could.
    bool Apply(bool cancel) {
        boxed->works.clear();
        boxed->paintedBeforeWork.clear();
        boxed->messages.clear();
        boxed->probe.Start();
        std::optional<Canceller> canceller;
        if (cancel) canceller.emplace();
        Page().btnCleanUp_MouseUp(0, 0);
        return canceller && canceller->clicked;
    }

    std::unique_ptr<BoxedPlatform> boxed;
};

TEST_F(ReviewApplyResponsivenessTest, DeleteAllKeepsTheWindowServedAndACancelKeepsEveryRow) {
    ListSegmentsBelow();
    const int listed = Page().ChangeList->RowCount();
    ASSERT_GT(listed, kResearch.relatives * kResearch.segmentsEach / 3);
    const QString generated = ResearchFingerprint();

    EXPECT_TRUE(Apply(true)) << "the box offered Cancel while it worked";
    EXPECT_EQ(boxed->messages, QStringList({"Cancelled: nothing was changed"}));
    EXPECT_EQ(ResearchFingerprint(), generated);
    EXPECT_EQ(Page().ChangeList->RowCount(), listed);

    Apply(false);
    EXPECT_LT(boxed->probe.LongestGap(), kLongestGapMs);
    EXPECT_EQ(boxed->paintedBeforeWork, QVector<bool>({true}));
    EXPECT_EQ(Page().ChangeList->RowCount(), 0);
    EXPECT_EQ(TableRows::Count("Matches", "cMs < ?", {20.0}), 0);
    std::printf("Delete All of %d segments: %lld ms, longest gap %lld ms, box %s\n", listed,
                boxed->probe.Elapsed(), boxed->probe.LongestGap(),
                qPrintable(boxed->works.join("; ")));
}

}  // namespace
