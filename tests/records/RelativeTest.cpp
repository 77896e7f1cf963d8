#include <gtest/gtest.h>

#include "app/App.h"
#include "app/MainLink.h"
#include "records/Relative.h"
#include "support/AppFixture.h"

namespace {

// A main window that has a current profile and notes the reset request.
class WindowWithProfile : public MainLink {
public:
    WindowWithProfile() { Install(this); }
    ~WindowWithProfile() override { Install(nullptr); }
    std::optional<qint64> CurrentProfileId() const override { return current; }
    void SetResetRelativeList() override { ++resets; }
    std::optional<qint64> current;
    int resets = 0;
};

class RelativeTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        profile = App::db->InsertRow("Profiles", {"Name"}, {"Ann"});
        window.current = profile;
    }
    Relative Person(const QString& name, const QString& key, qint64 source = 2) {
        Relative person;
        person.Relative_Name = name;
        person.PrimaryKey = key;
        person.DataSource = source;
        person.ProfileId = profile;
        return person;
    }
    qint64 Count(const QString& table) {
        return App::db->Query("SELECT count(*) AS n FROM " + table).Integer("n");
    }

    WindowWithProfile window;
    qint64 profile = -1;
};

TEST_F(RelativeTest, ANewRelativeIsStoredWithItsKeyAndItsProfileLink) {
    Relative person = Person("Bob \"Bo\" Lee", "K1");
    const qint64 id = person.AddRelativeToDatabase(false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(person.Id, id);
    RowSet stored = App::db->Query("SELECT * FROM Relatives WHERE Id = ?", {id});
    EXPECT_EQ(stored.Text("Relative_Name"), "Bob Bo Lee");
    EXPECT_EQ(stored.Integer("Data_Source"), 2);
    EXPECT_TRUE(stored.Boolean("ConvertedLinks"));
    EXPECT_EQ(stored.Text("Status_Date"), QDate::currentDate().toString("MM/dd/yyyy"));
    RowSet key = App::db->Query("SELECT * FROM MatchKeys WHERE RelativeId = ?", {id});
    EXPECT_EQ(key.Text("MatchKey"), "K1");
    EXPECT_EQ(key.Integer("MatchSource"), 2);
    EXPECT_TRUE(key.Boolean("IsNew"));
    EXPECT_TRUE(key.Boolean("isPrimaryKey"));
    EXPECT_EQ(Count("RelativeToProfile"), 1);
    EXPECT_EQ(window.resets, 1);
    ASSERT_EQ(App::ErrorMessages.size(), 1);
    EXPECT_EQ(App::ErrorMessages.first().Desc, "Added");
}

TEST_F(RelativeTest, AStoredKeyGivesTheStoredRelativeWithoutWriting) {
    const qint64 first = Person("Bob", "K1").AddRelativeToDatabase(false);
    Relative again = Person("Robert", "K1");
    EXPECT_EQ(again.AddRelativeToDatabase(false), first);
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_EQ(Count("MatchKeys"), 1);
}

TEST_F(RelativeTest, RefusalsNameTheirReasonAndWriteNothing) {
    Relative blankKey = Person("Bob", "");
    EXPECT_EQ(blankKey.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(blankKey.ErrorMsg, "Primary Key Blank");

    App::Options.ImportAddRelatives = false;
    Relative notAdded = Person("Bob", "");
    EXPECT_EQ(notAdded.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(notAdded.ErrorMsg, "New Relative Skipped");
    App::Options.ImportAddRelatives = true;

    const qint64 other = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Other"});
    App::db->InsertRow("MatchKeys", {"MatchSource", "MatchKey", "RelativeId", "isPrimaryKey"},
                       {2, "Bob Lee", other, false});
    App::Options.UsePrimaryKey = true;
    Relative secondary = Person("Bob", "Bob Lee");
    EXPECT_EQ(secondary.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(secondary.ErrorMsg, "Skipped Other Relative");
    EXPECT_EQ(Count("Relatives"), 1);
}

TEST_F(RelativeTest, ABlankNameBecomesNameBlankAndTheCurrentProfileIsTaken) {
    Relative person = Person("", "K9");
    person.ProfileId = -1;
    const qint64 id = person.AddRelativeToDatabase(true);
    EXPECT_EQ(person.ProfileId, profile);
    EXPECT_EQ(App::db->Query("SELECT Relative_Name FROM Relatives WHERE Id = ?", {id})
                  .Text("Relative_Name"),
              "Name Blank");
    EXPECT_EQ(Count("RelativeToProfile"), 0) << "the profile link was skipped";
}

TEST_F(RelativeTest, WithoutACurrentProfileTheUserIsToldAndNothingIsWritten) {
    window.current.reset();
    Relative person = Person("Bob", "K1");
    person.ProfileId = -1;
    EXPECT_EQ(person.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(platform.messages, QStringList({"No profile selected"}));
    EXPECT_EQ(Count("Relatives"), 0);
}

}  // namespace
