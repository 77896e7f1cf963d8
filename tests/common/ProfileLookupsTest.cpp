/*
 * Covers the lookups around profiles: names, keys, linked relatives and notes. Each test writes
 * its own rows through the fixture, calls the Globals functions and compares results, and where
 * failures or refusals matter also the messages the platform collected. The fixture sets the
 * current profile to 1, which the note lookup depends on.
 */
#include "RecordFixture.h"
#include "common/ProfileLookups.h"
#include "support/TableReadBlocker.h"

namespace {

class ProfileLookupsTest : public RecordFixture {};

TEST_F(ProfileLookupsTest, NamesAndInitialsById) {
    const qint64 id = Add("Profiles", {{"Name", "Ann Smith"}, {"Profile_Initials", "AS"}});
    EXPECT_EQ(Globals::ToProfileName(id), "Ann Smith");
    EXPECT_EQ(Globals::ToProfileInitials(id), "AS");
    // An id without a row gives an empty text.
    EXPECT_EQ(Globals::ToProfileName(id + 1), "");
    EXPECT_EQ(Globals::ToProfileInitials(id + 1), "");
}

TEST_F(ProfileLookupsTest, ProfileByExactKeyFirstRowWins) {
    // The row stored first names the higher profile, so the expected 3 shows that row order
    // decides and not the smaller ProfileId.
    Add("ProfileKeys", {{"ProfileId", 3}, {"ProfileKey", "Kit9"}, {"SourceName", "FTDNA"}});
    Add("ProfileKeys", {{"ProfileId", 2}, {"ProfileKey", "Kit9"}, {"SourceName", "GedMatch"}});
    EXPECT_EQ(Globals::ToProfileId("Kit9"), 3);
    // Unlike AddProfileKeys, which treats keys differing in case as the same, this lookup compares
    // exactly, blanks included.
    EXPECT_EQ(Globals::ToProfileId("kit9"), -1);
    EXPECT_EQ(Globals::ToProfileId("Kit9 "), -1);
}

TEST_F(ProfileLookupsTest, OnlyProfileMeansNoOtherProfileNamesTheRelative) {
    AddRelatives({3, 4});
    Add("RelativeToProfile", {{"RelativeId", 3}, {"ProfileId", 1}});
    Add("RelativeToProfile", {{"RelativeId", 3}, {"ProfileId", 2}});
    Add("RelativeToProfile", {{"RelativeId", 4}, {"ProfileId", 1}});
    EXPECT_FALSE(Globals::IsOnlyProfile(3, 1));
    EXPECT_FALSE(Globals::IsOnlyProfile(3, 2));
    EXPECT_TRUE(Globals::IsOnlyProfile(4, 1));
    // Relative 4 is linked to profile 1, which is another profile when asked about 2. The answer
    // depends on foreign links alone, so it is no proof that the asked profile has a link.
    EXPECT_FALSE(Globals::IsOnlyProfile(4, 2));
    EXPECT_TRUE(Globals::IsOnlyProfile(5, 1));  // no rows at all
}

TEST_F(ProfileLookupsTest, ProfilePersonsAreToldAboutOnlyWhenAsked) {
    Add("Profiles", {{"Name", "Ann"}, {"RelativeId", 8}});
    Add("Profiles", {{"Name", "Bob"}});  // -1: no person of its own
    EXPECT_TRUE(Globals::IsProfileRelative(8, false));
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(Globals::IsProfileRelative(8, true));
    EXPECT_EQ(platform.messages,
              QStringList({"Cannot delete a Profile relative record.  Remove Profile first."}));
    EXPECT_FALSE(Globals::IsProfileRelative(9, true));
    // Bob carries -1 as his RelativeId, so a plain comparison would find him here. An id of -1
    // must count as no person.
    EXPECT_FALSE(Globals::IsProfileRelative(-1, true));
    EXPECT_EQ(platform.messages.size(), 1);
}

// When the read fails the answer is true, the value that also stands for a profile's own person,
// so a caller that asks before deleting holds back. The one message is the database error and not
// the refusal to delete.
TEST_F(ProfileLookupsTest, AProfilePersonThatCannotBeReadIsTakenForOneWithoutTheProfileMessage) {
    TableReadBlocker blocked(*App::db, "Profiles");
    EXPECT_TRUE(Globals::IsProfileRelative(9, true));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("IsProfileRelative Database Error: "));
}

