/*
 * Checks the list of fields offered when relatives are merged and the reading of their current
 * values. The values come from the relative's own row, except the research notes, which come from
 * the newest page in RelativeNotes. The order of the field list fixes the order of the values, so
 * the tests address both by position.
 */
#include <sqlite3.h>

#include "common/RecordFixture.h"
#include "common/RecordLookups.h"
#include "relatives/MergeFieldValues.h"
#include "relatives/MergeFields.h"

namespace {

using MergeFieldValues::GetRelativeValue;

class MergeFieldValuesTest : public RecordFixture {};

// IsCombined is asked by display name, IsMergeField by column name in any letter case. The latter
// accepts listed names only, so a column such as Status or a piece of SQL is turned down.
TEST_F(MergeFieldValuesTest, TheFifteenFieldsAndTheirKinds) {
    const QVector<FieldData>& fields = MergeFields::Fields();
    ASSERT_EQ(fields.size(), 15);
    QStringList combined;
    for (const FieldData& field : fields)
        if (MergeFields::IsCombined(field.DisplayName)) combined.append(field.FieldName);
    EXPECT_EQ(combined, QStringList({"Contact_Email", "Surname_List", "Ancestor_List",
                                     "Family_Locations", "Research_Notes"}));
    EXPECT_EQ(fields.at(9).DisplayName, "Other");
    EXPECT_TRUE(MergeFields::IsMergeField("surname_list"));
    EXPECT_FALSE(MergeFields::IsMergeField("Status"));
    EXPECT_FALSE(MergeFields::IsMergeField("Id; DROP TABLE Relatives"));
}

TEST_F(MergeFieldValuesTest, ValuesComeFromTheRowAndTheNewestPageWithoutWriting) {
    // The Research_Notes column of the row itself is filled to show that its text does not come
    // back.
    const qint64 id = Add("Relatives", {{"Relative_Name", "Ann"},
                                        {"Surname_List", "Smith;Lee"},
                                        {"Research_Notes", "old column, never read"}});
    Add("RelativeNotes", {{"RelativeId", id},
                          {"DateCreated", "2021-01-01 10:00:00"},
                          {"DateUpdated", "2021-01-01 10:00:00"},
                          {"Research_Notes", "earlier update"}});
    Add("RelativeNotes", {{"RelativeId", id},
                          {"DateCreated", "2021-01-01 10:00:00"},
                          {"DateUpdated", "2021-02-01 10:00:00"},
                          {"Research_Notes", "later update"}});
    // The creation date decides before the update date: this page was updated last, in 2022, but
    // was created in 2020 and loses. Of the two pages created on 2021-01-01, the one updated in
    // February wins.
    Add("RelativeNotes", {{"RelativeId", id},
                          {"DateCreated", "2020-01-01 10:00:00"},
                          {"DateUpdated", "2022-01-01 10:00:00"},
                          {"Research_Notes", "older page"}});
    const qint64 bare = Add("Relatives", {{"Relative_Name", "Bob"}});
    // SQLite counts the rows changed since the connection was opened, so the number is taken after
    // the last insert and compared again at the end.
    const int written = sqlite3_total_changes(App::db->Handle());

    // The record is dereferenced at once, so the id must exist; unknown ids are checked through
    // GetRelativeValue below.
    const QStringList values = MergeFieldValues::ValuesOf(*Globals::ToRelative(id));
    ASSERT_EQ(values.size(), 15);
    EXPECT_EQ(values.at(0), "Ann");
    EXPECT_EQ(values.at(10), "Smith;Lee");
    EXPECT_EQ(values.at(14), "later update");
    EXPECT_EQ(GetRelativeValue(id, "research_notes"), "later update");
    EXPECT_EQ(GetRelativeValue(id, "Relative_Name"), "Ann");
    // A relative without a notes page gives empty text, as do a column that is no merge field and
    // the unknown id 404.
    EXPECT_EQ(GetRelativeValue(bare, "Research_Notes"), "");
    EXPECT_EQ(GetRelativeValue(id, "Status"), "") << "no merge field";
    EXPECT_EQ(GetRelativeValue(404, "Relative_Name"), "");
    EXPECT_EQ(GetRelativeValue(404, "Research_Notes"), "");
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), written) << "reading writes nothing";
}

}  // namespace
