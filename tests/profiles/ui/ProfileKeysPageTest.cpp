/*
 * Exercises the keys of a profile: choosing a source, checking and cleaning what was typed,
 * storing it, and listing, copying and removing stored keys. A saved key goes to two places, the
 * ProfileKeys row of the profile and a MatchKeys row of the relative that stands for the same
 * person, and many checks compare the two. Others follow the page's RelativeId, which may be
 * missing, be created by a save or change through a merge. Loading must not write to the database,
 * so some tests compare SQLite's change counter before and after.
 */
#include <sqlite3.h>

#include <QLabel>
#include <QTextEdit>

#include "app/MainLink.h"
#include "db/Transaction.h"
#include "import/SourceRows.h"
#include "profiles/ui/ProfilePageFixture.h"
#include "relatives/RelativeMerge.h"
#include "ui/CustomButton.h"

namespace {

class ProfileKeysPageTest : public ProfilePageFixture {
protected:
    void SetUp() override {
        ProfilePageFixture::SetUp();
        profile = CreateProfile("Ann");
        relative = page->RelativeId;
        platform.messages.clear();
    }
    // Gives the stored keys as Source:Key, such as FTDNA:B1234, read apart from what the page
    // lists.
    static QStringList StoredKeys(qint64 profileId) { return TableRows::ProfileKeys(profileId); }
    // Includes row 0, the prompt "Source", which is not a source itself.
    QStringList SourceRows() {
        QStringList rows;
        for (int row = 0; row < page->SourceList->count(); ++row)
            rows.append(page->SourceList->itemText(row));
        return rows;
    }

