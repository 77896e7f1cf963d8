/*
 * Checks the saving of a form that names one relative, its key at a source, and a table of
 * relatives in common with it. A save first settles which relative is meant, then stores its key
 * and its link to the current profile, and finally adds a pair in Triangulations with Chr 0 for
 * each partner not yet related. It ends as Saved or Stopped; a stopped save must leave the stored
 * rows unchanged. The fixture's platform object records messages and questions and supplies the
 * answers.
 */
#include <functional>

#include "common/RecordFixture.h"
#include "common/Relationships.h"
#include "relatives/RelativeICWSave.h"

namespace {

constexpr qint64 kSource = 2;
constexpr qint64 kOtherSource = 3;
constexpr qint64 kKay = 57;
constexpr qint64 kLee = 58;

// Relative 57 "Kay" holds key K57 at the source and a link to profile 1;
// relative 58 "Lee" holds key K58 and has no link.
class RelativeICWSaveTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // Kay has an empty family group and Lee a filled one, because a save may fill an empty
        // group but must keep an existing one.
        Add("Relatives", {{"Id", kKay}, {"Relative_Name", "Kay"}, {"FamilyGroup", ""}});
        Add("Relatives", {{"Id", kLee}, {"Relative_Name", "Lee"}, {"FamilyGroup", "Smith"}});
        AddKey(kKay, kSource, "K57");
        AddKey(kLee, kSource, "K58");
        // None of these values is a default, so a test can tell a kept value from one that was
        // written again.
        Add("RelativeToProfile", {{"ProfileId", 1},
                                  {"RelativeId", kKay},
                                  {"DNA_Shared", 80.25},
                                  {"Segments", 5},
                                  {"Relationship", "3rd Cousin"},
                                  {"Side", "P"}});
    }
    // The name "stored" is a marker: it is still there after a save that did not touch the key.
    static void AddKey(qint64 relativeId, qint64 source, const QString& key) {
        Add("MatchKeys", {{"RelativeId", relativeId},
                          {"MatchSource", source},
                          {"MatchKey", key},
                          {"MatchName", "stored"}});
    }
    // The cM total and the segments stay unset, which means the user left these fields empty;
    // tests that need them set them afterwards.
    static ICWForm Form(qint64 id, const QString& key, QVector<ICWEntry> icws = {}) {
        ICWForm form;
        form.relativeId = id;
        form.source = kSource;
        form.name = "Form Name";
        form.key = key;
        form.icws = std::move(icws);
        return form;
    }
    // Gives 0 when no key matches at this source, since an empty QVariant converts to 0; the tests
    // use that to show a relative was not created.
    static qint64 KeyOwner(const QString& key) {
        return Read("SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ?",
                    {key, kSource})
            .toLongLong();
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement; the
    // callers pass fixed names. A missing row and a NULL column both come back as an empty
    // QVariant.
    static QVariant Link(qint64 relativeId, const QString& column) {
        return Read(
            "SELECT " + column + " FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = 1",
            {relativeId});
    }
    // Chr 0 marks a pair that comes from a list of relatives in common and not from a segment. The
    // relative may stand on either side of the pair.
    static qint64 Pairs(qint64 relativeId) {
        return Count("Triangulations", "Chr = 0 AND (RelativeId1 = ? OR RelativeId2 = ?)",
                     {relativeId, relativeId});
    }
};

