/*
 * Checks how profiles of an older database are brought up to date in two steps. First the keys in
 * the old columns of Profiles move to rows of ProfileKeys; then those keys are looked up in
 * MatchKeys to find or make the relative that stands for the profile. Tests call the steps one by
 * one through Upgrade and FixProfileRelatives, and the last one runs both through
 * LoadProfileNames. A trigger logs updates of Profiles, so tests can also tell when a profile was
 * left alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/App.h"
#include "support/TableRows.h"
#include "ui/MainFixture.h"

namespace {

// A database of an older version: profiles whose keys still stand in the
// per-source key columns of Profiles.
class ProfileFixesTest : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase();
        // The trigger adds one row for each profile row that an UPDATE touches, even if the values
        // stay the same. Inserting a profile isn't logged, so a new profile starts with a count of
        // 0.
        App::db->Execute("CREATE TABLE ProfileWrites (ProfileId INTEGER)");
        App::db->Execute(
            "CREATE TRIGGER countWrites AFTER UPDATE ON Profiles "
            "BEGIN INSERT INTO ProfileWrites VALUES (new.Id); END");
    }
    // The two lists run in parallel: each column takes the key at the same position. Name and
    // order are put in front, and the result is the Id of the new row.
    qint64 AddOldProfile(const QString& name, const QStringList& columns = {},
                         const QVariantList& keys = {}) {
        return App::db->InsertRow("Profiles", QStringList({"Name", "Profile_Order"}) + columns,
                                  QVariantList({name, 1}) + keys);
    }
    // Passes the complete row, because the upgrade reads its keys from the old columns of that
    // row.
    void Upgrade(qint64 profileId) {
        RowSet row = App::db->Query("SELECT * FROM Profiles WHERE Id = ?", {profileId});
        window->UpgradeProfileKeys(row);
    }
    QStringList ProfileKeys(qint64 profileId) { return TableRows::ProfileKeys(profileId); }
    // Joins the six old columns to one text, so a single comparison with "" shows that they are
    // all empty. In SQL, joining NULL to a text gives NULL, hence the ifnull around each column.
    QString OldColumns(qint64 profileId) {
        RowSet row = App::db->Query(
            "SELECT ifnull(MatchKey_23andMe, '') || ifnull(ProfileId_23andMe, '') || "
            "ifnull(MatchKey_FTDNA, '') || ifnull(Kit_FTDNA, '') || "
            "ifnull(MatchKeys_GedMatch, '') || ifnull(Ancestry_TestId, '') AS Joined "
            "FROM Profiles WHERE Id = ?",
            {profileId});
        return row.Text("Joined");
    }
    // The statement must call its result n, as in "count(*) AS n", since that is the column read
    // here.
    qint64 Count(const QString& sql, const QVariantList& values = {}) {
        return App::db->Query(sql, values).Integer("n");
    }
    // The tests take -1 to mean that the profile has no relative.
    qint64 ProfileRelative(qint64 profileId) {
        return App::db->Query("SELECT RelativeId FROM Profiles WHERE Id = ?", {profileId})
            .Integer("RelativeId");
    }
    // MatchKeys holds the source as a number while ProfileKeys holds it as a name. In these tests
    // 1 goes with 23andMe and 2 with FTDNA, so a key matches only if both forms agree.
    qint64 AddRelative(const QString& name, qint64 source, const QString& key) {
        const qint64 id = App::db->InsertRow("Relatives", {"Relative_Name"}, {name});
        App::db->InsertRow("MatchKeys", {"MatchSource", "MatchKey", "RelativeId"},
                           {source, key, id});
        return id;
    }
    void AddProfileKey(qint64 profileId, const QString& source, const QString& key) {
        App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                           {profileId, key, source});
    }
};

const QStringList kAllColumns = {"MatchKey_23andMe", "ProfileId_23andMe", "MatchKey_FTDNA",
                                 "Kit_FTDNA",        "MatchKeys_GedMatch", "Ancestry_TestId"};

TEST_F(ProfileFixesTest, EveryOldColumnMovesIntoProfileKeysUnderItsSource) {
    const qint64 id = AddOldProfile("Ann", kAllColumns, {"m23", "p23", "mft", "kft", "G1", "anc"});
    Upgrade(id);
    // The order is part of the check: the GedMatch key comes last although its column stands
    // before Ancestry_TestId. The Ancestry key is filed under the source Archived.
    EXPECT_EQ(ProfileKeys(id), QStringList({"23andMe:m23", "23andMe:p23", "FTDNA:mft",
                                            "FTDNA:kft", "Archived:anc", "GedMatch:G1"}));
    EXPECT_EQ(OldColumns(id), "");
}

// Each case is an old profile with the keys expected afterwards. Empty or blank columns bring no
// key and no write. A key found in both 23andMe columns is stored once, and "A1 B2  C3" gives
// three keys, because the empty part between two blanks is dropped. A key already listed as
// ftdna:KIT9 isn't added again as kit9, yet the old column is still cleared.
TEST_F(ProfileFixesTest, KeyUpgradeCases) {
    const struct {
        const char* name;
        QStringList columns;
        QVariantList values;
        QStringList listedBefore;  // "source:key" rows that ProfileKeys already holds
        QStringList expectedKeys;
        bool written;
    } cases[] = {
        {"all columns empty", {"MatchKey_23andMe"}, {""}, {}, {}, false},
        {"blank column only", {"Kit_FTDNA"}, {"   "}, {}, {}, false},
        {"same key in both 23andMe columns",
         {"MatchKey_23andMe", "ProfileId_23andMe"},
         {"abc", "abc"},
         {},
         {"23andMe:abc"},
         true},
        {"three GedMatch keys with a double blank",
         {"MatchKeys_GedMatch"},
         {"A1 B2  C3"},
         {},
         {"GedMatch:A1", "GedMatch:B2", "GedMatch:C3"},
         true},
        {"key listed before in other case",
         {"MatchKey_FTDNA"},
         {"kit9"},
         {"ftdna:KIT9"},
         {"ftdna:KIT9"},
         true},
    };
    for (const auto& test : cases) {
        // Each case gets a profile of its own, so the write count, which is taken by Id, starts at
        // 0 without clearing the log.
        const qint64 id = AddOldProfile(test.name, test.columns, test.values);
        // Splits at the first colon: "ftdna:KIT9" becomes the source ftdna and the key KIT9. A
        // further colon would stay in the key.
        for (const QString& listed : test.listedBefore)
            AddProfileKey(id, listed.section(':', 0, 0), listed.section(':', 1));
        Upgrade(id);
        EXPECT_EQ(ProfileKeys(id), test.expectedKeys) << test.name;
        EXPECT_EQ(Count("SELECT count(*) AS n FROM ProfileWrites WHERE ProfileId = ?", {id}),
                  test.written ? 1 : 0)
            << test.name;
        // Only a written profile has its columns cleared; the case with blanks alone still holds
        // them.
        if (test.written) {
            EXPECT_EQ(OldColumns(id), "") << test.name;
        }
    }
}

TEST_F(ProfileFixesTest, AKeyThatCannotBeStoredKeepsTheOldColumns) {
    const qint64 id = AddOldProfile("Ann", {"MatchKey_FTDNA"}, {"kit9"});
    // Makes SQLite refuse new rows in ProfileKeys, so the upgrade fails while storing the key. The
    // old column must then stay filled, or the key would be lost from both places.
    App::db->Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON ProfileKeys BEGIN SELECT RAISE(ABORT, 'full'); "
        "END");
    Upgrade(id);
    EXPECT_EQ(OldColumns(id), "kit9");
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("AddProfileKeys Database Error: "));
}

TEST_F(ProfileFixesTest, KeysThatNoRelativeHoldsMakeOneRelativeNamedLikeTheProfile) {
    const qint64 id = AddOldProfile("Ann Smith");
    AddProfileKey(id, "FTDNA", "F1");
    AddProfileKey(id, "23andMe", "T1");
    window->FixProfileRelatives(id);

    const qint64 relative = ProfileRelative(id);
    // Without a relative the queries below would find no row, so the test stops here.
    ASSERT_NE(relative, -1);
    RowSet person = App::db->Query("SELECT * FROM Relatives WHERE Id = ?", {relative});
    EXPECT_EQ(person.Text("Relative_Name"), "Ann Smith");
    // The new relative takes its source from the first key, FTDNA, which is number 2.
    EXPECT_EQ(person.Integer("Data_Source"), 2);
    RowSet keys = App::db->Query(
        "SELECT MatchSource, MatchKey, IsNew, isPrimaryKey FROM MatchKeys WHERE RelativeId = ? "
        "ORDER BY Id",
        {relative});
    ASSERT_EQ(keys.RowCount(), 2);
    // The keys come in the order of their Ids, so F1, added to the profile first, is also the
    // first one stored for the relative.
    EXPECT_EQ(keys.Text("MatchKey"), "F1");
    EXPECT_TRUE(keys.Boolean("IsNew"));
    EXPECT_TRUE(keys.Boolean("isPrimaryKey"));
    keys.MoveToNextRow();
    EXPECT_EQ(keys.Integer("MatchSource"), 1);
    EXPECT_EQ(keys.Text("MatchKey"), "T1");
}

// The first key is unknown and only the second leads to a relative. The search therefore has to go
// through the later keys before a new relative is made; otherwise a second one would appear beside
// Ann S. The unknown key F1 is then added to the relative that was found.
TEST_F(ProfileFixesTest, AKnownLaterKeyGivesTheRelativeThatTakesTheNewKeys) {
    const qint64 id = AddOldProfile("Ann");
    const qint64 known = AddRelative("Ann S", 1, "T1");
    AddProfileKey(id, "FTDNA", "F1");
    AddProfileKey(id, "23andMe", "T1");
    window->FixProfileRelatives(id);
    EXPECT_EQ(ProfileRelative(id), known);
    EXPECT_EQ(Count("SELECT count(*) AS n FROM Relatives"), 1);
    EXPECT_EQ(Count("SELECT count(*) AS n FROM MatchKeys WHERE RelativeId = ? AND MatchKey = 'F1' "
                    "AND MatchSource = 2",
                    {known}),
              1);
}

// F1 leads to First and T1 to Second. The profile ends at Second, because the key added last
// decides.
TEST_F(ProfileFixesTest, KeysOfTwoRelativesPointTheProfileAtTheLastOne) {
    const qint64 id = AddOldProfile("Ann");
    AddRelative("First", 2, "F1");
    const qint64 second = AddRelative("Second", 1, "T1");
    AddProfileKey(id, "FTDNA", "F1");
    AddProfileKey(id, "23andMe", "T1");
    window->FixProfileRelatives(id);
    EXPECT_EQ(ProfileRelative(id), second);
}

TEST_F(ProfileFixesTest, WithoutNewRelativesOrKeysTheProfileHasNoRelative) {
    App::Options.ImportAddRelatives = false;
    const qint64 refused = AddOldProfile("Ann");
    AddProfileKey(refused, "FTDNA", "F1");
    const qint64 keyless = AddOldProfile("Bea");
    // No relative has the Id 77, so this reference leads nowhere and is reset to -1. A reference
    // to a person who exists is kept even without keys, as the next test shows.
    App::db->Execute("UPDATE Profiles SET RelativeId = 77 WHERE Id = ?", {keyless});
    window->FixProfileRelatives(refused);
    window->FixProfileRelatives(keyless);
    EXPECT_EQ(ProfileRelative(refused), -1);
    EXPECT_EQ(ProfileRelative(keyless), -1);
    EXPECT_EQ(Count("SELECT count(*) AS n FROM Relatives"), 0);
}

// The profile already points at a person who holds the key T1. Only a key that belongs to someone
// else moves the profile: F1 held by Ann S changes it to that relative, while an unknown F1 or N1
// is added to the person already set.
TEST_F(ProfileFixesTest, TheStoredPersonStaysUnlessAKeyNamesAnotherRelative) {
    const struct {
        const char* name;
        QStringList keys;      // "source:key" rows of ProfileKeys
        bool keyKnownToOther;  // the key "F1" belongs to another relative
        bool personKept;
    } cases[] = {
        {"no keys", {}, false, true},
        {"a key no relative holds", {"FTDNA:F1"}, false, true},
        {"a key of another relative", {"FTDNA:F1"}, true, false},
        {"a new key beside the person's own", {"FTDNA:N1", "23andMe:T1"}, false, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one database, so relatives and keys of the case before must go.
        // Otherwise F1 could still have an owner and the count of relatives would be wrong. Old
        // profiles may stay, as the checks use the new Id.
        App::db->Execute("DELETE FROM MatchKeys");
        App::db->Execute("DELETE FROM Relatives");
        const qint64 id = AddOldProfile("Ann");
        const qint64 person = AddRelative("Ann", 1, "T1");
        App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {person, id});
        const qint64 other = test.keyKnownToOther ? AddRelative("Ann S", 2, "F1") : -1;
        for (const QString& key : test.keys)
            AddProfileKey(id, key.section(':', 0, 0), key.section(':', 1));
        window->FixProfileRelatives(id);
        EXPECT_EQ(ProfileRelative(id), test.personKept ? person : other);
        EXPECT_EQ(Count("SELECT count(*) AS n FROM Relatives"), test.keyKnownToOther ? 2 : 1)
            << "no second person is made";
        // Whichever relative was chosen, it must hold each of the profile's keys exactly once. In
        // the last case N1 is added to the person, while T1, already there, isn't doubled.
        for (const QString& key : test.keys)
            EXPECT_EQ(Count("SELECT count(*) AS n FROM MatchKeys WHERE MatchKey = ? AND "
                            "RelativeId = ?",
                            {key.section(':', 1), ProfileRelative(id)}),
                      1)
                << key.toStdString();
    }
}

// A source name that matches no known source doesn't stop a relative from being made; its source
// is stored as -1.
TEST_F(ProfileFixesTest, ASourceNameOfNoSourceFindsNoKeyBySource) {
    const qint64 id = AddOldProfile("Ann");
    AddProfileKey(id, "Nowhere", "Z9");
    window->FixProfileRelatives(id);
    RowSet person = App::db->Query("SELECT * FROM Relatives WHERE Id = ?", {ProfileRelative(id)});
    EXPECT_EQ(person.Integer("Data_Source"), -1);
}

TEST_F(ProfileFixesTest, RebuildingTheSelectorUpgradesKeysThenResolvesThem) {
    const qint64 id = AddOldProfile("Ann", {"MatchKey_FTDNA"}, {"F1"});
    const qint64 known = AddRelative("Ann S", 2, "F1");
    // The order of the two steps shows in the result. The key F1 stands only in the old column at
    // first, so looking for the relative before the upgrade would find no key and leave the
    // profile without Ann S.
    window->LoadProfileNames();
    EXPECT_EQ(ProfileKeys(id), QStringList({"FTDNA:F1"}));
    EXPECT_EQ(ProfileRelative(id), known);
    // The profile object held by the window must carry the new relative too, not just the row in
    // the database.
    EXPECT_EQ(window->CurrentProfile()->RelativeId, known);

    // Clears the writes of the first load, so that the count below belongs to the second load
    // alone.
    App::db->Execute("DELETE FROM ProfileWrites");
    window->LoadProfileNames();
    EXPECT_EQ(Count("SELECT count(*) AS n FROM ProfileWrites"), 0)
        << "a profile that names its person is not written again";
}

}  // namespace
