/*
 * Drives the page that lists a profile's matching segments, through its controls and handlers, and
 * checks the rows, fields, messages and pixels that result. A typical test writes relatives and
 * segments to the database, calls AddMatches or changes a control, then compares Tags(), the row
 * ids in list order, with the ids it inserted. Where the number of reads matters, a
 * StatementCounter is created after the setup, so that only statements run during its lifetime
 * count. Settings under App are global, and two tests that change App::AppLoaded set it again at
 * their end.
 */
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QCoreApplication>

#include "segments/SegmentListPainting.h"
#include "segments/ui/MatchGridFixture.h"
#include "support/StatementCounter.h"
#include "support/TableRows.h"
#include "support/WatchedCommand.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

using namespace Globals;

using MatchGridContainerTest = MatchGridFixture;

TEST_F(MatchGridContainerTest, ARebuildListsTheChromosomeAndScrollsWithoutSelecting) {
    // The shown relative's two rows sit at indexes 3 and 4 of 100, between 3 and 95 rows of the
    // other. Twenty rows below index 4 gives the expected 24, and the list is long enough for that
    // row to exist.
    const qint64 other = Relative("Other");
    const qint64 shown = Relative("Shown");
    QVector<qint64> ids = AddSegments(other, 3);
    ids += AddSegments(shown, 2, 4.0);
    ids += AddSegments(other, 95, 6.0);
    ShowOnRelativePage(shown);
    // Cleared first, so that the 24 checked below can only come from the rebuild.
    page->ScrollIndex = -1;
    page->AddMatches();
    // Equal vectors prove the order as well as the content: the groups were inserted by rising
    // start position, and the list must keep that order.
    EXPECT_EQ(Tags(), ids);
    EXPECT_EQ(page->ScrollIndex, 24) << "twenty rows below the shown relative's last row";
    EXPECT_EQ(page->MatchListBox->ListIndex(), -1) << "a rebuild selects no row";
    EXPECT_EQ(page->MatchListBox->SortedColumn(), -1);
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(MatchGridContainerTest, TheScrollRowStaysInsideTheList) {
    const qint64 shown = Relative("Shown");
    const qint64 other = Relative("Other");
    AddSegments(other, 3);
    AddSegments(shown, 2, 4.0);
    AddSegments(other, 5, 6.0);
    // Ten rows make 9 the last valid index. With a shown relative, 4 + 20 = 24 is cut to 9.
    // Without one (-1) the earlier scroll row is kept: -1 and 5 pass unchanged, while 40 is cut to
    // 9.
    const struct {
        qint64 shownRelative;
        qint64 before;
        qint64 after;
    } cases[] = {{shown, -1, 9}, {-1, -1, -1}, {-1, 5, 5}, {-1, 40, 9}};
    for (const auto& test : cases) {
        ShowOnRelativePage(test.shownRelative);
        page->ScrollIndex = test.before;
        page->AddMatches();
        EXPECT_EQ(page->ScrollIndex, test.after) << test.before;
        EXPECT_EQ(page->MatchListBox->ListIndex(), -1);
    }
}

TEST_F(MatchGridContainerTest, AProfileChangeStartsTheListAtItsTop) {
    AddSegments(Relative("Other"), 200);
    page->AddMatches();
    // The scroll bar has a range only once the list has a real size and has been laid out. With
    // 200 rows in 300 pixels there is plenty to scroll, and processEvents lets the pending layout
    // happen before the bar is read.
    page->MatchListBox->resize(600, 300);
    page->MatchListBox->show();
    QCoreApplication::processEvents();
    page->ScrollIndex = 180;
    page->MatchListBox->ScrollToRow(180, QAbstractItemView::EnsureVisible);
    QScrollBar* bar = page->MatchListBox->verticalScrollBar();
    // Without this the final check for 0 could pass on a bar that had never moved.
    ASSERT_GT(bar->value(), 0);
    page->OnProfileChange();
    EXPECT_EQ(page->ScrollIndex, -1);
    EXPECT_EQ(bar->value(), 0);
}

// The notice of a profile change is told to the page as it is shown, and both
// load it: a large chromosome was read twice, its strip of map segments too.
TEST_F(MatchGridContainerTest, ShowingThePageAfterAProfileChangeReadsItOnce) {
    AddSegments(Relative("R"), 3);
    window->LoadProfileNames();
    window->show();
    PagePanel& pages = *window->myPagePanel();
    // Goes to another page first, so that choosing the chromosome page is a real showing. The
    // counter starts after the profile change, so the result holds just the reads of that showing:
    // the list's first, the strip's second.
    const auto readsOfShowing = [&](bool profileChanged) {
        pages.SetSelectedPanelIndex(Main::kProfilesPage);
        if (profileChanged) window->myProfile_Change();
        StatementCounter counter(*App::db);
        pages.SetSelectedPanelIndex(Main::kChromosomesPage);
        return QVector<qsizetype>{counter.statements.filter("SELECT m.Id, m.ProfileId").size(),
                                  counter.statements.filter("FROM Segments WHERE").size()};
    };
    // The pass without a change comes between two with one, so it shows that a plain return to the
    // page still reads once, and the last pass that a second change is not read twice either.
    for (const bool profileChanged : {true, false, true}) {
        SCOPED_TRACE(profileChanged ? "after a profile change" : "shown again");
        EXPECT_EQ(readsOfShowing(profileChanged), QVector<qsizetype>({1, 1}))
            << "the list's and the strip's reads";
        EXPECT_EQ(page->MatchListBox->RowCount(), 3);
    }
}

TEST_F(MatchGridContainerTest, NothingHappensBeforeADatabaseHasLoaded) {
    AddSegments(Relative("R"), 2);
    App::AppLoaded = false;
    // Cursor changes made during setup are dropped, so an empty list afterwards means that
    // AddMatches returned before it touched the cursor.
    platform.cursors.clear();
    page->AddMatches();
    EXPECT_EQ(page->MatchListBox->RowCount(), 0);
    EXPECT_TRUE(platform.cursors.isEmpty());
    // The checks above are EXPECT rather than ASSERT, so a failure does not skip this line and
    // leave the global flag false.
    App::AppLoaded = true;
}

// The two modes treat the same empty range on chromosome 7 differently: ICWOnSegment leaves the
// rows of the previous build in place, while Overlapping empties the list.
TEST_F(MatchGridContainerTest, ComparingWithoutAnOverlapKeepsTheRows) {
    const qint64 relative = Relative("R");
    const QVector<qint64> ids = AddSegments(relative, 2);
    page->AddMatches();
    page->DisplayOption = eSelectBy::ICWOnSegment;
    page->Chr = 7;
    page->StartPoint = 1.0;
    page->EndPoint = 50.0;
    page->RelativeId = relative;
    page->AddMatches();
    EXPECT_EQ(Tags(), ids);
    page->DisplayOption = eSelectBy::Overlapping;
    page->AddMatches();
    EXPECT_EQ(page->MatchListBox->RowCount(), 0);
}

TEST_F(MatchGridContainerTest, TheSourceChoiceLeavesOutCombinedAndArchivedAndKeepsItsName) {
    // The page has to be on show here, since LoadSources is expected to rebuild the list at once
    // and not to put it off.
    window->show();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    App::db->Execute("DELETE FROM Sources");
    // Inserted out of name order, and with one of the excluded names in lower case, so the
    // expected list proves both the sorting and that case does not matter for the exclusion.
    const QList<std::pair<qint64, QString>> sources{
        {0, "Combined"}, {5, "archived"}, {2, "FTDNA"}, {1, "23andMe"}};
    for (const auto& [code, name] : sources)
        App::db->InsertRow("Sources", {"SourceCode", "SourceName"}, {code, name});
    page->LoadSources();
    QStringList rows;
    for (int row = 0; row < page->SourceList->count(); ++row)
        rows.append(page->SourceList->itemText(row));
    EXPECT_EQ(rows, QStringList({"All Sources", "23andMe", "FTDNA"}));
    // The first entry stands for no particular source and carries 0 as its data.
    EXPECT_EQ(page->SourceList->itemData(0).toLongLong(), 0);
    // Row 2 is the source with code 2. Its name then changes only in case, and the choice must
    // survive the refill under the new spelling.
    page->SourceList->setCurrentIndex(2);
    App::db->Execute("UPDATE Sources SET SourceName = 'ftdna' WHERE SourceCode = 2");
    // The page shown lists its segments again; a hidden one does when it is shown.
    StatementCounter counter(*App::db);
    page->LoadSources();
    EXPECT_EQ(page->SourceList->currentText(), "ftdna");
    EXPECT_EQ(counter.statements.filter("FROM Matches m").size(), 1) << "one reload";
    // With the chosen source gone there is nothing to select again, so the choice falls back to
    // the first entry.
    App::db->Execute("DELETE FROM Sources WHERE SourceCode = 2");
    page->LoadSources();
    EXPECT_EQ(page->SourceList->currentIndex(), 0);
}

// A reload of the sources, as every showing of the Options page makes,
// refills the hidden page's popup but leaves its list to the page's next
// showing, which reads it once and finds what was written meanwhile.
TEST_F(MatchGridContainerTest, AReloadOfTheSourcesLeavesAHiddenListToItsNextShowing) {
    const qint64 relative = Relative("R");
    AddSegments(relative, 2);
    window->LoadProfileNames();
    window->show();
    PagePanel& pages = *window->myPagePanel();
    pages.SetSelectedPanelIndex(Main::kChromosomesPage);
    ASSERT_EQ(page->MatchListBox->RowCount(), 2);
    pages.SetSelectedPanelIndex(Main::kProfilesPage);
    // Written while the page is hidden: the third row can appear only if the next showing really
    // reads the table.
    AddSegments(relative, 1, 40.0);
    App::db->InsertRow("Sources", {"SourceCode", "SourceName"}, {77, "Newer"});
    {
        StatementCounter counter(*App::db);
        pages.SetSelectedPanelIndex(Main::kOptionsPage);
        EXPECT_EQ(counter.statements.filter("FROM Matches m").size(), 0)
            << counter.statements.join("\n").toStdString();
    }
    EXPECT_GE(page->SourceList->findText("Newer"), 0) << "the popup holds the new source";
    StatementCounter counter(*App::db);
    pages.SetSelectedPanelIndex(Main::kChromosomesPage);
    EXPECT_EQ(counter.statements.filter("SELECT m.Id, m.ProfileId").size(), 1) << "one reload";
    EXPECT_EQ(page->MatchListBox->RowCount(), 3);
}

// A chromosome of many segments is read off the window thread behind a
// painted box, whichever way its whole list is asked for; a small one is
// read on the window thread, without a box.
TEST_F(MatchGridContainerTest, AChromosomeOfManySegmentsIsReadWhileTheWindowGoesOn) {
    const qint64 relative = Relative("R");
    const qint64 many = MatchGridContainer::kSegmentsReadOnWorker;
    // One statement numbers the rows from 1 to 2 * many and puts even numbers on chromosome 1, odd
    // ones on 23. Each chromosome thus gets exactly kSegmentsReadOnWorker rows, which tests the
    // limit itself: a count equal to it already goes to the worker.
    App::db->Execute(
        "INSERT INTO Matches (ProfileId, RelativeId, Side, Match_Source, Chr, Start_Point, "
        "End_Point, cMs) SELECT ?, ?, 'M', 2, CASE WHEN i % 2 = 0 THEN 1 ELSE 23 END, "
        "i * 0.001, i * 0.001 + 5, 9 "
        "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT i FROM n)",
        {profile, relative, 2 * many});
    for (const double start : {1.0, 2.0, 3.0})
        App::db->InsertRow("Matches",
                           {"ProfileId", "RelativeId", "Side", "Match_Source", "Chr",
                            "Start_Point", "End_Point", "cMs"},
                           {profile, relative, "M", 2, 2, start, start + 5, 9.0});
    window->LoadProfileNames();
    BoxedPlatform boxes(window.get());
    window->show();
    PagePanel& pages = *window->myPagePanel();
    // Four ways to ask for a whole list: showing the page, choosing chromosome 23 (index 22),
    // going back to chromosome 1 (index 0), and rebuilding in another display mode. Each must
    // return all the rows of its chromosome.
    const std::function<void()> loads[] = {
        [&] { pages.SetSelectedPanelIndex(Main::kChromosomesPage); },
        [&] { page->btnChr->setCurrentIndex(22); },
        [&] { page->btnChr->setCurrentIndex(0); },
        [&] {
            page->DisplayOption = eSelectBy::UniqueToProfile;
            page->AddMatches();
        },
    };
    for (const auto& load : loads) {
        boxes.worker.Clear();
        boxes.paintedBeforeWork.clear();
        load();
        EXPECT_TRUE(boxes.ServedEveryWork());
        // One entry means one piece of work, and true means that the box was painted before it
        // ran. A second read for the same request would add an entry and fail here.
        EXPECT_EQ(boxes.paintedBeforeWork, QVector<bool>({true}));
        EXPECT_EQ(page->MatchListBox->RowCount(), many);
    }
    boxes.worker.Clear();
    page->btnChr->setCurrentIndex(1);
    EXPECT_EQ(boxes.worker.Works(), 0) << "three segments are read at once";
    EXPECT_EQ(page->MatchListBox->RowCount(), 3);
}

TEST_F(MatchGridContainerTest, AChromosomeChoiceReturnsToThePlainDisplay) {
    const qint64 relative = Relative("R");
    AddSegments(relative, 2);
    const qint64 onTwo = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point", "End_Point"},
        {profile, relative, "M", 2, 5.0, 9.0});
    // Leftovers of an earlier search, which the chromosome choice has to clear. Chr is the
    // exception: it stays 9, while the rows come from chromosome 2, so the list follows the
    // button's index and not this field.
    page->DisplayOption = eSelectBy::NameSearch;
    page->Chr = 9;
    page->RelativeId = relative;
    page->btnChr->setCurrentIndex(1);
    EXPECT_EQ(page->DisplayOption, eSelectBy::ProfileChromosome);
    EXPECT_EQ(page->StartPoint, 0.0);
    EXPECT_EQ(page->EndPoint, 250.0);
    EXPECT_EQ(page->RelativeId, -1);
    EXPECT_EQ(page->Chr, 9);
    EXPECT_EQ(Tags(), QVector<qint64>({onTwo}));
}

