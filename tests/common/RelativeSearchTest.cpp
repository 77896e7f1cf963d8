/*
 * Specifies Globals::SearchResults, which takes a kind of search, a text of terms separated by
 * semicolons, a mode and optionally the ids found so far. With the mode true, relatives must meet
 * all terms and the previous result is narrowed; with false, new hits are appended to it. The
 * expected lists are compared in order, so the order of ids is part of the contract. A last test
 * covers MultiMatch, which works on plain id lists.
 */
#include "RecordFixture.h"
#include "common/RelativeSearch.h"

namespace {

using IdList = QVector<qint64>;

class RelativeSearchTest : public RecordFixture {
  protected:
    // Fills a single column besides the id, so that a hit can come from that column alone.
    static qint64 AddRelative(qint64 id, const QString& column, const QVariant& value) {
        return Add("Relatives", {{"Id", id}, {column, value}});
    }
};

TEST_F(RelativeSearchTest, TermsAreSplitAtSemicolonsAndMatchAnywhereWithoutCase) {
    AddRelative(1, "Relative_Name", "Anna Smith");
    AddRelative(2, "Relative_Name", "Anna Goldsmith");
    AddRelative(3, "Relative_Name", "Smithson Jones");
    AddRelative(4, "Relative_Name", "Bo Smyth");
    AddRelative(5, "Relative_Name", "Pat O'Brien");
    AddRelative(6, "Relative_Name", "");
    AddRelative(7, "Relative_Name", QVariant());
    AddRelative(8, "Relative_Name", " Jones");
    AddRelative(9, "Relative_Name", "Sm_th 50% Lee");
    // Names here contain "_" and "%" as ordinary characters, so the cases can tell a literal match
    // from a wildcard.
    const struct {
        QString terms;
        bool matchAll;
        IdList found;
    } cases[] =
        {
            {"SMITH", true, {1, 2, 3}},
            {"smith%", true, {3}},
            {"%smith", true, {1, 2}},
            {"sm_th", true, {9}},  // "_" is no wildcard
            {"sm_th%", true, {9}},
            {"%50%", true, {9}},
            {"o'brien", true, {5}},
            {"anna;smith", true, {1, 2}},  // all terms
            {"anna; smith", true, {1, 2}},
            {"smith;  jones", true, {3}},  // the second term keeps one leading blank
            {"%", true, {1, 2, 3, 4, 5, 6, 8, 9}},
            {" ", true, {1, 2, 3, 4, 5, 8, 9}},
            {"nobody", true, {}},
            // Empty terms are dropped: they would find everybody.
            {"anna;", false, {1, 2}},
            {"bo;;anna", false, {4, 1, 2}},
            {";", false, {}},
            {"; ;", true, {}},
            {"anna;", true, {1, 2}},
            // A NUL inside a term is dropped; a term of NULs only is none.
            {QString::fromLatin1("sm\0ith", 6), true, {1, 2, 3}},
            {QString::fromLatin1("anna;\0;smith", 12), true, {1, 2}},
            {QString::fromLatin1("\0", 1), true, {}},
        };
    for (const auto& c : cases)
        EXPECT_EQ(Globals::SearchResults("Relative_Name", c.terms, c.matchAll), c.found)
            << c.terms.toStdString() << " all " << c.matchAll;
}

// Names compare by their name keys: one import's "O'Neil" is a filtering
// import's "ONeil", in the relatives' names, their contacts and their trees.
TEST_F(RelativeSearchTest, NameSearchesFindANameWhetherAnImportKeptItsApostropheOrNot) {
    AddRelative(1, "Relative_Name", "Patrick O'Neil");
    AddRelative(2, "Relative_Name", "Patrick ONeil");
    // Only the apostrophe is ignored. A blank still separates, so "O Neil" is a different name and
    // must not be found.
    AddRelative(3, "Relative_Name", "Patrick O Neil");
    AddRelative(4, "Contact_Name", "Patrick ONeil");
    AddRelative(5, "Contact_Name", "Patrick O'Neil");
    AddRelatives({6, 7});
    Add("Ahnentafel", {{"RelativeId", 6}, {"Name", "Mary ONeil"}});
    Add("Ahnentafel", {{"RelativeId", 7}, {"Name", "Mary O'Neil"}});
    // The terms cover plain text, wildcards on both sides and a prefix, since the apostrophe has
    // to be dropped from the term in each of these forms as well as from the stored name.
    for (const char* term : {"%O'Neil%", "%ONeil%", "o'neil", "oneil", "patrick o'n%"}) {
        SCOPED_TRACE(term);
        EXPECT_EQ(Globals::SearchResults("Relative_Name", term, true), IdList({1, 2}));
        EXPECT_EQ(Globals::SearchResults("Contact_Name", term, true), IdList({4, 5}));
    }
    // Each tree entry is found by both spellings, and the result names the relative, not the tree
    // row.
    EXPECT_EQ(Globals::SearchResults("Ahnentafel", "o'neil", true), IdList({6, 7}));
    EXPECT_EQ(Globals::SearchResults("Ahnentafel", "%oneil", true), IdList({6, 7}));
    // A search through one condition on Relatives finds the same.
    QVariantList values;
    // The function returns the condition and puts the texts to bind into values, so both must go
    // into the same query.
    const std::optional<QString> condition =
        Globals::RelativesCondition("Relative_Name", "%O'Neil%", values);
    ASSERT_TRUE(condition);
    QVector<qint64> found;
    for (RowSet rows = App::db->Query("SELECT Id FROM Relatives WHERE " + *condition +
                                          " ORDER BY Id",
                                      values);
         !rows.AfterLastRow(); rows.MoveToNextRow())
        found.append(rows.Integer("Id"));
    EXPECT_EQ(found, IdList({1, 2}));
}

// Entries are separated by ";" or "|" and compared whole, without case or outer blanks. So "lee"
// finds relatives 1, 2, 4 and 6, but neither "Leeds" nor "Leeson".
TEST_F(RelativeSearchTest, SurnameListsMatchWholeTrimmedEntriesOnly) {
    AddRelative(1, "Surname_List", "Fleet;Lee");
    AddRelative(2, "Surname_List", "Fleet|LEE");
    AddRelative(3, "Surname_List", "Fleet;Leeds");
    // The relative page stores lists with blanks after the separators.
    AddRelative(4, "Surname_List", "Fleet;  Lee ");
    AddRelative(5, "Surname_List", "Leeson;Smith");
    AddRelative(6, "Surname_List", " Lee|Fleet");
    EXPECT_EQ(Globals::SearchResults("Surname_List", "lee", true), IdList({1, 2, 4, 6}));
    // The kind itself is also accepted in another case.
    EXPECT_EQ(Globals::SearchResults("surname_list", "LEE", false), IdList({1, 2, 4, 6}));
    EXPECT_EQ(Globals::SearchResults("Surname_List", "leeds", false), IdList({3}));
}

// Surname terms differ from name terms: "%" and "_" have no special meaning. "lee%" finds the
// entry "Lee%" and not "Leeson", and "o_neil" does not find "OXNeil".
TEST_F(RelativeSearchTest, WildcardsInASurnameAreOrdinaryCharacters) {
    AddRelative(1, "Surname_List", "O_Neil;Lee");
    AddRelative(2, "Surname_List", "OXNeil;Lee");
    AddRelative(3, "Surname_List", "Lee%;Smith");
    AddRelative(4, "Surname_List", "Leeson;Smith");
    AddRelative(5, "Surname_List", "Back\\slash");
    const struct {
        const char* term;
        IdList found;
    } cases[] = {
        {"o_neil", {1}}, {"lee%", {3}},        {"%son", {}},
        {"lee_", {}},    {"back\\slash", {5}}, {"back%slash", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Globals::SearchResults("Surname_List", c.term, true), c.found) << c.term;
}

TEST_F(RelativeSearchTest, AllModeNeedsEveryTermAndNarrowsThePreviousResult) {
    AddRelatives({3, 7, 9});
    // Relative 9 gets the first group name only, so it must drop out as soon as "brown" is asked
    // for too.
    for (const qint64 id : {3, 9})
        Add("Ahnentafel", {{"RelativeId", id}, {"GrpName", "Smith-Jones"}});
    // Repeated rows for one term must not pass for several terms met, nor list relative 7 more
    // than once.
    for (int i = 0; i < 5; ++i) Add("Ahnentafel", {{"RelativeId", 7}, {"GrpName", "Smith-Jones"}});
    Add("Ahnentafel", {{"RelativeId", 7}, {"GrpName", "Brown-Green"}});
    Add("Ahnentafel", {{"RelativeId", 3}, {"GrpName", "Brown-Green"}});
    EXPECT_EQ(Globals::SearchResults("AhnentafelGroups", "smith;brown", true), IdList({3, 7}));
    EXPECT_EQ(Globals::SearchResults("AhnentafelGroups", "smith-jones", true), IdList({3, 7, 9}));
    const struct {
        QVector<qint64> previous;
        QString terms;
        IdList found;
    } cases[] = {
        {{7, 3}, "smith", {3, 7}},
        {{7, 3, 3}, "brown", {3, 7}},  // repeats in the previous result lose no hit
        {{7, 3}, "nobody", {}},
        {{9, 1}, "smith;brown", {}},
        {{}, "smith", {}},  // an earlier criterion that found nobody narrows to nobody
    };
    for (const auto& c : cases)
        EXPECT_EQ(Globals::SearchResults("AhnentafelGroups", c.terms, true, c.previous), c.found)
            << c.terms.toStdString();
}

TEST_F(RelativeSearchTest, AnyModeAppendsNewHitsToThePreviousResult) {
    AddRelative(9, "Contact_Email", "anna@x.org");
    AddRelative(3, "Contact_Email", "ANNA@y.org");
    AddRelative(4, "Contact_Email", "bert@x.org");
    // The previous ids keep their order and come first. Relative 3 is a hit again but is not
    // repeated, so only 9 is added.
    EXPECT_EQ(Globals::SearchResults("Contact_Email", "anna", false, IdList({7, 3})),
              IdList({7, 3, 9}));
    // Hits follow the order of the terms: 4 for "bert", then 3 and 9 for "anna".
    EXPECT_EQ(Globals::SearchResults("Contact_Email", "bert;anna", false), IdList({4, 3, 9}));
    // Without a usable term the previous result passes through unchanged.
    EXPECT_EQ(Globals::SearchResults("Contact_Email", "", false, IdList({7})), IdList({7}));
    EXPECT_EQ(Globals::SearchResults("Contact_Email", "", true), IdList());
}

// This kind ignores the mode. Narrowing {7} to the hits would give an empty list, but the expected
// result is 7 followed by the new hit 4.
TEST_F(RelativeSearchTest, ResearchNotePagesAlwaysAppend) {
    AddRelatives({4, 7});
    Add("RelativeNotes", {{"RelativeId", 4}, {"Research_Notes", "Visited the Leeds archive"}});
    // Two notes of one relative match, yet the relative is listed once.
    Add("RelativeNotes", {{"RelativeId", 4}, {"Research_Notes", "LEEDS again"}});
    EXPECT_EQ(Globals::SearchResults("RelativeNotes", "leeds", true, IdList({7})), IdList({7, 4}));
    EXPECT_EQ(Globals::SearchResults("RelativeNotes", "leeds", true), IdList({4}));
}

TEST_F(RelativeSearchTest, KindsSearchTheirOwnTables) {
    AddRelatives({2, 3, 4, 5, 6});
    Add("Ahnentafel", {{"RelativeId", 2}, {"Name", "Mary Leeds"}, {"BirthPlace", "York"}});
    // This kind looks at birth and death places alike, so the relative is found by the place of
    // death.
    Add("Ahnentafel", {{"RelativeId", 3}, {"DeathPlace", "New York"}});
    Add("MatchKeys", {{"RelativeId", 4}, {"MatchKey", "AB12cd"}});
    Add("Matches", {{"RelativeId", 5}, {"ProfileId", 2}, {"Grp", "Smith-Jones"}});
    App::db->Execute(
        "UPDATE Relatives SET Family_Tree_URL = 'https://tree.example/6' WHERE Id = 6");
    // The address search covers two tables. The tree address on the relative itself is listed
    // first, then the ones in RelativeLinks, which gives 6 before 2.
    Add("RelativeLinks",
        {{"RelativeId", 2}, {"The_URL", "https://tree.example/2"}, {"Type_URL", "Profile"}});
    EXPECT_EQ(Globals::SearchResults("Ahnentafel", "leeds", true), IdList({2}));
    EXPECT_EQ(Globals::SearchResults("AhnentafelLocations", "york", true), IdList({2, 3}));
    EXPECT_EQ(Globals::SearchResults("MatchKey", "b12C", true), IdList({4}));
    EXPECT_EQ(Globals::SearchResults("Grp", "smith", true), IdList({5}));
    EXPECT_EQ(Globals::SearchResults("Family_Tree_URL", "tree.example", false), IdList({6, 2}));
}

TEST_F(RelativeSearchTest, UnknownKindsAreRefused) {
    AddRelative(1, "Relative_Name", "Ann");
    // A kind has to be one of the known ones as a whole; starting with a known name is not enough.
    // In this mode the refusal returns the previous result unchanged.
    EXPECT_EQ(Globals::SearchResults("Relative_Name) OR 1=1 --", "ann", false, IdList({5})),
              IdList({5}));
    EXPECT_EQ(Globals::SearchResults("Sex", "ann", true), IdList());
    // Each refusal gives one message.
    EXPECT_EQ(platform.messages.size(), 2);
}

TEST_F(RelativeSearchTest, ProfileOptionKeepsOnlyTheCurrentProfilesRelatives) {
    AddRelative(1, "Relative_Name", "Ann One");
    AddRelative(2, "Relative_Name", "Ann Two");
    Add("RelativeToProfile", {{"RelativeId", 1}, {"ProfileId", 1}});
    Add("RelativeToProfile", {{"RelativeId", 2}, {"ProfileId", 2}});
    App::Options.ProfileSpecificSearchResults = true;
    EXPECT_EQ(Globals::SearchResults("Relative_Name", "ann", true), IdList({1}));
    // The filter covers the combined list and not just the new hits: 2 belongs to profile 2 and 9
    // has no link, so both disappear from the previous result.
    EXPECT_EQ(Globals::SearchResults("Relative_Name", "ann", false, IdList({2, 9})), IdList({1}));
    // With no terms there is no search and no filtering, so the same ids stay.
    EXPECT_EQ(Globals::SearchResults("Relative_Name", "", false, IdList({2, 9})), IdList({2, 9}));
    main.currentProfile.reset();
    // With the option on but no current profile, nobody qualifies.
    EXPECT_EQ(Globals::SearchResults("Relative_Name", "ann", false), IdList());
}

// The number of occurrences must be equal to the count, not at least the count: 3 occurs three
// times and is dropped for a count of 2. Kept values are listed once, in ascending order.
TEST(MultiMatchTest, KeepsTheValuesOfExactlyTheCount) {
    const struct {
        IdList ids;
        qint64 count;
        IdList kept;
    } cases[] = {
        {{3, 1, 3, 2, 3}, 2, {}}, {{5, 5, 2, 2, 7}, 2, {2, 5}}, {{}, 2, {}}, {{4, 1, 4}, 1, {1}}};
    // Each case is copied because MultiMatch sorts the list it is given in place, as the last
    // check shows.
    for (auto c : cases) {
        EXPECT_EQ(Globals::MultiMatch(c.ids, c.count), c.kept);
        EXPECT_TRUE(std::is_sorted(c.ids.begin(), c.ids.end()));
    }
}

}  // namespace
