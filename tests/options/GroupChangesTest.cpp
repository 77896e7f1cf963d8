/*
 * Checks that renaming, merging, deleting and recolouring a group keep the GroupNames table in
 * step with the other tables that store the group's name as plain text. The fixture puts a name
 * into each of those columns and counts it again afterwards, so a column that an operation forgets
 * shows up as a wrong total. Renames and deletions span several tables and must succeed or fail as
 * a whole, which is tested by refusing writes halfway through.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "db/DatabaseError.h"
#include "options/GroupChanges.h"
#include "support/AppFixture.h"
#include "support/TableRows.h"

namespace {

using TableRows::Count;

// Every group-name column outside GroupNames, as "Table.Column".
const QStringList kGroupColumns = {
    "Matches.Grp",           "AncestrySegments.Grp",      "Segments.SegmentName",
    "Narratives.GrpName",    "ProfileAhnentafel.GrpName", "Ahnentafel.GrpName",
    "Relatives.FamilyGroup", "SegmentColors.Grp",
};

class GroupChangesTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        // Some of the tables filled below take a ProfileId, and this is the profile they use.
        profile = App::db->InsertRow("Profiles", {"Name"}, {"Pat"});
    }
    qint64 AddGroup(const QString& name, const QColor& color) {
        return App::db->InsertRow("GroupNames", {"GroupName", "ColorMe"},
                                  {name, Globals::ColorToText(color)});
    }
    // One row holding the name in each group column.
    void AddEverywhere(const QString& name) {
        for (const QString& place : kGroupColumns) {
            // "Matches.Grp" splits into the table Matches and the column Grp.
            const QStringList parts = place.split('.');
            QStringList columns{parts.at(1)};
            QVariantList values{name};
            // These four tables are filled with the name alone; the others also get the profile.
            if (parts.at(0) != "Narratives" && parts.at(0) != "SegmentColors" &&
                parts.at(0) != "Relatives" && parts.at(0) != "Ahnentafel") {
                columns.append("ProfileId");
                values.append(profile);
            }
            App::db->InsertRow(parts.at(0), columns, values);
        }
    }
    // The comparison is by exact spelling, so "Smith-Jones" and "SMITH-JONES" are counted apart.
    // With one row per column, a name added once gives 8.
    qint64 CountEverywhere(const QString& name) {
        qint64 rows = 0;
        for (const QString& place : kGroupColumns) {
            const QStringList parts = place.split('.');
            rows += Count(parts.at(0), parts.at(1) + " = ?", {name});
        }
        return rows;
    }
    QString StoredName(qint64 id) {
        return TableRows::Read("SELECT GroupName FROM GroupNames WHERE Id = ?", {id}).toString();
    }
    qint64 profile = 0;
};

TEST_F(GroupChangesTest, RenameReachesEverySpellingInEveryGroupColumn) {
    const qint64 id = AddGroup("Müller-Weber", Qt::red);
    AddEverywhere("Müller-Weber");
    // Ü and ü must match as well, which SQLite's built-in case folding, limited to ASCII, would
    // not do.
    AddEverywhere("MÜLLER-WEBER");
    AddEverywhere("Müller-Webers");
    GroupChanges::RenameGroup(id, "Müller-Weber", "Mueller-Weber");
    // Both spellings now carry the new name, 2 times 8 rows. The longer "Müller-Webers" is
    // untouched because whole names are compared, not beginnings.
    EXPECT_EQ(CountEverywhere("Mueller-Weber"), 2 * kGroupColumns.size());
    EXPECT_EQ(CountEverywhere("MÜLLER-WEBER"), 0);
    EXPECT_EQ(CountEverywhere("Müller-Webers"), kGroupColumns.size());
    EXPECT_EQ(StoredName(id), "Mueller-Weber");
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(GroupChangesTest, RenamingToAnotherGroupMergesItIntoTheRenamedOne) {
    const qint64 renamed = AddGroup("Lee-Doe", Qt::red);
    const qint64 other = AddGroup("SMITH-JONES", Qt::blue);
    AddEverywhere("Lee-Doe");
    AddEverywhere("SMITH-JONES");
    // The new name differs from the other group's in letter case alone, which is enough to count
    // as the same group. The renamed row survives with its id and its red colour, and the other
    // row is removed.
    GroupChanges::RenameGroup(renamed, "Lee-Doe", "Smith-Jones");
    EXPECT_EQ(Count("GroupNames"), 1);
    EXPECT_EQ(StoredName(renamed), "Smith-Jones");
    EXPECT_EQ(Count("GroupNames", "Id = ?", {other}), 0);
    EXPECT_EQ(Globals::GroupColorForPainting("Smith-Jones", 0), QColor(Qt::red));
    // The other group's rows are the same group by letter case ignored, so they follow too.
    EXPECT_EQ(CountEverywhere("Smith-Jones"), kGroupColumns.size());
    // Rows that already held the other spelling keep it: 8 rows of each, not 16 of one.
    EXPECT_EQ(CountEverywhere("SMITH-JONES"), kGroupColumns.size());
}

TEST_F(GroupChangesTest, AFailureInAnyStepLeavesEveryTableAsItWas) {
    const qint64 id = AddGroup("Lee-Doe", Qt::red);
    AddEverywhere("Lee-Doe");
    // Three columns have been changed by the time this table refuses, so the full count below
    // proves that they were rolled back.
    TableRows::RefuseWrites("Narratives");  // the rename's fourth column
    EXPECT_THROW(GroupChanges::RenameGroup(id, "Lee-Doe", "Lee-Dow"), DatabaseError);
    EXPECT_EQ(CountEverywhere("Lee-Doe"), kGroupColumns.size());
    EXPECT_EQ(StoredName(id), "Lee-Doe");
    // Narratives still refuses writes, but a deletion leaves that table alone, so the failure
    // comes from Segments.
    TableRows::RefuseWrites("Segments");  // the deletion's fourth step
    EXPECT_THROW(GroupChanges::DeleteGroup(id, "Lee-Doe"), DatabaseError);
    EXPECT_EQ(CountEverywhere("Lee-Doe"), kGroupColumns.size());
    EXPECT_EQ(Count("GroupNames"), 1);
    // The error reaches the caller as an exception; nothing is shown to the user from here.
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(GroupChangesTest, DeleteBlanksLetterCaseIgnoredButDeletesOnlyTheExactName) {
    const qint64 id = AddGroup("Lee-Doe", Qt::red);
    const qint64 kept = AddGroup("Brown", Qt::blue);
    // Each call adds one row per column, so these tables hold three rows each before the deletion.
    AddEverywhere("Lee-Doe");
    AddEverywhere("LEE-DOE");
    AddEverywhere("Brown");
    GroupChanges::DeleteGroup(id, "Lee-Doe");
    // Two blanked rows, one for each spelling: here the row stays and just loses its group.
    EXPECT_EQ(Count("Matches", "Grp = ''"), 2);
    EXPECT_EQ(Count("ProfileAhnentafel", "GrpName = ''"), 2);
    // In the next two tables the row itself is deleted, and only for the exact spelling, so
    // LEE-DOE remains.
    EXPECT_EQ(Count("Segments", "SegmentName = 'Lee-Doe'"), 0);
    EXPECT_EQ(Count("Segments", "SegmentName = 'LEE-DOE'"), 1);
    EXPECT_EQ(Count("AncestrySegments", "Grp = 'Lee-Doe'"), 0);
    EXPECT_EQ(Count("AncestrySegments", "Grp = 'LEE-DOE'"), 1);
    // Confirmation documents, the trees' own groups and family groups stay.
    for (const char* place : {"Narratives", "Ahnentafel", "SegmentColors"})
        EXPECT_EQ(Count(place, "1"), 3) << place;
    EXPECT_EQ(Count("Relatives", "FamilyGroup = 'Lee-Doe'"), 1);
    EXPECT_EQ(Count("GroupNames", "Id = ?", {id}), 0);
    EXPECT_EQ(Count("GroupNames", "Id = ?", {kept}), 1);
    EXPECT_EQ(CountEverywhere("Brown"), kGroupColumns.size());
}

TEST_F(GroupChangesTest, ColoursAndRowsAreWrittenByIdAndReadBack) {
    const qint64 first = AddGroup("Lee", Qt::red);
    const qint64 second = AddGroup("lee", Qt::green);
    const qint64 third = AddGroup("LEE", Qt::blue);
    // Three groups differ in letter case alone, and the exact spelling decides the colour: green,
    // not the red of the first row.
    EXPECT_EQ(Globals::GroupColorForPainting("lee", 0), QColor(Qt::green));
    // The new colour must be visible to painting at once, with no reload in between.
    GroupChanges::StoreColor(second, Globals::ColorToText(Qt::yellow));
    EXPECT_EQ(Globals::GroupColorForPainting("lee", 0), QColor(Qt::yellow));
    GroupChanges::DeleteGroupRows({second, third});
    EXPECT_EQ(Count("GroupNames"), 1);
    const std::optional<GroupChanges::StoredGroup> stored = GroupChanges::ReadGroup(first);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GroupName, "Lee");
    EXPECT_EQ(Globals::TextToColor(stored->ColorMe), QColor(Qt::red));
    // An id with no row gives an empty optional rather than an error.
    EXPECT_FALSE(GroupChanges::ReadGroup(second));
}

}  // namespace
