/*
 * Drives Relative::AddRelativeToDatabase against a real database: a test builds a record, writes
 * it, then reads back the rows in Relatives, MatchKeys, RelativeToProfile and RelativeLinks. The
 * first tests cover new, refused and already stored relatives; the later ones cover failed writes,
 * alone and inside an enclosing Transaction. The import options, the import state and the database
 * handle are shared through App, so a test sets them before the write that depends on them.
 * Failures come from triggers that abort chosen writes. The batch tests run one scenario with and
 * without an outer transaction and expect identical outcomes and table contents.
 */
#include <functional>
#include <optional>
#include <utility>

#include "WriterFixture.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "import/CsvExport.h"
#include "records/Relative.h"

namespace {

// Cases inside one test share a single database, so a looping test has to empty the tables itself
// before it sets up the next case.
class RelativeWriterTest : public WriterFixture {
protected:
    // Source 2 is also the source the tests pass to AddKeyedRelative, so a record built here with
    // a stored key finds that relative instead of adding one. Fields not set here keep the
    // defaults of Relative.
    static Relative Person(const QString& name, const QString& key, qint64 source = 2) {
        Relative person;
        person.Relative_Name = name;
        person.PrimaryKey = key;
        person.DataSource = source;
        person.ProfileId = 1;
        return person;
    }
    // Relative 5 with key K5, alone in the tables, its columns holding the
    // cases' stored values.
    template <typename Cases>
    void StoreOnlyRelativeFive(const Cases& cases) {
        // Relatives goes last because the other two tables refer to it by RelativeId, and deleting
        // a parent row first can be refused while foreign keys are enforced.
        for (const char* table : {"MatchKeys", "RelativeToProfile", "Relatives"})
            App::db->Execute(QString("DELETE FROM %1").arg(table));
        AddKeyedRelative(5, "K5", 2);
        // A column name cannot be bound as a parameter, so it goes into the text, while the value
        // is bound and therefore reaches the database as the null, number or text that the case
        // gives.
        for (const auto& c : cases)
            App::db->Execute(QString("UPDATE Relatives SET %1 = ? WHERE Id = 5").arg(c.column),
                             {c.stored});
    }
};

TEST_F(RelativeWriterTest, ANewRelativeIsStoredWithItsKeysProfileLinkAndWebLinks) {
    // The quotes show where the name is cleaned: Relative_Name becomes Bob Bo Lee, while MatchName
    // on the primary key keeps the text exactly as it came.
    Relative person = Person("Bob \"Bo\" Lee", "K1");
    person.SecondaryKey = "K1b";
    person.Sex = "M";
    person.Surname_List = "smith;JONES";
    person.Ethnicity = "Irish;Scottish";
    person.Email = "b@x.org";
    person.Research_Notes = "asked";
    person.Status = 3;
    person.Side = "P";
    person.hasHint = true;
    person.UserDefined = "u1";
    person.TotalCMS = 250;
    person.TotalSegments = 9;
    person.Family_Tree = "https://tree/1";
    person.OtherLink = "https://profile/1";

    // False means that the profile link is written too. The new id comes back both as the result
    // and in the record's Id.
    const qint64 id = person.AddRelativeToDatabase(false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(person.Id, id);
    const RowSet stored = Row("Relatives", id);
    EXPECT_EQ(stored.Text("Relative_Name"), "Bob Bo Lee");
    EXPECT_EQ(stored.Text("Sex"), "M");
    // The list smith;JONES is brought to one letter case and then sorted, which gives Jones;Smith.
    EXPECT_EQ(stored.Text("Surname_List"), "Jones;Smith");
    EXPECT_EQ(stored.Text("Ethnicity"), "Irish" + Globals::EndOfLine() + "Scottish");
    EXPECT_EQ(stored.Text("Contact_Email"), "b@x.org");
    // The old single notes text becomes the relative's note page.
    EXPECT_EQ(stored.Text("Research_Notes"), "");
    EXPECT_EQ(Read("SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = ?", {id}), "asked");
    EXPECT_EQ(stored.Integer("Data_Source"), 2);
    EXPECT_EQ(stored.Integer("Status"), 3);
    EXPECT_EQ(stored.Text("Status_Date"), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_EQ(stored.Text("Side"), "P");
    EXPECT_TRUE(stored.Boolean("ConvertedLinks"));
    EXPECT_FALSE(stored.Boolean("Ahnentafel_is_Locked"));
    EXPECT_TRUE(stored.Boolean("hasAncestryHint"));
    EXPECT_EQ(stored.Text("UserDefined"), "u1");

    // Ordering by Id gives the order of insertion: the primary key's row first, then the secondary
    // key's.
    RowSet keys = App::db->Query("SELECT * FROM MatchKeys WHERE RelativeId = ? ORDER BY Id", {id});
    ASSERT_EQ(keys.RowCount(), 2);
    EXPECT_EQ(keys.Text("MatchKey"), "K1");
    EXPECT_EQ(keys.Text("MatchName"), "Bob \"Bo\" Lee");
    keys.MoveToNextRow();
    EXPECT_EQ(keys.Text("MatchKey"), "K1b");
    EXPECT_EQ(keys.Text("MatchName"), "");
    // The checks above left the cursor on the second row, so it has to go back to the start. The
    // secondary key is expected to carry isPrimaryKey as well.
    for (keys.MoveToFirstRow(); !keys.AfterLastRow(); keys.MoveToNextRow()) {
        EXPECT_EQ(keys.Integer("MatchSource"), 2);
        EXPECT_TRUE(keys.Boolean("IsNew"));
        EXPECT_TRUE(keys.Boolean("isPrimaryKey"));
    }

    const RowSet pair = Pair(id, 1);
    EXPECT_EQ(pair.Integer("Segments"), 9);
    // The record names no relationship, so this text is worked out during the write; the record
    // carries 250 in TotalCMS and 9 segments.
    EXPECT_EQ(pair.Text("Relationship"), "2nd Cousin");
    EXPECT_EQ(pair.Text("Side"), "P");
    EXPECT_EQ(Count("RelativeLinks", "Type_URL = 'Tree' AND The_URL = 'https://tree/1'"), 1);
    EXPECT_EQ(Count("RelativeLinks", "Type_URL = 'Profile' AND ProfileId = 1"), 1);
    // The count is per record and not per row: one relative with two keys, a profile link and two
    // web links still counts as a single addition.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1}}));
    EXPECT_EQ(main.resetRelativeListCalls, 1);
}

// SetImportedSurnameList takes the raw text with its mixed separators. What it stores must equal
// what the ordinary formatting makes of the same list separated by semicolons.
TEST_F(RelativeWriterTest, AnImportedSurnameListIsStoredAsAFreshlyFormattedOne) {
    // Every call takes a fresh key, S1 to S9 over the three texts with three writes each. With a
    // repeated key the write would complete the earlier relative and merge the surname lists, and
    // the comparison would prove nothing.
    int keys = 0;
    const auto stored = [&keys](const std::function<void(Relative&)>& setSurnames) {
        Relative person = Person("Ann", "S" + QString::number(++keys));
        setSurnames(person);
        return Row("Relatives", person.AddRelativeToDatabase(false)).Text("Surname_List");
    };
    for (const QString& raw : {QString("o'brien / Müller, STRASSE;straße"),
                               QString("Smith/Adams;Brown"), QString(" smith-JONES | van der berg ")}) {
        QString separated = raw;
        // Four separators become semicolons, so Smith/Adams;Brown turns into Smith;Adams;Brown.
        // Spaces and letter case are left for the formatting to handle.
        separated.replace('|', ';').replace('/', ';').replace('\\', ';').replace(',', ';');
        const QString plain = stored([&](Relative& person) { person.Surname_List = separated; });
        // Without this check, two empty results would compare equal and the test would pass for
        // nothing.
        EXPECT_FALSE(plain.isEmpty());
        EXPECT_EQ(stored([&](Relative& person) { person.SetImportedSurnameList(raw); }), plain);
        // A list set after the imported one is formatted again.
        EXPECT_EQ(stored([&](Relative& person) {
                      person.SetImportedSurnameList("Kept");
                      person.Surname_List = separated;
                  }),
                  plain);
    }
}

TEST_F(RelativeWriterTest, RefusalsNameTheirReasonAndWriteNothing) {
    AddKeyedRelative(7, "Other Key", 2);
    // Turns the stored key into a secondary one, which the last case needs: with UsePrimaryKey on,
    // a record that arrives under this key is refused.
    App::db->Execute("UPDATE MatchKeys SET isPrimaryKey = 0");
    // For a blank key the word depends on ImportAddRelatives. With adding switched on the blank
    // key is named, and with it off the record counts as a skipped new relative, just as the
    // unknown key K9 does.
    const struct {
        const char* key;
        bool addRelatives;
        bool usePrimaryKey;
        const char* word;
    } cases[] = {
        {"", true, false, "Primary Key Blank"},
        {"", false, false, "New Relative Skipped"},
        {"K9", false, false, "New Relative Skipped"},
        // A secondary key is refused even though its relative is stored.
        {"Other Key", true, true, "Skipped Other Relative"},
    };
    for (const auto& c : cases) {
        App::Options.ImportAddRelatives = c.addRelatives;
        App::Options.UsePrimaryKey = c.usePrimaryKey;
        Relative person = Person("Bob", c.key);
        EXPECT_EQ(person.AddRelativeToDatabase(false), -1) << c.word;
        EXPECT_EQ(person.ErrorMsg, c.word);
    }
    // The one relative and the one key are those set up at the start, so equal counts mean that no
    // refused record left a row behind.
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_EQ(Count("MatchKeys"), 1);
    EXPECT_EQ(Count("RelativeToProfile"), 0);
    EXPECT_TRUE(App::ErrorMessages.isEmpty());
}

TEST_F(RelativeWriterTest, AStoredRelativeIsCompletedUnderTheImportOptions) {
    const struct {
        const char* column;
        QVariant stored;
        QString incoming;
        QString kept;      // with ReplaceData off
        QString replaced;  // with ReplaceData on
    } cases[] = {
        {"Relative_Name", "Bob Lee", "Robert Lee", "Bob Lee", "Robert Lee"},
        {"Contact_Name", "", "Ann", "Ann", "Ann"},
        {"Contact_Phone", "555", "", "555", "555"},  // an empty value never clears
        {"Sex", QVariant(), "F", "F", "F"},
        {"Short_Note", "mine", "theirs", "mine", "theirs"},
        {"Family_Locations", "Kent", "Ohio,Utah", "Kent", "Ohio,Utah"},
        {"Surname_List", "Smith", "brown", "Smith", "Brown;Smith"},
        {"Contact_Email", "b@x.org;a@x.org", "b@x.org", "a@x.org;b@x.org", "a@x.org;b@x.org"},
        {"Research_Notes", "kept", "new", "kept", "kept"},
        {"Side", "M", "P", "M", "M"},
    };
    for (const bool replace : {false, true}) {
        // The write of the first pass changes relative 5, so the stored values must be set again
        // before the second mode is tried.
        StoreOnlyRelativeFive(cases);
        App::Options.ReplaceData = replace;
        Relative person = Person("Robert Lee", "K5");
        person.Contact_Name = "Ann";
        person.Sex = "F";
        person.Short_Note = "theirs";
        person.Locations = "Ohio,Utah";
        person.Surname_List = "brown";
        person.Email = "b@x.org";
        person.Research_Notes = "new";
        person.Side = "P";
        EXPECT_EQ(person.AddRelativeToDatabase(false), 5);
        const RowSet stored = Row("Relatives", 5);
        for (const auto& c : cases)
            EXPECT_EQ(stored.Text(c.column), replace ? c.replaced : c.kept)
                << c.column << (replace ? " replaced" : " kept");
    }
    // One update for each of the two modes. Completing a stored relative does not reset the
    // relative list, whereas adding a new one does.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Updated", 2}}));
    EXPECT_EQ(main.resetRelativeListCalls, 0);
}

// The record meets stored values that look like its own but are not stored as
// it would store them: each is written as the completion makes it, and a value
// stored as the completion makes it is left as it is.
TEST_F(RelativeWriterTest, AStoredTextThatTheRecordRepeatsIsStoredAsTheCompletionMakesIt) {
    const QString lines = "Irish" + Globals::EndOfLine() + "Scottish";
    const struct {
        const char* column;
        QVariant stored;
        QString after;  // typeof:value
    } cases[] = {
        {"Relative_Name", 5, "text:5"},  // a number where the name's text belongs
        {"Contact_Name", "Zoë Ray", "text:Zoë Ray"},
        {"Sex", QVariant(), "text:"},
        {"Maternal_Haplogroup", "H\"1\"", "text:H1"},
        {"Paternal_Haplogroup", "R1b", "text:R1b"},
        {"Ethnicity", "Irish;Scottish", "text:" + lines},
        {"Family_Locations", "Kent", "text:Kent"},
        {"Surname_List", "Jones;Smith", "text:Jones;Smith"},
        {"Contact_Email", " b@x.org", "text:b@x.org"},
        {"Contact_Phone", "", "text:"},
        {"Short_Note", "say \"hi\"", "text:say hi"},
        {"UserDefined", "u1", "text:u1"},
    };
    for (const bool replace : {false, true}) {
        StoreOnlyRelativeFive(cases);
        App::Options.ReplaceData = replace;
        // The name 5 reads the same as the stored number 5. A write that compared only the text
        // would see no difference and leave the number in place.
        Relative person = Person("5", "K5");
        person.Contact_Name = "Zoë Ray";
        person.Maternal_Halogroup = "H\"1\"";
        person.Paternal_Halogroup = "R1b";
        person.Locations = "Kent";
        // Once split and sorted, Smith/Jones equals the stored Jones;Smith, so the imported route
        // has to recognise the list as unchanged too.
        person.SetImportedSurnameList("Smith/Jones");
        person.Email = " b@x.org";
        person.Short_Note = "say \"hi\"";
        person.UserDefined = "u1";
        EXPECT_EQ(person.AddRelativeToDatabase(false), 5);
        for (const auto& c : cases) {
            // Joining a null to a text gives null in SQL, hence the ifnull. The typeof part still
            // tells the two apart: a null column reads as null: and an empty text as text:.
            const QVariant type = Read(
                QString("SELECT typeof(%1) || ':' || ifnull(%1, '') FROM Relatives WHERE Id = 5")
                    .arg(c.column));
            EXPECT_EQ(type.toString(), c.after) << c.column << (replace ? " replaced" : " kept");
        }
    }
}

TEST_F(RelativeWriterTest, AStoredRelativesSourceStatusHintAndKeyName) {
    AddKeyedRelative(5, "K5", 2, {{"Data_Source", 2}, {"Status", 4}, {"hasAncestryHint", true}});
    // The name is left blank on purpose: the key's MatchName then becomes Name Blank, and the next
    // write, which does carry a name, replaces it with Bob.
    Relative same = Person("", "K5");
    same.Status = 0;
    EXPECT_EQ(same.AddRelativeToDatabase(false), 5);
    const RowSet first = Row("Relatives", 5);
    EXPECT_EQ(first.Integer("Data_Source"), 2) << "the same source is kept";
    EXPECT_EQ(first.Integer("Status"), 4) << "status 0 changes nothing";
    EXPECT_TRUE(first.Boolean("hasAncestryHint")) << "a source without hints keeps the hint";
    EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys WHERE MatchKey = 'K5'"), "Name Blank");

    // Puts the stored source at 1 while the record and its key use 2. The two now differ, and the
    // write sets Data_Source to 0.
    App::db->Execute("UPDATE Relatives SET Data_Source = 1 WHERE Id = 5");
    Relative other = Person("Bob", "K5");
    other.Status = 12;
    other.AddRelativeToDatabase(false);
    const RowSet second = Row("Relatives", 5);
    EXPECT_EQ(second.Integer("Data_Source"), 0) << "keys at several sources make it combined";
    EXPECT_EQ(second.Integer("Status"), 12);
    EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys WHERE MatchKey = 'K5'"), "Bob");
}

// The second record is a separate object with no Id, so only its keys can lead it to the stored
// relative. Both keys must be recognised, or the counts of relatives, keys or profile links would
// grow.
TEST_F(RelativeWriterTest, WritingTheSameRecordTwiceStoresItOnce) {
    Relative person = Person("Bob", "K1");
    person.SecondaryKey = "K2";
    const qint64 id = person.AddRelativeToDatabase(false);
    Relative again = Person("Bob", "K1");
    again.SecondaryKey = "K2";
    EXPECT_EQ(again.AddRelativeToDatabase(false), id);
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_EQ(Count("MatchKeys"), 2);
    EXPECT_EQ(Count("RelativeToProfile"), 1);
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1}, {"Updated", 1}}));
}

