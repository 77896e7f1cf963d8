/*
 * Checks what the ancestor page does with the database and its list when group names, standard
 * surnames, the surname list or the MRCAs of matches are updated. RecordingAncestorPage puts an
 * entry in calls instead of reloading, but lets the standardisation run on once it is noted. A
 * test can therefore compare the order of the steps as well as the rows written. People are added
 * by ahnentafel number and, where it matters, by profile.
 */
#include <gtest/gtest.h>

#include "ancestors/TreeFixture.h"
#include "ancestors/ui/AncestorContainer.h"
#include "common/Surnames.h"

namespace {

// The page with its list reloads and standardisations recorded.
class RecordingAncestorPage : public AncestorContainer {
  public:
    void LoadAncestors() override { calls.append("LoadAncestors"); }
    // Noted before the base runs, so this entry stands ahead of whatever the base sets off, and
    // the surnames are really written.
    void StandardizeSurnames(qint64 profileId) override {
        calls.append(QString("StandardizeSurnames %1").arg(profileId));
        AncestorContainer::StandardizeSurnames(profileId);
    }
    QStringList calls;
};

class AncestorContainerDerivedTest : public TreeFixture {
  protected:
    RecordingAncestorPage page;
};

TEST_F(AncestorContainerDerivedTest, GroupNamesAreSetForTheGivenProfileAfterItsStandardisation) {
    AddPerson(1, "Doe", {}, {}, 2);
    AddPerson(2, "Doe", {}, {}, 2);
    AddPerson(3, "Roe", {}, {}, 2);
    AddPerson(1, "Smith");  // the current profile's
    page.SetGroupNames(2);
    EXPECT_EQ(page.calls, QStringList({"StandardizeSurnames 2", "LoadAncestors"}));
    // Father 2 is a Doe and mother 3 a Roe, which makes person 1 Doe-Roe.
    EXPECT_EQ(Column("GrpName", 1, 2), "Doe-Roe");
    // Smith belongs to profile 1 and stays without a standard surname: the work follows the
    // argument, not the current profile.
    EXPECT_EQ(Column("StandardSurname", 1, 1), "");
    EXPECT_EQ(platform.cursors,
              QVector<Platform::Cursor>({Platform::Cursor::Wait, Platform::Cursor::Pointer}));

    page.calls.clear();
    page.SetGroupNames(3);  // no tree: no reload
    EXPECT_EQ(page.calls, QStringList({"StandardizeSurnames 3"}));
}

TEST_F(AncestorContainerDerivedTest, AStandardSurnameEditReloadsTheListOnlyAfterAChange) {
    const qint64 id = AddPerson(1, "Smith", "Smith");
    // A text that differs from the stored one in case only does not lead to a reload.
    page.UpdateStdName(id, "SMITH");
    EXPECT_TRUE(page.calls.isEmpty());
    page.UpdateStdName(id, "Smythe");
    EXPECT_EQ(page.calls, QStringList({"LoadAncestors"}));
    EXPECT_EQ(Column("StandardSurname", 1), "Smythe");
    EXPECT_EQ(platform.messages.size(), 2);
}

TEST_F(AncestorContainerDerivedTest,
       TheSurnameListFollowsTheCurrentTreeAndTheDictionaryIsReloaded) {
    AddPerson(1, "Smith, Jones");
    page.UpdateNewProfileSurnames();
    // One surname field with a comma counts as two surnames, Smith and Jones.
    EXPECT_EQ(Count("ProfileSurnames", "ProfileId = 1"), 2);
    EXPECT_EQ(Globals::ToStdSurname("jones"), "Jones");
    EXPECT_TRUE(App::MySurnames.contains("Jones"));

    main.currentProfile.reset();
    // Emptied first, so that a count of 0 proves the next call wrote nothing.
    App::db->Execute("DELETE FROM ProfileSurnames");
    page.UpdateNewProfileSurnames();  // no profile: nothing to do
    EXPECT_EQ(Count("ProfileSurnames"), 0);
}

TEST_F(AncestorContainerDerivedTest, MRCAsAreUpdatedInTheCurrentProfileOnly) {
    Add("GroupNames", {{"GroupName", "Doe-Roe"}, {"Paternal_MRCA", "Doe, Jim"}});
    const qint64 mine =
        Add("Matches", {{"ProfileId", 1}, {"Grp", "Doe-Roe"}, {"Paternal_MRCA", "D (3)"}});
    const qint64 theirs =
        Add("Matches", {{"ProfileId", 2}, {"Grp", "Doe-Roe"}, {"Paternal_MRCA", "D (3)"}});
    // The number in brackets is kept and the name before it replaced: "D (3)" becomes "Doe, Jim
    // (3)".
    page.UpdateMRCAs("Doe-Roe");
    EXPECT_EQ(Read("SELECT Paternal_MRCA FROM Matches WHERE Id = ?", {mine}).toString(),
              "Doe, Jim (3)");
    EXPECT_EQ(Read("SELECT Paternal_MRCA FROM Matches WHERE Id = ?", {theirs}).toString(), "D (3)");
}

}  // namespace