    qint64 profile = -1;
    qint64 relative = -1;
};

TEST_F(ProfileKeysPageTest, ThePopupOffersTheSourcesButCombinedAndCoA) {
    EXPECT_EQ(SourceRows(),
              QStringList({"Source", "23andMe", "Archived", "FTDNA", "GedMatch", "MyHeritage"}));
    // The sources with codes 4 and 0 get new names and still stay out of the popup, so they are
    // left out by code and not by name.
    App::db->Execute("UPDATE Sources SET SourceName = 'Alpha' WHERE SourceCode = 4");
    App::db->Execute("UPDATE Sources SET SourceName = 'Beta' WHERE SourceCode = 0");
    page->LoadSources();
    EXPECT_EQ(SourceRows(),
              QStringList({"Source", "23andMe", "Archived", "FTDNA", "GedMatch", "MyHeritage"}));
    EXPECT_EQ(page->SourceList->currentIndex(), 0);
}

TEST_F(ProfileKeysPageTest, EachSourceShowsItsHelp) {
    // Changing the popup's index is enough to replace the help text. FTDNA has a text of its own.
    page->SourceList->setCurrentIndex(page->SourceList->findText("FTDNA"));
    EXPECT_TRUE(page->Desc->toPlainText().startsWith(
        "Enter either the name as it appears on FTDNA or preferably the DNAGedcom ID"));
    page->SourceList->setCurrentIndex(page->SourceList->findText("MyHeritage"));
    EXPECT_TRUE(page->Desc->toPlainText().startsWith(
        "These are the key values associated with this profile"));
}

TEST_F(ProfileKeysPageTest, AKeyGoesToTheProfileAndToItsRelativeAsPrimaryKey) {
    SaveKey("FTDNA", "B1234");
    EXPECT_EQ(StoredKeys(profile), QStringList({"FTDNA:B1234"}));
    RowSet key = App::db->Query("SELECT * FROM MatchKeys WHERE MatchKey = 'B1234'");
    ASSERT_FALSE(key.AfterLastRow());
    EXPECT_EQ(key.Integer("RelativeId"), relative);
    // 2 is the code stored for FTDNA; the profile's own row holds the source by name instead.
    EXPECT_EQ(key.Integer("MatchSource"), 2);
    EXPECT_TRUE(key.Boolean("isPrimaryKey"));
    EXPECT_TRUE(key.Boolean("IsNew"));
    EXPECT_EQ(platform.messages, QStringList({"Profile updated"}));
    EXPECT_EQ(Column(page->ProfileKeyList), QStringList({"FTDNA"}));
    EXPECT_EQ(Column(page->ProfileKeyList, 1), QStringList({"B1234"}));
    // After a save the form is ready for the next key: field empty, button disabled, popup back at
    // its prompt.
    EXPECT_EQ(page->ProfileKey->text(), "");
    EXPECT_FALSE(page->btnSaveKey->isEnabled());
    EXPECT_EQ(page->SourceList->currentIndex(), 0);
}

TEST_F(ProfileKeysPageTest, KeysAreCheckedAndCleanedBeforeTheyAreStored) {
    // Cleaning depends on the source. " abc1234 " loses its blanks and becomes upper case for
    // GedMatch, while "O'Brien*  Smith" loses the apostrophe and asterisk, has its double blank
    // reduced to one and keeps its case for 23andMe. Commas and double quotes are refused instead
    // of removed. In the last case nothing is left after cleaning, so no key is stored, though the
    // message is the usual one.
    const struct {
        const char* source;
        const char* typed;
        QString message;
        QString stored;  // empty: nothing stored
    } cases[] = {
        {"GedMatch", " abc1234 ", "Profile updated", "GedMatch:ABC1234"},
        {"23andMe", "O'Brien*  Smith", "Profile updated", "23andMe:OBrien Smith"},
        {"23andMe", "Smith, John", "Key cannot contain a comma or a double quote", ""},
        {"23andMe", "a\"b", "Key cannot contain a comma or a double quote", ""},
        {"FTDNA", "   ", "Enter FTDNA relative key for this profile", ""},
        {"Source", "key", "Select Source", ""},
        {"Archived", "'*", "Profile updated", ""},
    };
    for (const auto& test : cases) {
        // Without this the second 23andMe case would meet the first one's key, and a second key of
        // one source brings up a question.
        App::db->Execute("DELETE FROM ProfileKeys");
        platform.messages.clear();
        SaveKey(test.source, test.typed);
        EXPECT_EQ(platform.messages, QStringList({test.message})) << test.typed;
        EXPECT_EQ(StoredKeys(profile),
                  test.stored.isEmpty() ? QStringList() : QStringList({test.stored}))
            << test.typed;
        // Only a refused key stays in the field. The last case stores nothing either but is
        // reported as updated, so it is left out here.
        if (test.stored.isEmpty() && test.message != "Profile updated") {
            EXPECT_EQ(page->ProfileKey->text(), test.typed) << "the field keeps what was typed";
        }
    }
}

TEST_F(ProfileKeysPageTest, ASecondKeyOfOneSourceIsAskedFor) {
    SaveKey("FTDNA", "K1");
    SaveKey("FTDNA", "K2");  // No
    // One question after two saves: the first key of a source is stored without asking.
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "Multiple Source Keys?");
    EXPECT_EQ(StoredKeys(profile), QStringList({"FTDNA:K1"}));
    AnswerYes();
    SaveKey("FTDNA", "K2");
    EXPECT_EQ(StoredKeys(profile), QStringList({"FTDNA:K1", "FTDNA:K2"}));
    // Only in letter case another key: the profile has it, its relative takes it.
    AnswerYes();
    // The profile's keys are compared without regard to case, so K1 stands for k1 there, while the
    // relative receives k1 as a key of its own.
    SaveKey("FTDNA", "k1");
    EXPECT_EQ(StoredKeys(profile), QStringList({"FTDNA:K1", "FTDNA:K2"}));
    EXPECT_EQ(Count("MatchKeys", "RelativeId = ? AND MatchKey = 'k1'", {relative}), 1);
}

TEST_F(ProfileKeysPageTest, AKeyOfAnotherProfilesPersonIsRefused) {
    SaveKey("GedMatch", "T1");
    const qint64 other = CreateProfile("Bea");
    platform.messages.clear();
    // GedMatch keys are put into upper case, so t1 meets the T1 that Ann's person holds. The
    // refusal leaves Bea without a key and the field as typed.
    SaveKey("GedMatch", "t1");
    EXPECT_EQ(platform.messages, QStringList({"This key belongs to the profile Ann.  Two profiles "
                                              "cannot share one relative record."}));
    EXPECT_TRUE(StoredKeys(other).isEmpty());
    EXPECT_EQ(page->ProfileKey->text(), "t1");
}

