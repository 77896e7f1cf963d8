/*
 * Checks how App::SaveSources puts the entries of App::SourceList into the Sources table, and how
 * AddToDatabase writes one entry by itself. The fixture opens a new database before each test, and
 * the results are read back with plain SQL instead of through the Sources type. The built-in rows
 * take the codes 0 to 6, so 7 is the first free code. A row that is already stored wins over the
 * list entry with the same code when the list is saved again.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "common/Colors.h"
#include "support/AppFixture.h"
#include "support/TableReadBlocker.h"

namespace {

class SaveSourcesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
    }

    // The condition is pasted into the SQL as it stands, so pass only literal text. The default
    // "1" is true for every row and counts the whole table.
    qint64 Count(const QString& where = "1") {
        return App::db->Query("SELECT count(*) AS n FROM Sources WHERE " + where).Integer("n");
    }
    RowSet Source(qint64 code) {
        return App::db->Query("SELECT * FROM Sources WHERE SourceCode = ?", {code});
    }
};

TEST_F(SaveSourcesTest, NewDatabaseReceivesTheSevenBuiltInSources) {
    App::SaveSources();
    EXPECT_EQ(Count(), 7);
    const RowSet combined = Source(0);
    EXPECT_EQ(combined.Text("SourceName"), "Combined");
    EXPECT_EQ(combined.Text("ColorMe"), "#000000");
    EXPECT_EQ(combined.Text("InputType"), "");
    EXPECT_EQ(combined.Text("DataType"), "");
    EXPECT_EQ(combined.Text("ProfileLocation"), "");
    const RowSet ftdna = Source(2);
    EXPECT_EQ(ftdna.Text("SourceName"), "FTDNA");
    EXPECT_EQ(ftdna.Text("ShortName"), "FT");
    EXPECT_EQ(ftdna.Text("ColorMe"), "#7E0303");
    EXPECT_EQ(ftdna.Text("InputType"), ".csv");
    EXPECT_EQ(ftdna.Text("DataType"), "Relatives;DNA Segments;ICWs");
    EXPECT_EQ(ftdna.Text("ProfileLocation"), "Use Current Profile;Not Applicable");
    EXPECT_EQ(ftdna.Value("NoDelete").toLongLong(), 1);
    EXPECT_EQ(ftdna.Value("IncludeRelativeData").toLongLong(), 0);
    EXPECT_EQ(ftdna.Value("DivideBasePairs").toLongLong(), 1);
}

// The colour, short name and added row are changed directly in the table, so the list still holds
// the old values. The two saves that follow would bring those back if they updated existing rows.
TEST_F(SaveSourcesTest, KeepsUserColoursChangesAndAddedSources) {
    App::SaveSources();
    App::db->Execute("UPDATE Sources SET ColorMe = '#123456' WHERE SourceCode = 2");
    App::db->Execute("UPDATE Sources SET ShortName = 'F' WHERE SourceCode = 6");
    App::db->Execute(
        "INSERT INTO Sources (SourceCode, SourceName, ShortName, ColorMe, NoDelete) "
        "VALUES (7, 'Family Tree DNA 2', 'F2', '#ABCDEF', 0)");
    // A list entry with the added source's code must not overwrite its row.
    App::SourceList.append(
        Sources(7, "Replaced", "R", QColor(1, 1, 1), "", "", "", false, false, false));
    App::SaveSources();
    App::SaveSources();
    // Seven built-in rows and the added one; a save that inserted code 7 again would either fail
    // or give nine.
    EXPECT_EQ(Count(), 8);
    EXPECT_EQ(Source(2).Text("ColorMe"), "#123456");
    EXPECT_EQ(Source(6).Text("ShortName"), "F");
    const RowSet added = Source(7);
    EXPECT_EQ(added.Text("SourceName"), "Family Tree DNA 2");
    EXPECT_EQ(added.Text("ColorMe"), "#ABCDEF");
}

TEST_F(SaveSourcesTest, FailedLookupReportsAndInsertsNothing) {
    App::SaveSources();
    {
        // The inner scope ends the block before Count() runs, because Count() reads the same
        // table.
        TableReadBlocker blocker(*App::db, "Sources");
        App::SaveSources();
    }
    EXPECT_EQ(Count(), 7);
    // Each of the seven list entries makes its own lookup and reports its own failure. A failed
    // lookup must not pass for a missing row, or the entry would be inserted.
    ASSERT_EQ(platform.messages.size(), 7);
    EXPECT_TRUE(platform.messages.first().startsWith("Sources/AddToDatabase Database Error: "));
}

TEST_F(SaveSourcesTest, AddToDatabaseWritesNewAndExistingRows) {
    App::SaveSources();
    // The code -1 asks for a new row. The next code after 0 to 6 is 7, which is written back into
    // the object, and the spaces around the name are trimmed.
    Sources added(-1, "  Family Finder  ", "FF", QColor(0x10, 0x20, 0x30), ".csv", "Relatives;ICWs",
                  "Not Applicable", true, false, false);
    added.AddToDatabase(true, true);
    EXPECT_EQ(added.SourceCode, 7);
    EXPECT_EQ(Source(7).Text("SourceName"), "Family Finder");
    EXPECT_EQ(Source(7).Text("DataType"), "Relatives;ICWs");

    // This is a copy, so the edits below leave the list entry alone.
    Sources edited = App::SourceList.at(2);
    edited.ShortName = "FD";
    edited.ColorMe = QColor(0xFF, 0, 0);
    // With the first argument false the short name is stored but the colour stays #7E0303.
    edited.AddToDatabase(false, true);
    EXPECT_EQ(Source(2).Text("ShortName"), "FD");
    EXPECT_EQ(Source(2).Text("ColorMe"), "#7E0303");
    edited.AddToDatabase(true, true);
    EXPECT_EQ(Source(2).Text("ColorMe"), "#FF0000");
    edited.ShortName = "XX";
    // With the second argument false an existing row is left alone, so "XX" is not stored although
    // the first argument is true.
    edited.AddToDatabase(true, false);
    EXPECT_EQ(Source(2).Text("ShortName"), "FD");
    EXPECT_EQ(Count(), 8);
}

TEST_F(SaveSourcesTest, StartUpWritesTheSourcesAfterTheOpen) {
    // Dropping the connection that SetUp made puts the application back to its state before a
    // start, so that the rows counted below come from Event_Open.
    App::db.reset();
    App::isConnected = false;
    App::InitializeApp();
    platform.answers = {Platform::Answer::Alternate};  // "New"
    platform.fileNames = {QDir(DataFolder()).filePath("Started.sqlite")};
    App::Event_Open();
    ASSERT_TRUE(App::isConnected);
    EXPECT_EQ(Count(), 7);
}

}  // namespace
