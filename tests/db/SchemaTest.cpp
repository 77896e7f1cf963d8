/*
 * Checks the database layout from two sides. A new file is compared with the tables, foreign keys
 * and indexes written out in kExpected and kExpectedIndexes, while a file built by hand in an
 * older layout is opened and its upgraded schema and rows are examined. Both are read back through
 * App::db. SchemaDump captures the schema as text, so that a file can be closed, opened again and
 * shown to be unchanged.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>

#include "app/App.h"
#include "db/CipherPages.h"
#include "db/DatabaseError.h"
#include "db/DatabaseKey.h"
#include "support/AppFixture.h"
#include "support/OldPageFiles.h"

namespace {

// The expected layout of a new file: "column type" pairs in creation order,
// then the foreign keys as "column>table".
struct ExpectedTable {
    const char* name;
    // Compared as exact text, letter case included, so "cMs Real" does not match "cMs REAL". A
    // column without a declared type keeps the space before its comma, as in "Profile_Name ,",
    // because the test joins name, space and type.
    const char* columns;
    // Listed in the order of declaration; an empty string means that the table must have no
    // foreign key.
    const char* foreignKeys;
};

// The test's loop visits just the tables named here, so a table missing from this list shows up in
// the table count alone. A new table therefore needs an entry here and a higher count there.
const ExpectedTable kExpected[] = {
    {"Profiles",
     "Id INTEGER,Name TEXT,Profile_Initials TEXT,MatchKey_23andMe TEXT,ProfileId_23andMe TEXT,"
     "MatchKey_FTDNA TEXT,Kit_FTDNA TEXT,MatchKeys_GedMatch TEXT,GedcomId INTEGER,Comments TEXT,"
     "Ancestry_TestId TEXT,Profile_Order INTEGER,RelativeId INTEGER",
     ""},
    {"ProfileKeys", "Id INTEGER,ProfileId INTEGER,ProfileKey TEXT,SourceName TEXT",
     "ProfileId>Profiles"},
    {"ProfileSurnames", "Id INTEGER,ProfileId INTEGER,Surname TEXT", ""},
    {"ImportList",
     "Id INTEGER,ProfileId INTEGER,TemplateName TEXT,Generation INTEGER,ImportDate TEXT,"
     "Added INTEGER",
     "ProfileId>Profiles"},
    {"Relatives",
     "Id INTEGER,Relative_Name TEXT,Sex TEXT,Maternal_Haplogroup TEXT,Paternal_Haplogroup TEXT,"
     "Ethnicity TEXT,Surname_List TEXT,Ancestor_List TEXT,Family_Locations TEXT,Contact_Name TEXT,"
     "Contact_Email TEXT,Contact_Phone TEXT,Short_Note TEXT,Research_Notes TEXT,"
     "Other_Link_URL TEXT,Ancestry_URL TEXT,Profile_23andMe_URL TEXT,Family_Tree_URL TEXT,"
     "Status INTEGER,Status_Date TEXT,Data_Source INTEGER,Ancestry_Segments INTEGER,"
     "Ancestry_cMs Real,Ancestry_Admin TEXT,hasAncestryHint INTEGER,Side TEXT,"
     "Ahnentafel_is_Locked INTEGER,ConvertedLinks INTEGER,FamilyGroup TEXT,UserDefined TEXT",
     ""},
    {"RelativeToProfile",
     "Id INTEGER,ProfileId INTEGER,RelativeId INTEGER,DNA_Shared REAL,Segments INTEGER,"
     "Relationship TEXT,Shared_23andMe_Status INTEGER,OpenShare_23andMe_Status INTEGER,"
     "Compare_23andMe_URL TEXT,Compare_Ancestry_URL TEXT,Side TEXT,MRCA_Note TEXT,"
     "Specific_Note INTEGER,Largest_Segment REAL",
     "RelativeId>Relatives,ProfileId>Profiles"},
    {"MatchKeys",
     "Id INTEGER,MatchSource INTEGER,MatchKey TEXT,RelativeId INTEGER,IsNew INTEGER,"
     "isPrimaryKey INTEGER,MatchName TEXT",
     "RelativeId>Relatives"},
    {"RelativeLinks",
     "Id INTEGER,ProfileId INTEGER,RelativeId INTEGER,Data_Source INTEGER,The_URL TEXT,"
     "Type_URL TEXT",
     "RelativeId>Relatives"},
    {"RelativeNotes",
     "Id INTEGER,RelativeId INTEGER,DateCreated TEXT,DateUpdated TEXT,Research_Notes TEXT", ""},
    {"Matches",
     "Id INTEGER,ProfileId INTEGER,RelativeId INTEGER,Profile_Name ,Relative_Name TEXT,"
     "Match_Source INTEGER,Side TEXT,Grp TEXT,Chr INTEGER,Start_Point REAL,End_Point REAL,"
     "cMs Real,SNPs INTEGER,Notes TEXT,Maternal_MRCA TEXT,Paternal_MRCA TEXT,isHidden INTEGER,"
     "Date_Added TEXT",
     "RelativeId>Relatives,ProfileId>Profiles"},
    {"Triangulations",
     "Id INTEGER,RelativeId1 INTEGER,RelativeId2 INTEGER,MatchSource INTEGER,Chr INTEGER,"
     "Start_Point REAL,End_Point REAL,cMs Real",
     ""},
    {"FalsePositiveSegments",
     "Id INTEGER,ProfileId INTEGER,Chr INTEGER,Start_Point REAL,End_Point REAL", ""},
    {"AncestrySegments",
     "Id INTEGER,ProfileId INTEGER,Grp TEXT,Side TEXT,Chr INTEGER,Start_Point REAL,"
     "End_Point REAL",
     "ProfileId>Profiles"},
    {"Segments",
     "Id INTEGER,ProfileId INTEGER,SegmentName TEXT,Generation INTEGER,Layer INTEGER,"
     "Chr INTEGER,Start_Point REAL,End_Point REAL,Side TEXT,Paternal_Ancestor TEXT,"
     "Maternal_Ancestor TEXT,isConfirmed INTEGER,IsStatic INTEGER,IsFalsePositive INTEGER,"
     "CrossesCentrometre INTEGER,ColorMe TEXT,Description TEXT",
     ""},
    {"GroupNames",
     "Id INTEGER,GroupName TEXT,ColorMe TEXT,SurnameList TEXT,Maternal_MRCA TEXT,"
     "Paternal_MRCA TEXT",
     ""},
    {"SegmentColors", "Id INTEGER,Grp TEXT,ColorMe TEXT", ""},
    {"ProfileAhnentafel",
     "Id INTEGER,ProfileId INTEGER,Seq INTEGER,Generation INTEGER,Surname TEXT,Name TEXT,"
     "Sex TEXT,Birth_Date TEXT,Birth_Location TEXT,Marriage_Date TEXT,Marriage_Location TEXT,"
     "Death_Date TEXT,Death_Location TEXT,isMaternal INTEGER,isPaternal INTEGER,isXM INTEGER,"
     "isXP INTEGER,Event_Summary TEXT,StandardSurname TEXT,GrpName TEXT",
     ""},
    {"Ahnentafel",
     "Id INTEGER,RelativeId INTEGER,Sequence INTEGER,Name TEXT,Surname TEXT,BirthYear INTEGER,"
     "BirthPlace TEXT,DeathYear INTEGER,DeathPlace TEXT,isBold INTEGER,GrpName Text,"
     "StdSurname Text",
     "RelativeId>Relatives"},
    {"Ancestors",
     "Id INTEGER,ProfileId INTEGER,GedcomId INTEGER,FatherId INTEGER,MotherId INTEGER,"
     "Generation INTEGER,Surname TEXT,Given_Name TEXT,Sex TEXT,Birth_Date TEXT,"
     "Birth_Location TEXT,SpouseId INTEGER,Marriage_Date TEXT,Marriage_Location TEXT,"
     "Death_Date TEXT,Death_Location TEXT,isMaternal INTEGER,isPaternal INTEGER,isXM INTEGER,"
     "isXP INTEGER,Event_Summary TEXT,Times_Marked INTEGER,SeqNum INTEGER",
     ""},
    {"Surnames", "Id INTEGER,Surname TEXT,Alternate_List TEXT", ""},
    {"Narratives", "Id INTEGER,GrpName TEXT,Narrative TEXT,ColumnAlignments TEXT", ""},
    {"WorkingDocuments",
     "Id INTEGER,ProfileId INTEGER,Seq INTEGER,AncestorName TEXT,WorkingDocument TEXT,"
     "ColumnAlignments TEXT",
     ""},
    {"Settings",
     "Id INTEGER,AutoBackup INTEGER,BackupLocation TEXT,DisplayOptions TEXT,FormLetter TEXT,"
     "ImportOptions TEXT,MatchPageOptions TEXT,Privatize INTEGER,RelativePageOptions TEXT,"
     "Version INTEGER,Miscellaneous TEXT,ReplyLetter TEXT,WarnInMemory INTEGER,SignatureText TEXT",
     ""},
    {"Sources",
     "Id INTEGER,SourceCode INTEGER,SourceName TEXT,ShortName TEXT,ColorMe TEXT,InputType TEXT,"
     "DataType TEXT,ProfileLocation TEXT,NoDelete INTEGER,IncludeRelativeData INTEGER,"
     "DivideBasePairs INTEGER",
     ""},
    {"Providers", "Id INTEGER,ProviderName TEXT,NoDelete INTEGER", ""},
    {"Templates",
     "Id INTEGER,Provider TEXT,DataSource TEXT,Description TEXT,DatabaseTable TEXT,"
     "InputColumns TEXT,Instructions TEXT,InputType TEXT,ProfileLocation TEXT,"
     "HasHeaderRow INTEGER",
     ""},
};

// Entries have the form index:table(columns), with the columns in index order, and are separated
// by semicolons. The last entry has no semicolon after it: one there would split off an empty
// entry, which the comparison would then expect as an index without a name.
const char* kExpectedIndexes =
    "AhnentafelRelative:Ahnentafel(RelativeId);AhnentafelSequence:Ahnentafel(RelativeId,Sequence);"
    "AhnentafelGroup:Ahnentafel(GrpName);"
    "AhnentafelSurname:Ahnentafel(StdSurname);AncestorIndex:Ancestors(ProfileId);"
    "grpIndex:GroupNames(GroupName);mkIndex:MatchKeys(MatchKey,MatchSource);"
    "relmkIndex:MatchKeys(RelativeId,MatchSource);relmsIndex:MatchKeys(MatchSource);"
    "pIndex:Matches(ProfileId);rIndex:Matches(RelativeId);"
    "overlapIndex:Matches(ProfileId,Chr,Start_Point,End_Point);"
    "relOverlapIndex:Matches(RelativeId,ProfileId,Chr,Start_Point,End_Point);"
    "assignedIndex:Matches(ProfileId,Chr,Start_Point);"
    "matchGroupIndex:Matches(Grp,ProfileId);"
    "PAIndex:ProfileAhnentafel(ProfileId);PASeqIndex:ProfileAhnentafel(ProfileId,Seq);"
    "NotesIndex:RelativeNotes(RelativeId,DateCreated);"
    "emailIndex:Relatives(Contact_Email);LinkIndex:RelativeLinks(RelativeId,ProfileId);"
    "PTR:RelativeToProfile(ProfileId,RelativeId);RTP:RelativeToProfile(RelativeId,ProfileId);"
    "segGroupIndex:Segments(SegmentName,ProfileId,Chr,End_Point,Start_Point);"
    "r1Index:Triangulations(RelativeId1);r2Index:Triangulations(RelativeId2);"
    "pairIndex:Triangulations(RelativeId1,RelativeId2,Chr)";

// Leaves the row set after its last row. Because it starts by moving to the first row, it can be
// called again on the same set for another column.
QStringList Column(RowSet& rows, const QString& name) {
    QStringList values;
    for (rows.MoveToFirstRow(); !rows.AfterLastRow(); rows.MoveToNextRow())
        values.append(rows.Text(name));
    return values;
}

// Everything that defines the file's layout, for comparing two states.
QStringList SchemaDump(Database& db) {
    // The fixed order makes two dumps comparable as lists, whatever order the objects were created
    // in. The sql column holds the full CREATE text, so a changed type, key or index condition
    // shows up as a difference.
    RowSet rows = db.Query("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    QStringList dump;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow())
        dump.append(rows.Text("type") + " " + rows.Text("name") + ": " + rows.Text("sql"));
    return dump;
}

class SchemaTest : public AppFixture {};

TEST_F(SchemaTest, NewFileHasEveryTableColumnTypeAndForeignKey) {
    OpenNewDatabase();
    Database& db = *App::db;
    RowSet tables =
        db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    // The count takes in tables that SQLite makes for itself, such as sqlite_sequence, so an
    // AUTOINCREMENT column in the layout would raise it.
    EXPECT_EQ(tables.RowCount(), 26);
    for (const ExpectedTable& table : kExpected) {
        SCOPED_TRACE(table.name);
        RowSet info = db.Query(QString("PRAGMA table_info(%1)").arg(table.name));
        QStringList actual;
        // A set fresh from Query stands on its first row already, so the loop needs no move before
        // it.
        for (; !info.AfterLastRow(); info.MoveToNextRow())
            actual.append((info.Text("name") + " " + info.Text("type")));
        EXPECT_EQ(actual.join(','), QString(table.columns));
        RowSet keys = db.Query(QString("PRAGMA foreign_key_list(%1)").arg(table.name));
        QStringList foreign;
        // SQLite lists the foreign key declared last first. For Matches that is ProfileId and then
        // RelativeId; prepending turns this back into "RelativeId>Relatives,ProfileId>Profiles".
        for (; !keys.AfterLastRow(); keys.MoveToNextRow())
            foreign.prepend(keys.Text("from") + ">" + keys.Text("table"));
        EXPECT_EQ(foreign.join(','), QString(table.foreignKeys));
        // Queried again because the loop above has left info after its last row. The new set
        // stands on the first column, which has to be Id.
        RowSet primary = db.Query(QString("PRAGMA table_info(%1)").arg(table.name));
        EXPECT_EQ(primary.Text("name"), "Id");
        // SQLite gives pk as the column's place within the primary key, counted from 1, and 0 for
        // a column outside it.
        EXPECT_EQ(primary.Integer("pk"), 1);
        RowSet count = db.Query(QString("SELECT count(*) AS n FROM %1").arg(table.name));
        EXPECT_EQ(count.Integer("n"), 0);
    }
}

TEST_F(SchemaTest, NewFileHasEveryIndex) {
    OpenNewDatabase();
    Database& db = *App::db;
    QMap<QString, QString> expected;
    // The first colon divides name from definition: "mkIndex:MatchKeys(MatchKey,MatchSource)"
    // becomes the key mkIndex with the value MatchKeys(MatchKey,MatchSource).
    for (const QString& entry : QString(kExpectedIndexes).split(';'))
        expected.insert(entry.section(':', 0, 0), entry.section(':', 1));
    // Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY constraints have a null sql
    // and are left out.
    RowSet indexes = db.Query(
        "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    QMap<QString, QString> actual;
    for (; !indexes.AfterLastRow(); indexes.MoveToNextRow()) {
        const QString name = indexes.Text("name");
        // index_info gives the columns in index order but says nothing of a WHERE condition. A
        // partial index compares equal to a full one here; the conditions are checked in the
        // upgrade test.
        RowSet columns = db.Query(QString("PRAGMA index_info(%1)").arg(name));
        actual.insert(name, indexes.Text("tbl_name") + "(" + Column(columns, "name").join(',') + ")");
    }
    // Comparing whole maps fails for a missing index, an additional one and one whose table or
    // columns differ.
    EXPECT_EQ(actual, expected);
}

TEST_F(SchemaTest, ForeignKeysAreEnforcedWhereDeclared) {
    OpenNewDatabase();
    // A new file has no profile 7 and no relative 8, so both references point nowhere and the
    // insert must be refused. Triangulations and Segments declare no foreign keys, which is why
    // similar rows are accepted below.
    EXPECT_THROW(App::db->Execute("INSERT INTO Matches (ProfileId, RelativeId) VALUES (7, 8)"),
                 DatabaseError);
    EXPECT_NO_THROW(
        App::db->Execute("INSERT INTO Triangulations (RelativeId1, RelativeId2) VALUES (7, 8)"));
    EXPECT_NO_THROW(App::db->Execute("INSERT INTO Segments (ProfileId) VALUES (99)"));
    // A column declared IsNew answers to isNew.
    EXPECT_NO_THROW(App::db->Execute("UPDATE MatchKeys SET isNew = 1"));
}

TEST_F(SchemaTest, ReopeningACurrentFileChangesNothing) {
    OpenNewDatabase();
    App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
    const QStringList before = SchemaDump(*App::db);
    // The connection is given up before the file is opened again, so the second open works from
    // what is on disk. The dump taken above is plain text and does not depend on the connection.
    App::db.reset();
    App::isConnected = App::OpenDatabase();
    ASSERT_TRUE(App::isConnected);
    // Opening a file again must not change the page size it was created with.
    EXPECT_EQ(App::db->CipherPageSize(), CipherPages::kNewFiles);
    EXPECT_EQ(SchemaDump(*App::db), before);
    EXPECT_EQ(App::db->Query("SELECT Name FROM Profiles").Text("Name"), "Ann");
}

// An encrypted file in the layout and page size of an older version, built by hand.
void BuildOldLayoutFile(const QString& path) {
    // The encrypted file has to exist with its old page size before Connect opens it with the same
    // key.
    OldPageFiles::Make(path, Globals::DatabaseKey());
    Database db(path);
    ASSERT_TRUE(db.Connect(Globals::DatabaseKey()));
    // Each table lacks or carries something the upgrade has to handle. BackupFolder and
    // ImportFolder stand where the current layout has RelativePageOptions and Miscellaneous,
    // Templates has no InputType, and MatchKeys has IsNew but no isPrimaryKey. Smith-Jones has
    // colours but no GroupNames row, Brown-Green has both, and one group name contains a double
    // quote. The last three tables are absent from the current layout.
    const char* statements[] = {
        "create table Settings (Id INTEGER, AutoBackup INTEGER, BackupLocation TEXT, "
        "DisplayOptions TEXT, FormLetter TEXT, ImportOptions TEXT, MatchPageOptions TEXT, "
        "Privatize INTEGER, BackupFolder TEXT, Version INTEGER, ImportFolder TEXT, "
        "PRIMARY KEY (Id))",
        "INSERT INTO Settings (Id, BackupFolder, ImportFolder, Version) "
        "VALUES (1, '/old/backups/', '/old/imports/', 9)",
        "create table Templates (Id INTEGER, Provider TEXT, Description TEXT, PRIMARY KEY (Id))",
        "INSERT INTO Templates (Provider, Description) VALUES ('FTDNA', 'Old template')",
        "create table Profiles (Id INTEGER, Name TEXT, PRIMARY KEY (Id))",
        "INSERT INTO Profiles (Name) VALUES ('Ann'), ('Bob')",
        "create table Relatives (Id INTEGER, Relative_Name TEXT, Contact_Email TEXT, "
        "PRIMARY KEY (Id))",
        "INSERT INTO Relatives (Relative_Name) VALUES ('Cousin Carl')",
        "create table MatchKeys (Id INTEGER, MatchSource INTEGER, MatchKey TEXT, "
        "RelativeId INTEGER, IsNew INTEGER, PRIMARY KEY (Id))",
        "create table SegmentColors (Id INTEGER, Grp TEXT, ColorMe TEXT, PRIMARY KEY (Id))",
        "INSERT INTO SegmentColors (Grp, ColorMe) VALUES ('Smith-Jones', '&h00FF0000'), "
        "('Smith-Jones', '&h0000FF00'), ('Brown-Green', '#0000FF')",
        "create table GroupNames (Id INTEGER, GroupName TEXT, ColorMe TEXT, SurnameList TEXT, "
        "PRIMARY KEY (Id))",
        "INSERT INTO GroupNames (GroupName, ColorMe, SurnameList) VALUES ('Brown-Green', "
        "'#123456', 'Brown;Green'), ('O\"Hara-Kelly', '#654321', NULL)",
        "create table Matches (Id INTEGER, ProfileId INTEGER, RelativeId INTEGER, Grp TEXT, "
        "Chr INTEGER, Start_Point REAL, End_Point REAL, Maternal_MRCA TEXT, Paternal_MRCA TEXT, "
        "PRIMARY KEY (Id))",
        "INSERT INTO Matches (ProfileId, RelativeId, Grp) VALUES (1, 1, 'O\"Hara-Kelly')",
        "create table Marriages (Id INTEGER, PRIMARY KEY (Id))",
        "create table Residences (Id INTEGER, PRIMARY KEY (Id))",
        "create table FTDNAFamilyTree (Id INTEGER, PRIMARY KEY (Id))",
    };
    // The order matters, since a table has to be created before rows go into it. The connection
    // ends with this function, before the test opens the same file through App.
    for (const char* statement : statements) db.Execute(statement);
}

TEST_F(SchemaTest, OlderFileIsUpgradedKeepingItsRows) {
    App::GetDefaultFolder();
    const QString path = QDir(DataFolder()).filePath("Old.sqlite");
    BuildOldLayoutFile(path);
    App::Options.CurrentDatabase = "Old.sqlite";
    // Despite its name, dbFolder receives the full path of the file here, while CurrentDatabase
    // takes the bare file name.
    App::Options.dbFolder = path;
    App::isConnected = App::OpenDatabase();
    // When opening fails, the messages collected by the platform are printed, as they may tell
    // which step stopped.
    ASSERT_TRUE(App::isConnected) << platform.messages.join("|").toStdString();
    Database& db = *App::db;
    // The upgrade changes the layout but leaves the cipher pages at their old size; the end of the
    // test confirms this on disk.
    EXPECT_EQ(db.CipherPageSize(), CipherPages::kOldFiles);

    RowSet settings = db.Query("SELECT * FROM Settings");
    EXPECT_EQ(settings.RowCount(), 1);
    // The value comes from the old BackupFolder column and the one below from ImportFolder: both
    // columns are renamed with their contents kept.
    EXPECT_EQ(settings.Text("RelativePageOptions"), "/old/backups/");
    EXPECT_EQ(settings.Text("Miscellaneous"), "/old/imports/");
    // The stored number stays at 9 through the upgrade, so it cannot be used to tell an upgraded
    // file from an old one.
    EXPECT_EQ(settings.Integer("Version"), 9);
    EXPECT_FALSE(settings.HasColumn("BackupFolder"));
    EXPECT_TRUE(settings.HasColumn("ReplyLetter"));

    EXPECT_TRUE(db.HasColumn("Templates", "InputType"));
    // Template rows are an exception to keeping the rows: the one old template is gone after the
    // upgrade.
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM Templates").Integer("n"), 0);

    RowSet profiles = db.Query("SELECT Name, RelativeId FROM Profiles ORDER BY Id");
    EXPECT_EQ(Column(profiles, "Name"), QStringList({"Ann", "Bob"}));
    // Profiles from before the RelativeId column get -1 in it. Column goes back to the first row,
    // so the same set can be read a second time.
    EXPECT_EQ(Column(profiles, "RelativeId"), QStringList({"-1", "-1"}));
    EXPECT_EQ(db.Query("SELECT Ancestry_Segments FROM Relatives").Integer("Ancestry_Segments"), 0);

    const QStringList keyColumns = db.ColumnNames("MatchKeys");
    // SQLite ignores letter case in column names, so the old IsNew already serves as isNew. Adding
    // isNew beside it would be refused as a duplicate column.
    EXPECT_EQ(keyColumns.filter("isnew", Qt::CaseInsensitive).size(), 1);
    EXPECT_TRUE(keyColumns.contains("isPrimaryKey"));

    for (const char* gone : {"Marriages", "Residences", "FTDNAFamilyTree"})
        EXPECT_FALSE(db.HasTable(gone)) << gone;

    // The first legacy colour of a group without a row wins; a group with a row keeps its own.
    RowSet groups = db.Query("SELECT GroupName, ColorMe FROM GroupNames ORDER BY GroupName");
    // The double quote is dropped from the group name, so O"Hara-Kelly becomes OHara-Kelly, and
    // Smith-Jones gains a row from its colours alone.
    EXPECT_EQ(Column(groups, "GroupName"), QStringList({"Brown-Green", "OHara-Kelly", "Smith-Jones"}));
    // Smith-Jones takes &h00FF0000, rewritten as #FF0000, and its second colour &h0000FF00 is
    // ignored. Brown-Green keeps #123456 although SegmentColors holds #0000FF for it.
    EXPECT_EQ(Column(groups, "ColorMe"), QStringList({"#123456", "#654321", "#FF0000"}));
    EXPECT_EQ(db.Query("SELECT SurnameList FROM GroupNames WHERE GroupName = 'Brown-Green'")
                  .Text("SurnameList"),
              "Brown;Green");
    // The legacy colours are removed once they have been carried over, while the table itself
    // stays part of the layout.
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM SegmentColors").Integer("n"), 0);
    // Matches refers to a group by its name, so the name has to change here just as in GroupNames
    // or the match would lose its group.
    EXPECT_EQ(db.Query("SELECT Grp FROM Matches").Text("Grp"), "OHara-Kelly");
    // The partial index of the segments with MRCA names is made with its condition.
    EXPECT_TRUE(db.Query("SELECT sql FROM sqlite_master WHERE name = 'assignedIndex'")
                    .Text("sql")
                    .endsWith("WHERE (Maternal_MRCA > '' OR Paternal_MRCA > '')"));
    // SQLite keeps the text of the condition as it was written, so even its spacing has to agree.
    EXPECT_TRUE(db.Query("SELECT sql FROM sqlite_master WHERE name = 'matchGroupIndex'")
                    .Text("sql")
                    .endsWith("WHERE Grp > ''"));

    // A second open finds nothing more to do.
    const QStringList upgraded = SchemaDump(db);
    // The reference db ends with the object destroyed here, so the lines after this one go through
    // App::db.
    App::db.reset();
    App::isConnected = App::OpenDatabase();
    ASSERT_TRUE(App::isConnected);
    EXPECT_EQ(SchemaDump(*App::db), upgraded);
    EXPECT_EQ(App::db->Query("SELECT count(*) AS n FROM GroupNames").Integer("n"), 3);
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join("|").toStdString();
    // The connection is closed first, so that the page size is read from the finished file and not
    // beside an open database.
    App::db.reset();
    EXPECT_EQ(OldPageFiles::PageSizeOnDisk(path, Globals::DatabaseKey()), CipherPages::kOldFiles);
}

}  // namespace