TEST_F(MatchGridContainerTest, TheMinimumMenuSetsTheThresholdThatTheBoxApplies) {
    const qint64 relative = Relative("R");
    // The segments rise by 1 cM from 8, so index i holds 8 + i cM.
    const QVector<qint64> ids = AddSegments(relative, 20);  // 8 to 27 cM
    QMenu menu;
    page->btncMs_ConstructContextualMenu(menu);
    QStringList items;
    for (const QAction* action : menu.actions()) items.append(action->text());
    EXPECT_EQ(items, QStringList({"Set Minimum to 10", "Set Minimum to 15", "Set Minimum to 20",
                                  "Set Minimum to 25", "Set Minimum to 30"}));
    // Choosing a minimum stores it and rewrites the tooltip but filters nothing until the box is
    // ticked.
    page->btncMs_ContextualMenuAction("Set Minimum to 25");
    EXPECT_EQ(App::Options.HideCMS, 25);
    EXPECT_EQ(page->btncMs->toolTip(), "Hide matches under 25 cMs");
    EXPECT_EQ(page->MatchListBox->RowCount(), 20) << "the box is not ticked";
    page->btncMs->setChecked(true);
    // Index 17 is 8 + 17 = 25 cM, so the rows of 25, 26 and 27 cM remain: the threshold itself is
    // kept.
    EXPECT_EQ(Tags(), ids.mid(17)) << "25 cM and over";
}

