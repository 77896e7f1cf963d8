/*
 * Checks the page that shows a profile's segments as one strip per chromosome: the strips' order,
 * what a load collects, and how the map is rebuilt or cleared. The tests store rows, drive the
 * page through OnPageChange, OnProfileChange or ClearForm, then read the lists of the page and its
 * strips. A load joins stored segments with overlapping DNA segments on the page only, so the last
 * test also checks that the database stays as it was.
 */
#include <sqlite3.h>

#include "SegmentMapFixture.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "db/RowSet.h"
#include "support/StatementCounter.h"
#include "ui/PagePanel.h"

namespace {

using SegmentContainerTest = SegmentMapFixture;

TEST_F(SegmentContainerTest, StripsStandInTheOrderTheyOpen) {
    QVector<qint64> order;
    for (const ChrSegmentContainer* strip : page->ChrSegmentContainers) order.append(strip->Chr);
    QVector<qint64> expected;
    for (qint64 chr = 1; chr <= 20; ++chr) expected.append(chr);
    // From here position and number part: index 20 holds chromosome 23 and index 22 holds 21, so a
    // strip has to be found by its Chr.
    expected += {23, 22, 21};
    EXPECT_EQ(order, expected);
}

TEST_F(SegmentContainerTest, ALoadCollectsTheStripsSegmentsOnceInStripOrder) {
    // Stored in the order 21, 23, 1, so that neither insertion order nor plain number order gives
    // the expected 1, 23, 21.
    AddStored(21, 5, 10);
    AddStored(23, 5, 10);
    AddStored(1, 5, 10);
    EXPECT_FALSE(page->isMapVisible());
    page->OnPageChange();
    EXPECT_FALSE(page->FirstTimeThru);
    EXPECT_TRUE(page->isMapVisible());
    // A second load has to replace the first; if it added to it, six segments would be found
    // instead of three.
    page->LoadSegmentMap();
    QVector<qint64> chromosomes;
    for (const auto& segment : page->MapSegments) chromosomes.append(segment->Chr);
    EXPECT_EQ(chromosomes, (QVector<qint64>{1, 23, 21}));
    EXPECT_EQ(Strip(1)->PaternalSegments.size(), 1);
    EXPECT_EQ(page->grpList, QStringList{"Lee-Doe"});
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(SegmentContainerTest, WithoutAProfileNothingIsLoaded) {
    Main bare;
    // The profile is asked of the installed link, so the bare window takes that place; the
    // fixture's window has to return before bare is destroyed.
    MainLink::Install(&bare);
    AddStored(1, 5, 10);
    SegmentContainer& empty = *bare.SegmentPage();
    empty.OnPageChange();
    EXPECT_TRUE(empty.MapSegments.isEmpty());
    // The flag stays set because nothing was loaded, whereas a load with a profile clears it.
    EXPECT_TRUE(empty.FirstTimeThru);
    EXPECT_FALSE(empty.isMapVisible());
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
    MainLink::Install(window.get());
}

TEST_F(SegmentContainerTest, AProfileChangeRebuildsTheMapAndASwitchClearsIt) {
    AddStored(1, 5, 10);
    page->OnPageChange();
    // The new profile has no stored segments, so anything left on the map would be the first
    // profile's.
    const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {"Quinn"});
    window->SetCurrentProfile(other);
    page->OnProfileChange();
    EXPECT_TRUE(page->MapSegments.isEmpty());
    EXPECT_TRUE(Strip(1)->PaternalSegments.isEmpty());

    // Going back fills the map again, which gives ClearForm something to clear.
    window->SetCurrentProfile(profile);
    page->OnProfileChange();
    page->ClearForm();
    EXPECT_TRUE(Strip(1)->PaternalSegments.isEmpty());
    EXPECT_TRUE(Strip(1)->MapSegments.isEmpty());
}

}  // namespace

namespace {

// Groups "G1" to "G<n>" on chromosome 1 to n, each a static stored segment of
// generation 2 overlapped by a DNA segment of relative 1; the last group has a
// stored colour.
class SegmentMapLoadTest : public SegmentMapFixture {
  protected:
    void AddGroups(int n) {
        for (int i = 1; i <= n; ++i) {
            const QString group = QString("G%1").arg(i);
            // The stored segment runs from 10 to 20 and the DNA segment from 15 to 25, so the tile
            // covers 10 to 25 while the stored row keeps its 20.
            stored.append(AddStored(i, 10, 20, "P", group));
            App::db->InsertRow("Matches",
                               {"ProfileId", "RelativeId", "Chr", "Start_Point", "End_Point",
                                "Side", "Grp", "Paternal_MRCA"},
                               {profile, 1, i, 15, 25, "P", group, "Al Lee (2)"});
        }
        App::db->InsertRow("GroupNames", {"GroupName", "ColorMe"},
                           {QString("G%1").arg(n), Globals::ColorToText(QColor(1, 2, 3))});
        // Drops colours read earlier, so that the row just inserted is taken into account.
        Globals::ClearGroupColors();
    }
    // Ids in group order, so the first is that of G1.
    QVector<qint64> stored;
};

TEST_F(SegmentMapLoadTest, ALoadWritesNothingAndReadsTheColoursOnce) {
    const int groups = 12;
    AddGroups(groups);
    // The colour expected on G1 to G11, which have no stored one.
    const QColor palette = App::GetColor(2);
    // The second round shows that loading again gives the same tiles and still writes nothing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // SQLite counts the rows changed since the connection was opened, so an equal number after
        // the load means that no row was inserted, updated or deleted.
        const int changes = sqlite3_total_changes(App::db->Handle());
        StatementCounter counter(*App::db);
        page->OnPageChange();
        EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), changes) << "a load writes nothing";
        // One read serves the twelve groups; a query for each tile would give twelve.
        EXPECT_LE(counter.statements.filter("GroupNames").size(), 1);

        for (int chr = 1; chr <= groups; ++chr) {
            SCOPED_TRACE(chr);
            ASSERT_EQ(Strip(chr)->PaternalSegments.size(), 1);
            const SegmentControl& tile = *Strip(chr)->PaternalSegments.first();
            EXPECT_EQ(tile.face.color, chr == groups ? QColor(1, 2, 3) : palette);
            EXPECT_EQ(tile.mSegment->EndPoint, 25);
            EXPECT_EQ(tile.mSegment->Notes, QString("Ann Lee\nstored G%1").arg(chr));
        }
    }
    // Still only the row for G12: the load did not add rows for the groups that lack one.
    EXPECT_EQ(App::db->Query("SELECT COUNT(*) AS n FROM GroupNames").Integer("n"), 1);
    RowSet rows = App::db->Query("SELECT End_Point, Description FROM Segments WHERE Id = ?",
                                 {stored.first()});
    EXPECT_EQ(rows.Double("End_Point"), 20);
    EXPECT_EQ(rows.Text("Description"), "stored G1");
}

}  // namespace
