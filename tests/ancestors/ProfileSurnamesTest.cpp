/*
 * Rebuilds a profile's stored surname list from the surnames in its tree, against a test database,
 * and checks both the list and the dictionary of standard surnames that grows with it. The tree's
 * surnames are read and cleaned first, then handed to the update, which drops placeholders, merges
 * known spellings and replaces the list. The list must stay as it was when the dictionary can't be
 * written.
 */
#include <gtest/gtest.h>

#include "ancestors/ProfileSurnames.h"
#include "ancestors/TreeFixture.h"

namespace {

class ProfileSurnamesTest : public TreeFixture {
  protected:
    static QStringList Listed(qint64 profileId = 1) {
        QStringList surnames;
        RowSet rows = App::db->Query(
            "SELECT Surname FROM ProfileSurnames WHERE ProfileId = ? ORDER BY Surname",
            {profileId});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) surnames.append(rows.Text("Surname"));
        return surnames;
    }
    // Two dictionary rows for one surname would come back joined by " | ", so an equal result also
    // proves there is just one row.
    static QString Spellings(const QString& standard) {
        return Read("SELECT group_concat(Alternate_List, ' | ') FROM Surnames WHERE Surname = ?",
                    {standard})
            .toString();
    }
    // The tree's surnames handed to the rebuild, as the page does.
    static void Rebuild(qint64 profileId = 1) {
        // An empty tree gives nullopt and skips the update; an empty list passed on instead would
        // clear the stored one.
        const std::optional<QStringList> surnames = ProfileSurnames::TreeSurnames(profileId);
        if (surnames) ProfileSurnames::UpdateProfileSurnames(profileId, *surnames);
    }
};

TEST_F(ProfileSurnamesTest, TheTreesSurnamesGiveOneEntryPerStandardSurname) {
    Add("Surnames", {{"Surname", "Smith"}, {"Alternate_List", "Smyth, Smithe"}});
    App::LoadMySurnames();
    // Has no dictionary row behind it, only this entry, so "nobody" in the tree must count as
    // UNKNOWN and stay off the list.
    App::MySurnames.tryInsert("Nobody", "UNKNOWN");
    int seq = 1;
    for (const char* surname : {"Smith, Jones", "SMITH", "smith", "smyth", "lnu", "Unknown",
                                "PRIVATE", "nobody", "ØSTER", "øster", "_____"})
        AddPerson(seq++, surname);
    Add("ProfileSurnames", {{"ProfileId", 1}, {"Surname", "Stale"}});
    Add("ProfileSurnames", {{"ProfileId", 2}, {"Surname", "Theirs"}});
    // Reading only cleans: placeholders and Smyth are still here, while SMITH and smith have
    // become one. The update then leaves out the placeholders and folds Smyth into Smith, whose
    // Alternate_List names it.
    EXPECT_EQ(ProfileSurnames::TreeSurnames(1),
              QStringList({"_____", "Jones", "Lnu", "Nobody", "Private", "Smith", "Smyth",
                           "Unknown", "Øster"}));
    Rebuild();
    EXPECT_EQ(Listed(), QStringList({"Jones", "Smith", "Øster"}));
    EXPECT_EQ(Listed(2), QStringList({"Theirs"}));
    // Joined with "," and no blank; each cleaned spelling once.
    EXPECT_EQ(Spellings("Smith"), "Smith,Smithe,Smyth");
    EXPECT_EQ(Spellings("Jones"), "Jones");
    EXPECT_EQ(Spellings("Øster"), "Øster");
    EXPECT_EQ(Count("Surnames"), 3);

    Rebuild();  // a second run leaves the dictionary as the first did
    EXPECT_EQ(Listed(), QStringList({"Jones", "Smith", "Øster"}));
    EXPECT_EQ(Spellings("Smith"), "Smith,Smithe,Smyth");
    EXPECT_EQ(Count("Surnames"), 3);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(ProfileSurnamesTest, AnEmptyTreeKeepsTheListAndAnEmptyListEmptiesIt) {
    Add("ProfileSurnames", {{"ProfileId", 1}, {"Surname", "Kept"}});
    Add("Surnames", {{"Surname", "Doe"}, {"Alternate_List", ""}});
    EXPECT_EQ(ProfileSurnames::TreeSurnames(1), std::nullopt);
    EXPECT_EQ(Listed(), QStringList({"Kept"}));

    ProfileSurnames::UpdateProfileSurnames(1, {"Doe"});
    EXPECT_EQ(Listed(), QStringList({"Doe"}));
    EXPECT_EQ(Spellings("Doe"), "Doe");  // an empty list gives no empty spelling

    ProfileSurnames::UpdateProfileSurnames(1, {});
    EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(ProfileSurnamesTest, AFailedRebuildKeepsTheOldList) {
    Add("ProfileSurnames", {{"ProfileId", 1}, {"Surname", "Old"}});
    // The refused table is the dictionary, not the list, yet the old list has to survive.
    RefuseWrites("Surnames");
    EXPECT_FALSE(ProfileSurnames::UpdateProfileSurnames(1, {"Smith"}));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith(" Database Error: "));
    EXPECT_EQ(Listed(), QStringList({"Old"}));
}

}  // namespace
