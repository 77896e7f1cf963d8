#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include "support/UiGapProbe.h"

namespace {

// The probe must see a blocked event loop as one gap at least as long as the
// block, and a loop that keeps handling its events as many shorter ones.
TEST(UiGapProbeTest, ABlockedWindowIsOneLongGapAndAServedOneIsNone) {
    UiGapProbe probe;
    probe.Start();
    QThread::msleep(300);
    probe.Stop();
    EXPECT_GE(probe.LongestGap(), 300);

    // A loop that serves its events is cut into many gaps, however slowly it goes.
    probe.Start();
    while (probe.Ticks() < 5) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    probe.Stop();
    EXPECT_LT(probe.LongestGap(), probe.Elapsed());
}

// A box that was only shown has not painted; once the event loop has run its
// paint, the watch says so and has the label's text.
TEST(UiGapProbeTest, ABoxCountsAsPaintedOnlyAfterItsOwnPaint) {
    BoxPaintWatch watch;
    QProgressDialog box;
    box.setLabelText("Copying Big.sqlite...");
    box.setMinimumDuration(0);
    box.show();
    EXPECT_FALSE(watch.Painted(&box));
    QElapsedTimer clock;
    clock.start();
    while (!watch.Painted(&box) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(watch.Painted(&box));
    EXPECT_TRUE(watch.Texts().contains("Copying Big.sqlite..."))
        << watch.Texts().join("|").toStdString();
    watch.Clear();
    EXPECT_FALSE(watch.Painted(&box));
}

}  // namespace