TEST_F(ProfileLookupsTest, RelativesByTotalWithTheMinimumKeepingThoseWithoutATotal) {
    // With the limit at 20, a total of 19.9 drops out and 20.0 stays. A total of 0 or none at all
    // counts as unknown and stays too, although it is below the limit.
    App::Options.MinimumTotalCMS = 20;
    AddRelatives({10, 11, 12, 13, 14, 15});
    Add("RelativeToProfile", {{"RelativeId", 10}, {"ProfileId", 1}, {"DNA_Shared", 19.9}});
    Add("RelativeToProfile", {{"RelativeId", 11}, {"ProfileId", 1}, {"DNA_Shared", 0.0}});
    Add("RelativeToProfile", {{"RelativeId", 12}, {"ProfileId", 1}, {"DNA_Shared", 25.0}});
    Add("RelativeToProfile", {{"RelativeId", 13}, {"ProfileId", 1}, {"DNA_Shared", 20.0}});
    Add("RelativeToProfile", {{"RelativeId", 14}, {"ProfileId", 1}});
    // A second row for the same pair is listed again: relative 12 appears twice, for 25 and for
    // 22.
    Add("RelativeToProfile", {{"RelativeId", 12}, {"ProfileId", 1}, {"DNA_Shared", 22.0}});
    Add("RelativeToProfile", {{"RelativeId", 15}, {"ProfileId", 2}, {"DNA_Shared", 90.0}});
    // The order is by falling total: 25, 22, 20, then 0 and the row without a total. Without the
    // limit, relative 10 with 19.9 takes its place before the 0.
    EXPECT_EQ(Globals::GetProfileRelatives(1, true), QVector<qint64>({12, 12, 13, 11, 14}));
    EXPECT_EQ(Globals::GetProfileRelatives(1, false), QVector<qint64>({12, 12, 13, 10, 11, 14}));
    EXPECT_TRUE(Globals::GetProfileRelatives(3, false).isEmpty());
    EXPECT_EQ(Globals::GetProfileRelatives(2, true), QVector<qint64>({15}));
}

TEST_F(ProfileLookupsTest, KeysAreStoredOncePerProfileAndSourceName) {
    EXPECT_FALSE(Globals::AddProfileKeys(1, "  \t", "FTDNA"));
    EXPECT_TRUE(Globals::AddProfileKeys(1, " Kit9 ", "FTDNA"));
    EXPECT_TRUE(Globals::AddProfileKeys(1, " KIT9 ", "ftdna"));
    EXPECT_TRUE(Globals::AddProfileKeys(1, " Kit9 ", "GedMatch"));
    EXPECT_TRUE(Globals::AddProfileKeys(2, "A1", "FTDNA"));
    // Five calls leave three rows: the blank key is refused, and the second spelling of Kit9 falls
    // together with the first. Source and profile both separate otherwise equal keys.
    EXPECT_EQ(Count("ProfileKeys"), 3);
    EXPECT_EQ(Globals::GetProfileKeys(1, "FTDNA"), QStringList({" Kit9 "}));
    EXPECT_EQ(Globals::GetProfileKeys(1, "gedmatch"), QStringList({" Kit9 "}));
    EXPECT_TRUE(Globals::GetProfileKeys(1, "23andMe").isEmpty());
}

TEST_F(ProfileLookupsTest, AKeyThatCannotBeReadOrWrittenIsNotAdded) {
    // Writes fail first, which is reported. Then the connection flag is cleared, and the call must
    // give false as well.
    RefuseWrites("ProfileKeys");
    EXPECT_FALSE(Globals::AddProfileKeys(1, "Kit9", "FTDNA"));
    EXPECT_EQ(platform.messages, QStringList({"AddProfileKeys Database Error: refused"}));
    App::isConnected = false;
    EXPECT_FALSE(Globals::AddProfileKeys(1, "Kit9", "FTDNA"));
    EXPECT_EQ(Count("ProfileKeys"), 0);
}

TEST_F(ProfileLookupsTest, NoteIsThePairsOwnWhenMarkedElseTheShortNote) {
    const qint64 ann = Add("Relatives", {{"Short_Note", "short"}});
    const qint64 bob = Add("Relatives", {{"Short_Note", "bob's"}});
    Add("RelativeToProfile",
        {{"RelativeId", ann}, {"ProfileId", 1}, {"MRCA_Note", "own"}, {"Specific_Note", 1}});
    // The mark decides, not the text: a marked pair with an empty note gives "~" alone and does
    // not fall back to the short note.
    Add("RelativeToProfile",
        {{"RelativeId", ann}, {"ProfileId", 2}, {"MRCA_Note", ""}, {"Specific_Note", 1}});
    Add("RelativeToProfile",
        {{"RelativeId", ann}, {"ProfileId", 3}, {"MRCA_Note", "x"}, {"Specific_Note", 0}});
    Add("RelativeToProfile",
        {{"RelativeId", bob}, {"ProfileId", 1}, {"MRCA_Note", "unused"}, {"Specific_Note", 0}});
    EXPECT_EQ(Globals::GetProfileMRCANote(1, ann), "~own");
    EXPECT_EQ(Globals::GetProfileMRCANote(2, ann), "~");
    EXPECT_EQ(Globals::GetProfileMRCANote(3, ann), "short");
    // Without a link row for the pair the result is empty.
    EXPECT_EQ(Globals::GetProfileMRCANote(1, 99), "");
    EXPECT_EQ(Globals::GetProfileMRCANote(1, bob), "bob's");
    // The note needs a current profile even though the profile is passed as an argument, so the
    // pair that gave "~own" now gives nothing.
    main.currentProfile.reset();
    EXPECT_EQ(Globals::GetProfileMRCANote(1, ann), "");
}

}  // namespace
