#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Every test runs under the default key unless it sets its own.
    qunsetenv("TSK_DATABASE_KEY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TSK_TEST_DATA "/offscreen-screen.json");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
