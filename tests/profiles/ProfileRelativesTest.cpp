/*
 * Tests two lookups between profiles and the relatives that stand for them: which other profile
 * has a given relative as its person, and which key a profile's name gets when another profile
 * already goes by it. Both tests set Profiles.RelativeId through SetProfileRelative before asking.
 */
#include "common/RecordFixture.h"
#include "profiles/ProfileRelatives.h"

namespace {

class ProfileRelativesTest : public RecordFixture {
protected:
    static void SetProfileRelative(qint64 profileId, qint64 relativeId) {
        App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?",
                         {relativeId, profileId});
    }
};

TEST_F(ProfileRelativesTest, TheOtherProfileOfARelativeLeavesTheAskingProfileOut) {
    AddRelatives({7});
    SetProfileRelative(2, 7);
    EXPECT_EQ(Globals::OtherProfileOfRelative(7, 1), 2);
    EXPECT_EQ(Globals::OtherProfileOfRelative(7, 2), -1);
    EXPECT_EQ(Globals::OtherProfileOfRelative(8, 1), -1);
    // The test below stores -1 in Profiles.RelativeId for a profile without a person, so -1 must
    // not be looked up like a real relative.
    EXPECT_EQ(Globals::OtherProfileOfRelative(-1, 1), -1);
}

TEST_F(ProfileRelativesTest, TheNameKeyIsThePlainNameUnlessAnotherProfileGoesByIt) {
    AddRelatives({7});
    Add("MatchKeys", {{"RelativeId", 7}, {"MatchSource", 0}, {"MatchKey", "Ann"}});
    const qint64 namesake = Add("Profiles", {{"Name", "Profile 2"}});
    const struct {
        const char* situation;
        qint64 profileId;
        QString name;
        qint64 relativeOfProfile1;
        QString expected;
    } cases[] = {
        {"a name nobody holds", 3, "Profile 3", -1, "Profile 3"},
        {"the first of two namesakes", 2, "Profile 2", -1, "Profile 2"},
        {"the later namesake", namesake, "Profile 2", -1,
         QString("Profile 2 (Profile %1)").arg(namesake)},
        {"held by a relative of no profile", 3, "Ann", -1, "Ann"},
        {"held by its own relative", 1, "Ann", 7, "Ann"},
        {"held by another profile's relative", 3, "Ann", 7, "Ann (Profile 3)"},
        {"letter case differs", 3, "ann", 7, "ann"},
    };
    for (const auto& test : cases) {
        // Set anew for each case, since the row outlives it: with relative 7 on profile 1, the key
        // "Ann" is taken for profile 3 but free for profile 1.
        SetProfileRelative(1, test.relativeOfProfile1);
        EXPECT_EQ(Globals::ProfileNameKey(test.profileId, test.name), test.expected)
            << test.situation;
    }
}

}  // namespace