// Saves that stop leave the database exactly as it was.
TEST_F(RelativeICWSaveTest, StoppedSavesWriteNothing) {
    struct Case {
        const char* name;
        ICWForm form;
        std::function<void()> prepare;
        QStringList messages;
        int questions;
    };
    const QVector<ICWEntry> one{{"Nia", "N1", "45", "3", "Yes"}};
    // Kay has no key at the other source, so a blank one cannot fall back on a stored key either.
    ICWForm blankExisting = Form(kKay, "", one);
    blankExisting.source = kOtherSource;
    // Relative id -1 stands for a new relative. For it a key in use leads to a question, as the
    // relatives in common could go to the key's owner; for an existing relative the same clash is
    // an error.
    const Case cases[] = {
        {"blank key of a new relative", Form(-1, "   ", one), {}, {"Invalid Relative Key"}, 0},
        {"blank key of an existing relative", blankExisting, {}, {"Invalid Relative Key"}, 0},
        {"key in use, answered No", Form(-1, "K57", one), {}, {}, 1},
        {"key of another relative",
         Form(kKay, "K58", one),
         {},
         {"This Relative Key is already in use."},
         0},
        {"the writer stores no new relative",
         Form(-1, "NEW", one),
         [] { App::Options.ImportAddRelatives = false; },
         {"Relative not added: New Relative Skipped"},
         0},
        {"no current profile",
         Form(kKay, "K57", one),
         [this] { main.currentProfile.reset(); },
         {"No profile selected"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may switch off an option or clear the profile, so the state is restored each time
        // and no case depends on the one before.
        App::Options = UserOptions();
        main.currentProfile = 1;
        platform.messages.clear();
        platform.questions.clear();
        // An empty std::function throws when it is called, and several cases leave it empty.
        if (c.prepare) c.prepare();
        const int changesBefore = int(Count("MatchKeys") + Count("Relatives") +
                                      Count("RelativeToProfile") + Count("Triangulations"));
        RelativeICWSave save(c.form);
        EXPECT_EQ(save.Save(), RelativeICWSave::Outcome::Stopped);
        EXPECT_EQ(platform.messages, c.messages);
        EXPECT_EQ(platform.questions.size(), c.questions);
        EXPECT_EQ(Count("MatchKeys") + Count("Relatives") + Count("RelativeToProfile") +
                      Count("Triangulations"),
                  changesBefore);
        // Row counts do not show a changed value, so the key name and the cM total are compared as
        // well.
        EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys WHERE MatchKey = 'K58'").toString(),
                  "stored");
        EXPECT_EQ(Link(kKay, "DNA_Shared").toDouble(), 80.25);
    }
}

TEST_F(RelativeICWSaveTest, AKeyInUseAnsweredYesAddsTheICWsToItsRelative) {
    // Supplies the Yes to the question; the case above that is answered No leaves this list empty.
    platform.answers = {Platform::Answer::Action};
    // The form asks for a new relative, but K57 belongs to Kay. After the Yes the save continues
    // with Kay's id, and the form's name does not replace hers.
    ICWForm form = Form(-1, "K57", {{"Nia", "N1", "45", "3", "Yes"}});
    // Only the segments are entered, so just this one of the stored totals changes.
    form.segments = 9;
    RelativeICWSave save(form);
    ASSERT_EQ(save.Save(), RelativeICWSave::Outcome::Saved);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].title, "Relative Exists");
    EXPECT_EQ(platform.questions[0].explanation, "Add the ICWs to Kay?");
    EXPECT_EQ(save.Id, kKay);
    EXPECT_EQ(save.Added, 1);
    EXPECT_EQ(Read("SELECT Relative_Name FROM Relatives WHERE Id = ?", {kKay}).toString(), "Kay");
    EXPECT_EQ(Link(kKay, "DNA_Shared").toDouble(), 80.25) << "an empty cM field keeps the total";
    EXPECT_EQ(Link(kKay, "Segments").toLongLong(), 9);
    EXPECT_EQ(Link(kKay, "Relationship").toString(), "3rd Cousin");
    EXPECT_EQ(Link(kKay, "Side").toString(), "P");

    // A "Yes" in the last column gives the new partner status 9 and sets the hint; with "No" the
    // status is 0, as a later test shows.
    const qint64 nia = KeyOwner("N1");
    ASSERT_GT(nia, 0);
    EXPECT_EQ(Read("SELECT Status FROM Relatives WHERE Id = ?", {nia}).toLongLong(), 9);
    EXPECT_EQ(Read("SELECT hasAncestryHint FROM Relatives WHERE Id = ?", {nia}).toLongLong(), 1);
    EXPECT_EQ(Link(nia, "DNA_Shared").toDouble(), 45);
    EXPECT_EQ(Link(nia, "Segments").toLongLong(), 3);
    EXPECT_EQ(Count("Triangulations",
                    "RelativeId1 = ? AND RelativeId2 = ? AND Chr = 0 AND "
                    "MatchSource = ?",
                    {kKay, nia, kSource}),
              1);
}

