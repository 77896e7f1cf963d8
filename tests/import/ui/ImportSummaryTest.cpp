/*
 * Builds the summary window that reports an import's counters and checks it alone, at the end of a
 * controller's run, and over the main window. App::AddToLog raises counters in a table shared by
 * the whole application, and the ImportSummary constructor moves them into its list, so a test has
 * to count its words before it builds the window. Closing the window empties the list and runs the
 * callback given as the third constructor argument. Messages and opened URLs end up in the
 * fixture's platform object, where the assertions read them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <string>

#include "app/App.h"
#include "import/ImportLog.h"
#include "import/ui/ImportController.h"
#include "import/ui/ImportSummary.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/AppFixture.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/UiEvents.h"
#include "ui/Windows.h"

namespace {

class ImportSummaryTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        QDir().mkpath(DataFolder());
    }
    // One AddEntry call raises the word's counter by one, so a quantity of 1200 takes 1200 calls.
    static void Count(const QString& word, int times) {
        for (int i = 0; i < times; ++i) App::AddToLog(word, {}, App::eLogFile::AddEntry);
    }
    // Reads through the list's own Cell accessor, so rows can be compared before Publish has
    // passed them to the view's model.
    static QList<QStringList> Rows(const ImportSummary& summary) {
        QList<QStringList> rows;
        const ListBox* list = summary.ErrorList;
        for (int row = 0; row < list->RowCount(); ++row)
            rows.append({list->Cell(row, 0), list->Cell(row, 1)});
        return rows;
    }
};

TEST_F(ImportSummaryTest, ListsTheCountersInWordOrderAndTakesThem) {
    // The words are counted out of alphabetical order, so the sorted rows below cannot come from
    // the order of insertion.
    Count("Too few columns", 2);
    Count("Added", 3);
    Count("Duplicate", 1200);
    ImportSummary summary(nullptr, 1.0, {});
    EXPECT_EQ(Rows(summary), (QList<QStringList>{
                                 {"Added", "3"}, {"Duplicate", "1200"}, {"Too few columns", "2"}}));
    EXPECT_TRUE(App::ErrorMessages.isEmpty());
    // The headers and alignment are asked of the Qt model, which is brought up to date by Publish
    // first.
    summary.ErrorList->Model().Publish();
    const QAbstractItemModel* model = summary.ErrorList->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Message");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Quantity");
    // Alignment is a set of flags, so the test masks the right-align bit and leaves the vertical
    // part open.
    for (int column : {0, 1})
        EXPECT_TRUE(model->index(0, column).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    // A second summary without a new import lists nothing.
    ImportSummary again(nullptr, 1.0, {});
    EXPECT_TRUE(Rows(again).isEmpty());
}

TEST_F(ImportSummaryTest, RowsAlternateTheirColoursWhateverTheSelection) {
    Count("A", 1);
    Count("B", 1);
    Count("C", 1);
    ImportSummary summary(nullptr, 1.0, {});
    summary.show();
    // Row 0 is selected so that a selection highlight would show up as a wrong colour there.
    summary.ErrorList->SetListIndex(0);
    const QImage image = summary.ErrorList->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        const QColor expected = row % 2 == 0 ? App::ColorGrid : App::ColorWhite;
        // Samples the middle of rows 25 pixels high, at y 12, 37 and 62. The text is
        // right-aligned, so x 3 hits bare background.
        EXPECT_EQ(image.pixelColor(3, row * 25 + 12), expected) << "row " << row;
    }
}

TEST_F(ImportSummaryTest, OpensAtTheScaledSizeUnlessThatIsTooSmall) {
    // The design size is 320 by 316. A ratio of 1.5 gives 480 by 474; 0.3 would give a width of
    // 96, so the design size is kept as the minimum.
    EXPECT_EQ(ImportSummary(nullptr, 1.5, {}).size(), QSize(480, 474));
    EXPECT_EQ(ImportSummary(nullptr, 0.3, {}).size(), QSize(320, 316));
}

TEST_F(ImportSummaryTest, TheImportsTitleWidensTheWindowWithinItsScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString longTitle =
        "FTDNA: 2: Import Chromosome Browser data via the Chromosome Browser File";
    // One title fits the scaled 480 pixels, one needs more, and one is wider than the screen and
    // is cut to the screen width less 16 pixels, which leaves room for the frame.
    const struct {
        QString title;
        int width;  // -1: as wide as the title needs
    } cases[] = {
        {"GedMatch: 1: Segment Search", 480},
        {longTitle, -1},
        {longTitle.repeated(12), screen.width() - 16},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title.left(40).toStdString());
        ImportSummary summary(nullptr, 1.5, {});
        // The title is set after the constructor has sized and placed the window, so the window
        // has to adapt to the change by itself.
        summary.setWindowTitle(test.title);
        const int width = test.width == -1 ? Globals::TitleWidth(&summary) : test.width;
        EXPECT_EQ(summary.size(), QSize(width, 474));
        // The window manager's title bar and borders stand around it.
        const QRect frame(summary.pos(), summary.size() + Globals::FrameAllowance());
        EXPECT_TRUE(screen.contains(frame));
        // The Manhattan length adds both axes, so 2 allows one pixel of rounding on each.
        EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2) << "centred again";
    }
}

TEST_F(ImportSummaryTest, BothColumnsShowAtTheDesignSizeAndWhenScaled) {
    const struct {
        double ratio;
        bool resizing;
        QSize size;
    } cases[] = {{1.0, false, {320, 316}}, {1.5, true, {480, 474}}};
    for (const auto& test : cases) {
        App::AppLoaded = test.resizing;
        App::UseResizeMyControls = test.resizing;
        // Counted anew in each pass, because the summary of the previous pass has taken the
        // counters.
        Count("Triangulation/ICW Added", 1200);
        Count("Key1 Relative Not Found", 31415);
        ImportSummary summary(nullptr, test.ratio, {});
        summary.show();
        ASSERT_EQ(summary.size(), test.size);
        const std::string context = "ratio " + std::to_string(test.ratio);
        ListBox* list = summary.ErrorList;
        list->Model().Publish();
        const int viewport = list->viewport()->width();
        const int message = list->columnWidth(0);
        const int count = list->columnWidth(1);
        // The second column's right edge must meet the viewport's edge: no gap, and nothing pushed
        // out of sight.
        EXPECT_EQ(list->columnViewportPosition(1) + count, viewport) << context;
        // The message column takes 70 percent of the two widths, give or take a pixel of rounding.
        EXPECT_NEAR(message, (message + count) * 0.7, 1.0) << context;
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << context;

        // The counts are drawn, right-aligned, in the visible part of the list.
        const QImage image = list->viewport()->grab().toImage();
        const int countWidth = list->fontMetrics().horizontalAdvance("31415");
        const int rowHeight = list->rowHeight(0);
        for (int row = 0; row < 2; ++row) {
            int inked = 0;
            // Scans a strip as wide as the longest count plus 8 pixels. Its left end never goes
            // below the message column's width, so message text cannot pass for a count.
            for (int x = std::max(message, viewport - countWidth - 8); x < viewport; ++x) {
                for (int y = row * rowHeight + 2; y < (row + 1) * rowHeight - 2; ++y) {
                    // Lightness runs from 0 to 255, so a value under 100 is taken for text rather
                    // than for a row's background.
                    if (image.pixelColor(x, y).lightness() < 100) ++inked;
                }
            }
            EXPECT_GT(inked, 10) << context << " row " << row;
        }
    }
}

TEST_F(ImportSummaryTest, ShowLogFileOpensTheLogOrSaysWhy) {
    ImportSummary summary(nullptr, 1.0, {});
    UiEvents::Click(summary.btnShowLog);
    EXPECT_EQ(platform.messages, QStringList({"Logfile not found"}));

    // Starting and ending a log is what creates the file, so the same click now has something to
    // open.
    App::AddToLog({}, "T", App::eLogFile::StartLog);
    App::AddToLog({}, "Completed", App::eLogFile::EndLog);
    platform.messages.clear();
    UiEvents::Click(summary.btnShowLog);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(platform.openedUrls,
              QStringList({QUrl::fromLocalFile(ImportLog::FilePath()).toString()}));

    // The attempt is still recorded when opening fails, which takes the number of opened URLs to
    // 2.
    platform.openUrlSucceeds = false;
    UiEvents::Click(summary.btnShowLog);
    EXPECT_EQ(platform.messages, QStringList({"Cannot open log file"}));
    EXPECT_EQ(platform.explanations.last(), QDir::toNativeSeparators(ImportLog::FilePath()));
    EXPECT_EQ(platform.openedUrls.size(), 2);

    platform.messages.clear();
    // A running import blocks the click before any URL is tried, so the count stays at 2. The
    // state is global and is put back right after the click.
    App::ImportState = App::ImportThreadState::Running;
    UiEvents::Click(summary.btnShowLog);
    App::ImportState = App::ImportThreadState::NotRunning;
    EXPECT_EQ(platform.messages,
              QStringList({"An import is already running, try again when it finishes"}));
    EXPECT_EQ(platform.openedUrls.size(), 2);
}

TEST_F(ImportSummaryTest, ClosingEmptiesTheListAndAsksForTheRelativeListReset) {
    Count("Added", 1);
    int resets = 0;
    ImportSummary summary(nullptr, 1.0, [&resets] { ++resets; });
    summary.show();
    UiEvents::Click(summary.btnClose);
    EXPECT_EQ(resets, 1);
    // The summary is a local object that outlives its closing, so the empty list is the work of
    // the close and not of the destructor.
    EXPECT_TRUE(Rows(summary).isEmpty());
    EXPECT_FALSE(summary.isVisible());
}

class ImportEndTest : public ImportSummaryTest {
protected:
    QWidget window;
    // Declared after its parent, so it is destroyed first and takes itself off the parent's child
    // list. In the reverse order the parent would delete a member.
    QWidget pages{&window};
};

TEST_F(ImportEndTest, TheEndOfARunShowsTheSummaryAndGivesThePagesBack) {
    App::LogFileAvailable = false;
    int ends = 0;
    bool summaryGoneAtEnd = false;
    // The end callback is created before the controller it has to ask, so it goes through this
    // pointer, which is set straight after construction.
    ImportController* running = nullptr;
    ImportController controller(&window, {&pages, [] { return 1.0; }, {}, {}, [&] {
                                              ++ends;
                                              summaryGoneAtEnd = running->Summary() == nullptr;
                                          }});
    running = &controller;
    App::AddToLog({}, "FTDNA: Matches", App::eLogFile::StartLog);

    // The smallest useful run: one progress report and one counted word, which gives the summary a
    // single row.
    class OneSkip : public ImportLoop {
        void Run(ImportContext& context) override {
            context.ProgressUpdate("Relatives");
            App::AddToLog("Too few columns", "a~b", App::eLogFile::AddEntry);
        }
    };
    ImportSnapshot snapshot;
    snapshot.Lines = QStringList{"a~b"};
    bool pagesWereOff = false;
    QString title;
    bool logButton = true;
    QStringList listed;
    controller.ImportData().Start(snapshot, std::make_unique<OneSkip>());
    // Read straight after the start, because the pages are enabled again by the time the event
    // loop returns.
    pagesWereOff = !pages.isEnabled();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ImportSummary* summary = controller.Summary();
        // The summary appears at some point inside the event loop, so the timer keeps returning
        // until there is a visible one.
        if (!summary || !summary->isVisible()) return;
        title = summary->windowTitle();
        logButton = summary->btnShowLog->isEnabled();
        listed = QStringList{summary->ErrorList->Cell(0, 0)};
        // Closing comes last, after the values have been copied, because the controller has no
        // summary to read afterwards.
        controller.CloseSummary();
    });
    poll.start(10);
    QEventLoop wait;
    QObject::connect(&controller.ImportData(), &ImportThread::ImportEnded, &wait,
                     &QEventLoop::quit);
    // Ends the wait after 20 seconds if the run never reports its end, so the test fails instead
    // of hanging.
    QTimer::singleShot(20000, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_TRUE(pagesWereOff);
    EXPECT_TRUE(pages.isEnabled());
    EXPECT_EQ(title, "FTDNA: Matches");
    EXPECT_FALSE(logButton);
    EXPECT_EQ(listed, QStringList({"Too few columns"}));
    EXPECT_EQ(controller.Summary(), nullptr);
    // The profiles page hears of the end once the summary has closed.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(summaryGoneAtEnd);
}

// Closing the summary over the main window, after an import that added a
// relative and after one that did not.
class SummaryCloseTest : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        list = window->DetailedList();
        list->SourceList->addItems({"Select Source", "FTDNA", "23andMe"});
        // The list starts with a chosen source and one relative, so a reset shows in both places.
        list->SourceList->setCurrentIndex(2);
        list->RelativeListBox->AddRow({"Ann"});
    }
    void CloseSummary() {
        // The callback resets the list only if SetResetRelativeList was called before, which is
        // the one difference between the two tests below.
        ImportSummary summary(window.get(), 1.0, [this] { window->ResetRelativeListIfAsked(); });
        summary.show();
        UiEvents::Click(summary.btnClose);
    }
    RelativeListContainer* list = nullptr;
};

TEST_F(SummaryCloseTest, AnImportThatAddedARelativeResetsTheRelativeList) {
    window->SetResetRelativeList();
    CloseSummary();
    EXPECT_EQ(list->RelativeListBox->RowCount(), 0);
    EXPECT_EQ(list->SourceList->currentIndex(), 0);
    // The request is used up by the reset, so a later close does not repeat it.
    EXPECT_FALSE(window->RelativePage()->ResetRelativeList);
}

TEST_F(SummaryCloseTest, WithoutANewRelativeTheRelativeListIsLeftAlone) {
    CloseSummary();
    EXPECT_EQ(list->RelativeListBox->RowCount(), 1);
    EXPECT_EQ(list->SourceList->currentIndex(), 2);
}

}  // namespace
