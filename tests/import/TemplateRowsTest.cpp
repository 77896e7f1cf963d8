/*
 * Pins down the built-in templates and the way a nine-field row gets into the Templates table. The
 * first test compares the built-in rows with a table of expected values. The database tests then
 * add rows through Globals::AddTemplateToDatabase, which reports trouble as a message, or through
 * TemplateRows::Store, which throws, and look at what is stored afterwards. They start from a new
 * database, so the expected Ids count from 1. The last test takes a row through Parse and ToRow
 * without any database.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "db/DatabaseError.h"
#include "import/BuiltinTemplates.h"
#include "import/TemplateRows.h"
#include "support/AppFixture.h"

namespace {

// Every field of a built-in row but the instructions, as stored.
struct BuiltinRow {
    // The entries of kExpected are filled in by position, so the order of these members has to
    // stay that of the row.
    const char* provider;
    const char* source;
    const char* description;
    const char* input;
    const char* table;
    const char* location;
    // Pairs of "key:column" joined with ";". In "18:6;19:7", key 18 takes column 6 and key 19
    // column 7. Two keys may share a column, as in "26:1;27:1".
    const char* map;
    const char* header;
};

// The position in this table is the index of the row in BuiltinTemplates::Rows, so a new entry in
// the middle would shift all that follow.
constexpr BuiltinRow kExpected[] = {
    {"23andMe", "23andMe", "Aggregate Download", ".csv", "DNA Segments", "Use Current Profile",
     // The surname, the profile link and the number of segments are read too.
     "8:9;10:1;54:2;12:3;13:4;14:5;15:6;16:7;33:22;34:30;37:19;40:20;39:9;41:10;42:21;49:16",
     "True"},
    {"529andYou", "23andMe", "Load FIA Matches with Profile Id as Key", ".csv", "DNA Segments",
     "Find Profile in File", "8:8;9:9;10:1;11:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"DNAGedcom", "23andMe", "1: 23andMe: Load RF file", ".csv", "Relatives", "Use Current Profile",
     "26:28;27:1;32:13;33:15;34:28;39:27;41:2;42:14;49:8", "True"},
    {"DNAGedcom", "23andMe", "2: 23andMe: Load FIA file", ".csv", "DNA Segments",
     "Find Profile in File", "8:8;9:9;10:1;11:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"DNAGedcom", "FTDNA", "1: FTDNA Family Finder Matches File", ".csv", "Relatives",
     "Use Current Profile", "26:12;27:14;31:8;37:11;40:10;42:9", "True"},
    {"DNAGedcom", "FTDNA", "2: FTDNA Chromosome Browser File", ".csv", "DNA Segments",
     "Use Current Profile", "8:8;10:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"DNAGedcom", "FTDNA", "3: FTDNA ICW File", ".csv", "ICWs", "Not Applicable", "18:6;19:7",
     "True"},
    {"DNAGedcom", "FTDNA", "4. Family Finder Trees", ".csv", "Ahnentafel", "Not Applicable",
     "1:2;2:11;51:6;52:5;4:7;6:9;5:8;7:10", "True"},
    {"DNAGedcom", "GedMatch", "1. GedMatch Matches (Relative Data)", ".csv", "Relatives",
     "Use Current Profile", "26:12;27:14;31:8;37:11;40:10;38:13", "True"},
    {"DNAGedcom", "GedMatch", "2. GedMatch Chromosome Browser Data", ".csv", "DNA Segments",
     "Use Current Profile", "8:8;10:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"FTDNA", "FTDNA", "1: Create Relative Records via the Family Finder Matches File", ".csv",
     "Relatives", "Use Current Profile", "26:1;27:1;31:11;37:14;40:13;38:15;42:12;48:8", "True"},
    {"FTDNA", "FTDNA", "2: Import Chromosome Browser data via the Chromosome Browser File", ".csv",
     "DNA Segments", "Use Current Profile", "8:2;10:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"Zovararu Vevir", "MyHeritage", "MyHeritage ICWs", ".csv", "ICWs", "Not Applicable",
     "18:1;19:3", "True"},
    {"Zovararu Vevir", "MyHeritage", "MyHeritage Triangulations", ".csv", "Triangulations",
     "Find Profile in File", "20:1;21:2;22:3;23:10;24:11;25:6", "True"},
    {"GedMatch", "GedMatch", "1: One-To-Many DNA Comparison Results", "Paste", "Relatives",
     "Use Current Profile", "26:1;27:3;31:4;48:6", "False"},
    {"GedMatch", "GedMatch", "2: Autosomal 1-to-1 Comparison", "Paste", "DNA Segments",
     "Find Profile in File", "8:1;9:3;10:2;11:4;12:5;13:6;14:7;15:8;16:9", "False"},
    {"GedMatch", "GedMatch", "3: People Who Match Both Kits (ICW)", ".csv", "ICWs",
     "Not Applicable", "18:2;19:3", "True"},
    {"GedMatch Tier 1", "GedMatch", "1: Segment Search (Tier 1)", "Paste", "DNA Segments",
     "Use Current Profile", "8:1;10:8;12:3;13:4;14:5;15:6;16:7;31:10;41:9", "False"},
    {"GedMatch Tier 1", "GedMatch", "2: Triangulation (Tier 1)", "Paste", "Triangulations",
     "Not Applicable", "20:2;21:5;22:1;23:8;24:9;25:10", "False"},
    {"GedMatch Tier 1", "GedMatch", "3: Autosomal One-to-One Comparison (Optional)", "Paste",
     "DNA Segments", "Find Profile in File", "8:1;9:3;10:2;11:4;12:5;13:6;14:7;15:8;16:9", "False"},
    {"GedMatch Tier 1", "GedMatch", "4: One-To-Many DNA Comparison Result (Optional)", "Paste",
     "Relatives", "Use Current Profile", "26:1;27:4;31:5;48:7", "False"},
    {"DNAGedcom", "MyHeritage", "3. MyHeritage ICW Data", ".csv", "ICWs", "Not Applicable",
     "18:6;19:7", "True"},
    {"DNAGedcom", "MyHeritage", "4. MyHeritage Triangulation Data", ".csv", "Triangulations",
     "Not Applicable", "20:2;21:3;22:4;23:10;24:11;25:7", "True"},
    {"MyHeritage", "MyHeritage", "1. MyHeritage Relative List", ".csv", "Relatives",
     "Use Current Profile", "26:1;27:2;28:6;34:18;39:14;42:22;48:10;49:12", "True"},
    {"MyHeritage", "MyHeritage", "2. MyHeritage DNA Segments", ".csv", "DNA Segments",
     "Find Profile in File", "8:1;9:1;10:2;11:3;12:4;13:5;14:6;15:9;16:10", "True"},
};

TEST(BuiltinTemplates, TheTwentyFiveRowsStandAsStoredInTheirOrder) {
    const QStringList& rows = BuiltinTemplates::Rows();
    // More rows may follow, and this test does not look at them. Fewer would make the indexing
    // below run past the end.
    ASSERT_GE(rows.size(), 25);
    for (int index = 0; index < 25; ++index) {
        const QStringList fields = rows.at(index).split('|');
        // Stops the test before at() is called on a row that is too short.
        ASSERT_EQ(fields.size(), 9) << index;
        const BuiltinRow& expected = kExpected[index];
        EXPECT_EQ(fields.at(0), expected.provider) << index;
        EXPECT_EQ(fields.at(1), expected.source) << index;
        EXPECT_EQ(fields.at(2), expected.description) << index;
        EXPECT_EQ(fields.at(3), expected.input) << index;
        EXPECT_EQ(fields.at(4), expected.table) << index;
        // The index jumps from 4 to 6 because field 5, the instructions, has no member in
        // BuiltinRow. It is checked further down for its form alone.
        EXPECT_EQ(fields.at(6), expected.location) << index;
        EXPECT_EQ(fields.at(7), expected.map) << index;
        EXPECT_EQ(fields.at(8), expected.header) << index;
        // Instructions made of blanks alone would count as missing.
        EXPECT_FALSE(fields.at(5).trimmed().isEmpty()) << index;
        EXPECT_FALSE(fields.at(5).contains('\n')) << "line breaks are written as ~: " << index;
    }
    // Rows 19 and 20 repeat the help of rows 15 and 14.
    EXPECT_EQ(rows.at(19).split('|').at(5), rows.at(15).split('|').at(5));
    EXPECT_EQ(rows.at(20).split('|').at(5), rows.at(14).split('|').at(5));
}

// Gives every test its own new database, so that no template stored by one test can be replaced or
// counted in another.
class StoreTemplatesTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
    }
    // Id, description and provider of every stored template, in Id order.
    static QStringList Stored() {
        QStringList rows;
        std::optional<RowSet> stored =
            App::GetData("SELECT Id, Description, Provider FROM Templates ORDER BY Id");
        // A query that fails gives no row set, and the result is then an empty list. Both texts go
        // in through one arg call, so a percent sign followed by a digit in a description is not
        // taken for a placeholder.
        for (; stored && !stored->AfterLastRow(); stored->MoveToNextRow())
            rows.append(QString("%1 %2 %3")
                            .arg(stored->Integer("Id"))
                            .arg(stored->Text("Description"), stored->Text("Provider")));
        return rows;
    }
};

TEST_F(StoreTemplatesTest, AddingARowStoresEveryFieldUnchanged) {
    // Adding a row neither tidies nor checks its values. The blanks around "P" and "S" stay, "~"
    // is not turned into a line break, and the column map "18:1;;x" is stored although it has an
    // empty entry and one without a column. Only the last field is converted, to a flag.
    Globals::AddTemplateToDatabase(" P | S |Desc~x|Paste|ICWs|a~~b|Not Applicable|18:1;;x|true");
    std::optional<RowSet> row = App::GetData("SELECT * FROM Templates");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text("Provider"), " P ");
    EXPECT_EQ(row->Text("DataSource"), " S ");
    EXPECT_EQ(row->Text("Description"), "Desc~x");
    EXPECT_EQ(row->Text("InputType"), "Paste");
    EXPECT_EQ(row->Text("DatabaseTable"), "ICWs");
    EXPECT_EQ(row->Text("Instructions"), "a~~b");
    EXPECT_EQ(row->Text("ProfileLocation"), "Not Applicable");
    EXPECT_EQ(row->Text("InputColumns"), "18:1;;x");
    EXPECT_TRUE(row->Boolean("HasHeaderRow"));
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(StoreTemplatesTest, HeaderFlagIsTrueOnlyForTrueInAnyCase) {
    // "Yes" and "1" do not count as true. Neither does "True" with a line break after it, so the
    // field is compared without trimming.
    const QStringList flags{"TRUE", "True", "true", "False", "Yes", "1", "", "True\n"};
    // The flag is part of the description to keep the rows apart. "D TRUE", "D True" and "D true"
    // differ in letter case alone, and all three stay because adding replaces only an exact match.
    for (const QString& flag : flags)
        Globals::AddTemplateToDatabase("P|S|D " + flag + "|.csv|ICWs|i|Not Applicable|18:1|" +
                                       flag);
    // Ids follow the order of adding, so sorting by Id lines the results up with the flags.
    std::optional<RowSet> rows = App::GetData("SELECT HasHeaderRow FROM Templates ORDER BY Id");
    QList<bool> stored;
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        stored.append(rows->Boolean("HasHeaderRow"));
    EXPECT_EQ(stored, (QList<bool>{true, true, true, false, false, false, false, false}));
}

TEST_F(StoreTemplatesTest, ARowOfOtherThanNineFieldsIsRefusedAndChangesNothing) {
    Globals::AddTemplateToDatabase(BuiltinTemplates::Rows().at(0));
    const QStringList before = Stored();
    // Eight fields, ten fields and one field. The bar added to a complete row makes the tenth,
    // which is empty but still counts.
    for (const QString& row : {QString("a|b|c|d|e|f|g|h"), BuiltinTemplates::Rows().at(0) + "|",
                               QString("Aggregate Download")}) {
        // Cleared before each row, so that the comparison below proves exactly one message for it.
        platform.messages.clear();
        Globals::AddTemplateToDatabase(row);
        EXPECT_EQ(platform.messages, QStringList{"Invalid Template"}) << row.toStdString();
    }
    EXPECT_EQ(Stored(), before);
}

TEST_F(StoreTemplatesTest, ReplacesOneStoredTemplateOfExactlyTheSameDescription) {
    // The three rows get Ids 1, 2 and 3. The third has the description of the first, so 1 goes,
    // while "SAME" under 2 stays.
    Globals::AddTemplateToDatabase("Old|S|Same|.csv|ICWs|i|Not Applicable|18:1|True");
    Globals::AddTemplateToDatabase("Case|S|SAME|.csv|ICWs|i|Not Applicable|18:1|True");
    Globals::AddTemplateToDatabase("Twin|S|Same|.csv|ICWs|i|Not Applicable|18:1|True");
    // Adding "Twin" replaced "Old": one row per exact description, the case variant apart.
    EXPECT_EQ(Stored(), (QStringList{"2 SAME Case", "3 Same Twin"}));

    // Two stored rows of one description: only the first in Id order goes.
    App::dbExecute("INSERT INTO Templates (Description, Provider) VALUES ('Same', 'Extra')");
    // The direct insert went past the replacing and took Id 4, leaving "Same" under both 3 and 4.
    // This call removes 3, the lower one, and adds 5.
    Globals::AddTemplateToDatabase("New|S|Same|.csv|ICWs|i|Not Applicable|18:1|True");
    EXPECT_EQ(Stored(), (QStringList{"2 SAME Case", "4 Same Extra", "5 Same New"}));
}

TEST_F(StoreTemplatesTest, StoringIgnoringCaseReplacesTheFirstCaseVariant) {
    Globals::AddTemplateToDatabase("A|S|Mixed Case|.csv|ICWs|i|Not Applicable|18:1|True");
    // This does not replace the row before it, since adding compares descriptions exactly. Two
    // case variants are therefore stored when Store is called.
    Globals::AddTemplateToDatabase("B|S|MIXED CASE|.csv|ICWs|i|Not Applicable|18:1|True");
    // The column map is just "1", without a colon, and the row still parses: Parse counts fields
    // and does not check the map.
    DataTemplate edited = *TemplateRows::Parse("C|S|mixed case|.csv|ICWs|i|Not Applicable|1|True");
    // Both stored rows match when case is ignored. Only the one with the lower Id is replaced, so
    // 1 goes, 2 stays and the new row gets 3.
    TemplateRows::Store(edited, TemplateRows::SameDescription::IgnoringCase);
    EXPECT_EQ(Stored(), (QStringList{"2 MIXED CASE B", "3 mixed case C"}));

    // Blanks at the ends take part in the comparison.
    edited.Description = "mixed case ";
    // The blank at the end makes this a new description, so nothing is replaced and the count goes
    // from 2 to 3.
    TemplateRows::Store(edited, TemplateRows::SameDescription::IgnoringCase);
    EXPECT_EQ(Stored().size(), 3);
}

// Replacing has to be all or nothing: if the new row cannot be written, the old one must still be
// there, or the user would lose a template by saving it.
TEST_F(StoreTemplatesTest, AFailedInsertKeepsTheStoredTemplate) {
    Globals::AddTemplateToDatabase("Old|S|Same|.csv|ICWs|i|Not Applicable|18:1|True");
    // The trigger makes any insert into Templates fail with a known text. It is asserted because
    // without it the inserts below would succeed and the test would show nothing.
    ASSERT_TRUE(App::dbExecute(
        "CREATE TRIGGER NoRoom BEFORE INSERT ON Templates BEGIN SELECT RAISE(ABORT, 'no room'); "
        "END"));
    Globals::AddTemplateToDatabase("New|S|Same|.csv|ICWs|i|Not Applicable|18:1|True");
    // Adding through Globals catches the database error and shows it with its own name in front.
    EXPECT_EQ(platform.messages, QStringList{"AddTemplateToDatabase Database Error: no room"});
    EXPECT_EQ(Stored(), QStringList{"1 Same Old"});

    DataTemplate edited = *TemplateRows::Parse("New|S|same|.csv|ICWs|i|Not Applicable|1|True");
    // Store lets the error out to its caller. Its description "same" matches "Same" when case is
    // ignored, so a replacement is really attempted.
    EXPECT_THROW(TemplateRows::Store(edited, TemplateRows::SameDescription::IgnoringCase),
                 DatabaseError);
    EXPECT_EQ(Stored(), QStringList{"1 Same Old"});
}

TEST(TemplateRowsParse, ReadsTheNineFieldsAndWritesThemBack) {
    const QString row = "P|S|D|.csv|Relatives|one~two|Use Current Profile|26:1;27:2|True";
    const std::optional<DataTemplate> data = TemplateRows::Parse(row);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Provider, "P");
    EXPECT_EQ(data->DataSource, "S");
    EXPECT_EQ(data->Description, "D");
    EXPECT_EQ(data->InputType, ".csv");
    EXPECT_EQ(data->DatabaseTable, "Relatives");
    EXPECT_EQ(data->Instructions, "one~two");
    EXPECT_EQ(data->ProfileLocation, "Use Current Profile");
    EXPECT_EQ(data->InputColumns, "26:1;27:2");
    EXPECT_TRUE(data->HasHeaderRow);
    // Parse and ToRow are exact opposites for this row. The "~" in the instructions passes through
    // both unchanged, and the flag is written as "True" again.
    EXPECT_EQ(TemplateRows::ToRow(*data), row);
    // Too few fields give an empty optional, not an exception, so callers have to test the result
    // before using it.
    EXPECT_FALSE(TemplateRows::Parse("P|S|D"));
}

}  // namespace
