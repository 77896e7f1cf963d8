/*
 * Checks record classes that are small enough to share one test file. The tests with storage build
 * a record, let it write itself through App::db, and read the table back with plain queries, so
 * the SQL of the record is not judged by its own reading code. RefuseWrites comes after the
 * successful writes of a test, because the table refuses them from then on. A refused write has to
 * show as a false return and as a message kept by the test platform.
 */
#include <QLocale>

#include "WriterFixture.h"
#include "records/AncestorList.h"
#include "records/FalsePositive.h"
#include "records/Profile.h"
#include "records/Providers.h"
#include "records/Sources.h"

namespace {

class SmallRecordsTest : public WriterFixture {};

TEST_F(SmallRecordsTest, AFalsePositiveRegionComesInBasePairsAndIsStoredInMegabases) {
    // Base pairs are divided by one million: 118434520 becomes 118.43452. The first two arguments
    // are the chromosome and the profile, as the row read back shows.
    const FalsePositive region(1, 2, 118434520, 153401108, -1);
    EXPECT_DOUBLE_EQ(region.StartPoint, 118.43452);
    EXPECT_DOUBLE_EQ(region.EndPoint, 153.401108);
    EXPECT_TRUE(region.AddToDatabase());
    EXPECT_TRUE(region.AddToDatabase());
    RowSet rows = App::db->Query("SELECT * FROM FalsePositiveSegments");
    EXPECT_EQ(rows.RowCount(), 2) << "no test for a repeat";
    EXPECT_EQ(rows.Integer("Chr"), 1);
    EXPECT_EQ(rows.Integer("ProfileId"), 2);
    EXPECT_DOUBLE_EQ(rows.Double("Start_Point"), 118.43452);
    EXPECT_DOUBLE_EQ(rows.Double("End_Point"), 153.401108);
    // The record is const and both inserts leave its Id at the -1 it was built with, so a caller
    // cannot learn the row's Id from it.
    EXPECT_EQ(region.Id, -1);

    RefuseWrites("FalsePositiveSegments");
    EXPECT_FALSE(region.AddToDatabase());
    // One message in all also shows that the two successful inserts reported nothing.
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("FalsePositive Add"));
}

TEST_F(SmallRecordsTest, AProviderRowIsFoundByItsExactName) {
    EXPECT_TRUE(Providers(" FTDNA ", true).AddToDatabase(false));
    EXPECT_EQ(Read("SELECT ProviderName FROM Providers"), " FTDNA ");
    // The argument of AddToDatabase decides what happens to a row that exists: false keeps its
    // NoDelete, true overwrites it. The call succeeds either way.
    EXPECT_TRUE(Providers(" FTDNA ", false).AddToDatabase(false));
    EXPECT_TRUE(Read("SELECT NoDelete FROM Providers").toBool()) << "left alone";
    EXPECT_TRUE(Providers(" FTDNA ", false).AddToDatabase(true));
    EXPECT_FALSE(Read("SELECT NoDelete FROM Providers").toBool());
    // Even with updating allowed, the lower-case name matches no row, so a second one is inserted.
    EXPECT_TRUE(Providers(" ftdna ", false).AddToDatabase(true));
    EXPECT_EQ(Count("Providers"), 2) << "another case is another provider";

    RefuseWrites("Providers");
    EXPECT_FALSE(Providers("Other", false).AddToDatabase(true));
    EXPECT_TRUE(platform.messages.first().startsWith("Providers/AddToDatabase"));
}

TEST_F(SmallRecordsTest, ASourceReadBackFromItsRowIsTheSourceWritten) {
    // The two lists are given as text joined by semicolons. A blank does not split them, so "DNA
    // Segments" has to come back as one entry.
    Sources written(-1, "Kits", "K", QColor(0x12, 0x34, 0x56), ".csv;Paste",
                    "Relatives;DNA Segments", "", true, false, true);
    EXPECT_TRUE(written.AddToDatabase(true, true));
    // The lookup uses SourceCode as it stands after the write, not a number fixed in the test.
    const Sources read(
        App::db->Query("SELECT * FROM Sources WHERE SourceCode = ?", {written.SourceCode}));
    EXPECT_GT(read.Id, 0);
    EXPECT_EQ(read.SourceCode, written.SourceCode);
    EXPECT_EQ(read.Name, "Kits");
    EXPECT_EQ(read.ShortName, "K");
    EXPECT_EQ(read.ColorMe, written.ColorMe);
    EXPECT_EQ(read.InputType, QStringList({".csv", "Paste"}));
    EXPECT_EQ(read.DataType, QStringList({"Relatives", "DNA Segments"}));
    EXPECT_TRUE(read.ProfileLocation.isEmpty());
    EXPECT_TRUE(read.IncludeRelativeData && read.DivideBasePairs);
    EXPECT_FALSE(read.NoDelete);
}

TEST_F(SmallRecordsTest, ACounterIsShownWithTheNumberFormatsGrouping) {
    // A default-constructed QLocale copies the current default. That default belongs to the whole
    // process, so it is put back at the end; the checks between are EXPECT, which go on after a
    // failure and so reach that line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ErrorMessage counter("Duplicate");
    // A new counter starts at 1, not 0: making it already counts the first occurrence.
    EXPECT_EQ(counter.FormatErr(), "Duplicate: 1");
    counter.Qty = 12345;
    EXPECT_EQ(counter.FormatErr(), "Duplicate: 12,345");
    QLocale::setDefault(saved);
}

TEST_F(SmallRecordsTest, AProfilesGedcomIdIsReadAndWrittenThroughItsRowByName) {
    App::db->Execute("UPDATE Profiles SET GedcomId = 41 WHERE Id = 2");
    Profile profile;
    EXPECT_EQ(profile.Id, -1);
    profile.ProfileName = "Profile 2 ";
    EXPECT_EQ(profile.GedcomId(), 41) << "the name is trimmed";
    EXPECT_TRUE(profile.SetGedcomId(7));
    EXPECT_EQ(Read("SELECT GedcomId FROM Profiles WHERE Id = 2"), 7);

    profile.ProfileName = "Nobody";
    // An unknown name reads as -1, yet writing to it reports success, since an update that matches
    // no row is no database error. The count below shows that nothing was stored.
    EXPECT_EQ(profile.GedcomId(), -1);
    EXPECT_TRUE(profile.SetGedcomId(9));
    EXPECT_EQ(Count("Profiles", "GedcomId = 9"), 0);

    profile.ProfileName = "Profile 1";
    RefuseWrites("Profiles");
    EXPECT_FALSE(profile.SetGedcomId(9));
    EXPECT_TRUE(platform.messages.first().startsWith("Profile/Set"));
}

TEST_F(SmallRecordsTest, AnAncestorRowTakesItsValuesInTheConstructorsOrder) {
    // Side, Group and Sex are neighbouring texts, so swapped arguments would still compile. The
    // distinct values "M", "Lee-Doe" and "F" make a swap visible.
    const AncestorList ancestor(12, "Ann Lee", 4, "M", "Lee-Doe", "F");
    EXPECT_EQ(ancestor.Id, 12);
    EXPECT_EQ(ancestor.Name, "Ann Lee");
    EXPECT_EQ(ancestor.Generation, 4);
    EXPECT_EQ(ancestor.Side, "M");
    EXPECT_EQ(ancestor.Group, "Lee-Doe");
    EXPECT_EQ(ancestor.Sex, "F");
}

}  // namespace
