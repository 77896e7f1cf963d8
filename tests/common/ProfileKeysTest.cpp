/*
 * Stores and reads profile keys through Globals against a new database holding one extra profile.
 * The tests compare three views of the same action: the returned flag, the row count of
 * ProfileKeys and the list that GetProfileKeys gives back.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "common/ProfileLookups.h"
#include "support/AppFixture.h"

namespace {

class ProfileKeysTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        profile = App::db->InsertRow("Profiles", {"Name"}, {"Ann"});
    }
    qint64 Rows() { return App::db->Query("SELECT count(*) AS n FROM ProfileKeys").Integer("n"); }
    qint64 profile = -1;
};

TEST_F(ProfileKeysTest, AKeyIsStoredOncePerProfileAndSource) {
    EXPECT_FALSE(Globals::AddProfileKeys(profile, "   ", "FTDNA"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Globals::AddProfileKeys(profile, " Kit7 ", "FTDNA"));
    // A key that differs in case alone, at a source that does too, still gives true but adds no
    // row: true means the key is on file.
    EXPECT_TRUE(Globals::AddProfileKeys(profile, " KIT7 ", "ftdna"));
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(Globals::AddProfileKeys(profile, " Kit7 ", "GedMatch"));
    EXPECT_EQ(Rows(), 2);
    // The stored key keeps its blanks and the case of the first call.
    EXPECT_EQ(Globals::GetProfileKeys(profile, "FTDNA"), QStringList({" Kit7 "}));
    EXPECT_EQ(Globals::GetProfileKeys(profile + 1, "FTDNA"), QStringList());
}

TEST_F(ProfileKeysTest, KeysOfASourceComeOldestFirstWhateverTheCaseOfItsName) {
    Globals::AddProfileKeys(profile, "B2", "GedMatch");
    Globals::AddProfileKeys(profile, "x", "FTDNA");
    Globals::AddProfileKeys(profile, "A1", "gedmatch");
    EXPECT_EQ(Globals::GetProfileKeys(profile, "GEDMATCH"), QStringList({"B2", "A1"}));
}

TEST_F(ProfileKeysTest, AFailedInsertIsReportedAndGivesFalse) {
    // The trigger aborts the insert while reads still work, so the failure comes from the store
    // itself.
    App::db->Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON ProfileKeys BEGIN SELECT RAISE(ABORT, 'full'); "
        "END");
    EXPECT_FALSE(Globals::AddProfileKeys(profile, "K1", "FTDNA"));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("AddProfileKeys Database Error: "));
}

}  // namespace