TEST_F(RelativeWriterTest, AKeyWhoseRelativeIsGoneIsDroppedAndTheRelativeStoredAnew) {
    Add("Relatives", {{"Id", 40}});
    Add("MatchKeys", {{"MatchSource", 2}, {"MatchKey", "K1"}, {"RelativeId", 40}});
    // A second key of the same lost relative, under another source and another text. It has to go
    // along with K1, since the check below expects the new relative's key to be the only one left.
    Add("MatchKeys", {{"MatchSource", 1}, {"MatchKey", "K1-23"}, {"RelativeId", 40}});
    App::db->Execute("PRAGMA foreign_keys = OFF");
    App::db->Execute("DELETE FROM Relatives WHERE Id = 40");
    App::db->Execute("PRAGMA foreign_keys = ON");

    Relative person = Person("Bob", "K1");
    person.OtherLink = "https://profile/1";
    const qint64 id = person.AddRelativeToDatabase(false);
    ASSERT_GT(id, 0);
    EXPECT_NE(id, 40);
    EXPECT_EQ(Ids("SELECT RelativeId FROM MatchKeys"), QVector<qint64>{id});
    EXPECT_EQ(Count("RelativeLinks", "RelativeId = ?", {id}), 1);
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1}}));
}

TEST_F(RelativeWriterTest, AStoredRelativesSideFollowsReplaceData) {
    // A question mark counts as no side: P takes its place even with ReplaceData off, whereas a
    // stored M gives way only with it on. An empty incoming side never clears M. It does turn a
    // question mark into an empty text, but only when the profile link is written; with the link
    // skipped the question mark stays. An incoming side is stored in capitals, so mgf becomes MGF.
    const struct {
        const char* stored;
        const char* incoming;
        bool replace;
        bool skipProfileLink;
        const char* side;
    } cases[] = {
        {"M", "P", false, false, "M"}, {"M", "P", true, false, "P"},
        {"M", "", true, false, "M"},   {"M", "mgf", true, false, "MGF"},
        {"?", "P", false, false, "P"}, {"?", "", false, false, ""},
        {"M", "P", false, true, "M"},  {"M", "P", true, true, "P"},
        {"?", "P", false, true, "P"},  {"?", "", true, true, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 <- %2, replace %3, skip %4")
                         .arg(c.stored, c.incoming)
                         .arg(c.replace)
                         .arg(c.skipProfileLink)
                         .toStdString());
        for (const char* table : {"MatchKeys", "RelativeToProfile", "Relatives"})
            App::db->Execute(QString("DELETE FROM %1").arg(table));
        AddKeyedRelative(5, "K5", 2);
        Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 1}, {"Side", c.stored}});
        App::Options.ReplaceData = c.replace;
        Relative person = Person("Bob", "K5");
        person.Side = c.incoming;
        EXPECT_EQ(person.AddRelativeToDatabase(c.skipProfileLink), 5);
        EXPECT_EQ(Pair(5, 1).Text("Side"), c.side);
    }
}

