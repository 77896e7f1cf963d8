/*
 * Runs the table exports from filled and empty databases to CSV files and compares the bytes
 * written, the messages, the questions and the cursors with what is expected. A test queues file
 * names and answers in the fixture's platform object, runs an export, then reads what the platform
 * recorded. The expected text comes from golden files, from a text built in the test, or from
 * DecodedExport, which builds the file field by field for rows the golden files do not hold. Names
 * and answers must be queued before the run, and records of an earlier run cleared where a test
 * compares them whole.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "app/App.h"
#include "app/WorkMeter.h"
#include "common/SourceLookups.h"
#include "db/Statement.h"
#include "import/CsvExport.h"
#include "options/TableExport.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/StatementCounter.h"
#include "support/WorkerProbe.h"

namespace {

const QVariant kNull;

QByteArray Contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives a text of its own, so that a missing file is not taken
    // for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    // ASSERT_TRUE needs a function returning void, and a failure leaves this helper alone, not the
    // test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// A golden file's text with the platform's line ends.
QByteArray Golden(const QString& name) {
    QByteArray text = Contents(QString(TSK_TEST_DATA) + "/exports/" + name);
    return text.replace("\n", Globals::EndOfLine().toUtf8());
}

class TableExportTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        // Rows that name a relative or profile that is gone, as older files hold them.
        App::db->Execute("PRAGMA foreign_keys = OFF");
        // Emptied after the database is opened, so that the first cursor a test sees belongs to
        // its export.
        platform.cursors.clear();
        // Just the numbers 1 and 2 have a source here; rows with 99 or 3 test a number that the
        // list does not know.
        App::SourceList = {Sources(1, "23andMe", "23", Qt::black, "", "", "", false, true, false),
                           Sources(2, "FTDNA", "FT", Qt::black, "", "", "", false, true, false)};
    }
    void TearDown() override {
        // The list is shared by the whole program run and outlives the fixture, so it is emptied
        // for the next test.
        App::SourceList.clear();
        AppFixture::TearDown();
    }

    QString FilePath(const QString& name) const { return QDir(HomeFolder()).filePath(name); }

    static void Insert(const QString& table, const QStringList& columns,
                       const QVector<QVariantList>& rows) {
        for (const QVariantList& row : rows) App::db->InsertRow(table, columns, row);
    }

    // One small database holding NULLs, quotes, commas, line breaks, formula
    // starts, negative numbers and rows whose relative, profile or source is gone.
    static void FillTables() {
        // The tables are emptied first, since the rows below carry fixed Ids and the golden files
        // are compared with just these rows. Foreign keys are off, so the order of the deletes
        // does not matter.
        for (const char* table : {"Profiles", "Relatives", "Matches", "Segments", "Triangulations",
                                  "MatchKeys", "Ahnentafel", "RelativeNotes"})
            App::db->Execute(QString("DELETE FROM ") + table);
        Insert("Profiles", {"Id", "Name"}, {{1, "Ann Profile"}, {3, "-Third"}});
        Insert(
            "Relatives",
            {"Id", "Relative_Name", "Sex", "Maternal_Haplogroup", "Contact_Name", "Contact_Email",
             "Status", "Status_Date", "Surname_List", "Short_Note", "Research_Notes"},
            {{1, "=HYPERLINK(\"http://x\")", kNull, "H1a", "Lee, Bo", "bo@x.org", 5, "2024-01-02",
              "Lee;Ross", "-x", kNull},
             {2, "Bo \"the\" Lee", "M", kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull}});
        // The research notes are pages: the newest first, empty ones left out.
        Insert("RelativeNotes", {"RelativeId", "DateCreated", "DateUpdated", "Research_Notes"},
               {{1, "2024-01-02 10:00:00", "2024-01-05 08:00:00", "line one\r\nline two\nthree"},
                {1, "2024-03-04 09:00:00", "2024-03-04 09:00:00", "=later page"},
                {1, "2024-05-06 07:00:00", "2024-05-06 07:00:00", " \n "},
                {2, "2024-05-06 07:00:00", "2024-05-06 07:00:00", kNull}});
        Insert("Matches",
               {"ProfileId", "RelativeId", "Profile_Name", "Relative_Name", "Match_Source", "Side",
                "Grp", "Chr", "Start_Point", "End_Point", "cMs", "SNPs", "Notes", "Maternal_MRCA",
                "Paternal_MRCA"},
               {{1, 1, "Ann Profile", "=HYPERLINK(\"http://x\")", 1, "M", "Smiths", 23, 12.34, 0.5,
                 kNull, kNull, kNull, "a,b", kNull},
                {1, 2, "Ann Profile", "Bo \"the\" Lee", 99, kNull, kNull, 7, -1.5, 20.06, 7.26,
                 1200, "-x", kNull, "@home"}});
        Insert("Segments",
               {"ProfileId", "SegmentName", "Generation", "Layer", "Chr", "Start_Point",
                "End_Point", "Side", "Paternal_Ancestor", "Maternal_Ancestor", "Description"},
               {{1, "Smiths", 4, 1, 2, 10.0, 25.56, "P", "John Smith", kNull, "two\nlines"},
                {42, "Gone", 1, 1, 3, 1.0, 2.0, "M", kNull, kNull, kNull},
                {3, "Ancestry", kNull, -1, 23, kNull, 155.7, "M", kNull, "+Mary", kNull}});
        Insert(
            "Triangulations",
            {"RelativeId1", "RelativeId2", "MatchSource", "Chr", "Start_Point", "End_Point", "cMs"},
            {{1, 2, 2, 23, 5.04, 17.96, 12.0}, {2, 77, 99, 0, 0, 0, kNull}});
        Insert("MatchKeys", {"RelativeId", "MatchKey", "MatchSource", "IsNew", "isPrimaryKey"},
               {{1, "ab12", 2, 0, 1}, {77, "=cmd|' /C calc'!A0", 1, 0, 0}});
        // Once trimmed, only "Smiths" and " Lees " still hold text. The group of three blanks and
        // the NULL count as no group name, so the grouped export leaves out two of these four
        // rows.
        Insert(
            "Ahnentafel",
            {"RelativeId", "Sequence", "Name", "Surname", "BirthYear", "BirthPlace", "DeathYear",
             "DeathPlace", "GrpName", "StdSurname"},
            {{1, 1, "John Smith", "Smith", kNull, "York, England", 1901, kNull, "Smiths", "SMITH"},
             {1, 2, "Mary \"Polly\" Ross", "Ross", 1850, kNull, kNull, kNull, "   ", kNull},
             {2, 3, "Ed Lee", "Lee", 1820, kNull, 1890, kNull, kNull, kNull},
             {99, 4, "Ann Lee", "Lee", kNull, kNull, kNull, "Ohio", " Lees ", "LEE"}});
    }
};

// Ties a golden file to one export in two forms: describe gives its texts, fields and query for
// comparison, while run goes the way of the user, with file dialog and messages.
struct ExportCase {
    const char* golden;
    TableExport (*describe)();
    void (*run)();
    Platform::Answer answer;
};

TableExport GroupedAhnentafels() { return TableExport::Ahnentafels(true); }
TableExport AllAhnentafels() { return TableExport::Ahnentafels(false); }

// Both Ahnentafel cases run the same function, which asks its own question: Action leads to the
// grouped file, Alternate to the full one. The other runs are lambdas without captures, as a plain
// function pointer needs.
const ExportCase kExports[] = {
    {"ChromosomeBrowser.csv",
     TableExport::ChromosomeBrowser,
     [] { TableExport::ChromosomeBrowser().Run(); },
     {}},
    {"Relatives.csv", TableExport::Relatives, [] { TableExport::Relatives().Run(); }, {}},
    {"Segments.csv", TableExport::MapSegments, [] { TableExport::MapSegments().Run(); }, {}},
    {"Triangulations.csv",
     TableExport::Triangulations,
     [] { TableExport::Triangulations().Run(); },
     {}},
    {"RelativeKeys.csv", TableExport::RelativeKeys, [] { TableExport::RelativeKeys().Run(); }, {}},
    {"Ahnentafels.csv", AllAhnentafels, TableExport::RunAhnentafels, Platform::Answer::Alternate},
    {"AhnentafelsGrouped.csv", GroupedAhnentafels, TableExport::RunAhnentafels,
     Platform::Answer::Action},
};

// The statements of an export besides the count of its table's rows for the box.
int Walks(const StatementCounter& counter) {
    return int(counter.statements.size() - counter.statements.filter("SELECT count(*) FROM").size());
}

TEST_F(TableExportTest, EachExportWritesItsGoldenFileWithOneQuery) {
    FillTables();
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.golden);
        const TableExport exporter = c.describe();
        platform.messages.clear();
        platform.cursors.clear();
        platform.answers = {c.answer};
        platform.fileNames = {FilePath(c.golden)};
        StatementCounter counter(*App::db);
        c.run();
        EXPECT_EQ(Walks(counter), 1) << counter.statements.join("\n").toStdString();
        EXPECT_EQ(platform.fileDialogs.last().suggestedName, exporter.fileName);
        EXPECT_EQ(platform.fileDialogs.last().filter, App::csvType.Filter());
        EXPECT_EQ(Contents(FilePath(c.golden)), Golden(c.golden));
        QStringList expected = {exporter.completed};
        // A notice, where the export has one, is shown before the message of completion; the order
        // of the two is compared as well.
        if (!exporter.notice.isEmpty()) expected.prepend(exporter.notice);
        EXPECT_EQ(platform.messages, expected);
        // The header's line is taken off. The rest is the number of rows only while no cell
        // carries a line feed into the file, although FillTables stores notes with line breaks.
        const qsizetype lines = Golden(c.golden).count('\n') - 1;
        EXPECT_EQ(platform.explanations.last(),
                  QString("%1 lines written to %2").arg(lines).arg(FilePath(c.golden)));
        EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
    }
}

// The file built through QString, field by field: each text read, made
// spreadsheet-safe and quoted, each line encoded as UTF-8.
QByteArray DecodedExport(const TableExport& exporter) {
    QByteArray file = exporter.header.toUtf8() + Globals::EndOfLine().toUtf8();
    Statement row(*App::db, exporter.query);
    while (row.Step()) {
        // A negative requiredColumn means that no field is required. The check uses the decoded
        // text, and QString::trimmed also drops Unicode white space, so a group name of one
        // no-break space counts as empty while the same space followed by x does not.
        if (exporter.requiredColumn >= 0 && row.Text(exporter.requiredColumn).trimmed().isEmpty())
            continue;
        QString line;
        for (int column = 0; column < exporter.fields.size(); ++column) {
            const bool isLast = column == exporter.fields.size() - 1;
            QString cell;
            switch (exporter.fields.at(column)) {
                case TableExport::Field::Text:
                    cell = Globals::SpreadsheetCell(row.Text(column));
                    break;
                case TableExport::Field::Integer:
                    cell = QString::number(row.Integer(column));
                    break;
                case TableExport::Field::Real:
                    // One decimal: 12.34 becomes 12.3 and 20.06 becomes 20.1.
                    cell = QString::number(row.Double(column), 'f', 1);
                    break;
                case TableExport::Field::SourceName:
                    cell = Globals::SpreadsheetCell(
                        Globals::ToMatchSource(row.Integer(column), false));
                    break;
            }
            line += Globals::toCSV(cell, isLast);
        }
        file += (line + Globals::EndOfLine()).toUtf8();
    }
    return file;
}

TEST_F(TableExportTest, AwkwardStoredTextsGiveTheCellsOfTheirDecodedText) {
    FillTables();
    // Bytes that are not UTF-8, a leading byte-order mark, non-ASCII names and
    // group names of white space outside ASCII.
    App::db->Execute(
        "INSERT INTO Relatives (Id, Relative_Name, Sex, Contact_Name, Surname_List) VALUES "
        "(3, 'Se\xc3\xa1n O''Brien', CAST(x'ff3d41' AS TEXT), CAST(x'efbbbf3d78' AS TEXT), "
        "'=\u00d6berg'), (4, '\xe2\x80\x94-\xc3\xa9', '', ' ', '-1.5')");
    // char(13, 10) is a carriage return and a line feed, so '@' starts the second line of the
    // note: a formula start that is not at the start of the cell. In SQL a doubled single quote
    // stands for one, so the first line reads It's "here".
    App::db->Execute(
        "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, Research_Notes) VALUES "
        "(3, '2024-01-01 00:00:00', '2024-01-01 00:00:00', 'It''s \"here\"' || char(13, 10) || "
        "'@x'),"
        "(3, '2024-02-01 00:00:00', '2024-02-01 00:00:00', '\xc3\xa9' || char(10) || '-y')");
    // Sequences 5 and 6 have groups of white space alone and are left out of the grouped file;
    // sequence 7 stays in because of its x.
    App::db->Execute(
        "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, GrpName) VALUES "
        "(3, 5, 'No-break', '\xc2\xa0'), (3, 6, 'Ideographic', '\xe3\x80\x80\t'), "
        "(3, 7, 'Kept', '\xc2\xa0x'), (4, 8, 'Odd', CAST(x'20ff' AS TEXT))");
    App::db->Execute(
        "INSERT INTO Matches (ProfileId, RelativeId, Profile_Name, Relative_Name, Match_Source, "
        "Grp, Notes) VALUES (1, 3, 'Ann', 'Se\xc3\xa1n O''Brien', 3, CAST(x'c3' AS TEXT), "
        "'+\xc3\xa9' || char(13) || '=z')");
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.golden);
        const TableExport exporter = c.describe();
        const QString path = FilePath(c.golden);
        // The path is given directly, so no file name or answer is queued. DecodedExport runs the
        // query a second time, which gives the same rows since nothing changes the tables in
        // between.
        ASSERT_EQ(exporter.WriteTo(path), TableExport::Outcome::Written);
        EXPECT_EQ(Contents(path), DecodedExport(exporter));
    }
}

TEST_F(TableExportTest, TheAhnentafelQuestionComesAfterTheFileAndNotAfterACancel) {
    FillTables();
    // No file name is queued, so the file dialog ends as if cancelled, and the export stops before
    // its question.
    TableExport::RunAhnentafels();
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_TRUE(platform.messages.isEmpty());

    platform.fileNames = {FilePath("Trees")};
    platform.answers = {Platform::Answer::Action};
    TableExport::RunAhnentafels();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].title, "All Ahnentafels?");
    EXPECT_EQ(platform.questions[0].message,
              "Do you want to export just Ahnentafel data with group names?");
    EXPECT_EQ(platform.questions[0].explanation,
              "If yes, then Ahnentafel data having no group name will be skipped");
    EXPECT_EQ(Contents(FilePath("Trees.csv")), Golden("AhnentafelsGrouped.csv"));
}

TEST_F(TableExportTest, HeadersHaveAsManyNamesAsTheLinesHaveFields) {
    for (const ExportCase& c : kExports) {
        const TableExport exporter = c.describe();
        // Splitting at commas counts the names correctly only as long as no column name holds a
        // comma of its own.
        EXPECT_EQ(exporter.header.split(',').size(), exporter.fields.size()) << c.golden;
    }
    EXPECT_TRUE(TableExport::RelativeKeys().header.startsWith("Relative Id, Relative Name,"));
}

TEST_F(TableExportTest, ChosenNamesGetCsvUnlessTheyEndInIt) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"x.CSV", "x.CSV"}, {"x.txt", "x.txt.csv"}, {"plain", "plain.csv"}, {"y.csv", "y.csv"}};
    // The suffix is compared without regard to case, and added rather than swapped: "x.CSV" stays,
    // "x.txt" becomes "x.txt.csv". No key rows are stored, so each file is the header alone.
    for (const auto& c : cases) {
        platform.fileNames = {FilePath(c.chosen)};
        TableExport::RelativeKeys().Run();
        EXPECT_EQ(Contents(FilePath(c.written)), Golden("RelativeKeysHeader.csv")) << c.chosen;
    }
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_FALSE(QFile::exists(FilePath("x.CSV.csv")));
}

TEST_F(TableExportTest, AnExistingFileUnderTheAddedNameIsReplacedOnlyAfterAsking) {
    FillTables();
    const QString path = FilePath("keys.txt.csv");
    WriteFile(path, "old");
    // The dialog was given "keys.txt", not the name that is written, so it could not ask about the
    // existing file; the export has to do it.
    platform.fileNames = {FilePath("keys.txt")};
    // Alternate declines here: the old contents stay and no message follows.
    platform.answers = {Platform::Answer::Alternate};
    TableExport::RelativeKeys().Run();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].message, "keys.txt.csv already exists.");
    EXPECT_EQ(Contents(path), "old");
    EXPECT_TRUE(platform.messages.isEmpty());

    platform.fileNames = {FilePath("keys.txt")};
    platform.answers = {Platform::Answer::Action};
    TableExport::RelativeKeys().Run();
    EXPECT_EQ(Contents(path), Golden("RelativeKeys.csv"));
    EXPECT_EQ(platform.messages, QStringList({"Relative Keys exported"}));

    // A name chosen with its .csv was confirmed in the dialog itself.
    platform.fileNames = {path};
    TableExport::RelativeKeys().Run();
    // Questions add up over the test: one from each of the first two runs, none from the third.
    EXPECT_EQ(platform.questions.size(), 2);
}

TEST_F(TableExportTest, AFailedWriteKeepsTheOldFileLeavesNoPartAndSaysSo) {
    // The recursive query counts from 1 to 2000 and gives one long key for each number, so the
    // file needs far more than the 4,096 bytes allowed below.
    App::db->Execute(
        "INSERT INTO MatchKeys (RelativeId, MatchKey, MatchSource) SELECT i, "
        "'kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk', 2 FROM (WITH RECURSIVE n(i) AS (SELECT 1 "
        "UNION ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT i FROM n)");
    const QDir folder(FilePath("out"));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString path = folder.filePath("RelativeKeys.csv");
    WriteFile(path, "old");
    {
        // The limit lasts as long as this object, so the block ends it before the checks and the
        // second run.
        const FileSizeLimit limit(4096);
        platform.fileNames = {path};
        TableExport::RelativeKeys().Run();
    }
    EXPECT_EQ(platform.messages, QStringList({"Relative Key Export file error"}));
    EXPECT_EQ(Contents(path), "old");
    // The folder is made for this test, so listing it shows a part file left under whatever
    // visible name.
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList({"RelativeKeys.csv"}));
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);

    platform.messages.clear();
    // Here the file cannot even be created, since its folder does not exist; the message is the
    // same as for a write that stops half way.
    platform.fileNames = {FilePath("missing/folder/Keys.csv")};
    TableExport::RelativeKeys().Run();
    EXPECT_EQ(platform.messages, QStringList({"Relative Key Export file error"}));
}

TEST_F(TableExportTest, AReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    const QDir folder(FilePath("locked"));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString path = folder.filePath("Relatives.csv");
    WriteFile(path, "old");
    // The old file itself stays writable; it is creating a file in the folder that is refused.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    platform.fileNames = {path};
    TableExport::Relatives().Run();
    // Write permission comes back before the checks, because the files of a folder without it
    // cannot be deleted afterwards.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(platform.messages, QStringList({"Relatives export file error"}));
    EXPECT_EQ(Contents(path), "old");
}

// A value halfway between two tenths is written as the lists show it, a
// half away from zero, in every export of positions and centimorgans.
TEST_F(TableExportTest, HalfwayValuesAreRoundedAsTheListsShowThem) {
    Insert("Profiles", {"Id", "Name"}, {{1, "Ann Profile"}});
    // Quarters are exact in binary, so 50.25 lies truly halfway between 50.2 and 50.3. Rounding
    // half to even would give 50.2 here and 0.2 for 0.25, while 60.75 and 12.75 give 60.8 and 12.8
    // under either rule; it is the first two that tell the rules apart.
    Insert("Segments",
           {"ProfileId", "SegmentName", "Generation", "Layer", "Chr", "Start_Point", "End_Point",
            "Side"},
           {{1, "Smiths", 4, 1, 2, 50.25, 60.75, "P"}});
    Insert("Matches",
           {"ProfileId", "RelativeId", "Profile_Name", "Relative_Name", "Match_Source", "Chr",
            "Start_Point", "End_Point", "cMs", "SNPs"},
           {{1, 1, "Ann Profile", "Bo Lee", 1, 2, 0.25, 50.25, 12.75, 900}});
    const struct {
        TableExport exporter;
        const char* line;
    } cases[] = {
        {TableExport::MapSegments(), R"("Ann Profile","Smiths","4","2","50.3","60.8","P",)"},
        {TableExport::ChromosomeBrowser(),
         R"("Ann Profile","Bo Lee","1","","","23andMe","2","0.3","50.3","12.8","900",)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exporter.fileName.toStdString());
        const QString path = FilePath(c.exporter.fileName);
        ASSERT_EQ(c.exporter.WriteTo(path), TableExport::Outcome::Written);
        // Item 0 is the header and item 1 the first row. Only the start of that row is compared,
        // so the later columns and a carriage return before the line feed do not matter.
        const QList<QByteArray> lines = Contents(path).split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines.at(1).startsWith(c.line)) << lines.at(1).toStdString();
    }
}

TEST_F(TableExportTest, AnEmptyTableOrNoDatabaseGivesTheHeaderAloneAndSaysNoLineWasWritten) {
    platform.fileNames = {FilePath("Keys.csv")};
    TableExport::RelativeKeys().Run();
    EXPECT_EQ(Contents(FilePath("Keys.csv")), Golden("RelativeKeysHeader.csv"));
    EXPECT_EQ(platform.messages, QStringList({"Relative Keys exported"}));
    EXPECT_EQ(platform.explanations, QStringList({"0 lines written to " + FilePath("Keys.csv")}));
    EXPECT_EQ(platform.cursors.first(), Platform::Cursor::Wait);
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);

    // Both the connection and the flag are taken away; the export is still expected to write its
    // header and finish as usual.
    App::db.reset();
    App::isConnected = false;
    platform.fileNames = {FilePath("Closed.csv")};
    TableExport::RelativeKeys().Run();
    EXPECT_EQ(Contents(FilePath("Closed.csv")), Golden("RelativeKeysHeader.csv"));
    EXPECT_EQ(platform.explanations.last(), "0 lines written to " + FilePath("Closed.csv"));
}

TEST_F(TableExportTest, AFailedQueryIsReportedAndKeepsTheOldFile) {
    FillTables();
    // The file name and the answer are queued as for a good run, so it is the query that fails.
    // The one message is the database error: neither completion nor a file error is reported on
    // top.
    App::db->Execute("DROP TABLE Ahnentafel");
    const QString path = FilePath("Ahnentafels.csv");
    WriteFile(path, "old");
    platform.fileNames = {path};
    platform.answers = {Platform::Answer::Alternate};
    TableExport::RunAhnentafels();
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith("App.GetData Database Error: "))
        << platform.messages[0].toStdString();
    EXPECT_EQ(Contents(path), "old");
}

TEST_F(TableExportTest, AFileLargerThanTheWriteBufferIsTheSameRowForRow) {
    QByteArray expected = "Relative Id, Relative Name,Key,Source\n";
    App::db->Execute("DELETE FROM Relatives");
    App::db->Execute("DELETE FROM MatchKeys");
    // The 4,500 inserts share one transaction, so they are committed once instead of one by one.
    App::db->Execute("BEGIN");
    for (int id = 1; id <= 3000; ++id) {
        const QString name = QString("Relative %1, \"R\"").arg(id);
        // Only odd Ids get a relative. The key of an even one must still be written, with an empty
        // name: Id 2 gives "2","","key-2","2", and Id 3 gives "3","Relative 3, ""R""","key-3","3".
        if (id % 2) App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {id, name});
        App::db->InsertRow("MatchKeys", {"RelativeId", "MatchKey", "MatchSource"},
                           {id, QString("key-%1").arg(id), id % 5});
        expected += QString("\"%1\",\"%2\",\"key-%1\",\"%3\"\n")
                        .arg(id)
                        .arg(id % 2 ? QString("Relative %1, \"\"R\"\"").arg(id) : QString())
                        .arg(id % 5)
                        .toUtf8();
    }
    App::db->Execute("COMMIT");
    ASSERT_GT(expected.size(), 100000);
    platform.fileNames = {FilePath("Big.csv")};
    StatementCounter counter(*App::db);
    TableExport::RelativeKeys().Run();
    EXPECT_EQ(Walks(counter), 1);
    EXPECT_EQ(Contents(FilePath("Big.csv")), expected.replace("\n", Globals::EndOfLine().toUtf8()));
}

// An export walks its rows off the window thread behind a box that counts
// them; a Cancel keeps the old file whole and says so.
TEST_F(TableExportTest, TheRowsAreWrittenBehindABoxWhoseCancelKeepsTheOldFile) {
    App::db->Execute(
        "INSERT INTO MatchKeys (RelativeId, MatchKey, MatchSource) SELECT i, 'key ' || i, 2 "
        "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
        "SELECT i FROM n)");
    const QString path = FilePath("RelativeKeys.csv");
    WriteFile(path, "old");
    const WorkerProbe worker;
    platform.fileNames = {path};
    // The hook is static, so it is set just before the run and cleared right after; left in place
    // it would cancel the second export as well.
    WorkMeter::cancelAt = [](qint64 done, qint64) { return done >= 5000; };
    TableExport::RelativeKeys().Run();
    WorkMeter::cancelAt = nullptr;
    EXPECT_EQ(worker.Works(), 1);
    EXPECT_EQ(worker.Served(), 1);
    EXPECT_EQ(platform.works, QStringList({"Exporting RelativeKeys.csv [Cancel]"}));
    EXPECT_EQ(platform.messages, QStringList({"Cancelled: nothing was written."}));
    EXPECT_EQ(Contents(path), "old");
    // The pattern would also match a part file whose name begins like the target.
    EXPECT_EQ(QDir(HomeFolder()).entryList({"RelativeKeys*"}, QDir::Files),
              QStringList({"RelativeKeys.csv"}));

    // The records of the cancelled run are dropped, so that what follows can only come from the
    // second one.
    platform.messages.clear();
    platform.workSteps.clear();
    platform.workLabels.clear();
    platform.fileNames = {path};
    TableExport::RelativeKeys().Run();
    EXPECT_EQ(platform.messages, QStringList({"Relative Keys exported"}));
    EXPECT_TRUE(platform.workSteps.contains(QPair<qint64, qint64>(12000, 12000)));
    EXPECT_TRUE(platform.workLabels.contains("Exporting RelativeKeys.csv: 12,000 of 12,000"))
        << platform.workLabels.join(" | ").toStdString();
    EXPECT_EQ(Contents(path).count('\n'), 12001);
}

}  // namespace