TEST_F(ProfileKeysPageTest, AKeyOfAProfileWithoutRelativeGoesToTheProfileOnly) {
    // With this option off, saving a key does not create a person for a profile that has none. The
    // next test leaves the option alone and gets one.
    App::Options.ImportAddRelatives = false;
    const qint64 bare = StoreProfile("Bare");
    page->LoadProfileList();
    SelectProfile("Bare");
    ASSERT_EQ(page->RelativeId, -1);
    SaveKey("FTDNA", "F1");
    EXPECT_EQ(StoredKeys(bare), QStringList({"FTDNA:F1"}));
    EXPECT_EQ(Count("MatchKeys", "MatchKey = 'F1'"), 0);
}

TEST_F(ProfileKeysPageTest, AProfileWithoutPersonGetsOneWhenAKeyIsSavedNotWhenItIsLoaded) {
    const qint64 bare = StoreProfile("Bare");
    page->LoadProfileList();
    // This counter grows with each row inserted, updated or deleted on the connection, so an equal
    // value after the load shows that no row was written.
    const int changes = sqlite3_total_changes(App::db->Handle());
    SelectProfile("Bare");
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), changes) << "loading writes nothing";
    EXPECT_EQ(page->RelativeId, -1);
    SaveKey("FTDNA", "F1");
    // Saving the key creates the person, links the profile to it and updates the page, so all
    // three have to name the same id.
    const qint64 person = Read("SELECT RelativeId FROM Profiles WHERE Id = ?", {bare}).toLongLong();
    EXPECT_GT(person, 0);
    EXPECT_EQ(page->RelativeId, person);
    EXPECT_EQ(Count("MatchKeys", "MatchKey = 'F1' AND RelativeId = ?", {person}), 1);
}

TEST_F(ProfileKeysPageTest, TheOldSourceNameAncestryIsListedAsArchivedAndConvertedOnOpening) {
    // Written straight to the table because the popup no longer offers this name. The lower case
    // spelling has to be recognized too.
    App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                       {profile, "A1", "ancestry"});
    const int changes = sqlite3_total_changes(App::db->Handle());
    page->LoadProfileKeys();
    EXPECT_EQ(Column(page->ProfileKeyList), QStringList({"Archived"}));
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), changes) << "the page load writes nothing";
    EXPECT_EQ(StoredKeys(profile), QStringList({"ancestry:A1"}));
    // Before :: only namespaces and types are looked up, so this does not name the fixture's
    // method SourceRows. The call renames the stored source, which listing the keys did not do.
    SourceRows::LoadSourceList();
    EXPECT_EQ(StoredKeys(profile), QStringList({"Archived:A1"}));
}

