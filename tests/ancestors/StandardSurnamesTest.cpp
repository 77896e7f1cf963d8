/*
 * Checks how standard surnames spread along male lines, where each step from n to 2n is a father.
 * StandardizeSurnames works through a whole profile, and UpdateStdName carries one edited name
 * upward from a given row. Both work with the surname dictionary shared through App::MySurnames
 * and Globals::ToStdSurname, so what one row teaches it affects the rows handled later. Failures
 * and notices are read from the platform object's messages.
 */
#include <gtest/gtest.h>

#include "ancestors/StandardSurnames.h"
#include "ancestors/TreeFixture.h"
#include "common/Surnames.h"

namespace {

// Reads single columns back by the person's number; a number that is present twice for a profile
// would make the answer ambiguous.
class StandardSurnamesTest : public TreeFixture {
  protected:
    static QString Standard(qint64 seq, qint64 profileId = 1) {
        return Column("StandardSurname", seq, profileId);
    }
    static QString Group(qint64 seq) { return Column("GrpName", seq); }
};

// Numbers 1, 2 and 4 form one line and take "Smith" from 1, and 3 and 6 form another and take
// "Brown". An odd number above 1 is a mother and starts a line of her own, which is why 7 does not
// get Brown from 3.
TEST_F(StandardSurnamesTest, TheMaleLineTakesTheLowestMembersNameAndVariantsAreLearnedInThePass) {
    AddPerson(1, "Smith");
    AddPerson(2, "Smyth");  // a variant: learned as Smith
    AddPerson(4, "Jones");  // unlike his child's, still takes it
    AddPerson(3, "Brown");
    AddPerson(6, "Browne");
    AddPerson(7, "Smyth");   // a mother further up: already knows Smyth
    AddPerson(16, "Green");  // his child 8 is missing: the line starts again
    AddPerson(32, "Grun");
    AddPerson(5, "Taylor", {}, {}, 2);  // another profile's tree
    StandardSurnames::StandardizeSurnames(1);
    const QList<std::pair<qint64, QString>> expected = {{1, "Smith"},  {2, "Smith"}, {4, "Smith"},
                                                        {3, "Brown"},  {6, "Brown"}, {7, "Smith"},
                                                        {16, "Green"}, {32, "Green"}};
    for (const auto& [seq, standard] : expected) EXPECT_EQ(Standard(seq), standard) << seq;
    EXPECT_EQ(Standard(5, 2), "");
    EXPECT_EQ(Globals::ToStdSurname("smyth"), "Smith");
    // The table was written at the end of the pass with every learned pair.
    EXPECT_EQ(Read("SELECT Alternate_List FROM Surnames WHERE Surname = 'Smith'").toString(),
              "Jones, Smith, Smyth");
    EXPECT_EQ(Read("SELECT Alternate_List FROM Surnames WHERE Surname = 'Green'").toString(),
              "Green, Grun");
    EXPECT_TRUE(platform.messages.isEmpty());
}

// The stale standard name is cleared and not left standing. Since such a surname offers nothing to
// pass on, the father starts with his own name, Doe, and the placeholder is not learned by the
// dictionary.
TEST_F(StandardSurnamesTest, SurnamesThatCleanToNothingGetNoStandardAndAreNotPassedUp) {
    for (const char* surname : {"_____", "lnu", "LNU", "unknown", "Private", "?"}) {
        SCOPED_TRACE(surname);
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        AddPerson(1, surname, "Stale");
        AddPerson(2, "Doe");
        StandardSurnames::StandardizeSurnames(1);
        EXPECT_EQ(Standard(1), "");
        EXPECT_EQ(Standard(2), "Doe");
        EXPECT_FALSE(App::MySurnames.contains(surname));
    }
    // A dictionary entry whose standard surname is "LNU" is no standard surname.
    App::MySurnames.tryInsert("Nemo", "LNU");
    App::db->Execute("DELETE FROM ProfileAhnentafel");
    AddPerson(1, "Nemo");
    AddPerson(2, "Doe");
    StandardSurnames::StandardizeSurnames(1);
    EXPECT_EQ(Standard(1), "LNU");  // the second lookup gives the dictionary's text again
    EXPECT_EQ(Standard(2), "Doe");
}

// Rows exist only for profile 2 at first, so a pass over profile 1 must leave the Surnames table
// unwritten too. In the second half both rows keep "Old", and the error ends as one message
// instead of an exception.
TEST_F(StandardSurnamesTest, AProfileWithoutRowsChangesNothingAndAFailedPassRollsBack) {
    AddPerson(1, "Smith", "Old", {}, 2);
    StandardSurnames::StandardizeSurnames(1);
    EXPECT_EQ(Standard(1, 2), "Old");
    EXPECT_EQ(Count("Surnames"), 0);

    AddPerson(1, "Smith", "Old");
    AddPerson(2, "Smyth", "Old");
    RefuseWrites("ProfileAhnentafel");
    StandardSurnames::StandardizeSurnames(1);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith(" Database Error: "));
    EXPECT_EQ(Standard(1), "Old");
    EXPECT_EQ(Standard(2), "Old");
}

