/*
 * Checks what the relative page shows in its summary and contact fields once a record is loaded.
 * The tests insert rows through the fixture, call page->LoadRelativeRecord and read the widgets
 * back. The first one also compares the count of written rows before and after the load, because
 * values worked out for display must not reach the database.
 */
#include "relatives/ui/RelativePageFixture.h"

namespace {

class RelativeSummaryTest : public RelativePageFixture {};

TEST_F(RelativeSummaryTest, TheSummaryShowsTheBandAndTotalsWithoutWritingThem) {
    const struct {
        const char* name;
        QVariant relationship;
        QVariant shared;
        QVariant segments;
        QVariant largest;
        QString summary;
    } cases[] = {
        {"stored", "3rd Cousin", 98.4, 4, 30.26,
         "3rd Cousin\n4 Segments for 98.4 cMs\nLargest Segment 30.3 cMs"},
        {"band missing", QVariant(), 98.4, 4, 30.26,
         "3rd Cousin\n4 Segments for 98.4 cMs\nLargest Segment 30.3 cMs"},
        {"typed band kept", "Close Family", 30.0, 2, 20.0,
         "Close Family\n2 Segments for 30.0 cMs\nLargest Segment 20.0 cMs"},
        // Chromosome 23 is not counted: 12.5 + 8 of the segments below.
        {"totals missing", QVariant(), QVariant(), QVariant(), QVariant(),
         "4th Cousin\n2 Segments for 20.5 cMs\nLargest Segment 12.5 cMs"},
    };
    for (const auto& test : cases) {
        const qint64 relative = Add("Relatives", {{"Relative_Name", test.name}});
        Add("RelativeToProfile", {{"RelativeId", relative},
                                  {"ProfileId", profile},
                                  {"Relationship", test.relationship},
                                  {"DNA_Shared", test.shared},
                                  {"Segments", test.segments},
                                  {"Largest_Segment", test.largest}});
        // These segments add up to 20.5 cMs, yet the cases with stored totals expect 98.4 or 30.0:
        // the segments fill in just where the totals are null. A missing band follows from the
        // total in use, so 98.4 gives 3rd Cousin and 20.5 gives 4th Cousin.
        AddSegment(relative, profile, 1, 12.5);
        AddSegment(relative, profile, 2, 8.0);
        AddSegment(relative, profile, 23, 40.0);
        // Belongs to another profile. If it were counted, the largest segment would read 99.0
        // instead of 12.5.
        AddSegment(relative, otherProfile, 4, 99.0);
        // Taken after the inserts, so that just the load lies between the two counts.
        const int written = WrittenRows();
        page->LoadRelativeRecord(relative, -1);
        EXPECT_EQ(page->AncestryDetails->text(), test.summary) << test.name;
        EXPECT_EQ(WrittenRows(), written) << test.name;
    }
}

TEST_F(RelativeSummaryTest, WithoutALinkToTheProfileTheSummaryIsEmptyAndTheContactStays) {
    const qint64 relative =
        Add("Relatives", {{"Relative_Name", "Ann"}, {"Ancestry_Admin", "Admin Person"}});
    AddSegment(relative, profile, 1, 12.5);
    // Text left from an earlier record has to be cleared, so the field starts non-empty.
    page->AncestryDetails->setText("previous");
    page->LoadRelativeRecord(relative, -1);
    EXPECT_EQ(page->AncestryDetails->text(), "");
    // Without a RelativeToProfile row the administrator is not put in place of the contact.
    EXPECT_EQ(page->Contact->text(), "");
}

TEST_F(RelativeSummaryTest, AnEmptyContactShowsTheAdministratorAndNoEditIsPending) {
    const struct {
        QVariant contact;
        QString shown;
    } cases[] = {{QVariant(), "Admin Person"}, {"Bob", "Bob"}};
    for (const auto& test : cases) {
        const qint64 relative = Add("Relatives", {{"Relative_Name", "Ann"},
                                                  {"Contact_Name", test.contact},
                                                  {"Ancestry_Admin", "Admin Person"}});
        Add("RelativeToProfile",
            {{"RelativeId", relative}, {"ProfileId", profile}, {"DNA_Shared", 50.0}});
        page->LoadRelativeRecord(relative, -1);
        EXPECT_EQ(page->Contact->text(), test.shown);
        // Filling the widgets during a load must not count as an edit.
        EXPECT_FALSE(page->isDataChanged);
    }
}

}  // namespace
