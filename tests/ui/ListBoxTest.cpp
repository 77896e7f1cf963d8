/*
 * Drives the list widget through its own calls, its Qt model and simulated header, mouse and key
 * input, and checks that cells, tags, selection and painting stay with the right row. Plain tests
 * build a list on the stack, while two fixtures hold a very large list for sorting and a small one
 * whose rows are made from keys on demand. The list counts an added row at once; before turning to
 * the model or the view, tests as a rule run the event loop or call Publish. Mouse events go to
 * the viewport and key events to the list itself. Painting is checked by comparing pixels or whole
 * images grabbed from the viewport.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <functional>
#include <set>

#include "app/App.h"
#include "common/ShownNames.h"
#include "ui/ListBox.h"

namespace {

// The product id * 7919 in SetUp must fit an int: at 99,999 it is 791,892,081, so about 2.7 times
// as many rows would still fit, but not more.
constexpr int kRows = 100000;

// A list of 100,000 relatives: column 0 names in mixed case, column 1 their
// shared cM as numbers, column 2 a hidden key; each row tagged with its id.
class BigListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.SetColumnCount(3);
        list.SetHeadings({"Name", "cM", "Key"});
        list.setColumnHidden(2, true);
        for (int id = 0; id < kRows; ++id) {
            // Remainders of 977 make names repeat about 51 times each, so a sort by name meets
            // many ties and a row can be told apart only by its tag or its key.
            const QString name = (id % 2 ? "smith " : "Jones ") + QString::number(id % 977);
            // 100003 is a prime above the row count, so no two ids share a number and the column
            // starts out well shuffled: id 1 gives 791.9, id 13 gives 102947 % 100003 = 2944 and
            // so 294.4.
            const int row = list.AddRow({name, QString::number((id * 7919) % 100003 / 10.0),
                                         "K" + QString::number(id)});
            // The row tag, the tag of cell 2 and the text of cell 2 all derive from the id, which
            // lets a test detect a row whose parts were separated by a sort.
            list.SetRowTag(row, qint64(id));
            list.SetCellTag(row, 2, id * 2);
        }
    }
    ListBox list;
};

TEST_F(BigListTest, FillsEveryRowWithItsTagsAndPublishesThemToTheView) {
    EXPECT_EQ(list.RowCount(), kRows);
    EXPECT_EQ(list.RowTag(54321).toLongLong(), 54321);
    EXPECT_EQ(list.CellTag(54321, 2).toInt(), 108642);
    EXPECT_EQ(list.Cell(54321, 2), "K54321");
    // The list's own count is read before the event loop runs, the model's only after it, when the
    // added rows have reached the view.
    QApplication::processEvents();
    EXPECT_EQ(list.model()->rowCount(), kRows);
    EXPECT_TRUE(list.isColumnHidden(2));
    list.ScrollToRow(kRows - 1);
    EXPECT_FALSE(list.Selected(kRows - 1)) << "scrolling does not select";
}

TEST_F(BigListTest, SortingANumberColumnKeepsEachRowWithItsTagsBothWays) {
    list.SetSortedColumn(1, Qt::AscendingOrder);
    list.Sort();
    for (int row = 1; row < kRows; ++row)
        ASSERT_LE(list.Cell(row - 1, 1).toDouble(), list.Cell(row, 1).toDouble()) << row;
    // The order is checked for each neighbouring pair, the tags only on a sample: steps of 997
    // visit 101 rows, from 0 to 99,700.
    for (int row = 0; row < kRows; row += 997) {
        const qint64 id = list.RowTag(row).toLongLong();
        ASSERT_EQ(list.Cell(row, 2), "K" + QString::number(id));
        ASSERT_EQ(list.CellTag(row, 2).toLongLong(), id * 2);
    }
    // Emitting the header's signal stands for a user's click. The column is already the sorted
    // one, so the click must turn the direction round and sort again without a call to Sort.
    list.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(list.SortDirection(), Qt::DescendingOrder);
    for (int row = 1; row < kRows; ++row)
        ASSERT_GE(list.Cell(row - 1, 1).toDouble(), list.Cell(row, 1).toDouble()) << row;
}

TEST_F(BigListTest, SortingTextIgnoresCaseAndKeepsTheSelectedRowSelected) {
    QApplication::processEvents();
    list.SetListIndex(500);
    // The id is noted before the sort, because afterwards row 500 holds some other relative. The
    // name would not do, since many rows share it.
    const qint64 selectedId = list.RowTag(500).toLongLong();
    list.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(list.SortedColumn(), 0);
    for (int row = 1; row < kRows; ++row) {
        ASSERT_LE(list.Cell(row - 1, 0).compare(list.Cell(row, 0), Qt::CaseInsensitive), 0)
            << row;
    }
    // A lost selection must stop the test here, as -1 is no row whose tag could be read below.
    ASSERT_NE(list.ListIndex(), -1);
    EXPECT_EQ(list.RowTag(list.ListIndex()).toLongLong(), selectedId);
}

TEST(ListBoxTest, AnInconsistentComparerStillSortsEveryRowOnce) {
    ListBox list;
    for (int id = 0; id < 2000; ++id) {
        const int row =
            list.AddRow({id % 3 ? QString::number(id % 50) : "word" + QString::number(id)});
        list.SetRowTag(row, id);
    }
    // The answer depends on the first text alone: "7" against "8" gives 1, and "8" against "7"
    // gives 1 too, so each claims to come after the other. Standard sorting with such a comparer
    // is undefined behaviour and may read out of bounds, so the list's sort must cope with
    // contradictions. The resulting order is left unchecked.
    list.CompareCells = [](const QString& a, const QString&) { return a.size() % 2 ? 1 : -1; };
    list.SetSortedColumn(0);
    list.Sort();
    std::set<int> tags;
    for (int row = 0; row < list.RowCount(); ++row) tags.insert(list.RowTag(row).toInt());
    // The set drops duplicates, so 2000 distinct tags in 2000 rows mean that no row was lost or
    // doubled.
    EXPECT_EQ(tags.size(), 2000u);
}

// Rows 0-2 carry the sort's own order (descending numbers); the others fall to
// CompareRows (odd rows first) and then to their cells.
TEST(ListBoxTest, ASortsOwnOrderComesFirstThenCompareRowsThenTheCells) {
    ListBox list;
    for (const char* text : {"b", "a", "c", "e", "d", "g", "f"}) list.AddRow({text});
    int made = 0;
    // A factory, asked with the column to sort and returning the comparer for that sort. An empty
    // comparer means that the column has no order of its own.
    list.SortOrderFor = [&made](int column) -> ListBox::RowOrder {
        ++made;
        if (column != 0) return {};
        return [](int row1, int row2) -> std::optional<int> {
            // With both rows past 2 there is no answer and the next comparer decides. With just
            // one of them past 2, the row from 0-2 goes first.
            if (row1 > 2 || row2 > 2) return row1 <= 2 ? -1 : (row2 <= 2 ? 1 : std::optional<int>());
            return row2 - row1;
        };
    };
    list.CompareRows = [](int row1, int row2, int) -> std::optional<int> {
        // Rows of equal parity give no answer, which hands the pair on to the cell texts.
        if (row1 % 2 == row2 % 2) return std::nullopt;
        return row1 % 2 ? -1 : 1;
    };
    list.SetSortedColumn(0);
    list.Sort();
    QStringList texts;
    for (int row = 0; row < list.RowCount(); ++row) texts.append(list.Cell(row, 0));
    // Rows 2, 1, 0 give c, a, b. Of the rest, odd rows 3 and 5 give e, g and even rows 4 and 6
    // give d, f, each pair ordered by its texts.
    EXPECT_EQ(texts, QStringList({"c", "a", "b", "e", "g", "d", "f"}));
    EXPECT_EQ(made, 1) << "made once per sort";
}

// Name cells under the privacy option (initials, so that the disguise is
// known) show one disguise per stored name and sort by the stored names, by
// the cells alone and with a comparer of whole rows.
TEST(ListBoxTest, NameCellsShowTheDisguiseAndSortByTheStoredName) {
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    ListBox list;
    list.SetColumnCount(2);
    ShownNames names;
    // The names are chosen so that the two orders differ: stored, "Ann Zed" precedes "Anna Bee"
    // because a space sorts before a letter, while shown, "A Bee" would precede "A Zed".
    for (const char* stored : {"Anna Bee", "Ann Zed", "Carl Abel"}) {
        const int row = list.AddRow({{}, "x"});
        list.SetNameCell(row, 0, stored, names);
    }
    list.SetSortedColumn(0);
    for (const bool byRows : {false, true}) {
        SCOPED_TRACE(byRows);
        // This comparer never decides, so the second pass goes through the path for whole rows and
        // must still end at the stored names.
        if (byRows) list.CompareRows = [](int, int, int) { return std::optional<int>(); };
        list.Sort();
        QStringList shown;
        for (int row = 0; row < list.RowCount(); ++row) shown.append(list.Cell(row, 0));
        EXPECT_EQ(shown, QStringList({"A Zed", "A Bee", "C Abel"}));
        EXPECT_EQ(list.CellSortText(0, 0), "Ann Zed");
        EXPECT_EQ(list.CellSortText(0, 1), "x") << "a cell without a stored text sorts as shown";
    }
    // These options are global and outlive the test, so they are put back for the tests that
    // follow. The checks above are EXPECTs, which do not return early and so cannot skip this.
    App::Options.Privatize = false;
    App::UseInitialsLastName = false;
    const int plain = list.AddRow({});
    list.SetNameCell(plain, 0, "Dee Fox", names);
    EXPECT_EQ(list.Cell(plain, 0), "Dee Fox") << "without the option the stored name shows";
}

TEST(ListBoxTest, CtrlEndAndCtrlHomeMoveBetweenRowsWithoutScrollingSideways) {
    ListBox list;
    list.SetColumnCount(8);
    // Eight columns of 150 make 1200 pixels in a list 400 wide, so there is room to scroll
    // sideways. Qt's table view by itself takes Ctrl+End to the last column as well as the last
    // row, which would move the horizontal bar.
    list.SetColumnWidths({150, 150, 150, 150, 150, 150, 150, 150});
    for (int row = 0; row < 300; ++row) list.AddRow({"Name " + QString::number(row)});
    list.resize(400, 200);
    list.show();
    QApplication::processEvents();
    // End comes first, so that Home starts from row 299 and has a real way to go.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(&list, &press);
        EXPECT_EQ(list.ListIndex(), key == Qt::Key_End ? 299 : 0);
        EXPECT_EQ(list.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(list.currentIndex().column(), 0);
    }
}

TEST(ListBoxTest, RowsArePaintedThroughTheRowPainterInAlternatingColours) {
    ListBox list;
    list.SetColumnCount(2);
    for (int row = 0; row < 3; ++row) list.AddRow({"Row " + QString::number(row), "x"});
    list.resize(300, 200);
    QApplication::processEvents();
    list.SetListIndex(1);
    const QImage shot = list.viewport()->grab().toImage();
    const int height = list.rowHeight(0);
    // Three pixels inside the right edge of column 0, clear of the short text at its left, so the
    // sample hits background. Half a row height is added to each row's top to stay off the
    // borders.
    const int x = list.columnWidth(0) - 3;
    EXPECT_EQ(shot.pixelColor(x, height / 2), App::ColorGrid);
    EXPECT_EQ(shot.pixelColor(x, height + height / 2), App::ColorSelected);
    EXPECT_EQ(shot.pixelColor(x, 2 * height + height / 2), App::ColorGrid);

    int painted = 0;
    list.PaintRowBackground = [&](QPainter& painter, const QRect& area, int row, int rowCount,
                                  bool selected) {
        // How often the painter is called per row is left open, so the test asks only for more
        // than zero. Grabbing paints synchronously, which makes the count complete once the image
        // is returned.
        ++painted;
        EXPECT_EQ(rowCount, 3);
        painter.fillRect(area, selected ? Qt::black : Qt::red);
        (void)row;
    };
    const QImage repainted = list.viewport()->grab().toImage();
    EXPECT_GT(painted, 0);
    EXPECT_EQ(repainted.pixelColor(x, height / 2), QColor(Qt::red));
}

TEST(ListBoxTest, AnEditedCellStoresItsTextAndReportsIt) {
    ListBox list;
    list.SetColumnCount(2);
    list.SetColumnEditable(1, true);
    list.AddRow({"Ann", "old note"});
    QApplication::processEvents();
    EXPECT_FALSE(list.model()->flags(list.model()->index(0, 0)) & Qt::ItemIsEditable);
    ASSERT_TRUE(list.model()->flags(list.model()->index(0, 1)) & Qt::ItemIsEditable);
    // -1 is no valid row or column, so a report that never came cannot pass for one about row 0.
    int reportedRow = -1, reportedColumn = -1;
    QObject::connect(&list, &ListBox::CellAction, [&](int row, int column) {
        reportedRow = row;
        reportedColumn = column;
    });
    // Qt's delegates store a finished edit with this same call and role, so no editor has to be
    // opened.
    list.model()->setData(list.model()->index(0, 1), "new note", Qt::EditRole);
    EXPECT_EQ(list.Cell(0, 1), "new note");
    EXPECT_EQ(reportedRow, 0);
    EXPECT_EQ(reportedColumn, 1);
}

TEST(ListBoxTest, ACheckBoxCellFlipsOnTheUsersClickAndOnlyThatIsReported) {
    ListBox list;
    list.SetColumnCount(2);
    list.SetColumnCheckBox(0, true);
    for (const char* word : {".csv", "Paste"}) list.AddRow({QString(), word});
    list.resize(300, 200);
    QApplication::processEvents();
    QVector<int> reported;
    QObject::connect(&list, &ListBox::CellAction, [&](int row, int column) {
        EXPECT_EQ(column, 0);
        reported.append(row);
    });
    // Taken before the tick is set, as the image that the later one must differ from.
    const QImage clear = list.viewport()->grab().toImage();
    list.SetCellCheck(0, 0, true);
    EXPECT_TRUE(list.CellCheck(0, 0));
    EXPECT_TRUE(reported.isEmpty()) << "a tick set by the program is no user's action";
    EXPECT_NE(list.viewport()->grab().toImage(), clear) << "the tick is painted";

    const QPoint middle = list.visualRect(list.model()->index(1, 0)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The release carries NoButton as its held buttons, since the left one is already up by
        // then, just as in a real click.
        QMouseEvent event(type, middle, list.viewport()->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &event);
    }
    EXPECT_TRUE(list.CellCheck(1, 0));
    EXPECT_EQ(reported, QVector<int>({1}));
    // A change through the model's check role counts as the user's and is reported, unlike
    // SetCellCheck. That gives the second 1 in the final list; the refused change to the text
    // column adds nothing.
    list.model()->setData(list.model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(list.CellCheck(1, 0));
    EXPECT_FALSE(list.model()->setData(list.model()->index(1, 1), Qt::Checked, Qt::CheckStateRole))
        << "a text column holds no check box";
    EXPECT_EQ(reported, QVector<int>({1, 1}));
}

TEST(ListBoxTest, ARightClickSelectsTheRowUnderThePointerUnlessTheListSaysNot) {
    const struct {
        bool rightClickSelects;
        bool multiple;
        int selectedAfter;
        int changes;
    } cases[] = {
        {true, false, 2, 1}, {true, true, 2, 1}, {false, false, 0, 0}, {false, true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("selects %1, multiple %2")
                         .arg(c.rightClickSelects)
                         .arg(c.multiple)
                         .toStdString());
        ListBox list;
        list.RightClickSelects = c.rightClickSelects;
        list.SetMultipleSelection(c.multiple);
        for (const char* name : {"Ann", "Bob", "Cy"}) list.AddRow({name});
        list.resize(300, 200);
        QApplication::processEvents();
        list.SetListIndex(0);
        int changes = 0;
        // Connected after SetListIndex, so that the starting selection is not counted.
        QObject::connect(&list, &ListBox::Change, [&changes] { ++changes; });
        const QPoint onRow = list.visualRect(list.model()->index(2, 0)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, onRow, list.viewport()->mapToGlobal(onRow), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &event);
        }
        EXPECT_EQ(list.ListIndex(), c.selectedAfter);
        EXPECT_EQ(list.Selected(0), c.selectedAfter == 0);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST(ListBoxTest, SharesFollowTheListsWidthUntilFixedWidthsReplaceThem) {
    ListBox list;
    list.SetColumnCount(3);
    list.show();
    // The frame takes its width on both sides, so adding it twice leaves exactly 400 pixels
    // inside.
    list.resize(400 + 2 * list.frameWidth(), 100);
    // Shares are percentages of the inner width: 25 of 400 is 100 pixels, and later 25 and 50 of
    // 1000 are 250 and 500. They need not add up to 100, and a share of 0 hides its column.
    list.SetColumnShares({25, 0, 50});
    EXPECT_EQ(list.columnWidth(0), 100);
    EXPECT_TRUE(list.isColumnHidden(1));
    list.resize(1000 + 2 * list.frameWidth(), 100);
    EXPECT_EQ(list.columnWidth(0), 250) << "a later width, as a page shown after its resize";
    EXPECT_EQ(list.columnWidth(2), 500);
    list.SetColumnWidths({30, 40, 50});
    list.resize(600, 100);
    EXPECT_EQ(list.columnWidth(0), 30);
    EXPECT_EQ(list.columnWidth(2), 50);
}

TEST(ListBoxTest, RemovingAndClearingRowsKeepsTheViewInStep) {
    ListBox list;
    for (const char* name : {"Ann", "Bob", "Cy"}) list.AddRow({name});
    list.RemoveRow(1);
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.Cell(1, 0), "Cy");
    // Clearing and adding follow each other with no event loop between them, so the view must end
    // with the one new row and none of the old ones, and with nothing selected.
    list.DeleteAllRows();
    list.AddRow({"Dee"});
    QApplication::processEvents();
    EXPECT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(list.ListIndex(), -1);
}

// Ten tagged rows; rows 1-3 and 6-8 selected, then row 2 taken out of the
// selection, so that the selection holds ranges that a deselection split.
TEST(ListBoxTest, RemovingRowsByATestKeepsExactlyTheSelectionOfTheRowsThatStay) {
    const struct {
        const char* name;
        // Says by tag which rows go. The selection before the removal is 1, 3, 6, 7, 8, so the
        // expected one is those tags without the removed ones, in row order.
        std::function<bool(qint64 tag)> removed;
        QVector<qint64> kept, selected;
    } cases[] = {
        {"odd tags", [](qint64 tag) { return tag % 2 == 1; }, {0, 2, 4, 6, 8}, {6, 8}},
        {"none", [](qint64) { return false; }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 3, 6, 7, 8}},
        {"all", [](qint64) { return true; }, {}, {}},
        {"the selected", [](qint64 tag) { return tag == 1 || tag == 3 || tag > 5; },
         {0, 2, 4, 5}, {}},
        {"the unselected", [](qint64 tag) { return tag == 0 || tag == 4 || tag == 9; },
         {1, 2, 3, 5, 6, 7, 8}, {1, 3, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        ListBox list;
        list.SetColumnCount(2);
        list.SetMultipleSelection(true);
        for (qint64 tag = 0; tag < 10; ++tag)
            list.SetRowTag(list.AddRow({QString::number(tag), "x"}), tag);
        // The index calls below need rows that the model already knows; without this the ranges
        // would be made from invalid indexes.
        list.Model().Publish();
        QItemSelectionModel* selection = list.selectionModel();
        const auto range = [&list](int top, int bottom) {
            return QItemSelection(list.Model().index(top, 0), list.Model().index(bottom, 1));
        };
        selection->select(range(1, 3), QItemSelectionModel::Select);
        selection->select(range(6, 8), QItemSelectionModel::Select);
        selection->select(range(2, 2), QItemSelectionModel::Deselect);

        // The test is asked by row number and looks up the tag itself, so numbers and tags must
        // still belong together while the rows are being asked about.
        list.RemoveRowsWhere([&](int row) { return c.removed(list.RowTag(row).toLongLong()); });
        QVector<qint64> kept, selected;
        for (int row = 0; row < list.RowCount(); ++row) {
            kept.append(list.RowTag(row).toLongLong());
            if (list.Selected(row)) selected.append(kept.last());
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(selected, c.selected) << c.name;
        // The same selection is read three ways, by single row, as one flag per row and as a list
        // of ids, and all must agree.
        EXPECT_EQ(list.SelectedRows().count(true), c.selected.size()) << c.name;
        EXPECT_EQ(list.SelectedIds(), c.selected) << c.name;
    }
}

// Rows added by key: column 0 "name <key>", column 1 ten times the key.
class KeyedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.SetColumnCount(2);
        list.Model().SetRowBuilder([this](qint64 key) {
            // Records each building of a row, so tests can tell which rows were built, how often
            // and in what order.
            built.append(key);
            return QStringList{QString("name %1").arg(key), QString::number(key * 10)};
        });
        // Row and key differ on purpose: rows 0, 1, 2 hold keys 3, 1, 2. The key also serves as
        // the tag, which shows where a row went after a sort.
        for (const qint64 key : {3, 1, 2}) list.SetRowTag(list.Model().AddKeyedRow(key), key);
    }
    // Reads a cell of each row and thereby builds those not yet built, so calling it changes what
    // a later check of built finds.
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < list.RowCount(); ++row) names.append(list.Cell(row, 0));
        return names;
    }
    ListBox list;
    QVector<qint64> built;
};

TEST_F(KeyedRowsTest, ARowIsBuiltOnceWhenFirstReadAndReachesTheView) {
    EXPECT_TRUE(built.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(list.model()->rowCount(), 3);
    // The first read, which makes the row from key 1. The two reads after it must use the stored
    // cells, or built would hold 1 more than once.
    EXPECT_EQ(list.model()->index(1, 1).data(), "10");
    EXPECT_EQ(list.Cell(1, 0), "name 1");
    EXPECT_EQ(list.Model().CellEditText(1, 0), "name 1");
    EXPECT_EQ(built, QVector<qint64>({1}));
    EXPECT_EQ(list.Model().RowKey(1), 1) << "reading keeps the key";
    EXPECT_EQ(list.Cell(1, 5), "");
}

TEST_F(KeyedRowsTest, SortingReadsBuiltAndUnbuiltRowsAlikeAndKeepsTheirTags) {
    // Builds row 0 ahead of the sort, so that the sort meets one built row and two unbuilt ones.
    list.Cell(0, 0);
    list.SetSortedColumn(1, Qt::AscendingOrder);
    list.Sort();
    EXPECT_EQ(Names(), QStringList({"name 1", "name 2", "name 3"}));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.RowTag(row).toLongLong(), row + 1);
        EXPECT_EQ(list.Model().RowKey(row), row + 1);
    }
    // Three buildings for three rows: neither the sort nor Names built a row a second time.
    EXPECT_EQ(built.size(), 3);
}

TEST_F(KeyedRowsTest, SettingACellKeepsTheOtherCellsAndEndsTheKey) {
    // The row has to be built before its cell is replaced, or the untouched cell would lose its
    // "20". From then on its cells no longer follow from the key, so the key reads -1.
    list.SetCell(2, 0, "edited");
    EXPECT_EQ(list.Cell(2, 0), "edited");
    EXPECT_EQ(list.Cell(2, 1), "20");
    EXPECT_EQ(list.Model().RowKey(2), -1);
    list.SetCellCheck(0, 1, true);
    EXPECT_EQ(list.Model().RowKey(0), 3) << "ticks, tags and edit texts are not cells";
    EXPECT_EQ(built, QVector<qint64>({2}));
}

TEST_F(KeyedRowsTest, ToolTipsComeFromTheKeyUnlessSetAndOutlastEdits) {
    list.Model().SetToolTipBuilder([](qint64 key, int column) {
        return column == 0 ? QString("tip %1").arg(key) : QString();
    });
    list.SetCellToolTip(1, 0, "set");
    // This edit builds row 2, which accounts for the only entry in built at the end. Asking for
    // tips adds none.
    list.SetCell(2, 1, "edited");
    EXPECT_EQ(list.CellToolTip(0, 0), "tip 3");
    EXPECT_EQ(list.CellToolTip(1, 0), "set");
    EXPECT_EQ(list.CellToolTip(2, 0), "tip 2") << "an edited row keeps its key's tip";
    EXPECT_EQ(list.CellToolTip(0, 1), "");
    QApplication::processEvents();
    EXPECT_EQ(list.model()->index(0, 0).data(Qt::ToolTipRole), "tip 3");
    // The builder returns a null string for column 1, which the model must pass on as no value at
    // all.
    EXPECT_FALSE(list.model()->index(0, 1).data(Qt::ToolTipRole).isValid());
    list.AddRow({"plain", "5"});
    EXPECT_EQ(list.CellToolTip(3, 0), "");
    EXPECT_TRUE(built == QVector<qint64>({2})) << "tips make no cells";
}

TEST_F(KeyedRowsTest, RemovingClearingAndAddingMixWithPlainRows) {
    list.RemoveRow(0);
    EXPECT_EQ(Names(), QStringList({"name 1", "name 2"}));
    list.AddRow({"plain", "5"});
    EXPECT_EQ(list.Model().RowKey(2), -1);
    EXPECT_EQ(list.Cell(2, 1), "5");
    list.DeleteAllRows();
    // The row builder outlasts the clearing, so a keyed row can be added at once without setting
    // it again.
    list.Model().AddKeyedRow(7);
    QApplication::processEvents();
    EXPECT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(Names(), QStringList({"name 7"}));
    EXPECT_FALSE(built.contains(3)) << "a row never read is never built";
}

}  // namespace

TEST(ListBoxTest, ATextOfSeveralLinesInARowOfOneLineIsDrawnAsOneLine) {
    // Draws one text in a fresh list of fixed row height, column width and size, so that two
    // images can differ only by the text drawn.
    const auto shot = [](const QString& text) {
        ListBox list;
        list.SetColumnCount(1);
        list.verticalHeader()->setDefaultSectionSize(20);
        list.AddRow({text});
        list.resize(400, 60);
        list.setColumnWidth(0, 380);
        QApplication::processEvents();
        return list.viewport()->grab().toImage();
    };
    const QImage joined = shot("Born in Uppsala Moved to Lund");
    EXPECT_EQ(shot("Born in Uppsala\nMoved to Lund"), joined);
    // A run of spaces and line breaks is drawn as one space, and a break at the end as nothing.
    EXPECT_EQ(shot("Born in Uppsala \r\n\r\n Moved to Lund\n"), joined);
    // Guards the checks above: were the second line simply cut off, or no text drawn, this image
    // would equal the joined one.
    EXPECT_NE(shot("Born in Uppsala"), joined);
}