// The edit starts at 3 and climbs to 6 and 12. It does not turn to 7, the mother of 3, nor down to
// 1.
TEST_F(StandardSurnamesTest, AnEditedStandardSurnameClimbsTheMaleLineAndRenamesItsGroups) {
    AddPerson(1, "Smith", "Smith", "Smith-Jones");
    AddPerson(2, "Smith", "Smith", "Smith-Unknown");
    const qint64 mother = AddPerson(3, "Jones", "Jones", "jones-Brown");
    AddPerson(6, "Jones", "Jones", "Jones-Unknown");
    AddPerson(12, "Jones", "Jones");
    AddPerson(7, "Brown", "Brown");
    AddPerson(6, "Jones", "Jones", {}, 2);  // the same number in another profile
    ASSERT_TRUE(StandardSurnames::UpdateStdName(mother, "Johns"));
    EXPECT_EQ(
        platform.messages,
        QStringList({"This will set the Standard Name for this Ancestor and earlier Ancestors"}));
    for (const qint64 seq : {3, 6, 12}) EXPECT_EQ(Standard(seq), "Johns") << seq;
    for (const qint64 seq : {1, 2}) EXPECT_EQ(Standard(seq), "Smith") << seq;
    EXPECT_EQ(Standard(7), "Brown");
    EXPECT_EQ(Standard(6, 2), "Jones");
    // The first "Jones", found in any letter case, is replaced.
    EXPECT_EQ(Group(3), "Johns-Brown");
    EXPECT_EQ(Group(6), "Johns-Unknown");
    // This group name contains "Jones" as well, but its row is outside the climbed line, so it
    // stays.
    EXPECT_EQ(Group(1), "Smith-Jones");
    // The renamed group must also be present in GroupNames, which did not receive it from the
    // fixture rows.
    EXPECT_EQ(Count("GroupNames", "GroupName = 'Johns-Brown'"), 1);
    EXPECT_EQ(Globals::ToStdSurname("Johns"), "Johns");
    EXPECT_TRUE(platform.questions.isEmpty());
}

// The return value tells whether anything changed. A name that differs only in letter case counts
// as the same, also for letters such as Ø, and the stored text then keeps its old form. Number 0
// is its own father, since twice 0 is 0, so the climb must stop there or it would run forever.
TEST_F(StandardSurnamesTest, AnEditedStandardSurnameStopsWhereTheLineOrTheChangeEnds) {
    struct Case {
        const char* what;
        qint64 seq;
        QString stored;
        QString typed;
        bool changes;
    };
    const QList<Case> cases = {
        {"top of its line", 4, "Smith", "Smythe", true},
        {"letter case only", 4, "Smith", "SMITH", false},
        {"letters beyond ASCII, other case", 4, "Øster", "ØSTER", false},
        {"nothing stored yet", 4, "", "Smythe", true},
        {"number 0, its own father's number", 0, "Smith", "Smythe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        // Number 2 is the child of 4 and has the same surname, which shows that an edit does not
        // spread downward.
        AddPerson(2, "Smith", "Smith", "Smith-Unknown");
        const qint64 id = AddPerson(c.seq, "Smith", c.stored, "Smith-Doe");
        EXPECT_EQ(StandardSurnames::UpdateStdName(id, c.typed), c.changes);
        EXPECT_EQ(Standard(c.seq), c.changes ? c.typed : c.stored);
        // Without an old name there is nothing to replace in the group name.
        EXPECT_EQ(Group(c.seq), c.changes && !c.stored.isEmpty() ? "Smythe-Doe" : "Smith-Doe");
        if (c.seq != 2) {
            EXPECT_EQ(Standard(2), "Smith");
        }
    }
    EXPECT_FALSE(StandardSurnames::UpdateStdName(98765, "Smith"));  // no such row
}

}  // namespace
