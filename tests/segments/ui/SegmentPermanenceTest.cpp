/*
 * Checks the commands that make a group's map segments permanent, undo that, or delete the stored
 * ones. Each test selects a row in the segment list, queues the answer to the confirming question,
 * runs the command and then compares the Segments table, the messages and the reloaded map. Group
 * names match without regard to letter case, and a command that fails halfway must leave the table
 * as it was. Temporary segments have no row in the table; a load derives them from the DNA
 * segments and gives them the Id -1.
 */
#include <functional>

#include "SegmentMapFixture.h"
#include "db/RowSet.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

namespace {

// A stored segment of "Lee-Doe" on chromosome 1, a stored one of "lee-doe" on
// 2, one of "Other" on 3, and a temporary one of "Lee-Doe" on 4 made from a
// DNA segment with an MRCA.
class SegmentPermanenceTest : public SegmentMapFixture {
  protected:
    void SetUp() override {
        SegmentMapFixture::SetUp();
        // The colour is given in the "&h" notation; marking must store it as "#0000FF".
        App::db->Execute(
            "INSERT INTO GroupNames (GroupName, ColorMe) VALUES ('Lee-Doe', '&h0000FF')");
        first = AddStored(1, 5, 10);
        second = AddStored(2, 5, 10, "M", "lee-doe");
        other = AddStored(3, 5, 10, "P", "Other");
        // This row goes into Matches, not Segments, so the table holds three rows until the group
        // is marked. RelativeId 1 is the relative that the base fixture inserted.
        App::db->InsertRow("Matches",
                           {"ProfileId", "RelativeId", "Chr", "Start_Point", "End_Point", "Side",
                            "Grp", "Paternal_MRCA"},
                           {profile, 1, 4, 20, 30, "P", "Lee-Doe", "Al Lee"});
        // The load fills the list from which the tests select; without it SelectGroupRow would
        // find no row.
        page->LoadSegmentMap();
        platform.messages.clear();
    }

    // Selects the first row whose group has exactly this spelling, so "Lee-Doe" and "lee-doe" lead
    // to different rows. Column 9 holds the confirmed flag, which marking copies to the whole
    // group.
    void SelectGroupRow(const QString& group, bool confirmed) {
        for (int row = 0; row < page->SegmentList->RowCount(); ++row) {
            if (page->SegmentList->Cell(row, 0) != group) continue;
            page->SegmentList->SetCell(row, 9, confirmed ? "True" : "False");
            page->SegmentList->SetListIndex(row);
            return;
        }
        // FAIL ends just this helper; the calling test runs on with the old selection.
        FAIL() << "no row of " << group.toStdString();
    }

    // Each stored row as "chr group static confirmed colour".
    static QStringList Stored() {
        QStringList rows;
        for (RowSet row = App::db->Query("SELECT * FROM Segments ORDER BY Chr");
             !row.AfterLastRow(); row.MoveToNextRow())
            rows.append(QString("%1 %2 %3 %4 %5")
                            .arg(row.Integer("Chr"))
                            .arg(row.Text("SegmentName"))
                            .arg(row.Integer("IsStatic"))
                            .arg(row.Integer("isConfirmed"))
                            .arg(row.Text("ColorMe")));
        return rows;
    }

    // Makes SQLite reject an UPDATE or DELETE of one row. ABORT undoes the failing statement but
    // not earlier ones of the same transaction, so those stay unless the command rolls them back
    // itself. The trigger relies on OLD and thus does not fit INSERT.
    void Refuse(const QString& event, qint64 id) {
        App::db->Execute(QString("CREATE TRIGGER refuse BEFORE %1 ON Segments WHEN OLD.Id = %2 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                             .arg(event)
                             .arg(id));
    }

    qint64 first = -1, second = -1, other = -1;
};

TEST_F(SegmentPermanenceTest, MarkingStoresTheGroupWithTheSelectedRowsFlagAndColour) {
    SelectGroupRow("Lee-Doe", true);
    // The colour must be read before the command, since marking reloads the map and its list.
    const QString color = page->SegmentList->Cell(page->SegmentList->ListIndex(), 10);
    platform.answers = {Platform::Answer::Action};
    page->MarkSegments();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].message,
              "Mark all segments with group named Lee-Doe as permanent?");
    EXPECT_EQ(platform.messages, QStringList{"Segments Marked Permanent"});
    // Chromosome 2 is included despite its small letters, and its own spelling is kept. Chromosome
    // 4 is the former temporary segment, now with a row of its own. "Other" keeps its flag of 0
    // and its empty colour.
    EXPECT_EQ(Stored(), (QStringList{"1 Lee-Doe 1 1 " + color, "2 lee-doe 1 1 " + color,
                                     "3 Other 1 0 ", "4 Lee-Doe 1 1 #0000FF"}));
    // The reload shows the stored segment of chromosome 4 as permanent now.
    ASSERT_EQ(page->MapSegments.size(), 4);
    // An Id of 0 or more shows that the segment now comes from the table.
    EXPECT_GE(page->MapSegments[3]->Id, 0);
}