TEST_F(RelativeWriterTest, SkippingTheProfileLinkWritesEverythingElse) {
    AddKeyedRelative(5, "K5", 2);
    Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 1}, {"Side", "?"}});
    Relative stored = Person("Bob", "K5");
    stored.Side = "P";
    stored.TotalSegments = 8;
    stored.AddRelativeToDatabase(true);
    Relative added = Person("Ann", "K6");
    added.OtherLink = "https://profile/6";
    const qint64 id = added.AddRelativeToDatabase(true);
    EXPECT_GT(id, 0);
    // The one link is the one set up for relative 5; Ann is stored without any.
    EXPECT_EQ(Count("RelativeToProfile"), 1);
    EXPECT_EQ(Pair(5, 1).Text("Side"), "P") << "the side is still written";
    // The record carries 8 segments, so a null here shows that the link's figures were left alone
    // although its Side was changed.
    EXPECT_EQ(Pair(5, 1).Value("Segments"), QVariant());
    EXPECT_EQ(Count("RelativeLinks", "RelativeId = ?", {id}), 1);
}

TEST_F(RelativeWriterTest, WebLinksKeepAStoredTreeAndTakeTheNewProfileAddress) {
    AddKeyedRelative(5, "K5", 2);
    // The tree link holds the same address as the old profile link below. An update that looked
    // for the old address instead of the link's type would change both rows.
    Add("RelativeLinks", {{"RelativeId", 5},
                          {"ProfileId", -1},
                          {"Data_Source", 2},
                          {"The_URL", "https://profile/old"},
                          {"Type_URL", "Tree"}});
    Add("RelativeLinks", {{"RelativeId", 5},
                          {"ProfileId", 1},
                          {"Data_Source", 2},
                          {"The_URL", "https://profile/old"},
                          {"Type_URL", "Profile"}});
    Relative person = Person("Bob", "K5");
    person.Family_Tree = "https://tree/new";
    person.OtherLink = "https://profile/new";
    person.AddRelativeToDatabase(false);
    EXPECT_EQ(Read("SELECT The_URL FROM RelativeLinks WHERE Type_URL = 'Tree'"),
              "https://profile/old");
    EXPECT_EQ(Read("SELECT The_URL FROM RelativeLinks WHERE Type_URL = 'Profile'"),
              "https://profile/new");
}

