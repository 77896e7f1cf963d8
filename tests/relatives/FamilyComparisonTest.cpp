/*
 * Tests how a relative's surnames and family summary are compared with a profile's own tree. The
 * fixture fills three tables: the surnames a profile lists, its tree rows with generation and
 * side, and a dictionary of alternate spellings. CommonSurnames picks the listed names out of a
 * free text, and PossibleConnections follows a name through the dictionary to the tree rows of its
 * spellings. The remaining tests cover helpers that work on plain values and need no rows.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "common/RecordFixture.h"
#include "relatives/FamilyComparison.h"

namespace {

// Profile 1's tree: Brown (paternal first, then maternal), Jones (maternal),
// Zed (neither side), SMITH and Smyth spellings, MÜLLER (maternal); the
// dictionary knows Smith/Smyth and Müller.
class FamilyComparisonTest : public RecordFixture {
  protected:
    // The order of the tree rows matters: the paternal Brown goes in before the maternal one and
    // so gets the lower Id, which later decides the side of that surname.
    void SetUp() override {
        RecordFixture::SetUp();
        for (const char* surname : {"Brown", "Jones", "Smith", "Zed", "Müller"})
            Add("ProfileSurnames", {{"ProfileId", 1}, {"Surname", surname}});
        Tree("Brown", "Ann Brown", 3, true, false);
        Tree("Jones", "Bo Jones", 2, false, true);
        Tree("Brown", "Cy Brown", 4, false, true);
        Tree("Zed", "Di Zed", 5, false, false);
        Tree("Smyth", "Ed Smyth", 10, true, false);
        Tree("SMITH", "Fay Smith", 2, false, true);
        Tree("Smith", "Gus Smith", 3, true, false);
        Tree("MÜLLER", "Hal Müller", 4, false, true);
        // This row would come first in a list of Smith connections, being of generation 1, if the
        // profile were not taken into account.
        Add("ProfileAhnentafel",
            {{"ProfileId", 2}, {"Surname", "Smith"}, {"Name", "Other Smith"}, {"Generation", 1}});
        // The list names Smith itself again, so a spelling can turn up twice without its
        // connections being repeated.
        Add("Surnames", {{"Surname", "Smith"}, {"Alternate_List", "Smyth, Smith"}});
        Add("Surnames", {{"Surname", "Müller"}, {"Alternate_List", "Müller"}});
        // Comes last, so that it loads the rows added above.
        App::LoadMySurnames();
    }
    static void Tree(const char* surname, const char* name, qint64 generation, bool paternal,
                     bool maternal) {
        Add("ProfileAhnentafel", {{"ProfileId", 1},
                                  {"Surname", surname},
                                  {"Name", name},
                                  {"Generation", generation},
                                  {"isPaternal", paternal},
                                  {"isMaternal", maternal}});
    }
    // Keeps the order of the connections, so comparing the names checks the sorting as well.
    static QStringList Names(const QVector<FamilyComparison::Connection>& connections) {
        QStringList names;
        for (const auto& each : connections) names.append(each.name);
        return names;
    }
};

TEST_F(FamilyComparisonTest, SurnamesInCommonSplitAtCommasOnlyAndKeepRepeats) {
    struct Case {
        const char* text;
        bool paternal;
        bool maternal;
        // The names expected back, in the spelling and order of the result: " brown ,smith,,jones"
        // gives Brown, Jones, Smith. Blanks around a name and empty parts are dropped.
        QStringList listed;
    };
    // With both flags set the side does not matter; with one set, the surname has to lie on that
    // side of the tree. "Brown; Jones" has no comma, so it is looked up as one name and matches
    // nothing.
    const Case cases[] = {
        {" brown ,smith,,jones", true, true, {"Brown", "Jones", "Smith"}},
        {"Jones, jones", true, true, {"Jones", "Jones"}},
        {"Brown; Jones", true, true, {}},
        {",", true, true, {}},
        // A spelling of a profile surname counts for all, not for a side.
        {"Smyth", true, true, {"Smyth"}},
        {"Smyth", true, false, {"Smyth"}},
        {"Smyth", false, true, {}},
        // The lowest-Id tree row decides the side.
        {"Brown", true, false, {"Brown"}},
        {"Brown", false, true, {}},
        {"Jones", false, true, {"Jones"}},
        {"Jones", true, false, {}},
        {"Zed", true, false, {}},
        {"Zed", false, true, {}},
        {"müller", false, true, {"Müller"}},
        {"Nobody", true, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FamilyComparison::CommonSurnames(c.text, 1, c.paternal, c.maternal), c.listed)
            << c.text << " " << c.paternal << c.maternal;
}

TEST_F(FamilyComparisonTest, AnotherProfileHasNoneOfTheseSurnames) {
    // Both names belong to profile 1, so the same text finds nothing for profile 2.
    EXPECT_TRUE(FamilyComparison::CommonSurnames("Brown, Jones", 2, true, true).isEmpty());
}

TEST_F(FamilyComparisonTest, ConnectionsMergeTheSpellingsOfTheProfileAlone) {
    const auto connections = FamilyComparison::PossibleConnections("Smyth", 1);
    // Smyth leads through the dictionary to the rows spelt SMITH, Smith and Smyth, sorted by
    // generation 2, 3 and 10. Sorted as text, 10 would come first.
    EXPECT_EQ(Names(connections), QStringList({"Fay Smith", "Gus Smith", "Ed Smyth"}));
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(connections.size(), 3);
    EXPECT_EQ(connections[0].generation, 2);
    EXPECT_FALSE(connections[0].isPaternal);
    EXPECT_TRUE(connections[2].isPaternal);
    // The tree holds MÜLLER, so the match has to ignore case beyond ASCII, which SQLite's built-in
    // comparison does not do.
    EXPECT_EQ(Names(FamilyComparison::PossibleConnections("müller", 1)),
              QStringList({"Hal Müller"}));
}

TEST_F(FamilyComparisonTest, NoDictionaryRowGivesNoConnections) {
    // Brown has two tree rows, but connections are reached through the dictionary, which does not
    // list that name.
    EXPECT_TRUE(FamilyComparison::PossibleConnections("Brown", 1).isEmpty());
}

TEST_F(FamilyComparisonTest, SummaryLinesSplitAtAnyLineEndWithoutResidences) {
    // The line with a dash before "residence" is left out, while "Residence x" stays. The pair
    // \r\n leaves no empty line behind, and a lone \r ends a line too.
    EXPECT_EQ(FamilyComparison::SummaryLines("Born 1850\r\n- residence 1860\nResidence x\rDied"),
              QStringList({"Born 1850", "Residence x", "Died"}));
}

TEST_F(FamilyComparisonTest, AncestorRowsAndYears) {
    // The bare word stands for a hidden person and is not listed, but a name that merely starts
    // with it is. An ancestor also needs both a name and a surname.
    EXPECT_FALSE(FamilyComparison::isListedAncestor("PRIVATE", "Smith"));
    EXPECT_TRUE(FamilyComparison::isListedAncestor("Private Smith", "Smith"));
    EXPECT_FALSE(FamilyComparison::isListedAncestor("", "Smith"));
    EXPECT_FALSE(FamilyComparison::isListedAncestor("Ann", ""));
    // Zero and -1 both stand for an unknown year and leave the cell empty.
    for (qint64 year : {0, -1}) EXPECT_EQ(FamilyComparison::YearCell(year), "");
    EXPECT_EQ(FamilyComparison::YearCell(1850), "1850");
}

}  // namespace