TEST_F(RelativeICWSaveTest, ANewRelativeGetsItsKeyLinkAndEnteredTotals) {
    ICWForm form = Form(-1, "NEW1");
    // An empty name is not an error, unlike an empty key: the relative is stored as "Name Blank".
    form.name = "";
    form.cMs = 17.9;
    RelativeICWSave save(form);
    ASSERT_EQ(save.Save(), RelativeICWSave::Outcome::Saved);
    EXPECT_EQ(save.Id, KeyOwner("NEW1"));
    EXPECT_EQ(Read("SELECT Relative_Name FROM Relatives WHERE Id = ?", {save.Id}).toString(),
              "Name Blank");
    EXPECT_EQ(Link(save.Id, "DNA_Shared").toDouble(), 17.9);
    // Segments that were not entered are stored as 0 in a new link row.
    EXPECT_EQ(Link(save.Id, "Segments").toLongLong(), 0);
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = ?", {save.Id}), 1);
    EXPECT_EQ(save.Added, 0);
    EXPECT_TRUE(platform.questions.isEmpty());

    // Keys are compared exactly: k57 is not K57.
    RelativeICWSave lower(Form(-1, "k57"));
    ASSERT_EQ(lower.Save(), RelativeICWSave::Outcome::Saved);
    EXPECT_NE(lower.Id, kKay);
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(RelativeICWSaveTest, AnExistingRelativesKeyIsRenamedOrAdded) {
    // The key is already Kay's, so only its name changes and no second key row appears.
    RelativeICWSave stored(Form(kKay, "K57"));
    ASSERT_EQ(stored.Save(), RelativeICWSave::Outcome::Saved);
    EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys WHERE MatchKey = 'K57'").toString(),
              "Form Name");
    EXPECT_EQ(Count("MatchKeys", "RelativeId = ?", {kKay}), 1);

    // Kay has no key at this source, so one is added, marked new and primary. The total rises to
    // 150 in the existing link row, whose relationship is not calculated again.
    ICWForm other = Form(kKay, "G57");
    other.source = kOtherSource;
    other.cMs = 150;
    RelativeICWSave added(other);
    ASSERT_EQ(added.Save(), RelativeICWSave::Outcome::Saved);
    EXPECT_EQ(Count("MatchKeys",
                    "RelativeId = ? AND MatchSource = ? AND MatchKey = 'G57' AND IsNew = 1 AND "
                    "isPrimaryKey = 1 AND MatchName = 'Form Name'",
                    {kKay, kOtherSource}),
              1);
    EXPECT_EQ(Link(kKay, "DNA_Shared").toDouble(), 150);
    EXPECT_EQ(Link(kKay, "Relationship").toString(), "3rd Cousin") << "a stored link keeps it";
}

TEST_F(RelativeICWSaveTest, ANewLinkRowTakesTheRelationshipOfItsCMs) {
    struct Case {
        std::optional<double> cMs;
        QVariant relationship;
    };
    for (const Case& c : {Case{std::nullopt, QVariant()}, Case{17.9, "Distant Cousin"}}) {
        // The row left by the previous pass would turn the next save into an update, and the
        // relationship is calculated only when the row is created. Without a cM value it stays
        // NULL.
        App::db->Execute("DELETE FROM RelativeToProfile WHERE RelativeId = ?", {kLee});
        ICWForm form = Form(kLee, "K58");
        form.cMs = c.cMs;
        RelativeICWSave save(form);
        ASSERT_EQ(save.Save(), RelativeICWSave::Outcome::Saved);
        EXPECT_EQ(Link(kLee, "Relationship"), c.relationship);
        // A link made for the form's own relative starts with side "?", while one made for a
        // relative in common starts with an empty side.
        EXPECT_EQ(Link(kLee, "Side").toString(), "?");
        EXPECT_EQ(Link(kLee, "Shared_23andMe_Status").toLongLong(), 0);
    }
}

