/*
 * Tests reading and writing single columns chosen by name in the tables of relatives, pairs, trees
 * and segments. The setters give the value back when they succeed and also when no row matches,
 * and the empty text when a name is refused or the database fails. Errors are shown as platform
 * messages, or logged in App::ErrorMessages while an import runs. Stored looks at the row itself,
 * because the returned value does not tell what was written. The last part covers the rule that
 * merges imported values with stored ones.
 */
#include "RecordFixture.h"
#include "common/FieldAccess.h"

namespace {

class FieldAccessTest : public RecordFixture {
  protected:
    // The stored value with its storage class, e.g. "integer:1" or "text:False".
    static QString Stored(const QString& table, const QString& column, qint64 id) {
        // Table and column names cannot be bound as parameters, so they are put into the statement
        // as text and must come from the test itself; the Id is bound. A NULL gives "null:", which
        // differs from the "text:" of an empty text.
        const RowSet row =
            App::db->Query(QString("SELECT typeof(%1) AS kind, %1 AS value FROM %2 WHERE Id = ?")
                               .arg(column, table),
                           {id});
        return row.Text("kind") + ":" + row.Text("value");
    }
};

TEST_F(FieldAccessTest, RelativeSetterWritesFlagsOnlyIntoFlagColumns) {
    // The number -1 means that none is given. Otherwise the number is stored in place of the text,
    // as with "Sharing" and 10, unless the column is a flag. The setter still returns the text it
    // was given.
    const struct {
        QString column;
        QString value;
        qint64 integer;
        QString stored;
    } cases[] = {
        {"Ahnentafel_is_Locked", "True", -1, "integer:1"},
        {"ahnentafel_is_locked", "FALSE", -1, "integer:0"},
        {"ConvertedLinks", "true", 5, "integer:1"},  // a flag ignores the number
        {"Short_Note", "False", -1, "text:False"},   // a note typed "False" stays a note
        {"Relative_Name", "true", -1, "text:true"},
        {"Short_Note", "met at the reunion", -1, "text:met at the reunion"},
        {"Short_Note", "met at the reunion", 7, "text:7"},  // the column keeps its text form
        {"Status", "Sharing", 10, "integer:10"},
        {"Short_Note", "", -1, "text:"},
    };
    for (const auto& c : cases) {
        // Each case gets a new row, so no value left by an earlier case can pass for its result.
        const qint64 id = Add("Relatives", {{"Relative_Name", "Ann"}});
        EXPECT_EQ(Globals::SetRelativeField(id, c.column, c.value, c.integer), c.value);
        EXPECT_EQ(Stored("Relatives", c.column, id), c.stored) << c.column.toStdString();
    }
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(FieldAccessTest, LockedFlagReadsBackAsText) {
    const qint64 id = Add("Relatives", {{"Relative_Name", "Ann"}, {"Status", 4}});
    // The flag was not set when the row was added, yet it reads as "False" and not as the empty
    // text. A note that was not set reads as empty, and so does a column of a row that does not
    // exist.
    EXPECT_EQ(Globals::ToRelativeField(id, "Ahnentafel_is_Locked"), "False");
    Globals::SetRelativeField(id, "Ahnentafel_is_Locked", "True");
    EXPECT_EQ(Globals::ToRelativeField(id, "Ahnentafel_is_Locked"), "True");
    EXPECT_EQ(Globals::ToRelativeField(id, "status"), "4");
    EXPECT_EQ(Globals::ToRelativeField(id, "Short_Note"), "");
    EXPECT_EQ(Globals::ToRelativeField(id + 1, "Relative_Name"), "");
}

TEST_F(FieldAccessTest, UnknownColumnNamesAreRefusedAndReported) {
    const qint64 id = Add("Relatives", {{"Relative_Name", "Ann"}});
    // Starts with a real column name, so the whole name has to match a known one.
    const QString injected = "Short_Note = 'x', Relative_Name";
    EXPECT_EQ(Globals::SetRelativeField(id, injected, "Bob"), "");
    // Id exists in the table but is refused as well, so a row's key cannot be changed this way.
    EXPECT_EQ(Globals::SetRelativeField(id, "Id", "9"), "");
    EXPECT_EQ(Globals::ToRelativeField(id, "Relative_Name FROM Relatives --"), "");
    EXPECT_EQ(Globals::ToMatchField(1, "Notes2"), "");
    EXPECT_EQ(Globals::SetAhnentafelField(1, "Surname_List", "x"), "");
    // One message for each of the five calls above, getters and setters alike. ASSERT stops the
    // test here if the list is empty, before first() is used on it.
    ASSERT_EQ(platform.messages.size(), 5);
    EXPECT_EQ(platform.messages.first(),
              "SetRelativeField Database Error: Unknown name refused: Relatives." + injected);
    EXPECT_EQ(Read("SELECT Relative_Name FROM Relatives WHERE Id = ?", {id}).toString(), "Ann");
    EXPECT_EQ(Count("Relatives"), 1);
}

TEST_F(FieldAccessTest, RefusalsDuringAnImportGoToTheLog) {
    App::ImportState = App::ImportThreadState::Running;
    EXPECT_EQ(Globals::ToRelativeField(1, "Nonsense"), "");
    // The state is shared by the whole program, so it is set back before the ASSERT below can
    // leave the test.
    App::ImportState = App::ImportThreadState::NotRunning;
    EXPECT_TRUE(platform.messages.isEmpty());
    ASSERT_EQ(App::ErrorMessages.size(), 1);
    EXPECT_TRUE(App::ErrorMessages.first().Desc.startsWith("Database Error: "));
}

// A missing row is no error: the value comes back just as after a write, so a caller cannot tell
// the two apart by it. The sum of 0 shows that no setter inserts a row.
TEST_F(FieldAccessTest, SettersWithoutARowGiveTheValueBackAndWriteNothing) {
    EXPECT_EQ(Globals::SetRelativeField(42, "Short_Note", "note"), "note");
    EXPECT_EQ(Globals::SetAhnentafelField(-1, "Name", "Al"), "Al");
    EXPECT_EQ(Globals::SetProfileAhnentafelField(-1, "Name", "Al"), "Al");
    EXPECT_EQ(Globals::SetAhnentafelField(42, "Name", "Al"), "Al");
    EXPECT_EQ(Count("Relatives") + Count("Ahnentafel") + Count("ProfileAhnentafel"), 0);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(FieldAccessTest, ADatabaseErrorIsReportedAndGivesTheEmptyText) {
    const qint64 id = Add("Relatives", {{"Relative_Name", "Ann"}});
    // Comes after Add, which has to write to the same table. The word "refused" in the message
    // below is the text of the database error.
    RefuseWrites("Relatives");
    EXPECT_EQ(Globals::SetRelativeField(id, "Short_Note", "note"), "");
    EXPECT_EQ(platform.messages, QStringList({"SetRelativeField Database Error: refused"}));
}

// The row is found by the relative and the current profile together, here 3 and 1. The row of
// profile 2 shares the relative and must keep its NULL.
TEST_F(FieldAccessTest, PairSetterEditsOnlyTheCurrentProfilesRow) {
    AddRelatives({3});
    const qint64 mine = Add("RelativeToProfile", {{"RelativeId", 3}, {"ProfileId", 1}});
    const qint64 other = Add("RelativeToProfile", {{"RelativeId", 3}, {"ProfileId", 2}});
    EXPECT_EQ(Globals::SetRTPField(3, "MRCA_Note", "via the Smiths"), "via the Smiths");
    EXPECT_EQ(Stored("RelativeToProfile", "MRCA_Note", mine), "text:via the Smiths");
    EXPECT_EQ(Stored("RelativeToProfile", "Specific_Note", mine), "integer:1");
    EXPECT_EQ(Stored("RelativeToProfile", "MRCA_Note", other), "null:");

    // Only "true", in any mix of cases, sets the flag; "Yes" and "1" clear it like any other text.
    const struct {
        QString value;
        QString stored;
    } flags[] = {{"False", "integer:0"},
                 {"tRuE", "integer:1"},
                 {"Yes", "integer:0"},
                 {"1", "integer:0"},
                 {"", "integer:0"}};
    for (const auto& f : flags) {
        Globals::SetRTPField(3, "Specific_Note", f.value);
        EXPECT_EQ(Stored("RelativeToProfile", "Specific_Note", mine), f.stored)
            << f.value.toStdString();
    }
    Globals::SetRTPField(3, "Side", "P");
    EXPECT_EQ(Stored("RelativeToProfile", "Side", mine), "text:P");
}

TEST_F(FieldAccessTest, PairSetterWithoutAProfileOrAPairCreatesNothing) {
    AddRelatives({3});
    Add("RelativeToProfile", {{"RelativeId", 3}, {"ProfileId", 2}});
    EXPECT_EQ(Globals::SetRTPField(3, "Side", "M"), "M");  // no row for profile 1
    // An id of -1 and an empty optional are two ways of having no current profile, and both must
    // leave the table as it is.
    main.currentProfile = -1;                              // no profile exists
    EXPECT_EQ(Globals::SetRTPField(3, "Side", "M"), "M");
    main.currentProfile.reset();
    EXPECT_EQ(Globals::SetRTPField(3, "Side", "M"), "M");
    EXPECT_EQ(Count("RelativeToProfile"), 1);
    // The one row belongs to profile 2, so a Side written without regard to the profile would show
    // up here.
    EXPECT_EQ(Count("RelativeToProfile", "Side IS NULL"), 1);
}

TEST_F(FieldAccessTest, TreeSettersReadNumbersFromTheStartOfTheValue) {
    AddRelatives({3});
    const qint64 person = Add("Ahnentafel", {{"RelativeId", 3}, {"Sequence", 1}});
    // In number columns the leading number counts and the fraction is cut off towards zero: "-3.7"
    // gives -3, where rounding down would give -4. A leading blank is skipped, and a text that
    // starts with no number gives 0. Name takes "1850s" unchanged.
    const struct {
        QString column;
        QString value;
        QString stored;
    } cases[] = {
        {"BirthYear", "1850s", "integer:1850"}, {"DeathYear", "12.9", "integer:12"},
        {"BirthYear", "-3.7", "integer:-3"},    {"BirthYear", "about 1850", "integer:0"},
        {"Sequence", " 5", "integer:5"},        {"Name", "1850s", "text:1850s"},
        {"isBold", "True", "text:True"},        {"isBold", "False", "text:False"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Globals::SetAhnentafelField(person, c.column, c.value), c.value);
        EXPECT_EQ(Stored("Ahnentafel", c.column, person), c.stored) << c.column.toStdString();
    }
    // The stored texts read back as the flag they name.
    for (const bool bold : {true, false}) {
        // Ahnentafel keeps isBold as the words "True" and "False", so Boolean has to understand
        // these texts as well as numbers.
        Globals::SetAhnentafelField(person, "isBold", bold ? "True" : "False");
        EXPECT_EQ(App::db->Query("SELECT isBold FROM Ahnentafel WHERE Id = ?", {person})
                      .Boolean("isBold"),
                  bold);
    }

    const qint64 ancestor = Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 1}});
    Globals::SetProfileAhnentafelField(ancestor, "Seq", "12th");
    // Unlike isBold above, this flag is stored as a number, and its text may be in any case.
    // Birth_Date stays text even when it looks like a number.
    Globals::SetProfileAhnentafelField(ancestor, "isPaternal", "TRUE");
    Globals::SetProfileAhnentafelField(ancestor, "Birth_Date", "1850");
    EXPECT_EQ(Stored("ProfileAhnentafel", "Seq", ancestor), "integer:12");
    EXPECT_EQ(Stored("ProfileAhnentafel", "isPaternal", ancestor), "integer:1");
    EXPECT_EQ(Stored("ProfileAhnentafel", "Birth_Date", ancestor), "text:1850");
}