TEST_F(MatchGridContainerTest, TheSearchesSpanEveryProfileAndFindWhatIsTyped) {
    // The two surname lists differ where one has an underscore and the other an X. If the
    // underscore worked as a wildcard, the search below would find both relatives; the apostrophe
    // checks that a quote in the text does not break the query.
    const qint64 smith = Relative("Smith", "Smith;O'Neil_x");
    const qint64 other = Relative("Other", "O'NeilXx");
    AddSegments(smith, 1);
    AddSegments(other, 1);
    // Belongs to another profile, so finding it proves that the search is not limited to the
    // current one.
    const qint64 elsewhere =
        App::db->InsertRow("Matches", {"ProfileId", "RelativeId", "Relative_Name", "Side", "Chr"},
                           {profile + 1, smith, "Smith", "M", 5});
    page->SearchBox->setText("Smith");
    page->SearchBox_KeyUp("a");
    EXPECT_EQ(page->DisplayOption, eSelectBy::ProfileChromosome) << "only Return searches";
    page->SearchBox_KeyUp("\r");
    EXPECT_EQ(page->DisplayOption, eSelectBy::NameSearch);
    EXPECT_EQ(Tags(), QVector<qint64>({elsewhere}));

    page->SearchBox->setText("o'neil_X");
    page->btnSurnamesSearch_MouseUp();
    EXPECT_EQ(page->DisplayOption, eSelectBy::SurnameSearch);
    EXPECT_EQ(page->RelativeList, QVector<qint64>({smith}));
    // One segment in the current profile and one in the next, both of the relative found.
    EXPECT_EQ(page->MatchListBox->RowCount(), 2);

    // A surname search without a result gives a message and leaves the mode and the earlier
    // relatives as they were, so the list on show still agrees with its fields.
    page->SearchBox->setText("nobody");
    page->btnSurnamesSearch_MouseUp();
    EXPECT_EQ(platform.messages, QStringList({"None to Display"}));
    EXPECT_EQ(page->DisplayOption, eSelectBy::SurnameSearch);
    EXPECT_EQ(page->RelativeList, QVector<qint64>({smith}));

    page->SearchBox->clear();
    page->btnSurnamesSearch_MouseUp();
    EXPECT_EQ(platform.messages.size(), 1) << "an empty box asks nothing";
    page->btnChr->setCurrentIndex(3);
    EXPECT_TRUE(page->RelativeList.isEmpty()) << "another mode forgets the surname search";

    // Capitals outside A-Z are found in either case.
    const qint64 oberg = Relative("Åsa ÖBERG", "Öberg;Ørsted");
    const qint64 obergSegment =
        App::db->InsertRow("Matches", {"ProfileId", "RelativeId", "Relative_Name", "Side", "Chr"},
                           {profile, oberg, "Åsa ÖBERG", "M", 5});
    page->SearchBox->setText("åsa öberg");
    page->SearchBox_KeyUp("\r");
    EXPECT_EQ(Tags(), QVector<qint64>({obergSegment}));
    page->SearchBox->setText("ØRSTED");
    page->btnSurnamesSearch_MouseUp();
    // The match is the second name in the semicolon list, so the search looks beyond the first.
    EXPECT_EQ(page->RelativeList, QVector<qint64>({oberg}));
}

