#include <gtest/gtest.h>

#include <QFile>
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

// The research database the routines run on: large enough that a review's
// Delete All, searching for the triangulations within its segments, and the
// routines below froze the window.
constexpr ResearchSize kResearch{12000, 37, 47, 8};
// The segments below this many cM are listed: about half of them.
constexpr const char* kBelowCms = "20";

class DatabaseRoutinesResponsivenessTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Routines.sqlite");
        const qint64 profile = App::db->InsertRow("Profiles", {"Name"}, {QString("Pat")});
        const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {QString("Quinn")});
        GenerateResearch(kResearch, profile, other);
        Page().ClearRelativeList = [] {};
        Page().FixProfileRelatives = [](qint64) {};
        boxed = std::make_unique<BoxedPlatform>(window.get());
        window->show();
        m_path = App::db->Path();
        App::db.reset();
        ASSERT_TRUE(QFile::copy(m_path, m_path + ".generated"));
        ASSERT_TRUE(App::OpenDatabase());
    }
    void TearDown() override {
        boxed.reset();
        QFile::remove(m_path + ".generated");
        MainFixture::TearDown();
    }
    DatabaseCleanup& Page() { return *window->OptionsPage()->DatabaseCleanupPage; }
    // Forgets the boxes, works and messages of the last run.
    void StartWatching() {
        boxed->works.clear();
        boxed->paintedBeforeWork.clear();
        boxed->messages.clear();
        boxed->worker.Clear();
    }
    // Runs the routine as a double click does, the user clicking Cancel when
    // asked; gives whether the user could.
    bool RunRoutine(const QString& id, bool cancel = false) {
        ListBox& routines = *Page().DatabaseRoutines;
        for (int row = 0; row < routines.RowCount(); ++row)
            if (routines.Cell(row, 0) == id) routines.SetListIndex(row);
        StartWatching();
        std::optional<Canceller> canceller;
        if (cancel) canceller.emplace();
        Page().DatabaseRoutines_DoubleClick();
        return canceller && canceller->clicked;
    }
    // Lists the segments below the cM criterion for review.
    void ListSegmentsBelow() {
        Page().cmsCriteria->setText(kBelowCms);
        RunRoutine("0");
    }
    // The database as generated.
    void Restore() {
        App::db.reset();
        QFile::remove(m_path);
        ASSERT_TRUE(QFile::copy(m_path + ".generated", m_path));
        ASSERT_TRUE(App::OpenDatabase());
    }
    // Applies the review, the user clicking Cancel when asked; gives whether the user could.
    bool Apply(bool cancel) {
        StartWatching();
        std::optional<Canceller> canceller;
        if (cancel) canceller.emplace();
        Page().btnCleanUp_MouseUp(0, 0);
        return canceller && canceller->clicked;
    }

    std::unique_ptr<BoxedPlatform> boxed;

  private:
    QString m_path;
};

TEST_F(DatabaseRoutinesResponsivenessTest, ASearchAndItsDeleteAllKeepTheWindowServed) {
    ListSegmentsBelow();
    // The search for the segments runs behind a box; filling the list is the page's.
    EXPECT_TRUE(boxed->ServedEveryWork());
    EXPECT_EQ(boxed->paintedBeforeWork, QVector<bool>({true}));
    const int listed = Page().ChangeList->RowCount();
    ASSERT_GT(listed, kResearch.relatives * kResearch.segmentsEach / 3);
    const QString generated = ResearchFingerprint();

    EXPECT_TRUE(Apply(true)) << "the box offered Cancel while it worked";
    EXPECT_EQ(boxed->messages, QStringList({"Cancelled: nothing was changed."}));
    EXPECT_EQ(ResearchFingerprint(), generated);
    EXPECT_EQ(Page().ChangeList->RowCount(), listed);

    Apply(false);
    EXPECT_TRUE(boxed->ServedEveryWork());
    EXPECT_EQ(boxed->paintedBeforeWork, QVector<bool>({true}));
    EXPECT_EQ(Page().ChangeList->RowCount(), 0);
    EXPECT_EQ(TableRows::Count("Matches", "cMs < ?", {20.0}), 0);
}

// The routines that write many rows: recounting every relative's totals,
// deleting the relatives without segments, copying the names onto every
// segment and naming every tree's groups.
TEST_F(DatabaseRoutinesResponsivenessTest, LongRoutinesKeepTheWindowServedAndACancelUndoesThem) {
    const QString generated = ResearchFingerprint();
    for (const char* id : {"5", "17", "19", "20", "27"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(RunRoutine(id, true)) << "the box offered Cancel while it worked";
        EXPECT_EQ(ResearchFingerprint(), generated) << "a Cancel undoes the routine whole";
        EXPECT_FALSE(boxed->messages.contains("Finished"));
        RunRoutine(id);
        EXPECT_TRUE(boxed->ServedEveryWork());
        EXPECT_EQ(boxed->paintedBeforeWork, QVector<bool>({true}));
        EXPECT_NE(ResearchFingerprint(), generated);
        Restore();
    }
}

}  // namespace
