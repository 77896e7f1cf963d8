/*
 * Drives the list beside the relative page: the criteria that fill it, its colours and menu, the
 * search bar, the merge candidates that follow it, and the history of visited relatives. SetUp
 * stores eight relatives, a to h, whose names, sources, dates and profiles differ just enough to
 * tell the criteria apart, and the tests compare the Ids held in the row tags. Rows go to this
 * page or to the relative list page, depending on which one is shown. Statement counts guard
 * against reads per row, and written-row counts against a listing that changes data.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QPainter>
#include <algorithm>

#include "app/ListBackground.h"
#include "common/Dates.h"
#include "common/GroupNames.h"
#include "common/RecordLookups.h"
#include "common/RelativeStatus.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "import/CsvExport.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/RelativeSearchKinds.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/StatementCounter.h"
#include "support/WordMatch.h"
#include "ui/Main.h"
#include "ui/UiEvents.h"

namespace {

using namespace RelativeCriteria;

// Dates are counted from the application's own current date, so the relatives stay new or old on
// whatever day the tests run. A negative number lies in the past.
QString DaysFromToday(qint64 days) {
    return Globals::CurrentDate().addDays(days).toString("yyyy-MM-dd");
}

// The relative page shown over relatives of both profiles and of none:
//   a "Anna Berg"    source 1, New today, surnames, anna@x.org      profile
//   b "anna berg"    source 2, New two days ago, ANNA@x.org         other profile
//   c "Bert Cole"    source 2, status 3                             profile
//   d "Dora Private" source 0, New three days ago                   profile
//   e "Bert Cole"    source 6, New tomorrow                         no profile
//   f "Zed"          source 1, New with a date that is no date      profile
//   g "Carl Moe"     source 1, status 1                             profile
//   h "CARL MOE"     source 2, status 1                             profile
class RelativePageListTest : public RelativePageFixture {
  protected:
    // The page is brought to the front first, because the rows go to the page that is shown.
    void SetUp() override {
        RelativePageFixture::SetUp();
        ShowPage(Main::kRelativeDetailPage);
        page->LoadRelativeListOptions();
        a = Relative("Anna Berg", 1, 0, DaysFromToday(0), {profile},
                     {{"Surname_List", "Berg"}, {"Contact_Email", "anna@x.org"}});
        b = Relative("anna berg", 2, 0, DaysFromToday(-2), {otherProfile},
                     {{"Contact_Email", "ANNA@x.org"}});
        c = Relative("Bert Cole", 2, 3, "2020-01-01", {profile});
        d = Relative("Dora Private", 0, 0, DaysFromToday(-3), {profile});
        e = Relative("Bert Cole", 6, 0, DaysFromToday(1), {}, {{"Surname_List", "Cole"}});
        f = Relative("Zed", 1, 0, "soon", {profile}, {{"Surname_List", "Zed"}});
        g = Relative("Carl Moe", 1, 1, {}, {profile});
        h = Relative("CARL MOE", 2, 1, {}, {profile});
    }

    // Stores a relative and links it to each given profile; an empty list of profiles leaves it
    // with none. A date given as {} is a null string.
    qint64 Relative(const QString& name, qint64 source, qint64 status, const QString& date,
                    QVector<qint64> profiles, Values more = {}) {
        const qint64 id = Add("Relatives", {{"Relative_Name", name},
                                            {"Data_Source", source},
                                            {"Status", status},
                                            {"Status_Date", date}});
        // The further columns are set one by one after the insert. The column name becomes part of
        // the SQL text while its value is bound.
        for (const auto& [column, value] : more)
            App::db->Execute("UPDATE Relatives SET " + column + " = ? WHERE Id = ?", {value, id});
        for (const qint64 profileId : profiles)
            Add("RelativeToProfile", {{"RelativeId", id}, {"ProfileId", profileId}});
        return id;
    }
    void ShowPage(int index) { window->myPagePanel()->SetSelectedPanelIndex(index); }
    // Chooses a criterion by its text, so the tests don't depend on row numbers that move with the
    // list of sources.
    void Choose(const QString& criterion) {
        const int row = page->ShowRelativeList->findText(criterion);
        // A failed assertion leaves this helper but not the test that called it, so the list then
        // keeps its earlier rows.
        ASSERT_GE(row, 0) << criterion.toStdString();
        page->ChooseListCriterion(row);
    }
    // The row tag holds the relative's Id. Names would not do, as several relatives share one.
    static QVector<qint64> Tags(const ListBox* list) {
        QVector<qint64> ids;
        for (int row = 0; row < list->RowCount(); ++row) ids.append(list->RowTag(row).toLongLong());
        return ids;
    }
    // Sorts its own copy, so the order of the list passed in stays as it was. Used where a test is
    // about which relatives are listed and not about their order.
    static QVector<qint64> Sorted(QVector<qint64> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QVector<qint64> Listed() const { return Tags(page->RelativeList); }
    QVector<qint64> Candidates() const { return Tags(page->MergeRelatives->MergeFromList); }
    // The colour the list paints the row's cells in.
    QColor Background(int row) {
        // The colour is read from what is really painted: the handler draws into a small image
        // instead of the screen.
        QImage cell(8, 8, QImage::Format_RGB32);
        QPainter painter(&cell);
        EXPECT_TRUE(page->RelativeList_CellBackgroundPaint(painter, cell.rect(), row));
        // The painter has to let go of the image before its pixels are read.
        painter.end();
        // A pixel from the middle, away from lines that may be drawn along the edges.
        return cell.pixelColor(4, 4);
    }
    void SearchFor(const QString& kind, const QString& text) {
        page->Search->setText(text);
        // A change of the selector starts a search by itself. Blocked here, so that exactly one
        // search runs, which the tests that count statements rely on.
        const QSignalBlocker quiet(page->btnSearchSelection);
        page->btnSearchSelection->setCurrentIndex(page->btnSearchSelection->findText(kind));
        page->SearchForIt();
    }

    // Ids in the order of the table above the class; -1 until SetUp has stored them.
    qint64 a = -1, b = -1, c = -1, d = -1, e = -1, f = -1, g = -1, h = -1;
};

// The criteria

TEST_F(RelativePageListTest, ThePopupOffersTheFixedRowsTheStatusesAndTheSourcesAfterCombined) {
    // Builds the expected rows in the order of the popup. The empty texts are the separators, and
    // the 16 statuses stand between the fixed rows and the sources.
    QStringList rows;
    for (int row = 0; row < page->ShowRelativeList->count(); ++row)
        rows.append(page->ShowRelativeList->itemText(row));
    QStringList expected{"Hide Relative List", "Show All Relatives", ""};
    for (qint64 status = 0; status < 16; ++status) expected.append(Globals::ToStatusName(status));
    expected += QStringList{"",
                            "23andMe",
                            "FTDNA",
                            "GedMatch",
                            "CoA",
                            "Archived",
                            "MyHeritage",
                            kMergedList,
                            "",
                            kNewRelatives,
                            kNewWithSurnames,
                            "",
                            kIdenticalNames,
                            kIdenticalEmails};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(page->ShowRelativeList->currentIndex(), kHideRow);
}

// One table row for each criterion, with the relatives expected from the eight of SetUp.
TEST_F(RelativePageListTest, EachCriterionListsItsRelativesAndWritesNothing) {
    // Show All leaves out b and e, which are not linked to the current profile. Of the new ones
    // only a counts: d is three days old and f has no valid date. The two identical criteria look
    // beyond the profile, which is why e and b appear there.
    const struct {
        QString criterion;
        QVector<qint64> ids;
    } cases[] = {
        {"Show All Relatives", {a, c, d, f, g, h}},
        {Globals::ToStatusName(0), {a, d, f}},
        {Globals::ToStatusName(1), {g, h}},
        {Globals::ToStatusName(3), {c}},
        {Globals::ToStatusName(15), {}},
        {"23andMe", {a, f, g}},
        {"FTDNA", {c, h}},
        {"MyHeritage", {}},
        {kMergedList, {d}},
        {kNewRelatives, {a}},
        {kNewWithSurnames, {a}},
        // Case variants apart in the byte order are no neighbours; "private" never counts.
        {kIdenticalNames, {c, e, g, h}},
        {kIdenticalEmails, {a, b}},
        {"Hide Relative List", {}},
    };
    const int written = WrittenRows();
    for (const auto& test : cases) {
        Choose(test.criterion);
        // Both sides are sorted, because the order of the rows has a test of its own.
        EXPECT_EQ(Sorted(Listed()), Sorted(test.ids)) << test.criterion.toStdString();
        // A filled list starts without a selection. Selecting a row opens its relative, so a
        // selection left by the fill would change the page.
        EXPECT_EQ(page->RelativeList->ListIndex(), -1) << test.criterion.toStdString();
    }
    // Listing is reading: no criterion may write a row, not even for the ones that compare
    // relatives with each other.
    EXPECT_EQ(WrittenRows(), written);
}

// With four relatives called Bert Cole, comparing neighbours gives three pairs, and the two in the
// middle belong to two pairs each. They must still get one row.
TEST_F(RelativePageListTest, ARunOfIdenticalNamesListsEachOfThemOnce) {
    const qint64 third = Relative("Bert Cole", 3, 0, {}, {});
    const qint64 fourth = Relative("Bert Cole", 4, 0, {}, {});
    Choose(kIdenticalNames);
    EXPECT_EQ(Sorted(Listed()), Sorted({c, e, g, h, third, fourth}));
}

// Carl Moe and CARL MOE are equal when case is ignored and so stand together, ahead of Dora.
TEST_F(RelativePageListTest, TheListIsSortedByTheStoredTextIgnoringCase) {
    Choose("Show All Relatives");
    EXPECT_EQ(Column(page->RelativeList), QStringList({"Anna Berg", "Bert Cole", "Carl Moe",
                                                       "CARL MOE", "Dora Private", "Zed"}));
    // Under this criterion the rows show the addresses instead of the names, so that the user sees
    // what is identical.
    Choose(kIdenticalEmails);
    EXPECT_EQ(Column(page->RelativeList), QStringList({"ANNA@x.org", "anna@x.org"}))
        << "the raw addresses";
}

// The status is found from the position of the row, not from its text. The statuses start at row
// 3, after Hide, Show All and a separator, so status 3 is row 6.
TEST_F(RelativePageListTest, AStatusRowListsByItsPositionAndSetsTheStatus) {
    Choose(Globals::ToStatusName(3));
    EXPECT_EQ(page->RelativeStatus, 3);
    Choose("Show All Relatives");
    // A criterion that is no status puts the value back to -1, so an earlier status does not stay
    // in force.
    EXPECT_EQ(page->RelativeStatus, -1);
    // A separator chosen from code lists nothing new.
    const QVector<qint64> before = Listed();
    // Row 2 is the first separator. A user can't pick it, but code can, and the list must then
    // keep its rows.
    page->ShowRelativeList->setCurrentIndex(2);
    EXPECT_EQ(Listed(), before);
}

// A criterion and a search exclude each other, so choosing the one clears the text and the field
// of the other.
TEST_F(RelativePageListTest, ChoosingACriterionEmptiesTheSearchBarAndHideEmptiesTheList) {
    Choose("Show All Relatives");
    page->Search->setText("Anna");
    page->btnSearchSelection->setCurrentIndex(3);
    Choose("Hide Relative List");
    EXPECT_EQ(page->Search->text(), "");
    EXPECT_EQ(page->btnSearchSelection->currentIndex(), 0);
    EXPECT_EQ(page->RelativeList->RowCount(), 0);
}

// The popup is rebuilt whenever the sources change. The chosen criterion must survive that by what
// it means, and fall back to Hide when its source no longer exists.
TEST_F(RelativePageListTest, TheRowsFollowAChangedSourceListAndKeepTheirCriterion) {
    Choose("FTDNA");
    // The source is added to the global list in memory, and the popup learns of it at the next
    // LoadRelativeListOptions.
    App::SourceList.append(Sources(9, "Ancestry", "AN", Qt::black, {}, {}, {}, true, false, false));
    const qint64 ancestry = Relative("Ivy Ash", 9, 2, {}, {profile});
    page->LoadRelativeListOptions();
    EXPECT_EQ(page->ShowRelativeList->currentText(), "FTDNA");
    EXPECT_EQ(Sorted(Listed()), Sorted({c, h})) << "the refill keeps the list";
    Choose("Ancestry");
    EXPECT_EQ(Listed(), QVector<qint64>({ancestry}));
    // Takes the added source out again while its criterion is chosen. This also leaves the global
    // list as it was.
    App::SourceList.removeLast();
    page->LoadRelativeListOptions();
    EXPECT_EQ(page->ShowRelativeList->currentIndex(), kHideRow) << "its source is gone";
    EXPECT_EQ(page->RelativeList->RowCount(), 0);
}

// A fill that can't run must leave the rows alone instead of emptying the list.
TEST_F(RelativePageListTest, WithoutAProfileOrAnOpenDatabaseTheListKeepsItsRows) {
    Choose("Show All Relatives");
    // The six rows are those linked to the profile that was current when the list was filled.
    window->ClearCurrentProfile();
    page->LoadRelativesList();
    EXPECT_EQ(page->RelativeList->RowCount(), 6);
    App::AppLoaded = false;
    page->LoadRelatives();
    EXPECT_EQ(page->RelativeList->RowCount(), 6);
    // The flag is global, so it is set back for whatever runs after this.
    App::AppLoaded = true;
}

// The rows

TEST_F(RelativePageListTest, AnotherPageShownGetsTheRowsInOneFillWithoutCandidates) {
    // With a relative loaded, a fill of this page would also produce merge candidates. Their
    // absence below is therefore due to the other page being shown.
    page->LoadRelativeRecord(c, -1);
    ShowPage(Main::kRelativeListPage);
    StatementCounter few(*App::db);
    Choose("Show All Relatives");
    const int statements = few.Count();
    RelativeListContainer* listPage = window->DetailedList();
    // The rows are handed to the relative list page, and this page's own list stays empty.
    EXPECT_EQ(page->RelativeList->RowCount(), 0);
    EXPECT_EQ(Candidates(), QVector<qint64>());
    EXPECT_EQ(Sorted(Tags(listPage->RelativeListBox)), Sorted({a, c, d, f, g, h}))
        << "also at 0 cM";
    // 40 more relatives bring the six to 46. The statement count must stay what it was for six.
    for (int more = 0; more < 40; ++more) Relative("More", 1, 0, {}, {profile});
    StatementCounter many(*App::db);
    page->LoadRelatives();
    EXPECT_EQ(listPage->RelativeListBox->RowCount(), 46);
    EXPECT_EQ(many.Count(), statements);
}

// The same check with this page in front, where the merge candidates are filled as well and must
// not cost a read per relative either.
TEST_F(RelativePageListTest, AFillReadsOnceWhateverTheNumberOfRelatives) {
    page->LoadRelativeRecord(c, -1);
    StatementCounter few(*App::db);
    Choose("Show All Relatives");
    const int statements = few.Count();
    for (int more = 0; more < 40; ++more) Relative("More", 1, 0, {}, {profile});
    StatementCounter many(*App::db);
    page->LoadRelatives();
    EXPECT_EQ(page->RelativeList->RowCount(), 46);
    EXPECT_EQ(many.Count(), statements);
    // An upper bound besides the comparison, as two equal but high counts would pass that.
    EXPECT_LE(statements, 3);
}

// The candidates are the relatives that could be merged into the shown one. They follow the list,
// without the shown relative itself.
TEST_F(RelativePageListTest, CandidatesMirrorTheListOnlyWhileARelativeIsShown) {
    Choose("Show All Relatives");
    EXPECT_EQ(Candidates(), QVector<qint64>()) << "no relative shown";
    // The load alone does not fill the candidates, so the list is filled again after it.
    page->LoadRelativeRecord(c, -1);
    page->LoadRelatives();
    EXPECT_EQ(Sorted(Candidates()), Sorted({a, d, f, g, h})) << "all but the shown one";
    page->LoadRelativeRecord(a, -1);
    Choose(kIdenticalEmails);
    // The list holds a and b, whose addresses differ in case. With a shown, b is left.
    EXPECT_EQ(Candidates(), QVector<qint64>({b}));
    // Two relatives with the same text, so that they count as identical to each other. Their field
    // holds two addresses, the first of which is a's in capitals.
    Relative("Ann Other", 1, 0, {}, {}, {{"Contact_Email", "ANNA@X.ORG; other@x.org"}});
    Relative("Ann Third", 1, 0, {}, {}, {{"Contact_Email", "ANNA@X.ORG; other@x.org"}});
    page->LoadRelatives();
    // The rows are a, b and the two new ones; without the shown a, three candidates remain.
    EXPECT_EQ(page->RelativeList->RowCount(), 4);
    EXPECT_EQ(Candidates().size(), 3) << "those sharing an address with the shown relative";
}

TEST_F(RelativePageListTest,
       RepeatedNamesAreMarkedYellowUnlessSelectedAndTextsTakeTheSourceColour) {
    // The second name repeats the first in another case, and 77 is a source that does not exist.
    const struct {
        QString name;
        qint64 source;
    } rows[] = {{"Anna", 1}, {"anna", 2}, {"Bert", 77}};
    for (const auto& row : rows) {
        const qint64 id = Relative(row.name, row.source, 0, {}, {});
        // Adds the row directly, without a fill, so the rows keep this order and no sorting takes
        // part.
        page->AddRelativeListRow(*Globals::ToRelative(id));
    }
    EXPECT_EQ(Column(page->RelativeList, 1), QStringList({"1", "2", "77"}));
    EXPECT_EQ(Background(0), Globals::RowBackground(0, false));
    // The second of two equal names carries the mark, and the first keeps its usual colour. Case
    // makes no difference.
    EXPECT_EQ(Background(1), App::ColorYellow);
    EXPECT_EQ(Background(2), Globals::RowBackground(2, false));
    // The selection colour has to win over the yellow, or the user could not see that a repeated
    // name is selected.
    page->RelativeList->SetListIndex(1);
    EXPECT_EQ(Background(1), Globals::RowBackground(1, true));
    EXPECT_TRUE(page->RelativeList->CellBold(1, 0));
    EXPECT_FALSE(page->RelativeList->CellBold(0, 0));
    EXPECT_EQ(page->RelativeList->RowTextColor(0), Globals::ColorMe(qint64(1)));
    // An unknown source has no colour of its own, so the text falls back to black.
    EXPECT_EQ(page->RelativeList->RowTextColor(2), App::ColorBlack) << "no such source";
}

// The text colour comes from the source and the background from the row, so a source's colour can
// become unreadable on one of the backgrounds. The test goes through the combinations.
TEST_F(RelativePageListTest, EverySourcesNamesReadOnEveryRowTheyShowOn) {
    for (const Sources& source : App::SourceList) {
        // Three rows for each source: a plain one, one marked as a repeated name, and another
        // plain one.
        for (const char* name : {"Anna", "ANNA", "Bert"}) {
            const qint64 id = Relative(name, source.SourceCode, 0, {}, {});
            page->AddRelativeListRow(*Globals::ToRelative(id));
        }
    }
    const ListBox& list = *page->RelativeList;
    ASSERT_EQ(list.RowCount(), 3 * App::SourceList.size());
    // Without a selection, then with a marked row selected, then with a plain one. The contrast is
    // measured on each row every time.
    for (const int selected : {-1, 1, 2}) {
        page->RelativeList->SetListIndex(selected);
        for (int row = 0; row < list.RowCount(); ++row)
            EXPECT_GE(Globals::ContrastRatio(list.RowTextColor(row), Background(row)),
                      Globals::kReadableContrast)
                << list.Cell(row, 0).toStdString() << " of source "
                << list.Cell(row, 1).toStdString() << ", selected row " << selected;
    }
}

// Disguised names can coincide or sort differently, so the list works with the stored ones and
// disguises just the shown text.
TEST_F(RelativePageListTest, UnderPrivacyMarksSortAndNameSearchUseTheStoredName) {
    App::Options.Privatize = true;
    Choose("Show All Relatives");
    EXPECT_NE(Column(page->RelativeList).at(0), "Anna Berg");
    EXPECT_EQ(page->RelativeList->RowTag(0).toLongLong(), a) << "sorted by the stored name";
    // Row 3 follows Anna Berg, Bert Cole and Carl Moe.
    EXPECT_EQ(Background(3), App::ColorYellow) << "CARL MOE after Carl Moe";
    page->RelativeList->SetListIndex(0);
    // The menu searches for the stored name of the selected row, which finds both spellings of
    // Anna Berg. The disguised text would not.
    page->RelativeList_ContextualMenuAction("Search for Relative Name");
    EXPECT_EQ(Sorted(Listed()), Sorted({a, b}));
    EXPECT_NE(page->Search->text(), "Anna Berg") << "the field shows it disguised";
    App::Options.Privatize = false;
}

// Every criterion the selector offers, and a search, list the relatives
// disguised: no cell or tooltip names one as stored.
TEST_F(RelativePageListTest, UnderPrivacyNoCriterionOrSearchListsAStoredName) {
    // The words of the names stored in SetUp and one address, since the criterion for identical
    // emails shows addresses in its rows.
    const QStringList stored = {"Anna",    "Berg", "Bert", "Cole", "Dora",
                                "Private", "Zed",  "Carl", "Moe",  "anna@x.org"};
    App::Options.Privatize = true;
    page->LoadRelativeRecord(a, -1);
    // Reads the cells through the Qt model, as the view does. Tooltips are included, since they
    // could carry the full name when the cell does not.
    const auto expectDisguised = [&](const QString& listed) {
        ListBox* list = page->RelativeList;
        // The rows must have reached the model before its indexes are asked for.
        list->Model().Publish();
        for (int row = 0; row < list->RowCount(); ++row) {
            const QModelIndex cell = list->model()->index(row, 0);
            for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                const QString text = cell.data(role).toString();
                for (const QString& name : stored)
                    EXPECT_FALSE(ContainsWord(text, name))
                        << listed.toStdString() << ": " << text.toStdString();
            }
        }
    };
    // Counts the criteria that listed something. Were the lists all empty, the checks above would
    // pass without having looked at a name.
    int filled = 0;
    for (int item = 0; item < page->ShowRelativeList->count(); ++item) {
        const QString criterion = page->ShowRelativeList->itemText(item);
        if (criterion.isEmpty()) continue;  // a separator
        page->ChooseListCriterion(item);
        if (page->RelativeList->RowCount() > 0) ++filled;
        expectDisguised(criterion);
    }
    EXPECT_GE(filled, 5) << "the criteria listed relatives";
    // The user may type a real name and find its relatives, but the rows found must still be
    // disguised.
    page->Search->setText("Bert");
    page->SearchForIt();
    EXPECT_EQ(Sorted(Listed()), Sorted({c, e}));
    expectDisguised("the search");
    App::Options.Privatize = false;
}

// Choosing and the menu

TEST_F(RelativePageListTest, ChoosingARowOpensItsRelativeAfterSavingTheShownOne) {
    // With the question switched off, the edit is saved without asking.
    App::Options.ShowRelativeSaveMsg = false;
    page->LoadRelativeRecord(c, -1);
    Choose("Show All Relatives");
    page->UserDefined->setText("edited");
    // Row 0 is Anna Berg. Setting the index from code has the same effect as a click: the shown
    // relative is saved, then the chosen one is loaded.
    page->RelativeList->SetListIndex(0);
    EXPECT_EQ(page->RelativeId, a);
    // Stored under c, the relative that was edited. Loading a before the save would lose the text
    // or put it on the wrong relative.
    EXPECT_EQ(StoredText(c, "UserDefined"), "edited");
    EXPECT_EQ(page->SelectedRelative, -1);
    EXPECT_EQ(page->LastRelative, QVector<qint64>({c, a}));
}

TEST_F(RelativePageListTest, TheMenuNeedsASelectedRowAndAPointOnARow) {
    Choose("Show All Relatives");
    // Two pixels below the top edge of the first row, so the point lies on it whatever the row
    // height.
    const QPoint onRow(5, page->RelativeList->rowViewportPosition(0) + 2);
    // No row is selected yet, so there is nothing that the entries could act on, although the
    // point is right.
    EXPECT_TRUE(page->RelativeList_ConstructContextualMenu(onRow).isEmpty());
    page->RelativeList->SetListIndex(0);
    // Now a row is selected but the point lies far below the last one.
    EXPECT_TRUE(page->RelativeList_ConstructContextualMenu({5, 5000}).isEmpty());
    EXPECT_EQ(page->RelativeList_ConstructContextualMenu(onRow),
              QStringList({"Remove Selected from List", "Search for Relative Name",
                           "Copy Relative Names to Clipboard"}));
    // False tells the caller that the entry was not handled here.
    EXPECT_FALSE(page->RelativeList_ContextualMenuAction("Something Else"));
}

// Removing takes rows off the list and leaves the relatives in the database.
TEST_F(RelativePageListTest, RemovingTakesExactlyTheSelectedRowsAndWritesNothing) {
    Choose("Show All Relatives");
    const QVector<qint64> all = Listed();
    page->RelativeList->SetListIndex(1);
    // Adds row 4 to the selection while row 1 stays selected. The two are not neighbours, so a
    // removal of the first that shifts the later rows would show: after it, old row 4 is row 3.
    page->RelativeList->selectionModel()->select(
        page->RelativeList->Model().index(4, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Taken after the selection, since selecting a row opens a relative and that part is not under
    // test.
    const int written = WrittenRows();
    EXPECT_TRUE(page->RelativeList_ContextualMenuAction("Remove Selected from List"));
    EXPECT_EQ(Listed(), QVector<qint64>({all[0], all[2], all[3], all[5]}));
    EXPECT_EQ(WrittenRows(), written);
}

TEST_F(RelativePageListTest, CopyingPutsEveryShownNameOnALineSafeForSpreadsheets) {
    // A name that a spreadsheet would run as a formula when the text is pasted.
    const qint64 formula = Relative("=HYPERLINK(1)", 1, 0, {}, {});
    page->AddRelativeListRow(*Globals::ToRelative(a));
    page->AddRelativeListRow(*Globals::ToRelative(formula));
    EXPECT_TRUE(page->RelativeList_ContextualMenuAction("Copy Relative Names to Clipboard"));
    const QString eol = Globals::EndOfLine();
    // The apostrophe in front makes a spreadsheet take the cell as text. Each name, the last one
    // too, ends with a line end.
    EXPECT_EQ(platform.clipboardText, "Anna Berg" + eol + "'=HYPERLINK(1)" + eol);
    EXPECT_EQ(window->Status()->text(), "Data copied to Clipboard");
}

// The search bar

TEST_F(RelativePageListTest, EveryKindSearchesItsOwnPlace) {
    // The target has a distinct value in each place that a search kind looks at, so a kind that
    // reads the wrong column finds nothing.
    const qint64 target = Relative("Müller Target", 1, 0, {}, {profile},
                                   {{"Contact_Email", "mu@mail.de"},
                                    {"Surname_List", "Berg; Lind"},
                                    {"Ancestor_List", "Oskar Anc"},
                                    {"Contact_Name", "Conny"},
                                    {"Short_Note", "mrcanote"},
                                    {"Research_Notes", "alpha beta"},
                                    {"FamilyGroup", "Fam-Grp"},
                                    {"UserDefined", "userdef"},
                                    {"Family_Locations", "Oslo:Bergen"},
                                    {"Maternal_Haplogroup", "H1a"},
                                    {"Paternal_Haplogroup", "R1b"},
                                    {"Family_Tree_URL", "http://tree.example/t1"}});
    // Bergman contains berg, yet a surname search for berg must not find this relative: surnames
    // are compared as whole names. The name and the email searches do match parts.
    const qint64 decoy = Relative("Bergman Decoy", 1, 0, {}, {profile},
                                  {{"Surname_List", "Bergman"}, {"Research_Notes", "alpha"}});
    Add("MatchKeys", {{"RelativeId", target}, {"MatchSource", 1}, {"MatchKey", "KEY42"}});
    Add("Matches",
        {{"ProfileId", profile}, {"RelativeId", target}, {"Chr", 1}, {"Grp", "Smith-Jones"}});
    Add("Ahnentafel",
        {{"RelativeId", target}, {"Sequence", 2}, {"Name", "Gustav Ahn"}, {"GrpName", "Ahn-Grp"}});
    // Research notes live in two places. The decoy has alpha in its own column and gamma on a note
    // page, and a search for both terms has to put them together.
    Add("RelativeNotes", {{"RelativeId", decoy}, {"Research_Notes", "a page on gamma"}});
    // The target's tree address is in a column of Relatives and the decoy's is in a link row; the
    // Family Tree search has to find both.
    Add("RelativeLinks",
        {{"RelativeId", decoy}, {"ProfileId", -1}, {"The_URL", "http://tree.example/d1"}});
    // A semicolon parts terms that must all be found: alpha;beta leaves out the decoy, which has
    // alpha but no beta. Searching the MRCA note for alpha finds nothing, as alpha occurs in
    // research notes alone.
    const struct {
        const char* kind;
        const char* text;
        QVector<qint64> ids;
    } cases[] = {
        {"Search Names", "MÜLLER", {target}},
        {"Search Names", "müller;target", {target}},
        {"Search Emails", "MU@MAIL", {target}},
        {"Search Surnames", "berg", {a, target}},
        {"Search Surnames", "bergman", {decoy}},
        {"Search Ancestor List", "oskar", {target}},
        {"Search Match Keys", "key42", {target}},
        {"Search Contact", "conny", {target}},
        {"Search MRCA Note", "mrcanote", {target}},
        {"Search MRCA Note", "alpha", {}},
        {"Search Research Notes", "alpha;beta", {target}},
        {"Search Research Notes", "alpha;gamma", {decoy}},
        {"Search Family Group", "fam-grp", {target}},
        {"Search User Defined", "USERDEF", {target}},
        {"Search Family Locations", "bergen", {target}},
        {"Search for Group Name", "smith-jones", {target}},
        {"Maternal Haplogroup", "h1a", {target}},
        {"Paternal Haplogroup", "r1b", {target}},
        {"Family Tree", "tree.example", {target, decoy}},
        {"Search Ahnentafel Name", "gustav", {target}},
        {"Search Ahnentafel Groups", "ahn-grp", {target}},
    };
    QStringList kinds;
    for (const auto& test : cases) {
        SearchFor(test.kind, QString::fromUtf8(test.text));
        EXPECT_EQ(Sorted(Listed()), Sorted(test.ids)) << test.kind << ": " << test.text;
        kinds.append(test.kind);
    }
    // The repeated kinds stand next to each other, so dropping duplicates leaves the order of the
    // table. A kind added to the selector without a case here makes the comparison fail.
    kinds.removeDuplicates();
    EXPECT_EQ(kinds, RelativeSearchKinds::Texts()) << "every kind, in the selector's order";
    EXPECT_EQ(window->Status()->text(), "Press ESC to Exit Search List");
    EXPECT_FALSE(App::SearchOn);
    EXPECT_EQ(page->RelativeList->ListIndex(), -1);

    App::Options.ProfileSpecificSearchResults = true;
    // Without its link the decoy belongs to no profile, so with the option on the same search that
    // found it above comes back empty.
    App::db->Execute("DELETE FROM RelativeToProfile WHERE RelativeId = ?", {decoy});
    SearchFor("Search Surnames", "bergman");
    EXPECT_EQ(Listed(), QVector<qint64>());
    App::Options.ProfileSpecificSearchResults = false;
}

// The kinds that search one column of Relatives read the found rows in their
// search; the rows are those the search by Ids finds, in name order.
TEST_F(RelativePageListTest, AOneColumnSearchListsWhatTheIdSearchFindsInNameOrder) {
    // The names and notes are chosen for characters with a meaning in SQL: the apostrophe, the
    // percent sign and the underscore. Anne_Marie and AnneXMarie differ just where an underscore
    // in LIKE matches any character. One relative has the other profile and one has none, for the
    // runs limited to the profile.
    Relative("O'Brien Anne", 1, 0, {}, {profile}, {{"Contact_Email", "ob@x.org"}});
    Relative("annE o'brien", 2, 0, {}, {otherProfile}, {{"Short_Note", "100% sure"}});
    Relative("Anne_Marie Lind", 1, 0, {}, {profile}, {{"Short_Note", "a 100 note"}});
    Relative("AnneXMarie Lind", 1, 0, {}, {}, {{"Contact_Email", "ax@X.org"}});
    // Read in advance and directly from the table, so the expected order does not depend on the
    // list under test.
    const QMap<qint64, QString> names = [] {
        QMap<qint64, QString> all;
        Statement rows(*App::db, "SELECT Id, Relative_Name FROM Relatives");
        while (rows.Step()) all.insert(rows.Integer(0), rows.Text(1));
        return all;
    }();
    auto inNameOrder = [&names](QVector<qint64> ids) {
        // Names that are equal without regard to case are ordered by Id, which makes the expected
        // order unambiguous.
        std::stable_sort(ids.begin(), ids.end(), [&names](qint64 first, qint64 second) {
            const QString one = Globals::CaseFold(names.value(first));
            const QString other = Globals::CaseFold(names.value(second));
            return one != other ? one < other : first < second;
        });
        return ids;
    };
    // The texts cover an apostrophe, two terms, the same term twice, wildcards and an empty space
    // after a semicolon.
    const struct {
        const char* kind;
        const char* text;
    } cases[] = {
        {"Search Names", "o'brien"},   {"Search Names", "anne;brien"},
        {"Search Names", "anne;anne"}, {"Search Names", "anne_m"},
        {"Search Names", "%e_m%"},     {"Search Names", "a%l%d"},
        {"Search Names", "e"},         {"Search Emails", "X.ORG"},
        {"Search MRCA Note", "100%"},  {"Search MRCA Note", "100%; sure"},
    };
    for (const bool profileOnly : {false, true}) {
        App::Options.ProfileSpecificSearchResults = profileOnly;
        for (const auto& test : cases) {
            int statements = 0;
            {
                // The inner braces end the counting before FindRelatives runs its own statements
                // below.
                StatementCounter recorded(*App::db);
                SearchFor(test.kind, test.text);
                statements = recorded.Count();
            }
            const QVector<qint64> found = RelativeSearchKinds::FindRelatives(test.kind, test.text);
            // Compared without sorting the listed rows, so the order is tested along with the Ids.
            EXPECT_EQ(Listed(), inNameOrder(found))
                << test.kind << ": " << test.text << (profileOnly ? " profile only" : "");
            // Guards against cases that compare two empty lists. For example a%l%d is part of no
            // name as it stands and finds one with % as a wildcard. Limited to the profile, a
            // search may well find nothing: the one relative with 100% sure belongs to the other
            // profile.
            EXPECT_TRUE(profileOnly || !found.isEmpty()) << test.text;
            EXPECT_EQ(statements, 1) << "one read, no Ids written: " << test.text;
        }
    }
    App::Options.ProfileSpecificSearchResults = false;
}

// Each of the eight names contains an e, so the search lists them all, including those of the
// other profile and of none.
TEST_F(RelativePageListTest, AFoundListIsSortedAndTheSearchLeavesTheStoredTablesAlone) {
    StatementCounter recorded(*App::db);
    SearchFor("Search Names", "e");
    EXPECT_EQ(Column(page->RelativeList),
              QStringList({"Anna Berg", "anna berg", "Bert Cole", "Bert Cole", "Carl Moe",
                           "CARL MOE", "Dora Private", "Zed"}));
    for (const QString& statement : recorded.statements) {
        const bool writes = statement.startsWith("INSERT") || statement.startsWith("UPDATE") ||
                            statement.startsWith("DELETE");
        // Writing is allowed on the temporary table of listed Ids and nowhere else.
        EXPECT_TRUE(!writes || statement.contains("temp.ListedIds")) << statement.toStdString();
    }
}

TEST_F(RelativePageListTest, ASearchRunsAsManyStatementsWhateverItFinds) {
    // The first round has this page in front and the second the relative list page, as the rows
    // take a different way to each.
    for (const int page3 : {1, 0}) {
        ShowPage(page3 ? Main::kRelativeDetailPage : Main::kRelativeListPage);
        StatementCounter few(*App::db);
        SearchFor("Search Names", "bert");
        const int statements = few.Count();
        // The two called Bert Cole and these 40 make the 42 rows expected below.
        for (int more = 0; more < 40; ++more) Relative("Bert More", 1, 0, {}, {profile});
        StatementCounter many(*App::db);
        SearchFor("Search Names", "bert");
        EXPECT_EQ(many.Count(), statements) << (page3 ? "this page" : "the relative list page");
        const ListBox* list = page3 ? page->RelativeList : window->DetailedList()->RelativeListBox;
        EXPECT_EQ(list->RowCount(), 42);
        // The links go before the relatives, as the query finds them through the relatives' name.
        // After both deletions the second round starts with two matches again.
        App::db->Execute(
            "DELETE FROM RelativeToProfile WHERE RelativeId IN "
            "(SELECT Id FROM Relatives WHERE Relative_Name = 'Bert More')");
        App::db->Execute("DELETE FROM Relatives WHERE Relative_Name = 'Bert More'");
    }
}

TEST_F(RelativePageListTest, OddSearchTextsFollowTheRulesWithoutHarm) {
    // The text is set first and the key reported afterwards, as in real typing, where the
    // character is already in the field when the key is released.
    page->Search->setText("An\"na");
    page->Search_KeyUp("\"");
    EXPECT_EQ(page->Search->text(), "Anna") << "the quote is gone at once";
    // Line breaks can come in with pasted text. They are removed and the parts joined, so Be and
    // rt give Bert.
    page->Search->setText("Be\nrt\r");
    page->btnSearchSelection->setCurrentIndex(0);
    EXPECT_EQ(page->Search->text(), "Bert") << "the selector's choice searches, cleaned";
    EXPECT_EQ(Sorted(Listed()), Sorted({c, e}));
    // Texts made of blanks, separators or wildcards. Enter has to finish each search, so that
    // SearchOn does not stay set and affect the next list.
    for (const QString& text : {QString("   "), QString(";;"), QString("%"), QString("100%;x")}) {
        page->Search->setText(text);
        page->Search_KeyUp("\r");
        EXPECT_FALSE(App::SearchOn) << text.toStdString();
    }
    page->Search->setText("\r\n");
    page->Search_KeyUp("\r");
    EXPECT_EQ(page->Search->text(), "");
}

// The kind decides which column is searched, and a column can't be bound as a value. It therefore
// has to be one of the known kinds before a query is built from it.
TEST_F(RelativePageListTest, AnUnknownKindFindsNothingAndNeverReachesTheQuery) {
    StatementCounter recorded(*App::db);
    page->SearchSelection("Relative_Name FROM Relatives; --", "Anna");
    // LoadSearchResults is called directly here, so the flag that a search normally sets is set by
    // hand and taken back afterwards.
    App::SearchOn = true;
    page->Search->setText("Anna");
    page->LoadSearchResults("Search Everything");
    App::SearchOn = false;
    EXPECT_EQ(page->RelativeList->RowCount(), 0);
    // The two dashes occur in the made-up kind, so finding them in a statement would mean that its
    // text got into the SQL.
    for (const QString& statement : recorded.statements)
        EXPECT_FALSE(statement.contains("--")) << statement.toStdString();
}

TEST_F(RelativePageListTest, ASearchWithoutASearchFieldSaysWhatToChoose) {
    page->LoadRelativeRecord(c, -1);
    const int before = page->RelativeList->RowCount();
    page->Search->setText("zed");
    // No field is chosen in the selector yet. The test depends on this, as a chosen one would let
    // the search run.
    ASSERT_EQ(page->btnSearchSelection->currentIndex(), -1);
    page->btnSearch_Action();
    EXPECT_EQ(platform.messages, QStringList({RelativeContainer::kChooseSearchField}));
    EXPECT_EQ(page->RelativeList->RowCount(), before);
    SearchFor("Search Names", "zed");
    EXPECT_EQ(Listed(), QVector<qint64>({f}));
    // Still the one message from before: the search with a field chosen ran without another.
    EXPECT_EQ(platform.messages.size(), 1);
}

// The list is replaced by each search, but the candidates of a search from the bar are added to
// those already there. A search from a field of the page replaces them.
TEST_F(RelativePageListTest, ASearchAddsToTheCandidatesAndAFieldSearchStartsThemAfresh) {
    // A relative must be shown, as there are no candidates without one.
    page->LoadRelativeRecord(c, -1);
    Choose(Globals::ToStatusName(1));
    ASSERT_EQ(Sorted(Candidates()), Sorted({g, h}));
    SearchFor("Search Names", "zed");
    EXPECT_EQ(Listed(), QVector<qint64>({f}));
    // Zed joins the two called Carl Moe and is sorted in after them, while the list itself shows
    // Zed alone.
    EXPECT_EQ(Candidates(), QVector<qint64>({g, h, f})) << "sorted by name together";
    page->Relative_Name->setText("Anna Berg");
    // The text comes from the field, not from the search bar. It finds a and b, whose names differ
    // in case alone.
    page->Field_ContextualMenuAction(page->Relative_Name, "Search");
    EXPECT_EQ(Sorted(Candidates()), Sorted({a, b}));
    EXPECT_EQ(page->Search->text(), "zed") << "the search bar is left as it was";
}

TEST_F(RelativePageListTest, EscapeLeavesTheSearchListAndResetsBothSelectors) {
    // Gives the other page's selector a choice as well, so the test can see that Escape resets it
    // too.
    window->DetailedList()->btnSearchSelection->setCurrentIndex(4);
    SearchFor("Search Emails", "anna");
    ASSERT_EQ(page->RelativeList->RowCount(), 2);
    App::IsAppActive = true;
    platform.answers = {Platform::Answer::Action};  // the typed search may go
    UiEvents::Key(window->Status(), Qt::Key_Escape);
    // The timer's action is called by hand, so the test does not have to wait for it.
    window->TheTimer_Action();
    // Exactly one question, which used up the one prepared answer.
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(page->RelativeList->RowCount(), 0);
    EXPECT_EQ(page->Search->text(), "");
    EXPECT_EQ(page->btnSearchSelection->currentText(), "Search Names");
    EXPECT_EQ(window->DetailedList()->btnSearchSelection->currentIndex(), 0);
}

// Hand-offs

TEST_F(RelativePageListTest, ClosingTheImportSummaryReloadsThisListToo) {
    Choose(Globals::ToStatusName(1));
    // Stored without telling the page, as an import does; the list still shows the two from
    // before.
    const qint64 imported = Relative("New One", 1, 1, {}, {profile});
    // The flag asks for the reload, and the window carries it out when the summary is closed.
    page->ResetRelativeList = true;
    window->ResetRelativeListIfAsked();
    EXPECT_EQ(Sorted(Listed()), Sorted({g, h, imported}));
}

// The history

TEST_F(RelativePageListTest, TheHistoryWalksAsARing) {
    for (const qint64 id : {a, c, d, f}) page->LoadRelativeRecord(id, -1);
    const struct {
        bool back;
        qint64 shown;
        QVector<qint64> history;
    } steps[] = {
        {true, d, {f, a, c, d}},  {true, c, {d, f, a, c}},  {false, d, {f, a, c, d}},
        {false, f, {a, c, d, f}}, {false, a, {c, d, f, a}},
    };
    for (const auto& step : steps) {
        // Leftovers of a search and of a status are put in before each step, since stepping has to
        // clear both every time.
        page->Search->setText("left over");
        page->RelativeStatus = 4;
        page->UpDown(step.back);
        EXPECT_EQ(page->RelativeId, step.shown);
        EXPECT_EQ(page->LastRelative, step.history);
        EXPECT_EQ(page->Search->text(), "");
        EXPECT_EQ(page->RelativeStatus, -1);
    }
}

TEST_F(RelativePageListTest, WithFewerThanTwoVisitsTheButtonsDoNothingAndAskNothing) {
    // With the question switched on, a button that tried to leave the relative would be noticed by
    // the question it asks.
    App::Options.ShowRelativeSaveMsg = true;
    // The first press comes with no visit at all, the later ones with a single visit.
    page->btnGoBack_MouseUp(0, 0);
    page->LoadRelativeRecord(a, -1);
    page->UserDefined->setText("pending");
    page->btnGoBack_MouseUp(0, 0);
    page->btnGoForward_MouseUp(0, 0);
    EXPECT_EQ(page->RelativeId, a);
    EXPECT_TRUE(platform.questions.isEmpty());
    // The edit is neither saved nor dropped, as the page was not left.
    EXPECT_TRUE(page->isDataChanged);
}

TEST_F(RelativePageListTest, AStepSavesTheEditsFirstAndAMissingRelativeShowsNothingOfTheLast) {
    App::Options.ShowRelativeSaveMsg = false;
    const qint64 gone = Relative("Gone", 1, 0, {}, {});
    page->LoadRelativeRecord(gone, -1);
    page->LoadRelativeRecord(a, -1);
    // Deleted behind the page's back, so its Id is still in the history when the step goes there.
    App::db->Execute("DELETE FROM Relatives WHERE Id = ?", {gone});
    page->UserDefined->setText("kept");
    // Goes back from a to the deleted relative. The edit has to be saved under a before the Id
    // changes.
    page->UpDown(true);
    EXPECT_EQ(StoredText(a, "UserDefined"), "kept");
    EXPECT_EQ(page->RelativeId, gone);
    EXPECT_EQ(page->Relative_Name->text(), "");
    EXPECT_EQ(page->Links->Email->text(), "");
    // Without a record there is nothing that a later save could take for the relative shown
    // before.
    EXPECT_FALSE(page->RelativeRecord.has_value());
}

}  // namespace
