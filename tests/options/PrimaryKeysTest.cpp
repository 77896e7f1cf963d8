/*
 * Runs the marking of stored match keys on a fresh database and reads the marks back by row Id. A
 * key with a blank in it is expected to end with mark 0, the other keys with mark 1. The fixture
 * stores one relative first, because the key rows it inserts carry that relative's Id.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "options/PrimaryKeys.h"
#include "support/AppFixture.h"
#include "support/TableRows.h"

namespace {

class PrimaryKeysTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        relative = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Ann Lee"});
    }
    qint64 AddKey(const QVariant& key, const QVariant& mark) {
        return App::db->InsertRow("MatchKeys", {"MatchSource", "MatchKey", "RelativeId", "isPrimaryKey"},
                                  {1, key, relative, mark});
    }
    QVariant Mark(qint64 id) {
        return TableRows::Read("SELECT isPrimaryKey FROM MatchKeys WHERE Id = ?", {id});
    }
    qint64 relative = 0;
};

TEST_F(PrimaryKeysTest, AKeyWithABlankIsSecondaryAndEveryOtherPrimary) {
    const struct {
        QVariant key;
        // The mark held beforehand may be a number, NULL or the text "False"; the result must not
        // depend on it.
        QVariant before;
        bool primary;
    } cases[] = {
        {"ab12", 0, true},        {"John Smith", 1, false}, {"ab12 ", 1, false},
        {" ab12", QVariant(), false}, {"A1-B2_C3", "False", true}, {QVariant(), 0, true},
        {"", 0, true},            {"Ann\tLee", 0, true},
    };
    QList<qint64> ids;
    for (const auto& c : cases) ids.append(AddKey(c.key, c.before));
    EXPECT_TRUE(PrimaryKeys::MarkAll());
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Mark(ids.at(i)).toLongLong(), cases[i].primary ? 1 : 0) << cases[i].key.toString().toStdString();
}

TEST_F(PrimaryKeysTest, OnlyChangedMarksAreWrittenAndAnEmptyTableIsFine) {
    EXPECT_TRUE(PrimaryKeys::MarkAll());
    AddKey("ab12", 1);
    AddKey("John Smith", 0);
    EXPECT_TRUE(PrimaryKeys::MarkAll());
    // Had no UPDATE run, changes() would still give 1 from the last insert; 0 shows that one ran
    // and touched no row.
    EXPECT_EQ(TableRows::Read("SELECT changes()").toLongLong(), 0);
    App::db->Execute("UPDATE MatchKeys SET isPrimaryKey = 0");
    EXPECT_TRUE(PrimaryKeys::MarkAll());
    // Both marks were just set to 0, which is right for "John Smith", so only "ab12" is written.
    EXPECT_EQ(TableRows::Read("SELECT changes()").toLongLong(), 1);
}

TEST_F(PrimaryKeysTest, ARefusedUpdateIsReportedAndGivesFalse) {
    const qint64 id = AddKey("ab12", 0);
    TableRows::RefuseWrites("MatchKeys");
    EXPECT_FALSE(PrimaryKeys::MarkAll());
    EXPECT_EQ(Mark(id).toLongLong(), 0);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().contains("refused"));
}

}  // namespace
