/*
 * Pins how the settings record turns its fields into positional string lists and back. The Update
 * methods write a list from the current state, and the Set methods read a list into it, so a
 * position's meaning has to agree on both sides. The first fixture works on separate UserOptions
 * objects and covers the display and import lists. The second works on the shared App::Options,
 * whose match page list is filled from, and applied to, the page and profile held by a
 * FakeMainLink. Bad, short and overlong lists are fed in throughout, since reading must cope with
 * entries the current writer would not produce.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/App.h"
#include "support/AppFixture.h"
#include "support/FakeMainLink.h"

namespace {

using Box = MatchPageControls::CheckBox;

class UserOptionsTest : public AppFixture {};

// A new record starts with its three lists empty, not filled with default entries. Code that
// indexes a list must therefore call the matching Update method first, as later tests do.
TEST_F(UserOptionsTest, NewRecordHoldsTheDefaults) {
    const UserOptions options;
    EXPECT_EQ(options.OverlappingLength, 5);
    EXPECT_EQ(options.HideCMS, 7);
    EXPECT_EQ(options.HideSNPs, 500);
    EXPECT_EQ(options.ImportCMS, 7);
    EXPECT_EQ(options.ImportSNPs, 200);
    EXPECT_EQ(options.ImportLength, 2);
    EXPECT_FALSE(options.ImportFalsePositives);
    EXPECT_TRUE(options.CurrentDatabase.isEmpty());
    EXPECT_EQ(options.OpeningPage, 0);
    EXPECT_FALSE(options.Privatize);
    EXPECT_EQ(options.ImportXCMS, 10);
    EXPECT_TRUE(options.ImportAddRelatives);
    EXPECT_TRUE(options.ShowImportHelp);
    EXPECT_EQ(options.dbFolder, QDir::toNativeSeparators(DataFolder()));
    EXPECT_EQ(options.ShowNewDays, 2);
    EXPECT_EQ(options.VersionNotes, 0);
    EXPECT_EQ(options.MinSegmentLength, 5);
    EXPECT_TRUE(options.BackupLocation.isEmpty());
    EXPECT_EQ(options.HideMaxCMS, 10);
    EXPECT_EQ(options.PauseImport, 0);
    EXPECT_EQ(options.ArchivedDomain, "https://www.ancestry.com");
    EXPECT_EQ(options.MinimumTotalCMS, 20);
    EXPECT_EQ(options.MinimumComparisonCms, 10);
    EXPECT_EQ(options.LastRelativeId, -1);
    EXPECT_TRUE(options.ShowRelativeSaveMsg);
    EXPECT_TRUE(options.HideWindow);
    EXPECT_TRUE(options.MatchPageOptions.isEmpty());
    EXPECT_TRUE(options.DisplayOptions.isEmpty());
    EXPECT_TRUE(options.ImportOptions.isEmpty());
}

// Pins the exact text of both lists: 23 display entries and 16 import entries. Inserting or
// removing an entry shifts the meaning of those after it, so lists stored earlier would be read
// into the wrong fields. ImportLength, with its default of 2, has no place in the import list and
// so does not travel with it.
TEST_F(UserOptionsTest, DefaultListsAreWrittenInFullLength) {
    UserOptions options;
    options.UpdateDisplayOptions();
    options.UpdateImportOptions();
    EXPECT_EQ(options.DisplayOptions.join(','),
              "7,500,5,5,2,10,0,#000000,#000000,#000000,#000000,#000000,False,False,"
              "https://www.ancestry.com,20,10,False,False,-1,True,False,True");
    EXPECT_EQ(options.ImportOptions.join(','),
              "7,200,10,True,False,False,False,True,False,True,False,False,0,False,False,False");
}

// Every value set here differs from its default. An entry that the Set methods skipped would leave
// the default in the second record, and the list rewritten from it would then differ from the
// first. PauseImport, for example, would come back as 0 instead of 30.
TEST_F(UserOptionsTest, EveryListedFieldSurvivesARoundTrip) {
    UserOptions changed;
    changed.HideCMS = 12;
    changed.HideSNPs = 321;
    changed.MinSegmentLength = 4;
    changed.OverlappingLength = 9;
    changed.ShowNewDays = 14;
    changed.HideMaxCMS = 99;
    changed.OpeningPage = 7;
    changed.DisplayNotes = true;
    changed.CalcRelationship = true;
    changed.ArchivedDomain = "https://archive.example.org";
    changed.MinimumTotalCMS = 35;
    changed.MinimumComparisonCms = 6;
    changed.DisplayLongestSegment = true;
    changed.ProfileSpecificSearchResults = true;
    changed.LastRelativeId = 4711;
    changed.ShowRelativeSaveMsg = false;
    changed.AssumeSingleNameIsSurname = true;
    changed.HideWindow = false;
    changed.ImportCMS = 3;
    changed.ImportSNPs = 150;
    changed.ImportXCMS = 15;
    changed.ImportAddRelatives = false;
    changed.ImportFalsePositives = true;
    changed.LogDuplicates = true;
    changed.LogMerges = true;
    changed.ShowImportHelp = false;
    changed.LogSuccesses = true;
    changed.AddGedMatchKits = true;
    changed.UseMemoryJournal = true;
    changed.PauseImport = 30;
    changed.ReplaceData = true;
    changed.SkipRelatives = true;
    changed.UsePrimaryKey = true;
    changed.UpdateDisplayOptions();
    changed.UpdateImportOptions();

    UserOptions read;
    read.DisplayOptions = changed.DisplayOptions;
    read.ImportOptions = changed.ImportOptions;
    read.SetDisplayOptions();
    read.SetImportOptions();
    read.UpdateDisplayOptions();
    read.UpdateImportOptions();
    EXPECT_EQ(read.DisplayOptions, changed.DisplayOptions);
    EXPECT_EQ(read.ImportOptions, changed.ImportOptions);
    EXPECT_EQ(read.LastRelativeId, 4711);
    EXPECT_EQ(read.ArchivedDomain, "https://archive.example.org");
}

// Three entries reach HideCMS, HideSNPs and MinSegmentLength at positions 0 to 2. The fields
// behind the missing positions keep what they had, so a list saved with fewer entries can still be
// read.
TEST_F(UserOptionsTest, ShortDisplayListSetsOnlyItsPositions) {
    UserOptions options;
    options.DisplayOptions = {"9", "400", "3"};
    options.SetDisplayOptions();
    EXPECT_EQ(options.HideCMS, 9);
    EXPECT_EQ(options.HideSNPs, 400);
    EXPECT_EQ(options.MinSegmentLength, 3);
    EXPECT_EQ(options.OverlappingLength, 5);
    EXPECT_EQ(options.HideMaxCMS, 10);
    EXPECT_EQ(options.LastRelativeId, -1);
    EXPECT_TRUE(options.HideWindow);
}

TEST_F(UserOptionsTest, LongDisplayListIgnoresExtraEntriesAndIsRewrittenAt23) {
    UserOptions options;
    options.UpdateDisplayOptions();
    QStringList list = options.DisplayOptions;
    // The changes sit at the first and last known positions, 0 and 22, to show that the seven
    // extra entries neither shift nor block the reading. With them the list holds 30 entries, and
    // the next write brings it back to 23.
    list[0] = "11";
    list[22] = "False";
    for (int i = 0; i < 7; ++i) list.append("junk");
    options.DisplayOptions = list;
    options.SetDisplayOptions();
    EXPECT_EQ(options.HideCMS, 11);
    EXPECT_FALSE(options.HideWindow);
    options.UpdateDisplayOptions();
    EXPECT_EQ(options.DisplayOptions.size(), 23);
}

// The fraction is cut off towards zero, so "-3.5" gives -3 and not -4, and trailing letters are
// dropped, so "42abc" gives 42. An entry without a leading number sets 0; it does not leave the
// default of 7 in place.
TEST_F(UserOptionsTest, NumberEntriesReadTheirLeadingWholeNumber) {
    const struct {
        const char* entry;
        qint64 value;
    } cases[] = {{"12.7", 12}, {"-3.5", -3}, {"abc", 0}, {"", 0}, {"-1", -1}, {"42abc", 42}};
    for (const auto& c : cases) {
        UserOptions options;
        options.DisplayOptions = {c.entry};
        options.SetDisplayOptions();
        EXPECT_EQ(options.HideCMS, c.value) << c.entry;
    }
}

TEST_F(UserOptionsTest, FlagEntriesAreTrueOnlyForTrueInAnyCase) {
    const struct {
        const char* entry;
        bool value;
    } cases[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"False", false},
                 {"no", false},  {"1", false},   {"", false},    {" True", false}};
    for (const auto& c : cases) {
        UserOptions options;
        // The first three entries are only there to put the tested one at position 3.
        // ImportAddRelatives starts as true, so a false result proves that the entry was read and
        // not skipped. " True" counts as false because the leading space is not trimmed.
        options.ImportOptions = {"7", "200", "10", c.entry};
        options.SetImportOptions();
        EXPECT_EQ(options.ImportAddRelatives, c.value) << c.entry;
    }
}

// Import position 9 and display position 7 hold fixed text that belongs to no field. Foreign
// values put there must be dropped on reading and replaced by "True" and "#000000" on the next
// write. They keep their slots because removing them would move every later entry.
TEST_F(UserOptionsTest, ReservedPositionsAreIgnoredWhenRead) {
    UserOptions options;
    options.UpdateImportOptions();
    options.ImportOptions[9] = "False";
    options.UpdateDisplayOptions();
    options.DisplayOptions[7] = "#FF0000";
    // This copy is taken after the lists were altered but before they are read, so the comparison
    // at the end shows that the "False" at position 9 did not leak into UseMemoryJournal.
    const UserOptions before = options;
    options.SetImportOptions();
    options.SetDisplayOptions();
    options.UpdateImportOptions();
    options.UpdateDisplayOptions();
    EXPECT_EQ(options.ImportOptions.at(9), "True");
    EXPECT_EQ(options.DisplayOptions.at(7), "#000000");
    EXPECT_EQ(options.UseMemoryJournal, before.UseMemoryJournal);
}

TEST_F(UserOptionsTest, ArchivedDomainAcceptsOnlySchemeAndHost) {
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"https://www.ancestry.com", true},
        {"http://archive.example.org", true},
        {"HTTPS://Example.COM", true},
        {"https://www.ancestry.com/", false},
        {"https://a.com,b.com", false},
        {"https://a.com/discoveryui-matches", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"www.ancestry.com", false},
        {"https://", false},
        {"https://exa mple.com", false},
        {"https://a.com\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        UserOptions options;
        EXPECT_EQ(options.SetArchivedDomain(c.address), c.accepted) << c.address;
        EXPECT_EQ(options.ArchivedDomain,
                  c.accepted ? QString(c.address) : UserOptions::DefaultArchivedDomain)
            << c.address;

        // A stored entry is read the same way.
        UserOptions read;
        // The list of a new record is empty, so it has to be filled before position 14 can be
        // assigned.
        read.UpdateDisplayOptions();
        read.DisplayOptions[14] = c.address;
        read.SetDisplayOptions();
        EXPECT_EQ(read.ArchivedDomain, options.ArchivedDomain) << c.address;
    }
}

// The field is public and can be set without passing through SetArchivedDomain, so writing the
// list checks it again. Unchecked, the comma in this value would become an extra entry once the
// list is joined and split at commas, moving all entries after position 14.
TEST_F(UserOptionsTest, UncheckedDomainIsNeverWrittenIntoTheList) {
    UserOptions options;
    options.ArchivedDomain = "https://a.com,b.com";
    options.UpdateDisplayOptions();
    EXPECT_EQ(options.DisplayOptions.size(), 23);
    EXPECT_EQ(options.DisplayOptions.at(14), UserOptions::DefaultArchivedDomain);
}

// Starts each test with a loaded application, profile 5 current, profiles 2 and 5 stored, and row
// 6 chosen. AppLoaded must be true here because UpdateMatchPageOptions leaves the list alone
// without it.
class MatchPageOptionsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        App::AppLoaded = true;
        main.storedProfiles = {2, 5};
        main.currentProfile = 5;
        main.page.chromosomeRow = 6;
    }

    FakeMainLink main;
};

// Position 0 is the chromosome row, 1 to 5 are the maternal, paternal, unknown, hidden and cMs
// boxes, 6 to 11 stay empty, 12 is the profile and 13 the MaxCMS box. The older three-entry list
// is replaced as a whole, not patched.
TEST_F(MatchPageOptionsTest, WritesFourteenEntriesFromThePageAndProfile) {
    main.page.checked = {{Box::btnMaternal, true}, {Box::btnHidden, true}, {Box::btnMaxCMS, true}};
    App::Options.MatchPageOptions = {"9", "True", "False"};
    App::Options.UpdateMatchPageOptions();
    EXPECT_EQ(App::Options.MatchPageOptions.join(','),
              "6,True,False,False,True,False,,,,,,,5,True");

    // A row of -1 is written as it is; reading it back later selects row 0.
    main.page.chromosomeRow = -1;
    App::Options.UpdateMatchPageOptions();
    EXPECT_EQ(App::Options.MatchPageOptions.first(), "-1");
}

// Either condition alone is enough to keep the stored list, so each is tested with the other one
// met. Without this, an update during start-up could overwrite the saved choices with the state of
// a page not yet set up.
TEST_F(MatchPageOptionsTest, KeepsTheListWhileNotLoadedOrWithoutAProfile) {
    const QStringList stored = {"4", "True"};
    App::Options.MatchPageOptions = stored;
    App::AppLoaded = false;
    App::Options.UpdateMatchPageOptions();
    EXPECT_EQ(App::Options.MatchPageOptions, stored);
    App::AppLoaded = true;
    main.currentProfile.reset();
    App::Options.UpdateMatchPageOptions();
    EXPECT_EQ(App::Options.MatchPageOptions, stored);
}

TEST_F(MatchPageOptionsTest, AppliesTheStoredExample) {
    App::Options.MatchPageOptions =
        QString("4,True,True,False,True,False,,,,,,,2,False").split(',');
    App::Options.SetMatchPageOptions();
    EXPECT_EQ(main.page.chromosomeRow, 4);
    EXPECT_TRUE(main.page.IsChecked(Box::btnMaternal));
    EXPECT_TRUE(main.page.IsChecked(Box::btnPaternal));
    EXPECT_FALSE(main.page.IsChecked(Box::btnUnknown));
    EXPECT_TRUE(main.page.IsChecked(Box::btnHidden));
    EXPECT_FALSE(main.page.IsChecked(Box::btncMs));
    EXPECT_FALSE(main.page.IsChecked(Box::btnMaxCMS));
    EXPECT_EQ(main.currentProfile, 2);
    EXPECT_EQ(main.selectedProfile, 2);
}

// The list ends at position 2, so the unknown box, the MaxCMS box and the profile must keep their
// state. Both boxes start checked so that an unwanted reset to false would show.
TEST_F(MatchPageOptionsTest, ShortListLeavesTheRestAlone) {
    main.page.checked = {{Box::btnUnknown, true}, {Box::btnMaxCMS, true}};
    App::Options.MatchPageOptions = {"9", "True", "False"};
    App::Options.SetMatchPageOptions();
    EXPECT_EQ(main.page.chromosomeRow, 9);
    EXPECT_TRUE(main.page.IsChecked(Box::btnMaternal));
    EXPECT_FALSE(main.page.IsChecked(Box::btnPaternal));
    EXPECT_TRUE(main.page.IsChecked(Box::btnUnknown));
    EXPECT_TRUE(main.page.IsChecked(Box::btnMaxCMS));
    EXPECT_EQ(main.currentProfile, 5);
}

TEST_F(MatchPageOptionsTest, LongListAppliesTheFirstFourteen) {
    QStringList list = QString("1,False,False,False,False,False,,,,,,,2,True").split(',');
    // These land at positions 14 and 15. The last entry contradicts the "True" at position 13, so
    // taking MaxCMS from the end of the list would fail here.
    list << "7"
         << "False";
    App::Options.MatchPageOptions = list;
    App::Options.SetMatchPageOptions();
    EXPECT_EQ(main.page.chromosomeRow, 1);
    EXPECT_TRUE(main.page.IsChecked(Box::btnMaxCMS));
}

TEST_F(MatchPageOptionsTest, ChromosomeEntryPicksARowOrTheFirst) {
    const struct {
        const char* entry;
        qint64 row;
    } cases[] = {{"22", 22}, {"-1", 0}, {"2.9", 2}, {"23", 0}, {"900", 0}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        // Row 11 is set afresh for each case, so a result of 0 shows that the first row was really
        // chosen and not left over. Numbers up to 22 are taken as rows; "23", "900" and "-1" fall
        // back to 0, while "2.9" is cut to 2.
        main.page.chromosomeRow = 11;
        App::Options.MatchPageOptions = {c.entry};
        App::Options.SetMatchPageOptions();
        EXPECT_EQ(main.page.chromosomeRow, c.row) << c.entry;
    }
}

// Profile 9 is not among the stored 2 and 5, -1 is negative, and "abc" reads as 0, which is not
// stored either. In each case the current profile stays 5 and no selection is made, so
// selectedProfile remains -1.
TEST_F(MatchPageOptionsTest, ProfileThatIsGoneOrNegativeChangesNothing) {
    for (const char* entry : {"9", "-1", "abc"}) {
        QStringList list(14, QString());
        list[0] = "0";
        list[12] = entry;
        App::Options.MatchPageOptions = list;
        App::Options.SetMatchPageOptions();
        EXPECT_EQ(main.currentProfile, 5) << entry;
        EXPECT_EQ(main.selectedProfile, -1) << entry;
    }
}

// A current profile of -1 is still a value, so the list is written with "-1" at position 12. That
// differs from a reset profile, which stops the update altogether.
TEST_F(MatchPageOptionsTest, EmptyProfileIsWrittenAsMinusOne) {
    main.currentProfile = -1;
    App::Options.UpdateMatchPageOptions();
    EXPECT_EQ(App::Options.MatchPageOptions.at(12), "-1");
}

}  // namespace
