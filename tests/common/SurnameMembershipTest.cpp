/*
 * Checks whether a surname belongs to a profile or to a group's list of surnames. The profile
 * checks read ProfileSurnames, directly or after translating the name through App::MySurnames, and
 * the group check uses the dictionary and the given list. The checks differ in how much they clean
 * the name and how far they follow the dictionary, so the same text can pass one and fail another.
 */
#include <gtest/gtest.h>

#include "TextCases.h"
#include "app/App.h"
#include "common/SurnameMembership.h"
#include "support/AppFixture.h"

namespace {

constexpr qint64 kProfile = 7;
constexpr qint64 kNoProfile = -1;

class SurnameMembershipTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        for (const char* surname : {"Smith", "SMITH", "Van Dyke"})
            App::db->InsertRow("ProfileSurnames", {"ProfileId", "Surname"}, {kProfile, surname});
        // Jones belongs to the neighbouring profile, so a query that forgot the profile would find
        // it.
        App::db->InsertRow("ProfileSurnames", {"ProfileId", "Surname"}, {kProfile + 1, "Jones"});
        // The first argument is the spelling to look up and the second its standard surname.
        App::MySurnames.tryInsert("Smyth", "Smith");
        App::MySurnames.tryInsert("Schmidt", "Smyth");  // chained: Schmidt -> Smyth -> Smith
    }
};

TEST_F(SurnameMembershipTest, ProfileSurnameComparesTheTitleCasedSurnameExactly) {
    // The given name is title-cased and then compared exactly: "SMITH" becomes "Smith" and matches
    // that row. Blanks are not trimmed, so " smith" fails.
    EXPECT_TRUE(Globals::isProfileSurname("smith", kProfile));
    EXPECT_TRUE(Globals::isProfileSurname("SMITH", kProfile));
    EXPECT_TRUE(Globals::isProfileSurname("van dyke", kProfile));
    EXPECT_FALSE(Globals::isProfileSurname(" smith", kProfile));
    EXPECT_FALSE(Globals::isProfileSurname("Smyth", kProfile));
    EXPECT_FALSE(Globals::isProfileSurname("Jones", kProfile));
    EXPECT_FALSE(Globals::isProfileSurname("", kProfile));
    EXPECT_FALSE(Globals::isProfileSurname("Smith", kNoProfile));
}

TEST_F(SurnameMembershipTest, SurnameFoundThroughItsStandardSurname) {
    EXPECT_TRUE(Globals::isSurnameFound("smyth", kProfile));
    EXPECT_TRUE(Globals::isSurnameFound("Smith (LNU)", kProfile));
    // Two dictionary steps are needed here, Schmidt -> Smyth -> Smith, since only Smith is stored
    // for the profile.
    EXPECT_TRUE(Globals::isSurnameFound("schmidt", kProfile));  // Smyth's own value is Smith
    EXPECT_TRUE(Globals::isSurnameFound("Van  Dyke", kProfile));
    for (const QString surname : {"Unknown", "LNU", "", "Jones", "Brown"})
        EXPECT_FALSE(Globals::isSurnameFound(surname, kProfile)) << surname.toStdString();
    EXPECT_FALSE(Globals::isSurnameFound("smyth", kNoProfile));
}

TEST_F(SurnameMembershipTest, NoDatabaseMeansNoProfileSurname) {
    App::db.reset();
    App::isConnected = false;
    EXPECT_FALSE(Globals::isProfileSurname("Smith", kProfile));
    EXPECT_FALSE(Globals::isSurnameFound("Smyth", kProfile));
}

TEST_F(SurnameMembershipTest, GroupSurnameFoundByNameOrDictionaryValue) {
    EXPECT_TRUE(Globals::isGroupSurnameFound("smyth", {"Smith"}));
    // The dictionary value Smith is compared with the list without regard to case. The searched
    // name is trimmed but the list entries are not, so " Smith" below does not match.
    EXPECT_TRUE(Globals::isGroupSurnameFound("smyth", {"smith"}));
    EXPECT_TRUE(Globals::isGroupSurnameFound(" SMYTH ", {"Jones", "Smyth"}));
    EXPECT_FALSE(Globals::isGroupSurnameFound("smyth", {" Smith"}));
    // A blank name is turned down before the comparison, or it would match the empty entry in the
    // list.
    EXPECT_FALSE(Globals::isGroupSurnameFound("   ", {"", "Smith"}));
    EXPECT_FALSE(Globals::isGroupSurnameFound("Jones", {"Smith"}));
    EXPECT_FALSE(Globals::isGroupSurnameFound("Schmidt", {"Smith"}));  // one step only
    // Not cleaned: found only as written.
    EXPECT_TRUE(Globals::isGroupSurnameFound("Brown (lnu)", {"BROWN (LNU)"}));
    EXPECT_FALSE(Globals::isGroupSurnameFound("Brown (lnu)", {"Brown"}));
}

}  // namespace
