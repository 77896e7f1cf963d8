#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <mutex>

#include "relatives/ui/RelativeListCommand.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/GeneratedResearch.h"
#include "support/WatchedCommand.h"
#include "support/WorkHeldUntilAsked.h"

namespace {

// Small enough to compare every row.
constexpr ResearchSize kResearch{60, 6, 5, 3};

// The tables that the bulk commands read or write.
constexpr const char* kTables[] = {"Relatives", "RelativeToProfile", "Matches", "Triangulations",
                                   "Ahnentafel"};

// Every row of those tables, in Id order.
QStringList Rows() {
    QStringList rows;
    for (const char* table : kTables) {
        const qsizetype columns = App::db->ColumnNames(table).size();
        Statement read(*App::db, QString("SELECT * FROM %1 ORDER BY Id").arg(table));
        while (read.Step()) {
            QStringList values{table};
            for (int column = 0; column < columns; ++column)
                values.append(read.Value(column).toString());
            rows.append(values.join(" | "));
        }
    }
    return rows;
}

// The bulk commands on a small generated database, answered Yes to each
// question but the offer to defragment.
class RelativeListBulkRowsTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::AppLoaded = true;
        App::Options.MinimumTotalCMS = 0;
        App::Options.ImportCMS = 270;
        list = window->DetailedList();
        boxed = std::make_unique<BoxedPlatform>(window.get());
        // The rows are compared, not how safely they reach the disk.
        App::db->Execute("PRAGMA synchronous = OFF");
    }
    void TearDown() override {
        App::AppLoaded = false;
        boxed.reset();
        RelativePageFixture::TearDown();
    }
    // The database generated afresh, every relative listed and selected.
    void Generate() {
        // The rows that refer to relatives go first.
        for (auto table = std::rbegin(kTables); table != std::rend(kTables); ++table)
            App::db->Execute(QString("DELETE FROM %1").arg(*table));
        GenerateResearch(kResearch, profile, otherProfile);
        list->ProfileRelatives.clear();
        list->ClearList();
        list->SourceList->setCurrentIndex(list->SourceList->findText("All Sources"));
        list->RelativeListBox->selectAll();
    }
    // Every row of the tables and every cell of the list after the command.
    QStringList RowsAfter(const QString& item) {
        list->RelativeListBox_ContextualMenuAction(item);
        QStringList rows = Rows();
        const ListBox* box = list->RelativeListBox;
        for (int row = 0; row < box->RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < box->ColumnCount(); ++column)
                cells.append(box->Cell(row, column));
            rows.append(cells.join(" | "));
        }
        return rows;
    }

    std::unique_ptr<BoxedPlatform> boxed;
    RelativeListContainer* list = nullptr;
};

// The work of a command moved to a worker thread; run on the thread that
// holds the connection, it stays there. Both give the same rows.
TEST_F(RelativeListBulkRowsTest, EveryBulkCommandWritesTheSameRowsOnAWorkerAsOnTheWindowsThread) {
    for (const RelativeListCommand& command : RelativeListBulkCommands()) {
        SCOPED_TRACE(command.text.toStdString());
        Generate();
        QStringList here;
        {
            const std::lock_guard held(App::db->Mutex());
            here = RowsAfter(command.text);
        }
        Generate();
        const QStringList worker = RowsAfter(command.text);
        ASSERT_EQ(worker.size(), here.size());
        for (int row = 0; row < here.size(); ++row) ASSERT_EQ(worker.at(row), here.at(row));
    }
}

// The boxes in front of the window, cancelled at their first ask; the work
// waits for it, however short.
class CancellingPlatform : public BoxedPlatform {
  public:
    CancellingPlatform(QWidget* owner, Database& db) : BoxedPlatform(owner), m_held(db) {
        cancelAtStep = 0;
    }
    void BeginWork(const QString& label, bool cancellable) override {
        m_held.Hold();
        BoxedPlatform::BeginWork(label, cancellable);
    }
    bool WorkProgress(qint64 done, qint64 total) override {
        const bool goOn = BoxedPlatform::WorkProgress(done, total);
        m_held.Release();
        return goOn;
    }

  private:
    WorkHeldUntilAsked m_held;
};

// A Cancel of any bulk command's box undoes the command whole, and the user
// is told so; a command without a box has no Cancel.
TEST_F(RelativeListBulkRowsTest, EveryCancelledBulkCommandSaysNothingWasChangedAndChangesNothing) {
    boxed.reset();
    CancellingPlatform cancelling(window.get(), *App::db);
    int cancelled = 0;
    for (const RelativeListCommand& command : RelativeListBulkCommands()) {
        SCOPED_TRACE(command.text.toStdString());
        Generate();
        const QStringList before = Rows();
        cancelling.works.clear();
        cancelling.messages.clear();
        list->RelativeListBox_ContextualMenuAction(command.text);
        if (cancelling.works.isEmpty()) continue;
        ++cancelled;
        EXPECT_EQ(cancelling.messages, QStringList({"Cancelled: nothing was changed."}));
        EXPECT_EQ(Rows(), before);
    }
    EXPECT_GT(cancelled, 0) << "some command offered a Cancel";
}
}  // namespace