TEST_F(RelativeWriterTest, ABlankNameAndNoProfileGivenTakeTheDefaults) {
    Relative person = Person("", "K9");
    // A ProfileId of -1 stands for no profile given. The write then takes the window's current
    // profile and stores its id, 1 here, back into the record.
    person.ProfileId = -1;
    const qint64 id = person.AddRelativeToDatabase(false);
    EXPECT_EQ(person.ProfileId, 1);
    EXPECT_EQ(Row("Relatives", id).Text("Relative_Name"), "Name Blank");
    EXPECT_EQ(App::ErrorMessages.first().Desc, "Added");

    main.currentProfile.reset();
    Relative nobody = Person("Bob", "K10");
    nobody.ProfileId = -1;
    // With no import running, a missing profile is reported in a message, and the record's
    // ErrorMsg must keep whatever it held before.
    nobody.ErrorMsg = "earlier";
    EXPECT_EQ(nobody.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(platform.messages, QStringList({"No profile selected"}));
    EXPECT_EQ(nobody.ErrorMsg, "earlier");
    EXPECT_EQ(Count("Relatives"), 1);
}

// While an import runs, the profile has to come from the record itself or from the call's second
// argument. The window's current profile is no fallback then, and a missing profile is named in
// ErrorMsg instead of a message.
TEST_F(RelativeWriterTest, DuringAnImportTheWindowIsNeitherReadNorShown) {
    App::ImportState = App::ImportThreadState::Running;
    Relative forProfile2 = Person("Bob", "K1");
    forProfile2.ProfileId = 2;
    const qint64 id = forProfile2.AddRelativeToDatabase(false);
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = ? AND ProfileId = 2", {id}), 1);
    EXPECT_EQ(Count("RelativeToProfile", "ProfileId = 1"), 0);

    Relative unplaced = Person("Ann", "K2");
    unplaced.ProfileId = -1;
    EXPECT_EQ(unplaced.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(unplaced.ErrorMsg, "No profile selected");
    EXPECT_TRUE(platform.messages.isEmpty());

    Relative given = Person("Cy", "K3");
    given.ProfileId = -1;
    // The second argument fills in only what the record lacks: its -1 becomes 3.
    EXPECT_GT(given.AddRelativeToDatabase(false, 3), 0);
    EXPECT_EQ(given.ProfileId, 3);
}

TEST_F(RelativeWriterTest, ADatabaseErrorKeepsNothingOfTheRecordAndNamesTheFailure) {
    // Only MatchKeys refuses writes, so the row in Relatives could have been stored by itself.
    // Finding none shows that a record is written as a whole or not at all.
    RefuseWrites("MatchKeys");
    Relative person = Person("Bob", "K1");
    EXPECT_EQ(person.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(person.Id, -1);
    EXPECT_EQ(person.ErrorMsg, "Database Error: refused");
    EXPECT_EQ(Count("Relatives"), 0) << "no relative is left without its key";
    EXPECT_EQ(Count("RelativeToProfile"), 0);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("Relative/AddRelativeToDatabase"));
    EXPECT_TRUE(App::ErrorMessages.isEmpty()) << "nothing was added";

    App::ImportState = App::ImportThreadState::Running;
    Relative imported = Person("Ann", "K2");
    EXPECT_EQ(imported.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(imported.ErrorMsg, "Database Error: refused");
    // Still the single message from the first failure: during an import the error stays in
    // ErrorMsg and nothing is shown.
    EXPECT_EQ(platform.messages.size(), 1) << "the import loop logs the word";
}

// Inside an import's batch a new relative whose write fails is deleted again,
// and the batch's other work stays.
TEST_F(RelativeWriterTest, InsideABatchAFailedNewRelativeLeavesNoRows) {
    // The write cannot simply roll back here, as that would also discard Ann, who was stored
    // earlier in the same transaction. It has to remove its own rows one by one.
    Transaction batch(*App::db);
    Relative first = Person("Ann", "K1");
    ASSERT_NE(first.AddRelativeToDatabase(false), -1);
    // Refused only after Ann is in, and on the table of the tree link, so Bob's relative row, his
    // two keys and his profile link may already be written when the failure comes. The counts of
    // one below are Ann's rows.
    RefuseWrites("RelativeLinks");
    Relative second = Person("Bob", "K2");
    second.SecondaryKey = "K2b";
    second.Family_Tree = "https://tree/2";
    EXPECT_EQ(second.AddRelativeToDatabase(false), -1);
    EXPECT_EQ(second.Id, -1);
    EXPECT_EQ(second.ErrorMsg, "Database Error: refused");
    batch.Commit();
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_EQ(Count("MatchKeys"), 1);
    EXPECT_EQ(Count("RelativeToProfile"), 1);
}

}  // namespace

// The rows of the relative tables, in the order stored, each value with its type.
QStringList RelativeTables() {
    QStringList rows;
    for (const char* table : {"Relatives", "MatchKeys", "RelativeToProfile", "RelativeLinks"}) {
        RowSet set = App::db->Query(QString("SELECT * FROM %1 ORDER BY Id").arg(table), {});
        for (; !set.AfterLastRow(); set.MoveToNextRow()) {
            QStringList values{table};
            // The type name keeps the number 5 apart from the text 5, and a null from an empty
            // text. The Id columns are included, so two runs compare equal only if they also hand
            // out the same ids.
            for (int column = 0; column < set.ColumnCount(); ++column)
                values << QString("%1:%2").arg(set.Value(column).typeName(),
                                               set.Value(column).toString());
            rows << values.join('|');
        }
    }
    return rows;
}

// Inside an import's batch a stored relative whose write fails half-way is put
// back as it was: the batch keeps exactly what a transaction per record keeps.
TEST_F(RelativeWriterTest, InsideABatchAFailedStoredRelativeIsPutBackAsItWas) {
    // Returns the three outcomes followed by all table rows, so one comparison covers both.
    // Relatives 5 and 7 surround the failing 6 to show that work before and after it in the batch
    // survives.
    const auto run = [this](bool inBatch, const QString& refused, bool withWebLinks) {
        for (const char* table : {"RelativeLinks", "RelativeToProfile", "MatchKeys", "Relatives"})
            App::db->Execute(QString("DELETE FROM %1").arg(table));
        AddKeyedRelative(5, "K5", 2, {{"Relative_Name", "Ann O'Neil"}});
        AddKeyedRelative(6, "K6", 2, {{"Relative_Name", "Zoë Ødegård"}, {"Contact_Name", ""}});
        AddKeyedRelative(7, "K7", 2);
        App::db->Execute(
            "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, Side) "
            "VALUES (1, 6, 2, 30.5, '')");
        Add("RelativeLinks", {{"RelativeId", 6}, {"ProfileId", 2}, {"Data_Source", 2},
                              {"The_URL", "https://profile/old"}, {"Type_URL", "Profile"}});
        const QString column = refused == "Relatives" ? "Id" : "RelativeId";
        // Of the web links only the profile link is refused: the tree link before it is stored.
        const QString only = refused == "RelativeLinks" ? "AND %1.Type_URL = 'Profile'" : "";
        // An INSERT trigger sees only the new row, so the relative is looked up in new there and
        // in old for an UPDATE. Both triggers are needed because a record may add some rows and
        // change others; deletes are not refused.
        for (const auto& [action, row] : {std::pair{"INSERT", "new"}, {"UPDATE", "old"}})
            App::db->Execute(QString("CREATE TRIGGER refuse_six_%1 BEFORE %1 ON %2 WHEN %3.%4 = 6 "
                                     "%5 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(action, refused, row, column, only.arg(row)));
        // Left empty, the optional opens no outer transaction, and every record is then written on
        // its own. That run is the yardstick for the batched one.
        std::optional<Transaction> batch;
        if (inBatch) batch.emplace(*App::db);
        QStringList outcomes;
        for (const qint64 id : {5, 6, 7}) {
            Relative person = Person(id == 6 ? "Zoë D'Arcy" : "", QString("K%1").arg(id));
            person.Contact_Name = "Max O'Hara";
            person.Surname_List = "o'brien;Müller";
            person.Side = "Paternal";
            person.TotalCMS = 45.5;
            person.TotalSegments = 3;
            person.SecondaryKey = QString("K%1b").arg(id);
            if (withWebLinks) {
                person.Family_Tree = QString("https://tree/%1").arg(id);
                person.OtherLink = QString("https://profile/%1").arg(id);
            }
            // The id and the error are joined into one text: a stored record gives 5, a refused
            // one gives -1 followed by its message.
            outcomes << QString::number(person.AddRelativeToDatabase(false, 1)) + person.ErrorMsg;
        }
        if (batch) batch->Commit();
        // The triggers must be gone before the next run, which inserts relative 6 afresh and would
        // be refused by them.
        for (const char* action : {"INSERT", "UPDATE"})
            App::db->Execute(QString("DROP TRIGGER refuse_six_%1").arg(action));
        return outcomes + RelativeTables();
    };
    for (const bool withWebLinks : {true, false}) {
        for (const QString refused : {"Relatives", "MatchKeys", "RelativeToProfile"}) {
            SCOPED_TRACE(refused.toStdString() + (withWebLinks ? " with web links" : ""));
            const QStringList batched = run(true, refused, withWebLinks);
            EXPECT_EQ(batched.mid(0, 3), (QStringList{"5", "-1Database Error: refused", "7"}));
            // These checks read what the batched run left behind, so they must come before the
            // comparison below, whose own run empties the tables again.
            EXPECT_EQ(Row("Relatives", 6).Text("Contact_Name"), "");
            EXPECT_EQ(Count("MatchKeys", "RelativeId = 6"), 1);
            EXPECT_EQ(Read("SELECT group_concat(The_URL) FROM RelativeLinks WHERE RelativeId = 6"),
                      "https://profile/old");
            EXPECT_EQ(Count("RelativeLinks", "RelativeId = 7"), withWebLinks ? 2 : 0)
                << "the next record is stored";
            EXPECT_EQ(batched, run(false, refused, withWebLinks));
        }
    }
    // A refused web link puts the stored ones back; a write that stores none
    // never reaches them.
    const QStringList batched = run(true, "RelativeLinks", true);
    EXPECT_EQ(batched.mid(0, 3), (QStringList{"5", "-1Database Error: refused", "7"}));
    EXPECT_EQ(Read("SELECT group_concat(The_URL) FROM RelativeLinks WHERE RelativeId = 6"),
              "https://profile/old");
    EXPECT_EQ(batched, run(false, "RelativeLinks", true));
    EXPECT_EQ(run(true, "RelativeLinks", false), run(false, "RelativeLinks", false));
}

// Inside a batch a stored relative whose own row the record leaves as it is
// still has what an earlier write changed put back when a later one fails: the
// raised profile link, the key's new name, the added second key.
TEST_F(RelativeWriterTest, InsideABatchAFailureBesideAnUnchangedRelativesRowIsPutBack) {
    // Every row pairs a change that goes through with a write that is refused. A cM of 45.5 raises
    // the stored 30.5, while 0 leaves it alone. The name Ann Lee renames the key, while Ann does
    // not. An empty second key or tree adds nothing.
    const struct {
        const char* what;
        const char* action;  // refused for relative 6
        const char* table;
        double cM;  // the stored link holds 30.5
        const char* name;  // the stored one is "Ann"
        const char* secondKey;
        const char* tree;
    } cases[] = {
        {"a raised link, the key's name refused", "UPDATE", "MatchKeys", 45.5, "Ann Lee", "", ""},
        {"the key's new name, a second key refused", "INSERT", "MatchKeys", 0, "Ann Lee", "K6b",
         ""},
        {"a raised link, a web link refused", "INSERT", "RelativeLinks", 45.5, "Ann", "",
         "https://tree/6"},
        {"a second key, a web link refused", "INSERT", "RelativeLinks", 0, "Ann", "K6b",
         "https://tree/6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = [this, &c](bool inBatch) {
            for (const char* table :
                 {"RelativeLinks", "RelativeToProfile", "MatchKeys", "Relatives"})
                App::db->Execute(QString("DELETE FROM %1").arg(table));
            std::optional<Transaction> batch;
            if (inBatch) batch.emplace(*App::db);
            // The first write stores every column, so that the second compares them as stored.
            Relative first = Person("Ann", "K6");
            first.TotalCMS = 30.5;
            EXPECT_NE(first.AddRelativeToDatabase(false, 1), -1);
            const qint64 id = first.Id;
            // The relative's id is known only after the first write, so the trigger is created
            // inside the batch. SQLite makes that part of the transaction, and the commit keeps
            // the trigger until it is dropped below.
            App::db->Execute(
                QString("CREATE TRIGGER refuse_six BEFORE %1 ON %2 WHEN %3.RelativeId = %4 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(c.action, c.table, QString(c.action) == "INSERT" ? "new" : "old")
                    .arg(id));
            Relative again = Person(c.name, "K6");
            again.TotalCMS = c.cM;
            again.SecondaryKey = c.secondKey;
            again.Family_Tree = c.tree;
            const QString outcome =
                QString::number(again.AddRelativeToDatabase(false, 1)) + again.ErrorMsg;
            if (batch) batch->Commit();
            App::db->Execute("DROP TRIGGER refuse_six");
            return QStringList{outcome} + RelativeTables();
        };
        const QStringList batched = run(true);
        EXPECT_EQ(batched.first(), "-1Database Error: refused");
        // The state left by the batched run: the key's old name, a single key and the link's 30.5,
        // whichever of the changes had already been made. It has to be read before the last
        // comparison starts a new run.
        EXPECT_EQ(Read("SELECT MatchName FROM MatchKeys WHERE MatchKey = 'K6'"), "Ann");
        EXPECT_EQ(Count("MatchKeys"), 1);
        EXPECT_EQ(Read("SELECT DNA_Shared FROM RelativeToProfile").toDouble(), 30.5);
        EXPECT_EQ(batched, run(false));
    }
}

// Inside a batch the stored profile links are taken from the copy of the
// relative's rows: the first link to the profile is updated as outside one.
TEST_F(RelativeWriterTest, InsideABatchTheFirstProfileLinkIsUpdatedAsOutsideOne) {
    const auto run = [this](bool inBatch, bool skipProfileLink, bool replace) {
        for (const char* table : {"RelativeLinks", "RelativeToProfile", "MatchKeys", "Relatives"})
            App::db->Execute(QString("DELETE FROM %1").arg(table));
        AddKeyedRelative(5, "K5", 2);
        AddKeyedRelative(6, "K6", 2);
        const auto link = [](qint64 id, qint64 profile, qint64 relative, const char* side) {
            Add("RelativeToProfile", {{"Id", id}, {"ProfileId", profile}, {"RelativeId", relative},
                                      {"Segments", 2}, {"DNA_Shared", 30.5}, {"Side", side}});
        };
        // The first link means the one with the lowest Id, not the one added first. For relative 5
        // and profile 1 that is link 4, so its question mark becomes P while link 9 keeps M. Links
        // 2 and 3 have lower ids but belong to another profile or another relative, and must not
        // be mistaken for it.
        link(9, 1, 5, "M");
        link(4, 1, 5, "?");
        link(2, 2, 5, "?");
        link(3, 1, 6, "?");
        App::Options.ReplaceData = replace;
        std::optional<Transaction> batch;
        if (inBatch) batch.emplace(*App::db);
        QStringList outcomes;
        for (const char* key : {"K5", "K6"}) {
            Relative person = Person("Ann O'Neil", key);
            person.Side = "P";
            person.TotalCMS = 45.5;
            person.TotalSegments = 3;
            outcomes << QString::number(person.AddRelativeToDatabase(skipProfileLink, 1));
        }
        if (batch) batch->Commit();
        return outcomes + RelativeTables();
    };
    for (const bool skip : {false, true})
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(QString("skip %1, replace %2").arg(skip).arg(replace).toStdString());
            // The run without a batch goes first, so that the checks by hand confirm the yardstick
            // itself before the batched run is held against it.
            const QStringList alone = run(false, skip, replace);
            EXPECT_EQ(Pair(5, 2).Text("Side"), "?");
            EXPECT_EQ(Row("RelativeToProfile", 9).Text("Side"),
                      "M");
            EXPECT_EQ(Row("RelativeToProfile", 4).Text("Side"),
                      "P");
            EXPECT_EQ(run(true, skip, replace), alone);
        }
}

// When the failed record's rows cannot be put back, the batch is rolled back
// whole rather than kept with a half-written relative.
TEST_F(RelativeWriterTest, InsideABatchRowsThatCannotBePutBackEndTheBatch) {
    AddKeyedRelative(5, "K5", 2);
    AddKeyedRelative(6, "K6", 2);
    RefuseWrites("RelativeLinks");
    // Lets the contact be set to Max but refuses to change it afterwards, because it tests the old
    // value. The record's own write therefore passes, and only putting the row back fails.
    App::db->Execute(
        "CREATE TRIGGER keep_contact BEFORE UPDATE ON Relatives WHEN old.Contact_Name = 'Max' "
        "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    Transaction batch(*App::db);
    Relative first = Person("", "K5");
    first.Contact_Name = "Ann";
    ASSERT_EQ(first.AddRelativeToDatabase(false, 1), 5);
    Relative second = Person("", "K6");
    second.Contact_Name = "Max";
    second.Family_Tree = "https://tree/6";
    EXPECT_EQ(second.AddRelativeToDatabase(false, 1), -1);
    // The error that stopped the record is the one reported, not the later one from the attempt to
    // put its rows back.
    EXPECT_EQ(second.ErrorMsg, "Database Error: refused");
    // The failed write has already ended the transaction, so the owner of the batch learns of it
    // at the latest when Commit throws.
    EXPECT_FALSE(App::db->InTransaction());
    EXPECT_THROW(batch.Commit(), DatabaseError);
    // Ann had been written successfully, yet her change is lost with the rest of the batch: the
    // contact is empty again on both relatives.
    EXPECT_EQ(Row("Relatives", 5).Text("Contact_Name"), "");
    EXPECT_EQ(Row("Relatives", 6).Text("Contact_Name"), "");
}