TEST_F(ProfileKeysPageTest, RemoveKeyLeavesTheRelativesKeyAndCopyKeyCopiesTheShownKey) {
    // Makes Ann the window's current profile, since the test also follows the copy of the keys
    // held there.
    window->SetCurrentProfile(profile);
    // Reads the keys in memory, not the table, to show that saving and removing a key also update
    // the current profile.
    auto currentKeys = [this] {
        QStringList keys;
        for (const ProfileKey& key : window->CurrentProfile()->ProfileKeys)
            keys.append(key.SourceName + ":" + key.ProfileKey);
        return keys;
    };
    SaveKey("FTDNA", "K1");
    EXPECT_EQ(currentKeys(), QStringList({"FTDNA:K1"})) << "the current profile has the new key";
    EXPECT_TRUE(page->ProfileKeyList_ConstructContextualMenu({}).isEmpty());
    page->ProfileKeyList->SetListIndex(0);
    EXPECT_EQ(page->ProfileKeyList_ConstructContextualMenu({}),
              QStringList({"Copy Key", "-", "Remove Key"}));
    EXPECT_TRUE(page->ProfileKeyList_ContextualMenuAction("Copy Key"));
    EXPECT_EQ(platform.clipboardText, "K1");
    EXPECT_EQ(window->Status()->text(), "Data copied to Clipboard");
    // Alternate is the No button of this question and Action the one that removes the key.
    platform.answers = {Platform::Answer::Alternate};
    EXPECT_FALSE(page->ProfileKeyList_ContextualMenuAction("Remove Key"));
    EXPECT_EQ(platform.questions.last().title, "Remove Key?");
    EXPECT_EQ(currentKeys(), QStringList({"FTDNA:K1"})) << "No keeps the key";
    EXPECT_EQ(page->ProfileKeyList->RowCount(), 1);
    platform.answers = {Platform::Answer::Action};
    EXPECT_TRUE(page->ProfileKeyList_ContextualMenuAction("Remove Key"));
    EXPECT_TRUE(StoredKeys(profile).isEmpty());
    EXPECT_TRUE(currentKeys().isEmpty());
    EXPECT_EQ(page->ProfileKeyList->RowCount(), 0);
    // Removing the key from the profile does not take it from the relative.
    EXPECT_EQ(Count("MatchKeys", "MatchKey = 'K1' AND RelativeId = ?", {relative}), 1);

    // A key that a spreadsheet would read as a formula is copied as text.
    App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                       {profile, "=K2", "FTDNA"});
    page->LoadProfileKeys();
    page->ProfileKeyList->SetListIndex(0);
    EXPECT_TRUE(page->ProfileKeyList_ContextualMenuAction("Copy Key"));
    EXPECT_EQ(platform.clipboardText, "'=K2");
}

TEST_F(ProfileKeysPageTest, AfterAMergeOfTheProfilePersonTheFormFollowsThePersonKept) {
    SaveKey("FTDNA", "K1");
    ASSERT_EQ(Read("SELECT RelativeId FROM Profiles WHERE Id = ?", {profile}).toLongLong(),
              relative);
    const qint64 other = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Someone"});
    const qint64 kept = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Ann"});
    // Announces the removal of a person who is not the profile's, to show that the form reacts
    // only to its own.
    MainLink::Current().RemoveRelatives({other});
    EXPECT_EQ(page->RelativeId, relative) << "another relative's removal changes nothing";
    {
        // The merge runs inside a transaction, and the form is checked once it has been committed.
        Transaction work(*App::db);
        ASSERT_TRUE(RelativeMerge::Merge(relative, kept, RelativeMerge::Mode::SamePerson, {}));
        work.Commit();
    }
    EXPECT_EQ(page->RelativeId, kept);
    SaveKey("GedMatch", "K9");
    EXPECT_EQ(Count("MatchKeys", "MatchKey = 'K9' AND RelativeId = ?", {kept}), 1);
    // Saving the form writes the page's RelativeId to the profile. An outdated id would link the
    // profile to the person merged away.
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Read("SELECT RelativeId FROM Profiles WHERE Id = ?", {profile}).toLongLong(), kept);
}

TEST_F(ProfileKeysPageTest, AddMatchKeysAddsOnlyAKeyThatNoRelativeHolds) {
    const qint64 other = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Other"});
    App::db->InsertRow("MatchKeys", {"MatchSource", "MatchKey", "RelativeId"}, {1, "held", other});
    // Four calls that must add nothing: a key held by another relative, an empty key, no relative,
    // and an id that no relative has. The one row counted is the one inserted above.
    page->AddMatchKeys(relative, 1, "held");
    page->AddMatchKeys(relative, 1, "");
    page->AddMatchKeys(-1, 1, "free");
    page->AddMatchKeys(999, 1, "free");
    EXPECT_EQ(Count("MatchKeys", "MatchKey IN ('held', 'free', '')"), 1);
    // Differs from held only in case and is added, so keys are compared exactly here.
    page->AddMatchKeys(relative, 1, "Held");
    EXPECT_EQ(Count("MatchKeys", "MatchKey = 'Held' AND RelativeId = ?", {relative}), 1);
}

}  // namespace
