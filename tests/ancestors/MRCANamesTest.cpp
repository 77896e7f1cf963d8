/*
 * Tests the renaming of a group's common ancestors. UpdateMRCAs takes the couple's names from the
 * group's row in GroupNames and writes them over the older names in Matches, keeping the bracketed
 * tail that follows each name there. The tails found in those matches then go, behind the new
 * names, into the Segments rows of the same group and profile. Tail, tested first by itself,
 * decides where a name ends.
 */
#include <gtest/gtest.h>

#include "ancestors/MRCANames.h"
#include "ancestors/TreeFixture.h"

namespace {

TEST(MRCATailTest, TheTailStartsBeforeTheFirstBracket) {
    // The tail begins one character before the first bracket, so the blank goes with it and a new
    // name can be joined on directly. That character is taken whatever it is, as "J(5)" shows. No
    // bracket gives nullopt, not an empty tail.
    const QList<std::pair<QString, std::optional<QString>>> cases = {
        {"Smith, John (5)", " (5)"},
        {"Smith, John (Jr) (5)", " (Jr) (5)"},
        {"(5)", "(5)"},
        {"J(5)", "J(5)"},
        {"Smith, John", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, tail] : cases)
        EXPECT_EQ(MRCANames::Tail(text), tail) << text.toStdString();
}

class MRCANamesTest : public TreeFixture {
  protected:
    // Despite the name, the row goes into Matches; AddMapSegment fills the Segments table.
    static qint64 AddSegment(qint64 profileId, const QString& group, const QString& male,
                             const QString& female) {
        return Add("Matches", {{"ProfileId", profileId},
                               {"Grp", group},
                               {"Paternal_MRCA", male},
                               {"Maternal_MRCA", female}});
    }
    static qint64 AddMapSegment(qint64 profileId, const QString& group, const QString& male,
                                const QString& female) {
        return Add("Segments", {{"ProfileId", profileId},
                                {"SegmentName", group},
                                {"Paternal_Ancestor", male},
                                {"Maternal_Ancestor", female}});
    }
    static QString Texts(const QString& table, qint64 id) {
        const bool matches = table == "Matches";
        // In SQL a null on either side makes the joined text null, so a null name would fail the
        // comparison and not pass for an empty one.
        return Read(QString("SELECT %1 || ' | ' || %2 FROM %3 WHERE Id = ?")
                        .arg(matches ? "Paternal_MRCA" : "Paternal_Ancestor",
                             matches ? "Maternal_MRCA" : "Maternal_Ancestor", table),
                    {id})
            .toString();
    }
};

TEST_F(MRCANamesTest, TheGroupsSegmentsOfTheCurrentProfileTakeTheCouplesNames) {
    Add("GroupNames", {{"GroupName", "Smith-Jones"},
                       {"Paternal_MRCA", "Smith, John Henry"},
                       {"Maternal_MRCA", "Jones, Mary"}});
    // Each side has its tail in a different match: "(5)" in this one, "(Jr) (6)" in the next. The
    // map segment must therefore collect them from two rows.
    const qint64 maleOnly = AddSegment(1, "Smith-Jones", "Smith, John (5)", "");
    const qint64 bracketed = AddSegment(1, "Smith-Jones", "Smith, J", "Jones, M (Jr) (6)");
    const qint64 otherProfile = AddSegment(2, "Smith-Jones", "Smith, John (5)", "");
    const qint64 otherGroup = AddSegment(1, "Smith-Doe", "Smith, John (5)", "");
    // Neither the empty name nor the tail "(2)" survives here: a map segment takes its tails from
    // the matches, while in a match a name without a tail, such as "Smith, J", stays as it is.
    const qint64 map = AddMapSegment(1, "Smith-Jones", "", "old (2)");
    const qint64 otherMap = AddMapSegment(2, "Smith-Jones", "old", "old");
    const qint64 otherGroupMap = AddMapSegment(1, "Smith-Doe", "old", "old");
    for (int run = 0; run < 2; ++run) {  // a second run changes nothing more
        MRCANames::UpdateMRCAs(1, "Smith-Jones");
        EXPECT_EQ(Texts("Matches", maleOnly), "Smith, John Henry (5) | ");
        EXPECT_EQ(Texts("Matches", bracketed), "Smith, J | Jones, Mary (Jr) (6)");
        EXPECT_EQ(Texts("Segments", map), "Smith, John Henry (5) | Jones, Mary (Jr) (6)");
    }
    EXPECT_EQ(Texts("Matches", otherProfile), "Smith, John (5) | ");
    EXPECT_EQ(Texts("Matches", otherGroup), "Smith, John (5) | ");
    EXPECT_EQ(Texts("Segments", otherMap), "old | old");
    EXPECT_EQ(Texts("Segments", otherGroupMap), "old | old");
    EXPECT_EQ(platform.cursors,
              QVector<Platform::Cursor>({Platform::Cursor::Wait, Platform::Cursor::Pointer,
                                         Platform::Cursor::Wait, Platform::Cursor::Pointer}));
}

TEST_F(MRCANamesTest, ASideWithoutTailsOrAGroupWithoutSegmentsLeavesMapSegmentsAlone) {
    Add("GroupNames", {{"GroupName", "Brown-Green"},
                       {"Paternal_MRCA", "Brown, Adam"},
                       {"Maternal_MRCA", "Green, Eve"}});
    // This row exists so that the call with an empty name below is turned away for the name itself
    // and not for want of a group.
    Add("GroupNames", {{"GroupName", ""}, {"Paternal_MRCA", "X"}, {"Maternal_MRCA", "Y"}});
    // Only the paternal name has a tail, so only that side of the map segment is rewritten.
    const qint64 segment = AddSegment(1, "Brown-Green", "Brown (3)", "Green, Eve");
    const qint64 map = AddMapSegment(1, "Brown-Green", "kept", "kept");
    const qint64 unnamed = AddSegment(1, "", "A (1)", "B (1)");
    const qint64 lonelyMap = AddMapSegment(2, "Brown-Green", "kept", "kept");
    MRCANames::UpdateMRCAs(1, "Brown-Green");
    EXPECT_EQ(Texts("Matches", segment), "Brown, Adam (3) | Green, Eve");
    EXPECT_EQ(Texts("Segments", map), "Brown, Adam (3) | kept");
    EXPECT_EQ(Texts("Segments", lonelyMap), "kept | kept");

    // Cleared so that the later check speaks for the next three calls alone: they must return
    // before the wait cursor is set.
    platform.cursors.clear();
    MRCANames::UpdateMRCAs(1, "");             // an empty name is no group
    MRCANames::UpdateMRCAs(1, "No-Such");      // nor is one without a row
    MRCANames::UpdateMRCAs(1, "brown-green");  // looked up exactly
    EXPECT_EQ(Texts("Matches", unnamed), "A (1) | B (1)");
    EXPECT_EQ(Texts("Matches", segment), "Brown, Adam (3) | Green, Eve");
    EXPECT_TRUE(platform.cursors.isEmpty());

    RefuseWrites("Segments");
    // After the first run this match already holds the new name. Setting "Brown (4)" gives the
    // next run something to change, so that finding it unchanged proves the rollback.
    App::db->Execute("UPDATE Matches SET Paternal_MRCA = 'Brown (4)' WHERE Id = ?", {segment});
    MRCANames::UpdateMRCAs(1, "Brown-Green");
    // The error is shown as a message and does not reach the caller.
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith(" Database Error: "));
    EXPECT_EQ(Texts("Matches", segment), "Brown (4) | Green, Eve");  // rolled back
}

}  // namespace
