/*
 * Compares the segment menu for each mode with a written-out copy of its titles, entries and
 * separators, then turns the entry texts back into commands. The text of an entry is also the key
 * by which CommandOf finds its command, so rewording an entry affects both the menu and the
 * look-up.
 */
#include <gtest/gtest.h>

#include "common/SelectBy.h"
#include "segments/SegmentMenu.h"
#include "support/QtPrinters.h"

namespace {

using namespace SegmentMenu;

// The menu as "Title: entry|entry", one text per submenu.
QStringList Outline(qint64 mode) {
    QStringList outline;
    // A submenu without a title yields a line that starts with a colon, and separators stay in as
    // "-", so their positions are checked too.
    for (const Submenu& submenu : MenuFor(mode)) {
        QStringList entries;
        for (const Entry& entry : submenu.entries) entries.append(entry.text);
        outline.append(submenu.title + ": " + entries.join('|'));
    }
    return outline;
}

TEST(SegmentMenuTest, TheSearchModesOfferOnlyTheCommandsOfOneRow) {
    const QStringList searching{
        ": Open the Relative's page|-", "Display: Toggle Notes display",
        "Hide/Delete: Hide/Unhide DNA segment|-|Delete DNA segment|Delete DNA Segments "
        "Currently Displayed"};
    // Both search modes must give the same short menu. Its Hide/Delete part stops before the entry
    // for unknown segments on the chromosome, which the full menu adds.
    EXPECT_EQ(Outline(Globals::eSelectBy::NameSearch), searching);
    EXPECT_EQ(Outline(Globals::eSelectBy::SurnameSearch), searching);
}

TEST(SegmentMenuTest, EveryOtherModeOffersAllCommandsInTheirOrder) {
    const QStringList full{
        ": Open the Relative's page|-",
        "Display: Toggle Notes display|-|Show Possible Triangulations|-|Show ICW DNA "
        "segments|Show Not ICW DNA segments|-|Show Overlapping DNA segments|-|Show segments "
        "with Relatives Unique to this Profile",
        "Analysis Tools: Compare Ahnentafel Groups|Compare Ahnentafel Surnames|-|Compare "
        "Profile Groups",
        "Mark Side/Group: Mark shown DNA segments|-|Mark All Profiles that Triangulate "
        "With|Mark All Profiles that Triangulate With Displayed Segments|-|Mark All Unknown "
        "DNA Segments Triangulated With",
        "Create Segment: Create Permanent Map Segment",
        "Merge: Merge Selected Relatives|-|Merge Relatives of Identical Names|Merge Relatives "
        "of Identical Emails",
        "Export: Copy Displayed Segments to Clipboard|Export Displayed Data to .csv file",
        "Hide/Delete: Hide/Unhide DNA segment|-|Delete DNA segment|Delete DNA Segments "
        "Currently Displayed|-|Delete Unknown Segments on this Chromosome"};
    using namespace Globals::eSelectBy;
    // Printing the mode tells which of the six failed, since they all share one expectation.
    for (const qint64 mode :
         {ProfileChromosome, Overlapping, Triangulations, ICWOnSegment, NotICW, UniqueToProfile})
        EXPECT_EQ(Outline(mode), full) << mode;
}

TEST(SegmentMenuTest, EveryEntryFindsItsCommandIgnoringCase) {
    int commands = 0;
    for (const Submenu& submenu : MenuFor(Globals::eSelectBy::ProfileChromosome)) {
        for (const Entry& entry : submenu.entries) {
            // Separators have no command, so they are skipped and left out of the count.
            if (entry.isSeparator()) continue;
            ++commands;
            EXPECT_TRUE(CommandOf(entry.text.toUpper())) << qPrintable(entry.text);
        }
    }
    // Guards the loop against passing on an empty or shortened menu. Adding or removing an entry
    // means changing this number as well as the full outline.
    EXPECT_EQ(commands, 24);
    // Two different texts lead to the same command, so a command alone does not tell which entry
    // was chosen.
    EXPECT_EQ(CommandOf("compare profile groups"), Command::CompareGroups);
    EXPECT_EQ(CommandOf("Compare Ahnentafel Groups"), Command::CompareGroups);
    EXPECT_FALSE(CommandOf("-"));
    // Display is the title of a submenu, and titles are not commands.
    EXPECT_FALSE(CommandOf("Display"));
}

}  // namespace