TEST_F(SegmentPermanenceTest, ACommandWithAFailingStatementKeepsNothingAndClaimsNothing) {
    // One snapshot serves all three cases, because none of them may change the table; a leftover
    // from one would also show up in the next.
    const QStringList before = Stored();
    struct Case {
        const char* name;
        const char* refusedEvent;
        std::function<void(SegmentContainer&)> command;
        QString success;
    } cases[] = {
        {"mark", "UPDATE", &SegmentContainer::MarkSegments, "Segments Marked Permanent"},
        {"unmark", "DELETE", &SegmentContainer::UnMarkSegments,
         "Permanent Segments removed but may be replaced with temporary segments."},
        {"delete all", "DELETE", &SegmentContainer::btnDeleteAll_Action,
         "Permanent Map Segments deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger has a fixed name and outlives the command, so it must go before the next
        // case can create its own.
        App::db->Execute("DROP TRIGGER IF EXISTS refuse");
        // The group's second stored row refuses, after the first was written.
        Refuse(c.refusedEvent, second);
        // A new load gives each case a fresh list, free of the flag that the last case wrote into
        // a cell.
        page->LoadSegmentMap();
        SelectGroupRow("Lee-Doe", true);
        platform.messages.clear();
        platform.answers = {Platform::Answer::Action};
        c.command(*page);
        EXPECT_EQ(Stored(), before);
        EXPECT_FALSE(platform.messages.contains(c.success));
        ASSERT_FALSE(platform.messages.isEmpty());
        // The last message must pass on the database's reason, which is the text raised by the
        // trigger.
        EXPECT_TRUE(platform.messages.last().contains("refused"))
            << platform.messages.last().toStdString();
    }
}

TEST_F(SegmentPermanenceTest, UnmarkingAndDeletingRemoveStoredRowsOnly) {
    // Selecting the small-letter row must also remove the row stored as "Lee-Doe" on chromosome 1.
    SelectGroupRow("lee-doe", false);
    platform.answers = {Platform::Answer::Alternate};
    page->UnMarkSegments();
    EXPECT_EQ(Stored().size(), 3) << "No changes nothing";

    // The row is still selected, because the declined question changed nothing.
    platform.answers = {Platform::Answer::Action};
    page->UnMarkSegments();
    EXPECT_EQ(platform.questions.last().message,
              "Remove all permanent segments for the group named lee-doe?");
    EXPECT_EQ(Stored(), QStringList{"3 Other 1 0 "});
    EXPECT_EQ(
        platform.messages,
        QStringList{"Permanent Segments removed but may be replaced with temporary segments."});
    // The group's MRCA data make its temporary segment again.
    ASSERT_EQ(page->MapSegments.size(), 2);
    // The stored segment on chromosome 3 comes first, then the temporary one on chromosome 4,
    // which again has no row.
    EXPECT_EQ(page->MapSegments[1]->Id, -1);

    // These settings differ from the defaults, so the checks below can tell a reset from a value
    // that was never touched.
    page->numGenerations->setCurrentIndex(3);
    page->CurrentGroup = {"Other"};
    page->GrpIndx = 2;
    platform.answers = {Platform::Answer::Action};
    page->btnDeleteAll_Action();
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(platform.messages.last(), "Permanent Map Segments deleted");
    EXPECT_EQ(page->GrpIndx, 0);
    EXPECT_EQ(page->ShowGroup->currentIndex(), 0);
    EXPECT_EQ(page->numGenerations->currentIndex(), 3) << "the generation limit stays";
    // "Other" had just its stored segment and disappears with it; the DNA segment on chromosome 4
    // keeps "Lee-Doe" alive.
    EXPECT_EQ(page->CurrentGroup, QStringList{"Lee-Doe"}) << "the groups within the limit";
}

}  // namespace
