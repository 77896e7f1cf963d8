/*
 * Checks how a relative's facts and the settings become the texts of a list row, and the rules
 * that work on them. Most column cases start from one linked relative, change a little and look at
 * one cell, so a failure points to one rule. The others cover the choice of note, the side filter,
 * fills and text colours, and the sort by shared cM, which takes cell texts and not facts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/App.h"
#include "app/ListBackground.h"
#include "relatives/RelativeListRow.h"
#include "support/QtPrinters.h"

namespace {

using namespace RelativeList;

// The base for most tests here. The column cases rely on its values, so changing one, such as the
// longest segment of 40, shifts expectations further down.
Facts Linked() {
    Facts facts;
    facts.id = 42;
    facts.name = "John Smith";
    facts.familyGroup = "Smith-Brown";
    facts.maternalHaplogroup = "H1";
    facts.status = 0;
    facts.statusDate = "01/05/2024";
    facts.dataSource = 2;
    facts.shortNote = "general";
    facts.linked = true;
    facts.sharedCM = 98.44;
    facts.largestCM = 40;
    facts.segments = 5;
    facts.side = "M";
    // Unsorted, of mixed case and with an empty one, so that the Profiles cell shows the sorting:
    // the empty one first, then AB, pq, Zed.
    facts.profileInitials = {"pq", "AB", "", "Zed"};
    facts.hasTree = true;
    return facts;
}

RowSettings Settings() {
    RowSettings settings;
    // A fixed day keeps the days column independent of when the test runs.
    settings.today = QDate(2024, 1, 7);
    return settings;
}

TEST(RelativeListRowTest, BuildsEveryColumnOfALinkedRelative) {
    const Row row = BuildRow(Linked(), Settings());
    // 98.44 is shown as 98.4, and as no relationship is stored, 3rd Cousin comes from the shared
    // total. The status date is read month first, as January 5, which is 2 days before the set
    // day. The final -1 means that the relative is not among the mutual ids.
    EXPECT_EQ(row.cells, QStringList({"John Smith", "M", "Smith-Brown", "H1", "3rd Cousin", "98.4",
                                      "5", "New", "2024/01/05", "", "general", "2", "2",
                                      "Profiles: , AB, pq, Zed", "True", "-1"}));
    EXPECT_FALSE(row.noteIsSpecific);
}

TEST(RelativeListRowTest, ColumnsFollowTheFactsAndSettings) {
    // Some expectations are easy to get wrong: a date 3 days ahead gives 3 and not -3, a missing
    // date gives 99999, and dashes in an unreadable date text still become slashes. Initials that
    // differ only in case need a fixed order of their own, PA before pa, or the cell would depend
    // on the order of the links.
    const struct {
        const char* what;
        std::function<void(Facts&, RowSettings&)> change;
        int column;
        const char* expected;
    } cases[] = {
        {"no link row", [](Facts& f, RowSettings&) { f.linked = false; }, kSharedCM, "0.0"},
        {"no link: segments", [](Facts& f, RowSettings&) { f.linked = false; }, kSegments, "0"},
        {"no link: side", [](Facts& f, RowSettings&) { f.linked = false; }, kSide, "?"},
        {"no link: relationship", [](Facts& f, RowSettings&) { f.linked = false; }, kRelationship,
         ""},
        {"empty side", [](Facts& f, RowSettings&) { f.side = ""; }, kSide, "?"},
        {"stored relationship kept", [](Facts& f, RowSettings&) { f.relationship = "Aunt"; },
         kRelationship, "Aunt"},
        {"longest segment shown",
         [](Facts& f, RowSettings& s) {
             // With the setting on, the longest segment of 40 takes the place of the total of 300.
             f.sharedCM = 300;
             s.displayLongestSegment = true;
         },
         kSharedCM, "40.0"},
        {"band of the longest segment",
         [](Facts& f, RowSettings& s) {
             // The relationship follows the number that is shown: 40 gives 4th Cousin, whatever
             // the total of 300 would give.
             f.sharedCM = 300;
             s.displayLongestSegment = true;
         },
         kRelationship, "4th Cousin"},
        {"one decimal, no separators", [](Facts& f, RowSettings&) { f.sharedCM = 1234.56; },
         kSharedCM, "1234.6"},
        {"nothing shared", [](Facts& f, RowSettings&) { f.sharedCM = 0, f.segments = 0; },
         kSharedCM, "0.0"},
        {"segments counted without their cMs",
         [](Facts& f, RowSettings&) { f.sharedCM = 0, f.segments = 2; }, kSharedCM, ""},
        {"segments counted without their cMs: the count",
         [](Facts& f, RowSettings&) { f.sharedCM = 0, f.segments = 2; }, kSegments, "2"},
        {"segments counted without their cMs: no band",
         [](Facts& f, RowSettings&) { f.sharedCM = 0, f.segments = 2; }, kRelationship, ""},
        {"longest segment not known",
         [](Facts& f, RowSettings& s) {
             // The base has 5 segments, so a longest segment of 0 means not known and the cell
             // stays empty. 0.0 is shown when there are no segments either.
             f.largestCM = 0;
             s.displayLongestSegment = true;
         },
         kSharedCM, ""},
        {"no date", [](Facts& f, RowSettings&) { f.statusDate = ""; }, kDays, "99999"},
        {"future date", [](Facts& f, RowSettings&) { f.statusDate = "2024/01/10"; }, kDays, "3"},
        {"other date text", [](Facts& f, RowSettings&) { f.statusDate = "soon-ish"; }, kStatusDate,
         "soon/ish"},
        {"unknown status", [](Facts& f, RowSettings&) { f.status = 16; }, kStatus, "None"},
        {"no tree", [](Facts& f, RowSettings&) { f.hasTree = false; }, kHasTree, "False"},
        {"no profiles", [](Facts& f, RowSettings&) { f.profileInitials.clear(); }, kProfiles,
         "Profiles: "},
        {"initials alike but for case, one order",
         [](Facts& f, RowSettings&) { f.profileInitials = {"pa", "PA", "B"}; }, kProfiles,
         "Profiles: B, PA, pa"},
        {"initials alike but for case, the other order",
         [](Facts& f, RowSettings&) { f.profileInitials = {"PA", "B", "pa"}; }, kProfiles,
         "Profiles: B, PA, pa"},
        {"mutual position",
         [](Facts&, RowSettings& s) {
             // The position counts from 0, so 42 in second place gives 1.
             s.mutualIds = {7, 42};
         },
         kMutualPosition, "1"},
        {"CR LF in the note", [](Facts& f, RowSettings&) { f.shortNote = "a\r\nb\nc"; }, kMRCANote,
         "a//b/c"},
        {"hint with delta",
         [](Facts& f, RowSettings& s) {
             // The hint shows only in place of an empty group and only with delta set; the next
             // case has the same facts without delta.
             f.familyGroup = "";
             f.hasAncestryHint = true;
             s.delta = true;
         },
         kFamilyGroup, "Hint"},
        {"no hint without delta",
         [](Facts& f, RowSettings&) {
             f.familyGroup = "";
             f.hasAncestryHint = true;
         },
         kFamilyGroup, ""},
    };
    for (const auto& c : cases) {
        // Each case changes its own copies, so no change carries over to the next.
        Facts facts = Linked();
        RowSettings settings = Settings();
        c.change(facts, settings);
        EXPECT_EQ(BuildRow(facts, settings).cells.at(c.column), c.expected) << c.what;
    }
}

TEST(RelativeListRowTest, TheBoxShowsWhichNoteIsShownAndTheNoteKeepsItsLineBreaksForEditing) {
    Facts facts = Linked();
    facts.specificNote = true;
    facts.mrcaNote = "own\nnote";
    Row row = BuildRow(facts, Settings());
    EXPECT_TRUE(row.noteIsSpecific);
    // The cell has to fit on one line, so each line break character becomes a slash, and CR LF
    // gives two. The note field keeps the text as stored.
    EXPECT_EQ(row.cells.at(kMRCANote), "own/note");
    EXPECT_EQ(row.note, "own\nnote");
    facts.specificNote = false;
    // A tilde at the start of the general note also marks it as specific, even with the flag off,
    // and is cut from the cell.
    facts.shortNote = "~tilde first";
    row = BuildRow(facts, Settings());
    EXPECT_TRUE(row.noteIsSpecific);
    EXPECT_EQ(row.cells.at(kMRCANote), "tilde first");
    facts.linked = false;
    facts.specificNote = true;
    // The tilde is taken out again, so that only the flag could mark the note, and without a link
    // the flag does not count.
    facts.shortNote = "general";
    EXPECT_FALSE(BuildRow(facts, Settings()).noteIsSpecific) << "no link, no own note";
}

TEST(RelativeListRowTest, SideFilterComparesWholeSidesIgnoringCase) {
    // An empty side counts as "?". A relative without a link passes whatever its side, as P does
    // under the filter M. MGF fails under M because a matching first letter is not enough.
    const struct {
        const char* side;
        bool linked;
        const char* filter;
        bool passes;
    } cases[] = {
        {"M", true, "", true},      {"M", true, "m", true}, {"MGF", true, "M", false},
        {"mgf", true, "MGF", true}, {"", true, "?", true},  {"", true, "M", false},
        {"P", false, "M", true},    {"é", true, "É", true},
    };
    for (const auto& c : cases) {
        Facts facts = Linked();
        facts.side = c.side;
        facts.linked = c.linked;
        EXPECT_EQ(PassesSideFilter(facts, c.filter), c.passes) << c.side << " / " << c.filter;
    }
}

TEST(RelativeListRowTest, BackgroundPrecedence) {
    // The first three rows drop the winning condition one at a time, which gives the order
    // selected, mutual, open, recently new. A mutual position of 0 already counts, -1 does not.
    // With a limit of 2 days, 2.9 is still recent and 3 is not, and a limit of 0 turns the marking
    // off even for day 0.
    const struct {
        bool selected;
        bool open;
        const char* mutual;
        const char* status;
        const char* days;
        qint64 showNewDays;
        Fill fill;
    } cases[] = {
        {true, true, "2", "New", "0", 2, Fill::Selected},
        {false, true, "0", "New", "0", 2, Fill::Mutual},
        {false, true, "-1", "New", "0", 2, Fill::OpenRelative},
        {false, false, "-1", "New", "2", 2, Fill::RecentlyNew},
        {false, false, "-1", "nEW", "2.9", 2, Fill::RecentlyNew},
        {false, false, "-1", "New", "3", 2, Fill::Plain},
        {false, false, "-1", "New", "99999", 2, Fill::Plain},
        {false, false, "-1", "New", "0", 0, Fill::Plain},
        {false, false, "-1", "Emailed", "0", 2, Fill::Plain},
    };
    for (const auto& c : cases) {
        const PaintFacts facts{c.selected, c.open, c.mutual, c.status, c.days};
        EXPECT_EQ(RowFill(facts, c.showNewDays), c.fill)
            << c.selected << c.open << c.mutual << c.status << c.days;
    }
    // Plain rows alternate between two colours by row number; the fill of an open relative is
    // checked on an odd row.
    EXPECT_EQ(FillColor(Fill::Plain, 0), App::ColorGrid);
    EXPECT_EQ(FillColor(Fill::Plain, 1), App::ColorWhite);
    EXPECT_EQ(FillColor(Fill::OpenRelative, 1), App::ColorRose);
    EXPECT_EQ(TextColor("12345"), App::ColorBlack) << "a code no source has";
    EXPECT_TRUE(UnderlinesName("TRUE"));
    EXPECT_FALSE(UnderlinesName("False"));
}

TEST(RelativeListRowTest, EverySourcesTextReadsOnEveryRowFill) {
    // The source list has to be filled first. The assertion after it stops the test on an empty
    // list, which would otherwise pass without checking a colour.
    App::InitializeStaticArrays();
    ASSERT_FALSE(App::SourceList.isEmpty());
    for (const Sources& source : App::SourceList)
        for (const Fill fill :
             {Fill::Selected, Fill::Mutual, Fill::OpenRelative, Fill::RecentlyNew, Fill::Plain})
            for (const int row : {0, 1}) {
                // Both row numbers are tried because the plain fill depends on them. A new source
                // or a changed fill colour must keep every pairing at or above the contrast limit.
                const QColor text = TextColor(QString::number(source.SourceCode));
                EXPECT_GE(Globals::ContrastRatio(text, FillColor(fill, row)),
                          Globals::kReadableContrast)
                    << source.Name.toStdString() << " on fill " << int(fill) << ", row " << row;
            }
}

TEST(RelativeListRowTest, SharedCMSortsAsNumbersThenBySegments) {
    // As plain text, 9.5 would sort after 10.0 and 1,250.0 before 980.0, so the cells must be read
    // as numbers, separators included. Equal cMs fall back on the segments, also as numbers: 3
    // comes before 12.
    const struct {
        const char* cm1;
        const char* segments1;
        const char* cm2;
        const char* segments2;
        int order;
    } cases[] = {
        {"9.5", "1", "10.0", "1", -1},     {"98.4", "1", "984.0", "1", -1},
        {"1,250.0", "1", "980.0", "1", 1}, {"50.0", "3", "50.0", "12", -1},
        {"50.0", "12", "50.0", "3", 1},    {"50.0", "3", "50.0", "3", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareSharedCM(c.cm1, c.segments1, c.cm2, c.segments2), c.order)
            << c.cm1 << " " << c.segments1 << " vs " << c.cm2 << " " << c.segments2;
}

}  // namespace
