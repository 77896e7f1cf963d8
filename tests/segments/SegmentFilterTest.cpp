/*
 * Tests PassesToolbar, which checks one segment against the boxes, limits and source of a toolbar,
 * without a database. Toolbar turns a string of letters into ticked boxes, and Segment and
 * Combined fill in defaults that do not withhold a segment by themselves, so a row of the table
 * states just what matters to it.
 */
#include <gtest/gtest.h>

#include "segments/SegmentFilter.h"

namespace {

// The boxes of a toolbar, written as the letters of the ticked ones:
// M maternal, P paternal, U unknown, H hidden, m hide under the minimum, x hide
// over the maximum.
SegmentToolbar Toolbar(const char* boxes, qint64 sourceCode = 0) {
    // The search is case-sensitive, which keeps M for maternal apart from m for the minimum.
    const QString ticked = QString::fromLatin1(boxes);
    SegmentToolbar toolbar;
    toolbar.maternal = ticked.contains('M');
    toolbar.paternal = ticked.contains('P');
    toolbar.unknown = ticked.contains('U');
    toolbar.hidden = ticked.contains('H');
    toolbar.hideMinCMS = ticked.contains('m');
    toolbar.hideMaxCMS = ticked.contains('x');
    // The limits are set in each toolbar but count only when their box is ticked: 1.0 cM passes
    // with Maternal alone.
    toolbar.minCMS = 7;
    toolbar.maxCMS = 10;
    toolbar.sourceCode = sourceCode;
    return toolbar;
}

// The default 8 cM lies between the limits 7 and 10, and source 2 passes a toolbar whose source
// code is 0, which filters by no source.
SegmentFacts Segment(const char* side, double cMs = 8.0, bool hidden = false,
                     const char* status = "New") {
    SegmentFacts segment;
    segment.side = side;
    segment.cMs = cMs;
    segment.isHidden = hidden;
    segment.statusName = status;
    segment.source = 2;
    return segment;
}

// The answer has three states: no value for a segment without keys, which still passes when source
// 3 is chosen, and true or false for whether it has a key of that source.
SegmentFacts Combined(std::optional<bool> hasKeyOfSource) {
    SegmentFacts segment = Segment("M");
    segment.source = 0;
    segment.isCombined = true;
    segment.hasKeyOfSource = hasKeyOfSource;
    return segment;
}

struct FilterCase {
    const char* what;
    SegmentFacts segment;
    SegmentToolbar toolbar;
    bool shown;
};

// A hidden segment passes by the Hidden box alone, without its side box. No Reply and Adopted are
// withheld while that box is off. A matching source does not make up for a missing side box. The
// limits are inclusive: 7.0 and 10.0 stay, 6.9 and 10.1 go.
TEST(SegmentFilterTest, EachBoxAdmitsOrWithholdsWhatItSays) {
    const FilterCase cases[] = {
        {"M by Maternal", Segment("M"), Toolbar("M"), true},
        {"M not by Paternal", Segment("M"), Toolbar("PUH"), false},
        {"lower-case side", Segment("m"), Toolbar("M"), true},
        {"B by Maternal", Segment("B"), Toolbar("M"), true},
        {"B by Paternal", Segment("B"), Toolbar("P"), true},
        {"B not by Unknown", Segment("B"), Toolbar("UH"), false},
        {"? by Unknown", Segment("?"), Toolbar("U"), true},
        {"I only by Hidden", Segment("I"), Toolbar("MPU"), false},
        {"I by Hidden", Segment("I"), Toolbar("H"), true},
        {"no box at all", Segment("M"), Toolbar(""), false},
        {"hidden M, Hidden off", Segment("M", 8, true), Toolbar("MPU"), false},
        {"hidden M, only Hidden", Segment("M", 8, true), Toolbar("H"), true},
        {"unknown side code", Segment("X"), Toolbar("MPU"), false},
        {"exactly the minimum stays", Segment("M", 7.0), Toolbar("Mm"), true},
        {"under the minimum", Segment("M", 6.9), Toolbar("Mm"), false},
        {"minimum not ticked", Segment("M", 1.0), Toolbar("M"), true},
        {"exactly the maximum stays", Segment("M", 10.0), Toolbar("Mx"), true},
        {"over the maximum", Segment("M", 10.1), Toolbar("Mx"), false},
        {"No Reply, Hidden off", Segment("M", 8, false, "no reply"), Toolbar("M"), false},
        {"No Reply, Hidden on", Segment("M", 8, false, "No Reply"), Toolbar("MH"), true},
        {"Adopted, Hidden off", Segment("M", 8, false, "Adopted"), Toolbar("M"), false},
        {"MRCA status stays", Segment("M", 8, false, "MRCA"), Toolbar("M"), true},
        {"the chosen source", Segment("M"), Toolbar("M", 2), true},
        {"another source", Segment("M"), Toolbar("M", 3), false},
        {"Combined without keys", Combined(std::nullopt), Toolbar("M", 3), true},
        {"Combined with a key of it", Combined(true), Toolbar("M", 3), true},
        {"Combined with other keys", Combined(false), Toolbar("M", 3), false},
        {"Combined still needs a side box", Combined(true), Toolbar("P", 3), false},
    };
    for (const FilterCase& test : cases)
        EXPECT_EQ(PassesToolbar(test.segment, test.toolbar), test.shown) << test.what;
}

}  // namespace
