#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    // Every test runs under the default key unless it sets its own.
    qunsetenv("TSK_DATABASE_KEY");
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