TEST_F(MatchGridContainerTest, TheToolbarStatesGoIntoTheOptionListAndBack) {
    page->btnChr->setCurrentIndex(22);
    page->btnPaternal->setChecked(false);
    page->btnMaxCMS->setChecked(true);
    App::Options.UpdateMatchPageOptions();
    EXPECT_EQ(App::Options.MatchPageOptions,
              QStringList({"22", "True", "False", "True", "True", "False", "", "", "", "", "", "",
                           QString::number(profile), "True"}));
    // All three controls are set to the opposite of what was saved, so the checks below can pass
    // only if SetMatchPageOptions restores them. Index 22 comes back as the entry labelled X.
    page->btnChr->setCurrentIndex(0);
    page->btnPaternal->setChecked(true);
    page->btnMaxCMS->setChecked(false);
    App::Options.SetMatchPageOptions();
    EXPECT_EQ(page->btnChr->currentText(), "X");
    EXPECT_FALSE(page->btnPaternal->isChecked());
    EXPECT_TRUE(page->btnMaxCMS->isChecked());
}

TEST_F(MatchGridContainerTest, TheBarHeadingFollowsTheNotesOption) {
    page->AddMatches();
    // The leading blanks are part of the heading and are compared too: 42 before the graphic's
    // title, 65 before that of the notes.
    EXPECT_EQ(page->MatchListBox->Model().Heading(kGraphColumn),
              QString(42, ' ') + "Graphic of Base Pair Start and End Position");
    App::Options.DisplayNotes = true;
    page->AddMatches();
    EXPECT_EQ(page->MatchListBox->Model().Heading(kGraphColumn), QString(65, ' ') + "MRCA Notes");
}