TEST_F(RelativeICWSaveTest, ICWRowsAddOnePairPerNewPartner) {
    const qint64 known = Add("Relatives", {{"Relative_Name", "Known"}, {"FamilyGroup", ""}});
    AddKey(known, kSource, "KN");
    const qint64 triangulated = Add("Relatives", {{"Relative_Name", "Tri"}});
    AddKey(triangulated, kSource, "TR");
    // Tri is already related to Kay through a segment on chromosome 5, with Kay as the second of
    // the pair. That is enough to skip the row: no Chr 0 pair is added and no hint is set.
    Add("Triangulations",
        {{"RelativeId1", triangulated}, {"RelativeId2", kKay}, {"Chr", 5}, {"MatchSource", 2}});
    RelativeICWSave save(Form(kKay, "K57",
                              {
                                  {"Kay", "K57", "", "", "Yes"},         // the relative itself
                                  {"Nia", "N1", "1,234", "3.9", "No"},   // new
                                  {"Nia again", "N1", "9", "9", "Yes"},  // the same new key
                                  {"", "X1", "", "", "Yes"},             // no name
                                  {"No Key", "", "", "", "Yes"},         // no key
                                  {"Known", "KN", "99", "9", "Yes"},
                                  {"Lee", "K58", "", "", "Yes"},  // keeps its group
                                  {"Tri", "TR", "", "", "No"},    // already related
                                  {"Lower", "kn", "", "", "No"},  // a new key: letter case counts
                              }));
    ASSERT_EQ(save.Save(), RelativeICWSave::Outcome::Saved);
    const qint64 nia = KeyOwner("N1");
    // Nine rows lead to four pairs. Kay herself, the repeated N1, the row without a name, the row
    // without a key and Tri add nothing.
    EXPECT_EQ(save.Added, 4) << "Nia, Known, Lee and Lower";
    EXPECT_EQ(Pairs(kKay), 4);
    EXPECT_EQ(Count("Relatives", "Relative_Name LIKE 'Nia%'"), 1);
    // The totals are read as whole numbers from their leading digits: "1,234" gives 1 and "3.9"
    // gives 3.
    EXPECT_EQ(Link(nia, "DNA_Shared").toDouble(), 1);
    EXPECT_EQ(Link(nia, "Segments").toLongLong(), 3);
    EXPECT_EQ(Read("SELECT Status FROM Relatives WHERE Id = ?", {nia}).toLongLong(), 0);
    EXPECT_EQ(Count("MatchKeys", "MatchKey IN ('X1', '')"), 0);
    // An empty family group becomes "Hint" when the row says "Yes"; Lee's "Smith" is kept below,
    // and both get the hint flag.
    EXPECT_EQ(
        Read("SELECT FamilyGroup || '/' || hasAncestryHint FROM Relatives WHERE Id = ?", {known})
            .toString(),
        "Hint/1");
    EXPECT_EQ(Read("SELECT Relative_Name FROM Relatives WHERE Id = ?", {known}).toString(),
              "Known");
    EXPECT_EQ(Link(known, "DNA_Shared"), QVariant()) << "a known relative's totals are not used";
    EXPECT_EQ(
        Read("SELECT FamilyGroup || '/' || hasAncestryHint FROM Relatives WHERE Id = ?", {kLee})
            .toString(),
        "Smith/1");
    // The column was not set for Tri, so ifnull reads a missing value as 0.
    EXPECT_EQ(Read("SELECT ifnull(hasAncestryHint, 0) FROM Relatives WHERE Id = ?", {triangulated})
                  .toLongLong(),
              0);
    EXPECT_EQ(Count("Triangulations", "Chr = 0 AND (RelativeId1 = ? OR RelativeId2 = ?)",
                    {triangulated, triangulated}),
              0);
}

TEST_F(RelativeICWSaveTest, StoredPairsEitherWayRoundAreNotRepeated) {
    const qint64 known = Add("Relatives", {{"Relative_Name", "Known"}});
    AddKey(known, kSource, "KN");
    // One stored pair has Kay second and the other has her first; both must be found before new
    // pairs are written. N1 and K58 are also repeated within the form, so partners handled earlier
    // in the same save have to count as well.
    Add("Triangulations", {{"RelativeId1", kLee}, {"RelativeId2", kKay}, {"Chr", 0}});
    Add("Triangulations", {{"RelativeId1", kKay}, {"RelativeId2", known}, {"Chr", 0}});
    RelativeICWSave save(Form(kKay, "K57",
                              {
                                  {"Lee", "K58", "", "", "No"},
                                  {"Nia", "N1", "45", "3", "Yes"},
                                  {"Known", "KN", "", "", "No"},
                                  {"Nia again", "N1", "", "", "No"},
                                  {"Lee again", "K58", "", "", "No"},
                              }));
    ASSERT_EQ(save.Save(), RelativeICWSave::Outcome::Saved);
    EXPECT_EQ(save.Added, 1);
    const qint64 nia = KeyOwner("N1");
    for (const qint64 partner : {kLee, known, nia}) {
        SCOPED_TRACE(partner);
        // The numbered parameters let each id be bound once and used on both sides of the
        // comparison.
        EXPECT_EQ(Count("Triangulations",
                        "(RelativeId1 = ?1 AND RelativeId2 = ?2) OR (RelativeId1 = ?2 AND "
                        "RelativeId2 = ?1)",
                        {kKay, partner}),
                  1);
    }
}

