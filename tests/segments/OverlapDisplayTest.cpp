/*
 * Pins down two decisions of the overlap display with tables of cases: which candidate rows Keeps
 * lets through, and how the columns share the width. For builds the display side of a case, so
 * that mode and segment vary while the current relative, the limits and the partner stay fixed.
 * The width table passes the text from ColumnWidths on to Shares, so both are held to the same
 * layout.
 */
#include <gtest/gtest.h>

#include "common/SelectBy.h"
#include "segments/OverlapDisplay.h"
#include "support/QtPrinters.h"

namespace {

using namespace Globals::eSelectBy;
using OverlapDisplay::Candidate;
using OverlapDisplay::Shown;

constexpr qint64 kCurrent = 7;
constexpr qint64 kPartner = 8;
constexpr qint64 kStranger = 9;

// The 5 is the least overlap and the 10 the least cM. Against a segment 14 to 30, a row 25 to 40
// shares 30 - 25 = 5 and is kept, while 10 to 18 shares 18 - 14 = 4 and is dropped, so the limit
// is inclusive.
Shown For(qint64 mode, double start, double end) {
    return {mode, kCurrent, start, end, 5, 10, {kPartner}};
}

// The current relative is kept in modes 1 to 3 even at 0 to 1, far from the segment, but in mode 1
// it still has to meet the cM minimum. ICW mode also takes a partner's row that encloses the
// segment, although 12 to 14 shares just 2; mode 1 refuses the same shape.
TEST(OverlapDisplayTest, EachModeKeepsItsRows) {
    const struct {
        const char* name;
        Shown shown;
        Candidate row;
        bool kept;
    } cases[] = {
        {"overlap by 5 at the start", For(Overlapping, 14, 30), {kStranger, 10, 20, 12}, true},
        {"overlap by 4 only", For(Overlapping, 14, 30), {kStranger, 10, 18, 12}, false},
        {"overlap by exactly 5 at the end",
         For(Overlapping, 14, 30),
         {kStranger, 25, 40, 12},
         true},
        {"a long row around a short segment",
         For(Overlapping, 12, 14),
         {kStranger, 10, 20, 12},
         false},
        {"ICW and around the segment", For(ICWOnSegment, 12, 14), {kPartner, 10, 20, 12}, true},
        {"around the segment, not ICW", For(ICWOnSegment, 12, 14), {kStranger, 10, 20, 12}, false},
        {"ICW, short overlap", For(ICWOnSegment, 14, 30), {kPartner, 10, 18, 12}, false},
        {"triangulates", For(Triangulations, 14, 30), {kPartner, 0, 1, 12}, true},
        {"does not triangulate", For(Triangulations, 14, 30), {kStranger, 14, 30, 12}, false},
        {"the current relative in mode 2", For(Triangulations, 14, 30), {kCurrent, 0, 1, 12}, true},
        {"the current relative in mode 3", For(ICWOnSegment, 14, 30), {kCurrent, 0, 1, 12}, true},
        {"the profiles display lists no segment", For(9, 14, 30), {kStranger, 14, 30, 12}, false},
        {"nor the current relative's own", For(9, 14, 30), {kCurrent, 14, 30, 12}, false},
        {"the hidden list keeps none", For(8, 14, 30), {kPartner, 14, 30, 12}, false},
        {"the all-ICW display keeps none", For(11, 14, 30), {kPartner, 14, 30, 12}, false},
        {"the current relative in mode 1", For(Overlapping, 14, 30), {kCurrent, 0, 1, 12}, true},
        {"below the minimum cM", For(Overlapping, 14, 30), {kStranger, 14, 30, 9.9}, false},
        {"at the minimum cM", For(Overlapping, 14, 30), {kStranger, 14, 30, 10}, true},
        {"0 cM is never dropped", For(Overlapping, 14, 30), {kStranger, 14, 30, 0}, true},
        {"the current relative below the minimum",
         For(Overlapping, 14, 30),
         {kCurrent, 14, 30, 5},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OverlapDisplay::Keeps(c.shown, c.row), c.kept);
    }
}

// The star column takes what the percentages leave of 100: 23 + 7 + 9 = 39 leaves 61. Showing the
// relationship column gives it 15, and the star falls from 17 to 2.
TEST(OverlapDisplayTest, WidthsFollowModeViewAndRelationship) {
    const struct {
        bool allICW, noteOn, relationship;
        QString widths;
        QList<int> shares;
    } cases[] = {
        {true,
         true,
         false,
         "23%,7%,0,0,0,9%,0,0,0,0,0,*,0,0,0",
         {23, 7, 0, 0, 0, 9, 0, 0, 0, 0, 0, 61, 0, 0, 0}},
        {false,
         false,
         true,
         "23%,6%,6%,7%,7%,9%,15%,0,0,0,25%,0,0,0,*",
         {23, 6, 6, 7, 7, 9, 15, 0, 0, 0, 25, 0, 0, 0, 2}},
        {false,
         false,
         false,
         "23%,6%,6%,7%,7%,9%,0,0,0,0,25%,0,0,0,*",
         {23, 6, 6, 7, 7, 9, 0, 0, 0, 0, 25, 0, 0, 0, 17}},
    };
    for (const auto& c : cases) {
        const QString widths = OverlapDisplay::ColumnWidths(c.allICW, c.noteOn, c.relationship);
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(OverlapDisplay::Shares(widths), c.shares);
    }
}

}  // namespace
