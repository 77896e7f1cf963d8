/*
 * Runs the relative list's menu commands by their text and compares the rows, selection, messages
 * and stored values that follow. SetUp writes a small set of relatives and pairs and loads the
 * list; a test then selects rows, calls Run and reads the outcome from the list, the relative page
 * or the database. The list keeps its state between commands, so a filter works on the rows the
 * one before it left, and ListAll brings the full list back. A command needs a selected row, which
 * is why tests select one even where the filter ignores it. The merge tests follow the hand-over
 * from the list to the relative page and its Merge tab.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "relatives/ui/RelativeListFixture.h"

namespace {

using namespace RelativeList;

// Ann, Bob, Cy, Dee and Eve of profile Pat; Gus of Quinn only.
// ICW: Ann-Bob (twice), Cy-Ann stored the other way round, Bob-Dee; Eve none.
class RelativeListCommandsTest : public RelativeListFixture {
  protected:
    // The shared totals fall from 500 to 100 cM, so a list sorted by cM reads Ann, Bob, Cy, Dee,
    // Eve; the tests that compare Names unsorted rest on this. Gus is given 0, which writes no
    // link to Pat, and the Add below ties him to the other profile.
    void SetUp() override {
        RelativeListFixture::SetUp();
        ann = Relative("Ann", 500);
        bob = Relative("Bob", 400);
        cy = Relative("Cy", 300);
        dee = Relative("Dee", 200);
        eve = Relative("Eve", 100);
        gus = Relative("Gus", 0);
        Add("RelativeToProfile", {{"RelativeId", gus}, {"ProfileId", otherProfile}});
        Pair(ann, bob);
        // A second row for the same two relatives: Bob must still be listed once among Ann's
        // partners.
        Pair(ann, bob, 3, 12);
        Pair(cy, ann, 5, 20);
        Pair(bob, dee);
        // The relatives were written after the base SetUp emptied the list, so it has to be loaded
        // here.
        ListAll();
    }
    QString MutualMark(qint64 id) const {
        return list->RelativeListBox->Cell(RowOf(id), kMutualPosition);
    }

    qint64 ann = -1, bob = -1, cy = -1, dee = -1, eve = -1, gus = -1;
};

TEST_F(RelativeListCommandsTest, TheIcwListHoldsTheRelativeAndItsPartnersInBothDirections) {
    const struct {
        const char* name;
        QStringList names;
    } cases[] = {
        {"Ann", {"Ann", "Bob", "Cy"}},
        {"Cy", {"Ann", "Cy"}},
        {"Eve", {"Eve"}},
    };
    for (const auto& c : cases) {
        ListAll();
        // The name gives a row and the row's tag gives the id, so a case has to name a relative
        // that ListAll shows; for another name indexOf would return -1.
        Select({list->RelativeListBox->RowTag(int(Names().indexOf(c.name))).toLongLong()});
        EXPECT_TRUE(Run("Show Relatives ICW"));
        EXPECT_EQ(SortedNames(), c.names) << c.name;
        EXPECT_EQ(window->Status()->text(), QString("Relatives in common with ") + c.name);
    }
}

// The rows left are those ICW with each relative chosen so far, plus the chosen ones. Ann leaves
// Ann, Bob and Cy. Bob's partners are Ann and Dee, but Dee is already gone and Cy is no partner of
// Bob, so Ann and Bob remain.
TEST_F(RelativeListCommandsTest, MutualStepsNarrowToTheRelativesIcwWithEveryOneChosen) {
    Select({ann});
    EXPECT_TRUE(Run("Show Mutually ICW for Selected"));
    EXPECT_EQ(Names(), QStringList({"Ann", "Bob", "Cy"})) << "sorted by cM";
    Select({bob});
    Run("Show Mutually ICW for Selected");
    EXPECT_EQ(Names(), QStringList({"Ann", "Bob"})) << "Dee was not listed before";
    EXPECT_EQ(list->MutualrIds, QVector<qint64>({ann, bob}));
    // The mark is the relative's place in MutualrIds, counted from 0 in the order of choosing; a
    // relative not chosen shows -1, as Ann does after the reload below.
    EXPECT_EQ(MutualMark(ann), "0");
    EXPECT_EQ(MutualMark(bob), "1");

    // Reloading starts over from the rows shown then.
    ListAll();
    EXPECT_TRUE(list->MutuallyICWs.isEmpty());
    EXPECT_EQ(MutualMark(ann), "-1");
    Select({bob});
    Run("Show Mutually ICW for Selected");
    // Dee appears this time because Bob is now the first choice, taken against the full list and
    // not against Ann's partners.
    EXPECT_EQ(SortedNames(), QStringList({"Ann", "Bob", "Dee"}));
}

TEST_F(RelativeListCommandsTest, AMutualStepWithNoPartnerListedSaysSoAndChangesNothing) {
    Select({eve});
    EXPECT_TRUE(Run("Show Mutually ICW for Selected"));
    EXPECT_EQ(platform.messages.last(), "Eve is not ICW with others listed");
    EXPECT_EQ(Names().size(), 5);
    EXPECT_EQ(list->MutuallyICWs.size(), 5) << "filled from the rows shown, then kept";
    // Eve is recorded as chosen although her step narrowed nothing, so the five rows and her id
    // are both kept as state until something resets them.
    EXPECT_EQ(list->MutualrIds, QVector<qint64>({eve}));

    // A new ICW list forgets the mutual steps.
    Select({ann});
    Run("Show Mutually ICW for Selected");
    Select({cy});
    Run("Show Relatives ICW");
    EXPECT_TRUE(list->MutuallyICWs.isEmpty());
    EXPECT_TRUE(list->MutualrIds.isEmpty());
}

// The added rows give the filters near misses. Cy's tree address counts in spite of its capital
// HTTPS, while Dee's link is of type Profile and Eve's tree entry is no web address, so both count
// as having no tree URL. Dee is linked to both profiles, so she fails the unique filter and is the
// one relative on multiple profiles.
TEST_F(RelativeListCommandsTest, NarrowingFiltersKeepTheRowsThatPassInTheirOrder) {
    Add("Ahnentafel", {{"RelativeId", bob}, {"Sequence", 5}, {"Name", "X"}});
    Add("RelativeLinks", {{"RelativeId", cy}, {"Type_URL", "Tree"}, {"The_URL", "HTTPS://t/1"}});
    Add("RelativeLinks", {{"RelativeId", dee}, {"Type_URL", "Profile"}, {"The_URL", "https://p"}});
    Add("RelativeLinks", {{"RelativeId", eve}, {"Type_URL", "Tree"}, {"The_URL", "none"}});
    Add("RelativeToProfile", {{"RelativeId", dee}, {"ProfileId", otherProfile}});
    const struct {
        const char* command;
        QStringList names;
    } cases[] = {
        {"Show Relatives Without ICW", {"Eve"}},
        {"Show Relatives Unique to this Profile", {"Ann", "Bob", "Cy", "Eve"}},
        {"Show Relatives on Multiple Profiles", {"Dee"}},
        {"Show Relatives with Tree URLs", {"Cy"}},
        {"Show Relatives without Tree URLs", {"Ann", "Bob", "Dee", "Eve"}},
        {"Show Relatives with Ahnentafel", {"Bob"}},
        {"Show Relatives without an Ahnentafel", {"Ann", "Cy", "Dee", "Eve"}},
    };
    for (const auto& c : cases) {
        ListAll();
        // These filters do not depend on who is selected; the row is chosen because the dispatcher
        // runs nothing without a selection.
        Select({eve});
        EXPECT_TRUE(Run(c.command));
        EXPECT_EQ(Names(), c.names) << c.command;
    }
    // Filters apply to what is shown, one after the other.
    ListAll();
    Select({ann});
    Run("Show Relatives with Tree URLs");
    // Ann was dropped by the first filter, so the selection must move to Cy, the one row left. He
    // has a tree URL, so the opposite filter then leaves nothing.
    Select({cy});
    Run("Show Relatives without Tree URLs");
    EXPECT_TRUE(Names().isEmpty());
}

// Ann's tree is one row with nothing in it, Cy's tree was deleted, Eve's has
// three rows; Gus, who is not listed, has one too.
TEST_F(RelativeListCommandsTest, TheAhnentafelFiltersFollowTheStoredRowsAndKeepTheSelection) {
    // Names are shown disguised with this option on, so the test tells the rows apart by the ids
    // in their tags.
    App::Options.Privatize = true;
    // A row with no sequence and no name is enough: the filter asks whether a row exists and not
    // what it holds.
    Add("Ahnentafel", {{"RelativeId", ann}});
    Add("Ahnentafel", {{"RelativeId", cy}, {"Sequence", 1}, {"Name", "O'Brien, Seán"}});
    App::db->Execute("DELETE FROM Ahnentafel WHERE RelativeId = ?", {cy});
    // Three rows for one relative must still give a single line for Eve.
    for (const int sequence : {1, 2, 3})
        Add("Ahnentafel", {{"RelativeId", eve}, {"Sequence", sequence}, {"Name", "Åberg"}});
    Add("Ahnentafel", {{"RelativeId", gus}, {"Sequence", 1}});
    const struct {
        const char* command;
        QVector<qint64> kept, selected;
    } cases[] = {
        {"Show Relatives with Ahnentafel", {ann, eve}, {ann}},
        {"Show Relatives without an Ahnentafel", {bob, cy, dee}, {cy, dee}},
    };
    for (const auto& c : cases) {
        ListAll();
        // Ann, Cy and Dee are selected, and those that pass must stay so. With an Ahnentafel, Ann
        // and Eve remain and Ann is still selected; without one, Bob, Cy and Dee remain, and Cy
        // and Dee are still selected.
        Select({ann, cy, dee});
        EXPECT_TRUE(Run(c.command));
        QVector<qint64> kept, selected;
        for (int row = 0; row < list->RelativeListBox->RowCount(); ++row) {
            kept.append(list->RelativeListBox->RowTag(row).toLongLong());
            if (list->RelativeListBox->Selected(row)) selected.append(kept.last());
        }
        EXPECT_EQ(kept, c.kept) << c.command;
        EXPECT_EQ(selected, c.selected) << c.command;
        EXPECT_FALSE(Names().contains("Ann")) << "names stay disguised";
    }
}

TEST_F(RelativeListCommandsTest, RelativesOfNoProfileStayUnderBothProfileFilters) {
    // The search finds Gus although he has no link to the current profile, which is how a relative
    // from outside it gets into the list.
    list->Search->setText("gus");
    list->SearchForIt();
    ASSERT_EQ(Names(), QStringList({"Gus"}));
    Select({gus});
    Run("Show Relatives Unique to this Profile");
    EXPECT_TRUE(Names().isEmpty()) << "Gus is Quinn's";
    // A total of 0 writes no link, so Hal belongs to no profile. Both filters let him pass, while
    // Gus, linked to another profile, fails the first.
    const qint64 hal = Relative("Hal", 0);
    list->Search->setText("hal");
    list->SearchForIt();
    Select({hal});
    Run("Show Relatives Unique to this Profile");
    Run("Show Relatives on Multiple Profiles");
    EXPECT_EQ(Names(), QStringList({"Hal"}));
}

TEST_F(RelativeListCommandsTest, RecentAddsAreNewWithinTheDaysOfTheOptions) {
    App::Options.ShowNewDays = 2;
    const QDate today = QDate::currentDate();
    const auto setStatus = [](qint64 id, qint64 status, const QString& date) {
        App::db->Execute("UPDATE Relatives SET Status = ?, Status_Date = ? WHERE Id = ?",
                         {status, date, id});
    };
    // With two days allowed, a date exactly two days back still counts and one of three days does
    // not. Cy has today's date but status 1, and Dee's date cannot be read, so both are left out.
    // Eve shows that the month-first form is read as well.
    setStatus(ann, 0, today.addDays(-2).toString("yyyy/MM/dd"));
    setStatus(bob, 0, today.addDays(-3).toString("yyyy/MM/dd"));
    setStatus(cy, 1, today.toString("yyyy/MM/dd"));
    setStatus(dee, 0, "not a date");
    setStatus(eve, 0, today.toString("MM/dd/yyyy"));
    ListAll();
    Select({ann});
    Run("Show Recent Relative Adds");
    EXPECT_EQ(Names(), QStringList({"Ann", "Eve"}));
}

TEST_F(RelativeListCommandsTest, SameEmailComparesWholeTrimmedAddresses) {
    const auto setEmail = [](qint64 id, const QString& email) {
        App::db->Execute("UPDATE Relatives SET Contact_Email = ? WHERE Id = ?", {email, id});
    };
    setEmail(ann, "a_b@x.org; C@Y.org;");
    setEmail(bob, "c@y.org");
    setEmail(cy, "axb@x.org");
    setEmail(dee, "z@z.org;a_b@x.org ");
    // Gus is of the other profile, so his place in the result shows that the command looks beyond
    // the rows listed.
    setEmail(gus, "A_B@x.org");
    Select({ann});
    EXPECT_TRUE(Run("Show Relatives with same Email"));
    EXPECT_EQ(Names(), QStringList({"Ann", "Dee", "Gus", "Bob"}))
        << "by address, then as stored; a \"_\" is no wildcard";
    ListAll();
    Select({eve});
    // Eve has no address, so the command reports failure and leaves the five rows as they were.
    EXPECT_FALSE(Run("Show Relatives with same Email"));
    ASSERT_FALSE(platform.messages.isEmpty());
    EXPECT_EQ(platform.messages.last(), "Email blank or missing");
    EXPECT_EQ(Names().size(), 5);
}

// A letter after a space or hyphen is raised, one after an apostrophe is not: "ann o'neil-smith"
// becomes "Ann O'neil-Smith". The name is also held in the relative's Matches rows and in the
// list's cell, so a successful run has to change all three.
TEST_F(RelativeListCommandsTest, CapitalizeStoresTheRealNameAndStopsOnAFailedSave) {
    App::db->Execute("UPDATE Relatives SET Relative_Name = 'ann o''neil-smith' WHERE Id = ?",
                     {ann});
    AddSegment(ann, profile, 1, 10);
    ListAll();
    // Bob is opened on the relative page first, so that a command on Ann which wrongly touched the
    // page would show in its name field.
    page->LoadRelativeRecord(bob, -1);
    Select({ann});
    EXPECT_TRUE(Run("Capitalize Relative Name"));
    EXPECT_EQ(StoredText(ann, "Relative_Name"), "Ann O'neil-Smith");
    EXPECT_EQ(list->RelativeListBox->Cell(RowOf(ann), kName), "Ann O'neil-Smith");
    EXPECT_EQ(Read("SELECT Relative_Name FROM Matches WHERE RelativeId = ?", {ann}).toString(),
              "Ann O'neil-Smith");
    EXPECT_EQ(page->RelativeName->text(), "Bob") << "the page shows another relative";

    App::db->Execute("UPDATE Relatives SET Relative_Name = 'cy lower' WHERE Id = ?", {cy});
    AddSegment(cy, profile, 2, 10);
    App::db->Execute("UPDATE Matches SET Relative_Name = 'cy lower' WHERE RelativeId = ?", {cy});
    // With writes to Relatives refused, the copy in Matches must keep its old text too, or the two
    // tables would disagree about the name.
    TableRows::RefuseWrites("Relatives");
    Select({cy});
    EXPECT_FALSE(Run("Capitalize Relative Name"));
    EXPECT_EQ(Read("SELECT Relative_Name FROM Matches WHERE RelativeId = ?", {cy}).toString(),
              "cy lower");
    // The lower-case name was written straight to the database after the list was loaded, so the
    // cell still shows the "Cy" it was loaded with.
    EXPECT_EQ(list->RelativeListBox->Cell(RowOf(cy), kName), "Cy");
}

// A partner's cMs are added up over the pair's rows in both directions, the sum picks the band,
// and closer bands come first. Hal has 60 + 40 = 100, Ida 1500. Jo's 50 falls in a band that is
// not reported, and Bob and Cy with 12 and 20 are missing from the message as well. The list is
// not reloaded after the new relatives are added, so partners need not be listed.
TEST_F(RelativeListCommandsTest, TopRelationshipsRankTheBandsOfTriangulatedPartners) {
    const qint64 hal = Relative("Hal", 50, {{"FamilyGroup", "Lee"}});
    const qint64 ida = Relative("Ida", 50);
    const qint64 jo = Relative("Jo", 50);
    Pair(hal, ann, 4, 60);  // 60 + 40 on the ICW row: 3rd Cousin
    Pair(ann, hal, 0, 40);
    Pair(ann, ida, 2, 1500);  // Close Family
    Pair(jo, ann, 7, 50);     // 4th Cousin: left out
    Select({ann});
    EXPECT_TRUE(Run("Show Relative's Top Relationships"));
    EXPECT_EQ(platform.messages.last(),
              "Ann's Top DNA Relationships\n\n(Close Family) \tIda \t\n(3rd Cousin) \tHal \tLee");
    // Dee's one pair is with Bob and has chromosome 0, which marks a plain ICW row and gives
    // nothing to rank.
    Select({dee});
    EXPECT_TRUE(Run("Show Relative's Top Relationships"));
    EXPECT_EQ(platform.messages.last(), "No triangulation data found") << "ICW rows only";
}

TEST_F(RelativeListCommandsTest, MergeSelectedOffersTheOtherSelectedRelatives) {
    // The relative page's criterion goes back to "Hide Relative List", which
    // empties its search field; what the Merge tab is handed stays.
    page->ShowRelativeList->setCurrentIndex(1);
    page->Search->setText("left over");
    // Bob, the first of the three, becomes the record merged into and is opened on the page. Dee
    // and Eve are offered as candidates, and the first of them, Dee, is preselected as the one to
    // merge from.
    Select({bob, dee, eve});
    EXPECT_TRUE(Run("Merge Selected Relatives"));
    EXPECT_EQ(page->ShowRelativeList->currentIndex(), 0);
    EXPECT_EQ(page->Search->text(), "");
    EXPECT_EQ(page->RelativeList->RowCount(), 3);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(page->RelativeId, bob);
    EXPECT_EQ(page->aPagePanel->currentIndex(), RelativeContainer::kMergeTab);
    ListBox* candidates = page->MergeRelatives->MergeFromList;
    EXPECT_EQ(Column(candidates), QStringList({"Dee", "Eve"}));
    EXPECT_EQ(page->MergeRelatives->MergeTo, bob);
    EXPECT_EQ(page->MergeRelatives->MergeFrom, dee);
    const ListBox* grid = page->MergeRelatives->FieldListBox;
    // Asserted before the cells are read, as the checks below need the grid to be filled.
    ASSERT_EQ(grid->RowCount(), 15);
    EXPECT_EQ(grid->Cell(0, MergeContainer::kFromColumn), "Dee");
    EXPECT_EQ(grid->Cell(0, MergeContainer::kToColumn), "Bob");
}

TEST_F(RelativeListCommandsTest, MergeByNameOrEmailOffersDifferentCandidates) {
    // The twin shares Ann's name apart from letter case, and an address with Cy but not with Ann.
    // So the name search must offer the twin alone and the email search Cy alone; a match by way
    // of Cy does not count.
    const qint64 twin = Relative("ANN", 10, {{"Contact_Email", "x@y.org"}});
    App::db->Execute("UPDATE Relatives SET Contact_Email = 'b@y.org' WHERE Id = ?", {ann});
    App::db->Execute("UPDATE Relatives SET Contact_Email = 'B@y.org;x@y.org' WHERE Id = ?", {cy});
    ListAll();
    Select({ann});
    EXPECT_TRUE(Run("Merge Relatives of Identical Names"));
    EXPECT_EQ(Column(page->MergeRelatives->MergeFromList), QStringList({"ANN"}));
    EXPECT_EQ(page->MergeRelatives->MergeFrom, twin);
    // The merge command left for the relative page, so the list has to be shown again before the
    // next selection.
    window->ShowRelativeList();
    Select({ann});
    EXPECT_TRUE(Run("Merge Relatives of Identical Emails"));
    EXPECT_EQ(Column(page->MergeRelatives->MergeFromList), QStringList({"Cy"}));
    window->ShowRelativeList();
    Select({eve});
    EXPECT_TRUE(Run("Merge Relatives of Identical Emails"));
    EXPECT_EQ(page->MergeRelatives->MergeFromList->RowCount(), 0);
    // With no candidate there is nothing to merge from, so MergeFrom is -1; the Merge tab is
    // opened all the same.
    EXPECT_EQ(page->MergeRelatives->MergeFrom, -1);
    EXPECT_EQ(page->aPagePanel->currentIndex(), RelativeContainer::kMergeTab);
    // Comparing the whole message list also shows that the two searches that found someone said
    // nothing.
    EXPECT_EQ(platform.messages,
              QStringList({"No relatives of identical e-mail addresses were found"}));
    window->ShowRelativeList();
    Select({eve});
    EXPECT_TRUE(Run("Merge Relatives of Identical Names"));
    EXPECT_EQ(page->MergeRelatives->MergeFromList->RowCount(), 0);
    EXPECT_EQ(platform.messages.last(), "No relatives of identical names were found");
}

// The relative page keeps a note for a profile that Gus has no link to: its
// save is refused, so it opens no other relative and the command stops.
TEST_F(RelativeListCommandsTest, MergeCommandsStopWhenThePageRefusesToOpenTheRelative) {
    App::Options.ShowRelativeSaveMsg = false;
    for (const char* command : {"Merge Selected Relatives", "Merge Relatives of Identical Names",
                                "Merge Relatives of Identical Emails"}) {
        SCOPED_TRACE(command);
        // A round ends with the page still on Gus, so the id is reset before he is loaded again.
        page->RelativeId = -1;
        page->LoadRelativeRecord(gus, -1);
        page->ProfileMRCA->click();
        page->Note->setPlainText("for Pat");
        // Both counts are taken before the command, to show later that a refused opening leaves
        // the page's list and the merge candidates as they were.
        const int listed = page->RelativeList->RowCount();
        const int candidates = page->MergeRelatives->MergeFromList->RowCount();
        platform.messages.clear();
        ListAll();
        Select({bob, dee});

        EXPECT_FALSE(Run(command));
        EXPECT_EQ(page->RelativeId, gus);
        EXPECT_EQ(page->Note->toPlainText(), "for Pat");
        EXPECT_EQ(page->RelativeList->RowCount(), listed);
        EXPECT_EQ(page->MergeRelatives->MergeFromList->RowCount(), candidates);
        EXPECT_EQ(page->MergeRelatives->MergeTo, gus);
        // The command has to stop before it looks for candidates; otherwise the name and email
        // searches would report that none were found.
        EXPECT_TRUE(platform.messages.filter("identical").isEmpty())
            << platform.messages.join("|").toStdString();
        // The typed note was never stored, so the page would carry it as an unsaved change into
        // the next round's load.
        page->isDataChanged = false;
    }
}

}  // namespace
