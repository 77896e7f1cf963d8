/*
 * Tests the lookups that start from a match key and the comparison of email lists. Key rows link a
 * key at a source to a relative, and the tests read them back as an id, as flags or as a list of
 * relatives. A key without a row has defined answers too, which callers get as well when no
 * database is connected.
 */
#include "RecordFixture.h"
#include "common/RelativeKeys.h"

namespace {

class RelativeKeysTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({7, 8, 9});
    }

    static void AddKey(qint64 relative, qint64 source, const QString& key, bool isNew,
                       bool isPrimary) {
        Add("MatchKeys", {{"RelativeId", relative},
                          {"MatchSource", source},
                          {"MatchKey", key},
                          {"IsNew", isNew},
                          {"isPrimaryKey", isPrimary}});
    }
};

TEST_F(RelativeKeysTest, KeysFindTheirRelativeAtOneSourceOrAtAny) {
    AddKey(7, 2, "Ab12", true, true);
    AddKey(8, 3, "Ab12", true, true);
    EXPECT_EQ(Globals::ToRelativeId("Ab12", 3), 8);
    EXPECT_EQ(Globals::ToRelativeId("Ab12", 2), 7);
    // Here -1 means any source, and of the two rows the one added first wins.
    EXPECT_EQ(Globals::ToRelativeId("Ab12", -1), 7);
    EXPECT_EQ(Globals::ToRelativeId("Ab12", 4), -1);
    // The key must match as a whole and in its exact case; blanks are not trimmed.
    for (const char* other : {"ab12", "Ab12 ", "Ab1"})
        EXPECT_EQ(Globals::ToRelativeId(other, -1), -1);
}

TEST_F(RelativeKeysTest, FlagsOfAKeyRowAndTheirAnswersWithoutOne) {
    AddKey(7, 2, "old", false, false);
    EXPECT_FALSE(Globals::isRelativeNew("old", 2));
    EXPECT_TRUE(Globals::isRelativeNew("old", -1));  // -1 is a source code like any other here
    EXPECT_TRUE(Globals::isRelativeNew("none", 2));
    // While the option is off the answer is true even for a row whose flag is false, so the stored
    // flag matters only after the next line.
    EXPECT_TRUE(Globals::isPrimaryKey("old", 2));  // primary keys count only with the option
    App::Options.UsePrimaryKey = true;
    EXPECT_FALSE(Globals::isPrimaryKey("old", 2));
    EXPECT_TRUE(Globals::isPrimaryKey("none", 2));
    // "OLD" is not the stored key "old", so it counts as a key without a row, which is taken for
    // primary.
    EXPECT_TRUE(Globals::isPrimaryKey("OLD", 2));
}

TEST_F(RelativeKeysTest, WithoutADatabaseKeysFindNothing) {
    AddKey(7, 2, "Ab12", false, false);
    // The stored row has both flags false, so the two true answers below cannot come from it. They
    // are the same as for an unknown key.
    App::isConnected = false;
    App::Options.UsePrimaryKey = true;
    EXPECT_EQ(Globals::ToRelativeId("Ab12", 2), -1);
    EXPECT_TRUE(Globals::isRelativeNew("Ab12", 2));
    EXPECT_TRUE(Globals::isPrimaryKey("Ab12", 2));
    EXPECT_TRUE(Globals::GetSearchKeys("Ab12").isEmpty());
}

TEST_F(RelativeKeysTest, SearchKeysListEveryRowOfTheKey) {
    AddKey(7, 2, "Ab12", true, true);
    AddKey(7, 3, "Ab12", true, true);
    AddKey(9, 3, "Ab12", true, true);
    // One entry per key row, not per relative: relative 7 has the key at two sources and appears
    // twice. Callers that need distinct relatives must remove repeats themselves.
    EXPECT_EQ(Globals::GetSearchKeys("Ab12"), QVector<qint64>({7, 7, 9}));
    EXPECT_TRUE(Globals::GetSearchKeys("").isEmpty());
    EXPECT_TRUE(Globals::GetSearchKeys("zz").isEmpty());
}

// Lists are split at ";" only, and one equal entry is enough. Entries are not trimmed, and empty
// or blank entries do not count as shared, or two relatives without an address would match.
TEST_F(RelativeKeysTest, CommonEmailsCompareWholeEntriesWithoutCase) {
    const struct {
        QString first;
        QString second;
        bool common;
    } cases[] = {
        {"anna@x.org;bert@x.org", "BERT@X.ORG", true},
        {"anna@x.org; bert@x.org", "bert@x.org", false},  // the blank stays part of the entry
        {"anna@x.org,bert@x.org", "bert@x.org", false},
        {"anna@x.org;bert@x.org", "carl@x.org;anna@x.org", true},
        {"anna@x.org;", "bert@x.org;", false},  // two trailing ";" are no shared address
        {"", "", false},
        {" ", " ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Globals::ContainsCommonEmail(c.first, c.second), c.common)
            << c.first.toStdString() << " | " << c.second.toStdString();
}

}  // namespace
