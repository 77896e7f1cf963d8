#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include "app/App.h"
#include "import/ImportLog.h"
#include "import/ui/ImportController.h"
#include "import/ui/ImportSummary.h"
#include "support/AppFixture.h"

namespace {

class ImportSummaryTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        QDir().mkpath(DataFolder());
    }
    static void Count(const QString& word, int times) {
        for (int i = 0; i < times; ++i) App::AddToLog(word, {}, App::eLogFile::AddEntry);
    }
    static QList<QStringList> Rows(const ImportSummary& summary) {
        QList<QStringList> rows;
        const QAbstractItemModel* model = summary.ErrorList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(
                {model->index(row, 0).data().toString(), model->index(row, 1).data().toString()});
        return rows;
    }
};

TEST_F(ImportSummaryTest, ListsTheCountersInWordOrderAndTakesThem) {
    Count("Too few columns", 2);
    Count("Added", 3);
    Count("Duplicate", 1200);
    ImportSummary summary(nullptr, 1.0, {});
    EXPECT_EQ(Rows(summary), (QList<QStringList>{
                                 {"Added", "3"}, {"Duplicate", "1200"}, {"Too few columns", "2"}}));
    EXPECT_TRUE(App::ErrorMessages.isEmpty());
    EXPECT_EQ(summary.ErrorList()->model()->headerData(0, Qt::Horizontal).toString(), "Message");
    EXPECT_EQ(summary.ErrorList()->model()->headerData(1, Qt::Horizontal).toString(), "Quantity");
    EXPECT_TRUE(summary.ErrorList()->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() &
                Qt::AlignRight);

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
    summary.ErrorList()->selectRow(0);
    const QImage image = summary.ErrorList()->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        const QColor expected = row % 2 == 0 ? App::ColorGrid : App::ColorWhite;
        EXPECT_EQ(image.pixelColor(3, row * 25 + 12), expected) << "row " << row;
    }
}

TEST_F(ImportSummaryTest, OpensAtTheScaledSizeUnlessThatIsTooSmall) {
    EXPECT_EQ(ImportSummary(nullptr, 1.5, {}).size(), QSize(480, 474));
    EXPECT_EQ(ImportSummary(nullptr, 0.3, {}).size(), QSize(320, 316));
}

TEST_F(ImportSummaryTest, ShowLogFileOpensTheLogOrSaysWhy) {
    ImportSummary summary(nullptr, 1.0, {});
    summary.btnShowLog()->click();
    EXPECT_EQ(platform.messages, QStringList({"Logfile not found"}));

    App::AddToLog({}, "T", App::eLogFile::StartLog);
    App::AddToLog({}, "Completed", App::eLogFile::EndLog);
    platform.messages.clear();
    summary.btnShowLog()->click();
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(platform.openedUrls,
              QStringList({QUrl::fromLocalFile(ImportLog::FilePath()).toString()}));

    App::ImportState = App::ImportThreadState::Running;
    summary.btnShowLog()->click();
    App::ImportState = App::ImportThreadState::NotRunning;
    EXPECT_EQ(platform.messages,
              QStringList({"An import is already running, try again when it finishes"}));
    EXPECT_EQ(platform.openedUrls.size(), 1);
}

TEST_F(ImportSummaryTest, ClosingEmptiesTheListAndAsksForTheRelativeListReset) {
    Count("Added", 1);
    int resets = 0;
    ImportSummary summary(nullptr, 1.0, [&resets] { ++resets; });
    summary.show();
    summary.btnClose()->click();
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(Rows(summary).isEmpty());
    EXPECT_FALSE(summary.isVisible());
}

class ImportEndTest : public ImportSummaryTest {
protected:
    QWidget window;
    QWidget pages{&window};
};

TEST_F(ImportEndTest, TheEndOfARunShowsTheSummaryAndGivesThePagesBack) {
    App::LogFileAvailable = false;
    ImportController controller(&window, {&pages, [] { return 1.0; }, {}, {}});
    App::AddToLog({}, "FTDNA: Matches", App::eLogFile::StartLog);

    class OneSkip : public ImportLoop {
        void Run(ImportContext& context) override {
            context.ProgressUpdate("Relatives");
            App::AddToLog("Too few columns", "a~b", App::eLogFile::AddEntry);
        }
    };
    ImportSnapshot snapshot;
    snapshot.Lines = {"a~b"};
    bool pagesWereOff = false;
    QString title;
    bool logButton = true;
    QStringList listed;
    controller.ImportData().Start(snapshot, std::make_unique<OneSkip>());
    pagesWereOff = !pages.isEnabled();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ImportSummary* summary = controller.Summary();
        if (!summary || !summary->isVisible()) return;
        title = summary->windowTitle();
        logButton = summary->btnShowLog()->isEnabled();
        listed = QStringList{summary->ErrorList()->model()->index(0, 0).data().toString()};
        controller.CloseSummary();
    });
    poll.start(10);
    QEventLoop wait;
    QObject::connect(&controller.ImportData(), &ImportThread::ImportEnded, &wait,
                     &QEventLoop::quit);
    QTimer::singleShot(20000, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_TRUE(pagesWereOff);
    EXPECT_TRUE(pages.isEnabled());
    EXPECT_EQ(title, "FTDNA: Matches");
    EXPECT_FALSE(logButton);
    EXPECT_EQ(listed, QStringList({"Too few columns"}));
    EXPECT_EQ(controller.Summary(), nullptr);
}

}  // namespace
