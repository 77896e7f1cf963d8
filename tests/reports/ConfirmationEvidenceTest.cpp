/*
 * Checks the queries and set operations that gather the evidence for a confirmation report:
 * segments of a group, overlaps, notes, family groups and relatives in common. Each test fills the
 * tables through the fixture with a few relatives that qualify and others that miss one condition
 * each, then compares the ids that come back. Several functions also take a Cells map, which holds
 * the name and note of a relative under its id. Group names are stored in mixed case to show that
 * case does not matter when they are matched.
 */
#include <gtest/gtest.h>

#include "common/Triangulations.h"
#include "reports/ConfirmationEvidence.h"
#include "reports/ConfirmationFixture.h"

namespace {

using namespace ConfirmationEvidence;

class ConfirmationEvidenceTest : public ConfirmationFixture {
  protected:
    static QVector<qint64> Relatives(const QVector<SegmentRow>& rows) {
        QVector<qint64> ids;
        for (const SegmentRow& row : rows) ids.append(row.relativeId);
        return ids;
    }
    // Supplies CommonICWRelatives with the partners of one relative. The first entry of ToICW is
    // dropped, and so is the id itself wherever it occurs, since a pair such as 11-11 would list a
    // relative as its own partner.
    static QVector<qint64> Partners(qint64 id) {
        QVector<qint64> partners = Globals::ToICW(id).mid(1);
        partners.removeAll(id);
        return partners;
    }
};

// On chromosome 1 relative 3 starts at 1 and relative 1 at 3, hence the order 3, 1. Relative 3 has
// two segments in the group but is listed once. Relative 2 lacks the status and relative 4 belongs
// to profile 2. Relative 1 stays although its segment is hidden and has just 2 cMs.
TEST_F(ConfirmationEvidenceTest, TheGroupsRelativesAreItsMRCARelativesInOrderOfTheirFirstSegment) {
    AddRelative(1, kMRCA);
    AddRelative(2, kNoMRCA);
    AddRelative(3, kMRCA);
    AddRelative(4, kMRCA, {}, 2);
    AddSegment(3, "doe-roe", 1, 1, 2);
    AddSegment(1, "DOE-ROE", 1, 3, 4, 2.0);
    AddSegment(2, "Doe-Roe", 1, 5, 6);
    AddSegment(3, "Doe-Roe", 2, 1, 2);
    AddSegment(1, "Poe-Moe", 2, 3, 4);
    AddSegment(4, "Doe-Roe", 3, 1, 2, 10, 2);
    App::db->Execute("UPDATE Matches SET isHidden = 1 WHERE RelativeId = 1");
    Cells cells;
    EXPECT_EQ(GroupSegmentRelatives(1, "doe-roe", cells), QVector<qint64>({3, 1}));
    EXPECT_EQ(cells.value(3).name, "Ann Lee Doe3");
    EXPECT_TRUE(GroupSegmentRelatives(1, "nobody-here", cells).isEmpty());
}

TEST_F(ConfirmationEvidenceTest, OverlapsOfAssociatedGroupsAndMRCARelativesAreListedPerSegment) {
    for (const qint64 id : {1, 2, 4, 5}) AddRelative(id, kMRCA);
    AddRelative(3, kNoMRCA);
    AddSegment(1, "Doe-Roe", 1, 10, 20);
    AddSegment(1, "Doe-Roe", 1, 30, 40);
    AddSegment(1, "Doe-Roe", 2, 10, 20, 10, 2);  // another profile's
    AddSegment(2, "POE-MOE", 1, 15, 35);         // overlaps both of 1's
    AddSegment(3, "Doe-Roe", 1, 12, 18);         // not MRCA
    AddSegment(4, "Far-Away", 1, 12, 18);        // not associated
    AddSegment(5, "Doe-Roe", 1, 20.04, 25);      // touches 20 once rounded
    Cells cells;
    const QVector<SegmentRow> rows = OverlappingGroupSegments(1, 1, {"doe-roe", "poe-moe"}, cells);
    // Relative 2's segment 15-35 meets both 10-20 and 30-40, so it is expected twice, as is
    // relative 1 with its two segments. The ids are sorted because this test does not fix the
    // order of the rows.
    QVector<qint64> relatives = Relatives(rows);
    std::sort(relatives.begin(), relatives.end());
    EXPECT_EQ(relatives, QVector<qint64>({1, 1, 2, 2}));
    const auto other = std::find_if(rows.cbegin(), rows.cend(),
                                    [](const SegmentRow& row) { return row.relativeId == 2; });
    ASSERT_NE(other, rows.cend());
    EXPECT_EQ(other->grp, "POE-MOE");
    EXPECT_EQ(other->chr, 1);
    EXPECT_DOUBLE_EQ(other->start, 15);
}

TEST_F(ConfirmationEvidenceTest, NotesAreTheProfilesOwnWhenMarkedAndShownOnOneLine) {
    AddRelative(1, kMRCA);
    AddRelative(2, kMRCA);
    App::db->Execute("UPDATE Relatives SET Short_Note = ? WHERE Id = 1", {"two\r\nlines"});
    App::db->Execute(
        "UPDATE RelativeToProfile SET MRCA_Note = 'own', Specific_Note = 1 WHERE RelativeId = 2");
    // Relative 1 falls back to its Short_Note, whose line break NoteCell shows as "//". Relative 2
    // is marked with Specific_Note, so the profile's MRCA_Note is used with "~" in front. The
    // unknown id 99 gets no cell and does not make the read fail.
    const std::optional<Cells> cells = ReadCells(1, {1, 2, 99});
    ASSERT_TRUE(cells);
    EXPECT_EQ(NoteCell(cells->value(1).note), "two//lines");
    EXPECT_EQ(cells->value(2).note, "~own");
    EXPECT_FALSE(cells->contains(99));
}

TEST_F(ConfirmationEvidenceTest, TheFamilyGroupListsTheProfilesMRCARelativesWithAnyKey) {
    AddRelative(1, kMRCA, "Doe-Roe");
    AddRelative(2, kMRCA, "DOE-ROE");
    AddRelative(3, kMRCA, "Doe-Roe");  // no key
    AddRelative(4, kNoMRCA, "Doe-Roe");
    AddRelative(5, kMRCA, "Doe-Roe", 2);  // another profile's
    AddKey(1, kArchived);
    AddKey(2, 1);
    for (const qint64 id : {4, 5}) AddKey(id, kArchived);
    Cells cells;
    // Relative 2 qualifies with a key of source 1, so the key need not be an archived one.
    // Relative 5 is not among the ids passed in.
    EXPECT_EQ(FamilyGroupRelatives(1, "Doe-Roe", {1, 2, 3, 4}, cells), QVector<qint64>({1, 2}));
}

// A selected relative counts as in common with itself, and a pair holds in both directions. For
// 11, 12 and 15 just 12 is left: it is a partner of 11 and of 15, whereas 11 and 13 are no
// partners of 15.
TEST_F(ConfirmationEvidenceTest, TheRelativesInCommonWithEverySelectedOne) {
    for (qint64 id = 11; id <= 16; ++id) AddRelative(id, kMRCA);
    AddPair(11, 12);
    AddPair(11, 13);
    AddPair(14, 11);
    AddPair(12, 13);
    AddPair(12, 15);
    AddPair(11, 16);  // 16 is no relative of the profile's
    AddPair(11, 11);
    AddPair(13, 11);
    const QSet<qint64> profile = {11, 12, 13, 14, 15};
    const struct {
        QVector<qint64> selected;
        QVector<qint64> expected;
    } cases[] = {
        {{11}, {11, 12, 13, 14}},
        {{11, 12}, {11, 12, 13}},
        {{12, 11}, {11, 12, 13}},
        {{11, 12, 15}, {12}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonICWRelatives(c.selected, profile, Partners), c.expected);
    App::db->Execute("DELETE FROM Triangulations WHERE RelativeId1 = 11 AND RelativeId2 = 12");
    // With the pair gone, 11 and 12 are no longer partners, so neither survives the intersection.
    // Relative 13 is still paired with both.
    EXPECT_EQ(CommonICWRelatives({11, 12}, profile, Partners), QVector<qint64>({13}));
}

TEST_F(ConfirmationEvidenceTest, TheICWListNeedsAnArchivedKeyAnAssociatedGroupAndATree) {
    AddRelative(1, kMRCA, "Doe-Roe");
    AddRelative(2, 0, "POE-MOE");
    AddRelative(3, kNoTree, "Doe-Roe");
    AddRelative(4, kMRCA, "Doe-Roe");  // keys of other sources only
    AddRelative(5, kMRCA, "");
    AddRelative(6, kMRCA, "Far-Away");
    for (const qint64 id : {1, 2, 3, 5, 6}) AddKey(id, kArchived);
    AddKey(4, 1);
    const std::optional<Cells> cells = ReadCells(1, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(cells);
    const QSet<QString> groups = {"doe-roe", "poe-moe"};
    const QVector<qint64> all = {1, 2, 3, 4, 5, 6};
    // The flag decides about relative 2, whose status is 0: true demands the MRCA status and drops
    // it, false lets it in. Relative 3 is left out either way because of its kNoTree status, and 5
    // because its group is empty.
    EXPECT_EQ(ArchivedFamilyRelatives(all, groups, true, *cells), QVector<qint64>({1}));
    EXPECT_EQ(ArchivedFamilyRelatives(all, groups, false, *cells), QVector<qint64>({1, 2}));
}

}  // namespace