TEST_F(RelativeICWSaveTest, ANewICWRelativeGetsOneRowOfEachKind) {
    RelativeICWSave save(Form(kKay, "K57", {{"Nia", "N1", "45", "3", "Yes"}}));
    ASSERT_EQ(save.Save(), RelativeICWSave::Outcome::Saved);
    const qint64 nia = KeyOwner("N1");
    ASSERT_GT(nia, 0);
    // The first count checks the content of the row; the one after it shows that no other key row
    // was added beside it.
    EXPECT_EQ(Count("MatchKeys",
                    "RelativeId = ? AND MatchSource = ? AND IsNew = 1 AND "
                    "isPrimaryKey = 1 AND MatchName = 'Nia'",
                    {nia, kSource}),
              1);
    EXPECT_EQ(Count("MatchKeys", "RelativeId = ?", {nia}), 1);
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = ?", {nia}), 1);
    EXPECT_EQ(Link(nia, "Side").toString(), "");
    EXPECT_EQ(Link(nia, "Relationship").toString(), Globals::CalcRelationship(45));
    EXPECT_EQ(Count("RelativeLinks", "RelativeId = ?", {nia}), 1);
    // The link row holds the bare key N1, not a full address.
    EXPECT_EQ(Count("RelativeLinks",
                    "RelativeId = ? AND ProfileId = 1 AND Data_Source = ? AND "
                    "The_URL = 'N1' AND Type_URL = 'Profile'",
                    {nia, kSource}),
              1);
    EXPECT_EQ(Read("SELECT Status || '/' || hasAncestryHint FROM Relatives WHERE Id = ?", {nia})
                  .toString(),
              "9/1");
}

TEST_F(RelativeICWSaveTest, WithoutAddingRelativesOnlyKnownICWsArePaired) {
    // With this option off, an unknown relative in common is passed over and the save goes on.
    // When the form's own relative is the new one, the same option stops the save.
    App::Options.ImportAddRelatives = false;
    RelativeICWSave save(
        Form(kKay, "K57", {{"Nia", "N1", "45", "3", "No"}, {"Lee", "K58", "", "", "No"}}));
    ASSERT_EQ(save.Save(), RelativeICWSave::Outcome::Saved);
    EXPECT_EQ(save.Added, 1);
    EXPECT_EQ(KeyOwner("N1"), 0);
    EXPECT_EQ(Count("Relatives", "Relative_Name = 'Nia'"), 0);
    EXPECT_EQ(Pairs(kLee), 1);
}

TEST_F(RelativeICWSaveTest, ADatabaseErrorRollsTheWholeSaveBack) {
    // The pair cannot be written, but Nia, her key, the renamed K57 and the 99 cM belong to the
    // same transaction, so all of them must be undone.
    RefuseWrites("Triangulations");
    ICWForm form = Form(kKay, "K57", {{"Nia", "N1", "45", "3", "Yes"}});
    form.cMs = 99;
    RelativeICWSave save(form);
    EXPECT_EQ(save.Save(), RelativeICWSave::Outcome::Stopped);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].contains("Database Error: "))
        << platform.messages[0].toStdString();
    // The count has to return to 0 as well, or the caller would report pairs that are no longer
    // stored.
    EXPECT_EQ(save.Added, 0);
    EXPECT_EQ(KeyOwner("N1"), 0) << "the new ICW relative is gone again";
    EXPECT_EQ(Link(kKay, "DNA_Shared").toDouble(), 80.25);
    EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys WHERE MatchKey = 'K57'").toString(), "stored");
    // A transaction left open would take in the statements that follow, and the next save would
    // not start from a clear state.
    EXPECT_FALSE(App::db->InTransaction());
}

}  // namespace