// Double quotes are dropped from both texts wherever they stand, and the results are compared. An
// empty incoming value keeps the stored one, and an empty stored value takes the incoming one.
// When both have text, the new one wins only if ReplaceData and the caller's flag are both true.
TEST_F(FieldAccessTest, ImportedValuesMeetStoredOnesByTheReplaceOption) {
    const struct {
        QString stored;
        QString incoming;
        bool replaceData;
        bool allowed;
        QString kept;
    } cases[] = {
        {"", "new", false, true, "new"},
        {"old", "", false, true, "old"},
        {"old", "new", false, true, "old"},
        {"old", "new", true, true, "new"},
        {"old", "new", true, false, "old"},
        {"\"old\"", "", false, true, "old"},
        {"old", "\"new\"", true, true, "new"},
        {"\"\"", "new", false, true, "new"},
        // A quoted empty field of an import file is empty: it never clears stored data.
        {"old", "\"\"", true, true, "old"},
        {"", "\"\"", true, true, ""},
        {"", "", true, true, ""},
        {"Müller", "Müller", true, true, "Müller"},
        {"Müller", "Muller", true, true, "Muller"},
        {"Müller", "\"Müller\"", true, true, "Müller"},
        {"Mül\"ler", "Mül\"ler", true, true, "Müller"},
        {"a\"", "", false, true, "a"},
    };
    for (const auto& c : cases) {
        App::Options.ReplaceData = c.replaceData;
        EXPECT_EQ(Globals::UpdateValueIfEmpty(c.stored, c.incoming, c.allowed), c.kept)
            << c.stored.toStdString() << " / " << c.incoming.toStdString() << " / " << c.replaceData
            << c.allowed;
        // The same rule read from the stored text's bytes.
        EXPECT_EQ(Globals::UpdateKeepsStored(c.stored.toUtf8(), c.incoming, c.allowed),
                  c.kept == c.stored)
            << c.stored.toStdString() << " / " << c.incoming.toStdString() << " / " << c.replaceData
            << c.allowed;
    }
}

TEST_F(FieldAccessTest, SegmentFieldsReadAsText) {
    const qint64 segment = Add("Matches", {{"Grp", "Smith-Jones"}, {"cMs", 12.5}});
    EXPECT_EQ(Globals::ToMatchField(segment, "Grp"), "Smith-Jones");
    // Column names are matched without regard to case, and the number is given without trailing
    // zeros.
    EXPECT_EQ(Globals::ToMatchField(segment, "cms"), "12.5");
    EXPECT_EQ(Globals::ToMatchField(segment + 1, "Grp"), "");
}

}  // namespace