TEST_F(MatchGridContainerTest, PaintingDrawsTheGroupsBarAndReadsNothing) {
    // The group's colour must be in the table before AddMatches runs, because painting may not
    // query for it later.
    App::db->InsertRow("GroupNames", {"GroupName", "ColorMe"}, {"Lee-Doe", "#112233"});
    AddSegments(Relative("R"), 1, 10.0, "Lee-Doe");  // 10 to 20 Mb
    page->AddMatches();
    QImage image(100, 20, QImage::Format_RGB32);
    {
        StatementCounter counter(*App::db);
        QPainter painter(&image);
        EXPECT_TRUE(page->MatchListBox_CellBackgroundPaint(painter, image.rect(), 0, kGraphColumn));
        EXPECT_FALSE(page->MatchListBox_CellBackgroundPaint(painter, image.rect(), 1, kGraphColumn))
            << "no row below the last";
        EXPECT_EQ(counter.Count(), 0);
    }
    // The three points fit a scale of two pixels per Mb: 10 to 20 Mb covers x from 20 up to, but
    // not including, 40. So 30 lies inside the bar, and 19 and 40 lie just outside.
    EXPECT_EQ(image.pixelColor(30, 8), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(image.pixelColor(19, 8), App::ColorGrid);
    EXPECT_EQ(image.pixelColor(40, 8), App::ColorGrid) << "a bar ends at its end point";
    // Switched without a rebuild, so painting must look at the option itself. The white fill
    // removes the first bar, which would otherwise still colour the pixel at 30.
    App::Options.DisplayNotes = true;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        page->MatchListBox_CellBackgroundPaint(painter, image.rect(), 0, kGraphColumn);
    }
    EXPECT_EQ(image.pixelColor(30, 8), App::ColorGrid) << "notes take the bar's place";
    EXPECT_EQ(TableRows::Count("GroupNames"), 1);
}

