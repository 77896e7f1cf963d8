/*
 * Fills a ListedIds set and reads the temp.ListedIds table behind it directly, to check which ids
 * are stored, what happens to their values and how many statements an addition takes. Each test
 * works on a database created in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>

#include "db/Database.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "support/StatementCounter.h"

namespace {

class ListedIdsTest : public ::testing::Test {
  protected:
    void SetUp() override { db.Create("key"); }
    QVector<qint64> Listed() {
        QVector<qint64> ids;
        Statement rows(db, "SELECT Id FROM temp.ListedIds ORDER BY Id");
        while (rows.Step()) ids.append(rows.Integer(0));
        return ids;
    }
    QVariant ValueOf(qint64 id) {
        Statement row(db, "SELECT Value1 FROM temp.ListedIds WHERE Id = ?");
        row.Bind({id});
        // An id without a row also gives a null value, so a null here does not prove that the id
        // is stored.
        return row.Step() ? row.Value(0) : QVariant();
    }

    QTemporaryDir dir;
    Database db{dir.filePath("ids.sqlite")};
};

TEST_F(ListedIdsTest, ASetOfAnySizeGoesInWithOneStatementAndEveryIdOnce) {
    const qint64 largest = std::numeric_limits<qint64>::max();
    const qint64 smallest = std::numeric_limits<qint64>::min();
    ListedIds listed(db);
    listed.Add(7, {"seven"});
    // Seven entries leave six ids, since 3 comes twice and 7 is already there.
    listed.Add(QVector<qint64>{3, largest, 7, -12, 3, smallest, 0});
    EXPECT_EQ(Listed(), QVector<qint64>({smallest, -12, 0, 3, 7, largest}));
    EXPECT_TRUE(ValueOf(7).isNull()) << "added again without values";
    listed.Add(-12, {"minus twelve"});
    listed.Add(QVector<qint64>{-12});
    EXPECT_TRUE(ValueOf(-12).isNull()) << "a set of one added again without values";
    EXPECT_EQ(Listed().size(), 6);

    QVector<qint64> many;
    // The ids rise, matching the order of Listed, and reach 5,000,015,000, beyond 32 bits.
    for (qint64 id = 1; id <= 5000; ++id) many.append(id * 1000003);
    listed.Clear();
    StatementCounter counter(db);
    listed.Add(many);
    listed.Add(QVector<qint64>());
    EXPECT_EQ(counter.Count(), 1) << "nothing to add runs nothing";
    EXPECT_EQ(Listed(), many);
}

TEST_F(ListedIdsTest, TheTableIsEmptiedWhenTheSetGoes) {
    {
        ListedIds listed(db, {1, 2, 3});
        EXPECT_EQ(Listed().size(), 3);
    }
    EXPECT_TRUE(Listed().isEmpty());
}

}  // namespace
