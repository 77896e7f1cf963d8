/*
 * Grows the fixture's database through the open window and then checks with SQL that the expected
 * traces are there: ancestor trees, staged rows, renamed and deleted groups, relatives' names and
 * a saved edit. The window and its list data must exist before Grow runs, and the group names it
 * returns are the ones searched for afterwards.
 */
#include <gtest/gtest.h>

#include "support/LivedInDatabase.h"
#include "support/TableRows.h"
#include "ui/ProgramViewsFixture.h"

namespace {

class LivedInDatabaseTest : public ProgramViewsFixture {};

// Takes the query's single value as a number; the values are bound to its question marks in order.
int Count(const QString& sql, const QVariantList& values = {}) {
    return TableRows::Read(sql, values).toInt();
}

// The sweeps' second database holds what its growth claims: without it a
// sweep over it would prove nothing more than one over a fresh database.
TEST_F(LivedInDatabaseTest, HoldsWhatAUsersDatabaseGrowsInto) {
    AddListRows(AddViewData());
    window->show();
    const LivedIn::Groups groups = LivedIn::Grow(*window, platform, profile, otherProfile);

    for (const qint64 id : {profile, otherProfile}) {
        SCOPED_TRACE(id);
        // The couple of the sisters' parents stands at 10 and 14, and at 11 and 15.
        EXPECT_EQ(
            Count("SELECT count(DISTINCT Seq) FROM ProfileAhnentafel WHERE ProfileId = ? AND "
                  "Name = (SELECT Name FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = 10)",
                  {id, id}),
            2);
        // In an ahnentafel the parents of n are 2n and 2n + 1, so sisters at 5 and 7 put their
        // parents at 10, 11 and again at 14, 15. With 1 to 7 that makes 11 rows.
        EXPECT_EQ(Count("SELECT count(*) FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq IN "
                        "(1, 2, 3, 4, 5, 6, 7, 10, 11, 14, 15)",
                        {id}),
                  11);
    }
    EXPECT_EQ(TableRows::Read("SELECT Name FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = 2",
                              {profile})
                  .toString(),
              "Holm, Olof")
        << "the stored tree's persons keep their numbers";
    EXPECT_GT(Count("SELECT count(*) FROM Ancestors WHERE ProfileId = ?", {otherProfile}), 0)
        << "the earlier import's staged rows";
    EXPECT_EQ(Count("SELECT count(*) FROM Ancestors WHERE ProfileId <> ?", {otherProfile}), 0);

    // An empty name would make the zero counts below meaningless, so the test stops here.
    ASSERT_FALSE(groups.renamed.isEmpty());
    for (const char* table : {"AncestrySegments", "Matches"}) {
        // The table name is inserted as text because SQL placeholders can stand only for values.
        EXPECT_EQ(
            Count(QString("SELECT count(*) FROM %1 WHERE Grp = ?").arg(table), {groups.newName}), 1)
            << table;
        EXPECT_EQ(Count(QString("SELECT count(*) FROM %1 WHERE Grp IN (?, ?)").arg(table),
                        {groups.renamed, groups.deleted}),
                  0)
            << table;
    }
    EXPECT_EQ(Count("SELECT count(*) FROM Segments WHERE SegmentName = ?", {groups.newName}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM Segments WHERE SegmentName = ?", {groups.deleted}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM GroupNames WHERE GroupName = ?", {groups.deleted}), 0);

    EXPECT_EQ(Count("SELECT count(*) FROM Relatives WHERE Relative_Name IN (?, ?)",
                    {"Zoë D'Arcy-Öberg", "José Núñez Jr."}),
              2);
    EXPECT_EQ(Count("SELECT count(*) FROM Relatives WHERE Relative_Name = ?",
                    {LivedIn::kRewrittenRelative}),
              0)
        << "capitalized";
    EXPECT_EQ(TableRows::Read("SELECT Contact_Name FROM Relatives WHERE Relative_Name LIKE 'Se%'")
                  .toString(),
              "Ann Typed")
        << "the pending edit was saved";
    // With no current profile, -1 makes this fail as an ordinary mismatch.
    EXPECT_EQ(window->CurrentProfileId().value_or(-1), profile);
}

}  // namespace