TEST_F(MatchGridContainerTest, TheBarColumnHoldsTheLongestChromosomeAtEveryRatio) {
    App::AppLoaded = true;
    App::UseResizeMyControls = true;
    // Sizes of differing proportions, since the column must fit at whatever ResizeRatio the window
    // works out for each.
    for (const QSize contents : {QSize(1240, 720), QSize(1600, 1000), QSize(1300, 850),
                                 QSize(1280, 1000), QSize(2560, 1440)}) {
        SCOPED_TRACE(contents.width());
        ResizeContents(contents);
        window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
        QApplication::processEvents();
        const ListBox& list = *page->MatchListBox;
        const double ratio = window->ResizeRatio;
        // The cell is 100000 wide so that its width cannot limit the bar. QRect::right() is the
        // last pixel inside the rectangle, so the column needs right() + 1 pixels.
        const QRect lastBar = SegmentListPainting::BarRect(0, 249.3, ratio, {100000, 20});
        EXPECT_GE(list.columnWidth(kGraphColumn), lastBar.right() + 1) << ratio;
        // Hidden columns take no room and are left out. The sum must fit the viewport, so the bar
        // column cannot get its width by pushing others out of sight, nor, as the last check
        // shows, by squeezing the relative's column to nothing.
        int total = 0;
        for (int column = 0; column < kSegmentColumnCount; ++column)
            if (!list.isColumnHidden(column)) total += list.columnWidth(column);
        EXPECT_LE(total, list.viewport()->width())
            << "no column runs past the list: " << list.columnWidth(kGraphColumn);
        EXPECT_GT(list.columnWidth(kRelativeColumn), 0);
    }
    App::AppLoaded = false;
    App::UseResizeMyControls = false;
}

}  // namespace
