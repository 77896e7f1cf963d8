#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>

#include "app/App.h"
#include "app/WorkerTransaction.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "support/AppFixture.h"
#include "support/TableRows.h"

namespace {

using Steps = QVector<QPair<qint64, qint64>>;

class WorkerTransactionTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        platform.messages.clear();
    }
    static qint64 Profiles() { return TableRows::Count("Profiles", "1", {}); }
};

// Each step is shown in its order, and a Cancel at any of them, even one the
// work had passed before the box showed it, undoes every row.
TEST_F(WorkerTransactionTest, EveryStepIsShownAndACancelAtAnyOfThemUndoesAll) {
    const auto work = [](WorkMeter& steps) {
        for (qint64 done = 1; done <= 4; ++done) {
            App::db->Execute("INSERT INTO Profiles (Name) VALUES (?)", {QString::number(done)});
            steps.Measure(done, 4, WorkMeter::Unit::Steps);
        }
    };
    for (int cancelAt = 1; cancelAt <= 4; ++cancelAt) {
        platform.workSteps.clear();
        platform.cancelAtStep = cancelAt;
        EXPECT_FALSE(Globals::InTransactionOnWorker("Adding...", work)) << cancelAt;
        EXPECT_EQ(Profiles(), 0) << cancelAt;
        EXPECT_EQ(platform.workSteps.size(), cancelAt);
    }
    platform.workSteps.clear();
    platform.cancelAtStep = -1;
    EXPECT_TRUE(Globals::InTransactionOnWorker("Adding...", work));
    EXPECT_EQ(Profiles(), 4);
    EXPECT_EQ(platform.workSteps, (Steps{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(platform.works, QStringList(5, "Adding... [Cancel]"));
    EXPECT_EQ(platform.endedWorks, 5);
}

// Bare steps move only the bar: the box keeps the work's name until the work
// names a phase, and then tells how long that phase has run.
TEST_F(WorkerTransactionTest, TheBoxKeepsTheWorksNameUntilTheWorkNamesAPhase) {
    EXPECT_TRUE(Globals::InTransactionOnWorker("Adding...", [](WorkMeter& meter) {
        meter.Measure(1, 2, WorkMeter::Unit::Steps);
        meter.Measure(2, 2, WorkMeter::Unit::Steps);
    }));
    EXPECT_EQ(platform.workSteps, (Steps{{1, 2}, {2, 2}}));
    EXPECT_TRUE(platform.workLabels.isEmpty()) << platform.workLabels.join('|').toStdString();

    EXPECT_TRUE(Globals::InTransactionOnWorker("Adding...", [](WorkMeter& meter) {
        meter.Phase("Adding Ann");
        meter.Measure(1, 2, WorkMeter::Unit::Steps);
    }));
    ASSERT_EQ(platform.workLabels.size(), 1);
    EXPECT_TRUE(QRegularExpression("^Adding Ann: \\d+ s$").match(platform.workLabels[0]).hasMatch())
        << platform.workLabels[0].toStdString();
}

// A Cancel stops the statement that is running, and undoes the work.
TEST_F(WorkerTransactionTest, ACancelInterruptsTheRunningStatement) {
    platform.cancelAtStep = 0;
    bool interrupted = false;
    const bool committed = Globals::InTransactionOnWorker("Adding...", [&](auto&) {
        App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
        try {
            // Seconds of work unless it is stopped.
            App::db->Execute(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                "100000000) SELECT count(*) FROM n");
        } catch (const DatabaseError&) {
            interrupted = true;
            throw;
        }
    });
    EXPECT_FALSE(committed);
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(Profiles(), 0);
    EXPECT_FALSE(App::db->InTransaction());
    EXPECT_TRUE(platform.messages.isEmpty());
    // The connection takes the next work as usual.
    platform.cancelAtStep = -1;
    EXPECT_TRUE(Globals::InTransactionOnWorker("Adding...", [](auto&) {
        App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
    }));
    EXPECT_EQ(Profiles(), 1);
}

// A failure rolls the work back and is thrown to the caller; what the work's
// reported failures say is shown on the caller's thread, once the connection
// is free.
TEST_F(WorkerTransactionTest, AFailureRollsBackAndItsMessagesComeOnTheCallersThread) {
    QThread* shownOn = nullptr;
    bool heldWhileShown = true;
    const auto work = [&](auto&) {
        App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
        Transaction::WhenDone([&] {
            shownOn = QThread::currentThread();
            heldWhileShown = App::db->InTransaction();
        });
        App::db->Execute("INSERT INTO NoSuchTable VALUES (1)");
    };
    EXPECT_THROW(Globals::InTransactionOnWorker("Adding...", work), DatabaseError);
    EXPECT_EQ(Profiles(), 0);
    EXPECT_EQ(shownOn, QThread::currentThread());
    EXPECT_FALSE(heldWhileShown);
}

}  // namespace
