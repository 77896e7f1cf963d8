/*
 * Checks that the profile selector, the window's list of profile ids, its current record and its
 * pages stay in step as profiles are loaded, picked, deleted or refused. Each test starts on a new
 * database with an empty call log, writes its rows straight to the tables, has the window read
 * them, and then compares the log with the expected text. A log entry is a page number, a dot and
 * the call. The log gathers the calls of all recorded pages, so a test clears it just before the
 * step it measures.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRegularExpression>
#include <QSet>

#include "app/App.h"
#include "ui/PagePanel.h"
#include "ui/RecordingPages.h"

namespace {

// The pages that a change of the current profile concerns, besides the segment map.
const int kPagesTold[] = {Main::kChromosomesPage, Main::kRelativeListPage, Main::kOptionsPage,
                          Main::kRelativeDetailPage, Main::kAncestorsPage};

// Told(4) is the one-entry list "4.OnProfileChange". Comparing whole lists also checks the count,
// so a page told twice fails the test.
QStringList Told(int page) { return {QString("%1.OnProfileChange").arg(page)}; }

class ProfileSelectorTest : public RecordedMainFixture {
protected:
    // The base class comes first, since the window and the call log are its work. The log is
    // cleared last, so that calls made while the database opens do not count against a test.
    void SetUp() override {
        RecordedMainFixture::SetUp();
        OpenNewDatabase();
        Calls().clear();
    }

    QComboBox* Selector() { return Window().myProfile(); }
    // Writes past the window, so a test has to load the names before it looks at the selector. The
    // returned id is what the tests compare with ProfileIds and the current record.
    qint64 AddProfile(const QString& name, int order) {
        return App::db->InsertRow("Profiles", {"Name", "Profile_Order"}, {name, order});
    }
    QStringList Rows() {
        QStringList rows;
        for (int row = 0; row < Selector()->count(); ++row) rows.append(Selector()->itemText(row));
        return rows;
    }
    QStringList PagesToldOfProfile() { return Calls().filter("OnProfileChange"); }
    void Show(int page) { Window().myPagePanel()->SetSelectedPanelIndex(page); }
    // The protocol calls that showing the page makes of it.
    QStringList CallsOfShowing(int page) {
        // Earlier entries are lost here, so a test must check them first. The pattern is anchored
        // and its dot escaped: for page 4 it keeps "4.OnPageChange" but neither "14.OnPageChange"
        // nor "3.CheckForChange(false)".
        Calls().clear();
        Show(page);
        return Calls().filter(QRegularExpression(QString("^%1\\.On").arg(page)));
    }
};

TEST_F(ProfileSelectorTest, ADatabaseWithoutProfilesLeavesTheSelectorEmptyAndTellsNoPage) {
    EXPECT_EQ(Selector()->count(), 0);
    EXPECT_FALSE(Selector()->isEnabled());
    EXPECT_EQ(Selector()->placeholderText(), "Select Profile");
    EXPECT_TRUE(Window().ProfileIds.isEmpty());
    EXPECT_EQ(Window().CurrentProfile(), nullptr);
    Window().LoadProfileNames();
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(ProfileSelectorTest, TheFirstProfileByOrderBecomesCurrentAndThePagesAreTold) {
    // Ann is stored first and comes first by name, but has the higher order number. The rows
    // "Bea", "Ann" can therefore come only from Profile_Order.
    const qint64 ann = AddProfile("Ann", 2);
    const qint64 bea = AddProfile("Bea", 1);
    App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                       {bea, "K-1", "FTDNA"});
    Window().LoadProfileNames();

    EXPECT_EQ(Rows(), QStringList({"Bea", "Ann"}));
    EXPECT_EQ(Window().ProfileIds, QVector<qint64>({bea, ann}));
    EXPECT_TRUE(Selector()->isEnabled());
    EXPECT_EQ(Selector()->currentIndex(), 0);
    ASSERT_NE(Window().CurrentProfile(), nullptr);
    EXPECT_EQ(Window().CurrentProfile()->Id, bea);
    EXPECT_EQ(Window().CurrentProfile()->ProfileName, "Bea");
    ASSERT_EQ(Window().CurrentProfile()->ProfileKeys.size(), 1);
    EXPECT_EQ(Window().CurrentProfile()->ProfileKeys.first().ProfileKey, "K-1");
    EXPECT_EQ(Window().CurrentProfile()->ProfileKeys.first().SourceName, "FTDNA");
    EXPECT_EQ(Calls(), QStringList({"3.CheckForChange(false)"})) << "the help page is shown";
}

// A hidden page reads nothing at a change of the profile: it is told when it
// is next shown, once, before it loads.
TEST_F(ProfileSelectorTest, AHiddenPageIsToldWhenItIsNextShown) {
    AddProfile("Ann", 1);
    AddProfile("Bea", 2);
    Window().LoadProfileNames();
    // The profile has now changed twice while the pages were hidden: to Ann by the load and to Bea
    // here. Each page below still gets a single notice.
    Selector()->setCurrentIndex(1);
    EXPECT_TRUE(PagesToldOfProfile().isEmpty());
    for (const int page : kPagesTold) {
        SCOPED_TRACE(page);
        EXPECT_EQ(CallsOfShowing(page),
                  Told(page) + QStringList{QString("%1.OnPageChange").arg(page)});
        // Leaving the page makes the next call a real showing. It must log OnPageChange alone,
        // because the first showing used up the pending notice.
        Show(Main::kHelpPage);
        EXPECT_EQ(CallsOfShowing(page), QStringList{QString("%1.OnPageChange").arg(page)});
    }
    // A change made while these pages were hidden leaves no notice behind. The segment map hears
    // of a change only if it is on show at that moment.
    for (const int page : {Main::kSegmentMapPage, Main::kProfilesPage, Main::kHelpPage})
        EXPECT_EQ(CallsOfShowing(page).filter("OnProfileChange"), QStringList()) << page;
}

// The start on the help page tells and loads no page; the first showing of one does.
TEST_F(ProfileSelectorTest, TheStartLoadsNoPageBeforeOneIsShown) {
    AddProfile("Ann", 1);
    // Dropping the connection makes Event_Open open the database again and read Ann from it, as at
    // a program start.
    App::db.reset();
    App::isConnected = false;
    App::Event_Open();
    ASSERT_TRUE(App::isConnected);
    ASSERT_NE(Window().CurrentProfile(), nullptr);
    EXPECT_EQ(Calls().filter(QRegularExpression("OnProfileChange|OnPageChange")), QStringList());
    EXPECT_EQ(CallsOfShowing(Main::kAncestorsPage),
              Told(Main::kAncestorsPage) + QStringList{"4.OnPageChange"});
}

TEST_F(ProfileSelectorTest, ARebuildKeepsTheCurrentRecordButTellsThePagesAgain) {
    AddProfile("Ann", 1);
    Window().LoadProfileNames();
    // Holding the old record keeps its address in use, so the pointer comparison after the rebuild
    // can succeed only for the very same object.
    const std::shared_ptr<const Profile> before = Window().CurrentProfile();
    EXPECT_TRUE(before->ProfileKeys.isEmpty());
    Show(Main::kAncestorsPage);
    Window().LastPage = 2;
    Calls().clear();

    Window().LoadProfileNames();
    EXPECT_EQ(Window().CurrentProfile(), before);
    EXPECT_EQ(Window().LastPage, 2);
    EXPECT_EQ(PagesToldOfProfile(), Told(Main::kAncestorsPage));
    // This page was hidden during the rebuild, so its notice was kept for this showing, while the
    // visible ancestors page got its own at once.
    EXPECT_EQ(CallsOfShowing(Main::kChromosomesPage).filter("OnProfileChange"),
              Told(Main::kChromosomesPage));
}

TEST_F(ProfileSelectorTest, PickingAProfileSavesTheRelativeFirstAndTellsTheMapLastWhenShown) {
    AddProfile("Ann", 1);
    const qint64 bea = AddProfile("Bea", 2);
    Window().LoadProfileNames();
    Window().myPagePanel()->SetSelectedPanelIndex(Main::kSegmentMapPage);
    // Any value other than -1 would do: it makes the reset caused by the pick visible.
    Window().LastPage = 5;
    Calls().clear();

    Selector()->setCurrentIndex(1);
    EXPECT_EQ(Window().CurrentProfile()->Id, bea);
    EXPECT_EQ(Window().LastPage, -1);
    // The whole log is compared, so the order counts: the relative page's check has to come before
    // the map's notice.
    EXPECT_EQ(Calls(), QStringList({"3.CheckForChange(false)"}) + Told(Main::kSegmentMapPage));
}

TEST_F(ProfileSelectorTest, ARefusedRelativeSaveKeepsTheProfileAndTellsNoPage) {
    const qint64 ann = AddProfile("Ann", 1);
    const qint64 bea = AddProfile("Bea", 2);
    Window().LoadProfileNames();
    Show(Main::kChromosomesPage);
    Window().LastPage = 5;
    Calls().clear();
    // The selector has already moved to row 1 when the refusal arrives, and is put back to row 0.
    // That move back must not ask again, which is why the log holds one check only.
    recorded->journal.refuseSave = true;
    Selector()->setCurrentIndex(1);
    EXPECT_EQ(Window().CurrentProfile()->Id, ann);
    EXPECT_EQ(Selector()->currentIndex(), 0);
    EXPECT_EQ(Window().LastPage, 5);
    EXPECT_EQ(Calls(), QStringList({"3.CheckForChange(false)"}));
    // The same pick now succeeds, so a refusal leaves nothing behind that blocks the next try.
    recorded->journal.refuseSave = false;
    Selector()->setCurrentIndex(1);
    EXPECT_EQ(Window().CurrentProfile()->Id, bea);
    EXPECT_EQ(PagesToldOfProfile(), Told(Main::kChromosomesPage));
}

TEST_F(ProfileSelectorTest, AHeldProfileRecordKeepsItsProfileWhenTheSelectionChanges) {
    const qint64 ann = AddProfile("Ann", 1);
    AddProfile("Bea", 2);
    Window().LoadProfileNames();
    // A second owner of the record. A pick has to give the window another object instead of
    // overwriting this one, or the holder's Id would change under it.
    const std::shared_ptr<const Profile> heldByImport = Window().CurrentProfile();
    Selector()->setCurrentIndex(1);
    EXPECT_EQ(heldByImport->Id, ann);
    EXPECT_NE(Window().CurrentProfile()->Id, ann);
}

TEST_F(ProfileSelectorTest, ADeletedCurrentProfileStaysCurrentWithNoRowSelected) {
    const qint64 ann = AddProfile("Ann", 1);
    AddProfile("Bea", 2);
    Window().LoadProfileNames();
    App::db->Execute("DELETE FROM Profiles WHERE Id = ?", {ann});
    Calls().clear();
    Window().LoadProfileNames();
    EXPECT_EQ(Rows(), QStringList({"Bea"}));
    // Bea is now at row 0, but the rebuild must not fall back to her: the selection is empty and
    // the record of Ann remains.
    EXPECT_EQ(Selector()->currentIndex(), -1);
    EXPECT_EQ(Window().CurrentProfile()->Id, ann);
    EXPECT_TRUE(PagesToldOfProfile().isEmpty());
}

TEST_F(ProfileSelectorTest, OpeningAnotherDatabaseMakesItsFirstProfileCurrent) {
    AddProfile("Ann", 1);
    Window().LoadProfileNames();
    OpenNewDatabase("Second.sqlite");
    EXPECT_EQ(Selector()->count(), 0);
    EXPECT_FALSE(Selector()->isEnabled());
    EXPECT_EQ(Window().CurrentProfile(), nullptr);

    const qint64 cleo = AddProfile("Cleo", 1);
    // No LoadProfileNames call is needed here: opening the database fills the selector and picks
    // the profile by itself.
    App::isConnected = App::OpenDatabase();
    EXPECT_EQ(Rows(), QStringList({"Cleo"}));
    EXPECT_EQ(Window().ProfileIds, QVector<qint64>({cleo}));
    EXPECT_EQ(Window().CurrentProfile()->ProfileName, "Cleo");
}

TEST_F(ProfileSelectorTest, WithPrivacyOnRowsHideTheNameWhileTheRecordKeepsTheStoredName) {
    AddProfile("Ann Smith", 1);
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    Window().LoadProfileNames();
    EXPECT_EQ(Rows(), QStringList({"A Smith"}));
    EXPECT_EQ(Window().CurrentProfile()->ProfileName, "Ann Smith");

    // The scrambled form changes at every rebuild and never shows the name.
    App::UseInitialsLastName = false;
    // A set merges equal texts, so more than one entry means that at least two of the five
    // rebuilds differed. A single chance repeat does not fail the test.
    QSet<QString> shown;
    for (int rebuild = 0; rebuild < 5; ++rebuild) {
        Window().LoadProfileNames();
        ASSERT_EQ(Rows().size(), 1);
        shown.insert(Rows().first());
    }
    EXPECT_FALSE(shown.contains("Ann Smith"));
    EXPECT_GT(shown.size(), 1);
    EXPECT_EQ(Window().CurrentProfile()->ProfileName, "Ann Smith");
}

TEST_F(ProfileSelectorTest, ADatabaseErrorEndsTheRebuildWithTheRowsSoFar) {
    const qint64 ann = AddProfile("Ann", 1);
    AddProfile("Bea", 2);
    // The key makes the load write to Ann's row, which the trigger then aborts. It has to be
    // stored before the trigger exists, since the trigger would stop this UPDATE too.
    App::db->Execute("UPDATE Profiles SET MatchKey_FTDNA = 'K1' WHERE Id = ?", {ann});
    App::db->Execute(
        "CREATE TRIGGER stop BEFORE UPDATE ON Profiles BEGIN SELECT RAISE(ABORT, 'locked'); END");
    platform.messages.clear();
    Window().LoadProfileNames();
    // Ann's row was added before her update failed, and Bea was never reached. The load ended
    // before it chose a profile, hence index -1 and no record.
    EXPECT_EQ(Rows(), QStringList({"Ann"}));
    EXPECT_TRUE(Selector()->isEnabled());
    EXPECT_EQ(Selector()->currentIndex(), -1);
    EXPECT_EQ(Window().CurrentProfile(), nullptr);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("Error: "))
        << platform.messages.first().toStdString();
    EXPECT_TRUE(platform.messages.first().contains("locked"));
}

TEST_F(ProfileSelectorTest, SetProfileAndSetCurrentProfileIgnoreUnknownIds) {
    const qint64 ann = AddProfile("Ann", 1);
    Window().LoadProfileNames();
    Calls().clear();
    // No row has the id ann + 100. The empty log shows that an unknown id is turned down before
    // the relative page is even asked to save.
    Window().SetProfile(ann + 100);
    Window().SetCurrentProfile(ann + 100);
    Window().SetCurrentProfile(-1);
    EXPECT_EQ(Window().CurrentProfile()->Id, ann);
    EXPECT_EQ(Selector()->currentIndex(), 0);
    EXPECT_TRUE(Calls().isEmpty());
}

}  // namespace
