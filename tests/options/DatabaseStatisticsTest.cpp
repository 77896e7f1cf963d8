/*
 * Checks the statistics text, one line per table with its row count, and the digit grouping those
 * counts use. The tests fill or drop tables in a new database and compare the whole text, so
 * order, spacing and line ends matter too.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "options/DatabaseStatistics.h"
#include "support/AppFixture.h"

namespace {

// Inserts rows numbered 1 to %2 (as i) with the given insert and select; the
// triangulations count their ICW rows (chromosome 0) too.
const QString kCountRows =
    "INSERT INTO %1 FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
    "SELECT i + 1 FROM n WHERE i < %2) SELECT i FROM n)";

TEST(CountText, GroupsTheDigitsInThrees) {
    // 999 and 1000 lie on either side of the first comma; the last count does not fit in 32 bits.
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {{0, "0"},        {999, "999"},           {1000, "1,000"},
                 {1234, "1,234"}, {1234567, "1,234,567"}, {10000000000, "10,000,000,000"}};
    for (const auto& c : cases) EXPECT_EQ(Globals::CountText(c.count), c.text) << c.count;
}

class DatabaseStatisticsTest : public AppFixture {};

TEST_F(DatabaseStatisticsTest, CountsEveryRowOfTheThreeTables) {
    OpenNewDatabase();
    for (const char* table : {"Relatives", "Matches", "Triangulations"})
        App::db->Execute(QString("DELETE FROM ") + table);
    EXPECT_EQ(Globals::DatabaseStatistics(),
              "Relatives:  0\nDNA Segments:  0\nTriangulations:  0\n");

    // The first arg fills %1 with the table and select, the second fills %2 with the number of
    // rows.
    App::db->Execute(kCountRows.arg("Relatives (Relative_Name) SELECT 'r'").arg(1234));
    App::db->Execute(kCountRows.arg("Matches (Chr) SELECT i").arg(2));
    // i - 1 runs from 0 to 4, so one of the five rows has chromosome 0 and is still counted.
    App::db->Execute(kCountRows.arg("Triangulations (Chr) SELECT i - 1").arg(5));
    EXPECT_EQ(Globals::DatabaseStatistics(),
              "Relatives:  1,234\nDNA Segments:  2\nTriangulations:  5\n");
}

TEST_F(DatabaseStatisticsTest, ACountThatCannotBeReadLeavesItsLineOut) {
    // Without an open database the text is empty.
    EXPECT_EQ(Globals::DatabaseStatistics(), "");
    OpenNewDatabase();
    App::db->Execute("DELETE FROM Relatives");
    App::db->Execute("DROP TABLE Matches");
    EXPECT_EQ(Globals::DatabaseStatistics(), "Relatives:  0\nTriangulations:  0\n");
    // Just the missing table is reported, and the counts after it are still read. The assertion
    // also guards the index below.
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith("App.GetData Database Error: "));
}

}  // namespace
