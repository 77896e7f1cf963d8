/*
 * Runs relative lists through the whole import loop against a test database and checks the stored
 * rows, the counted outcome words and the log text. Text laid out as a CSV file goes through
 * ReadLines first, while lines already joined with '~' go straight to Import, which builds a loop
 * from a template and lets RunLoop drive it. The tests share the fixture's database, profile 1 and
 * the global App::Options, so options have to be set before Import builds the loop. Later tests
 * watch the SQL itself, with triggers and a statement counter, to hold down how much an import
 * reads and writes.
 */
#include <QRegularExpression>
#include <initializer_list>
#include <stdexcept>

#include "ImportLoopFixture.h"
#include "common/Dates.h"
#include "db/Statement.h"
#include "import/ImportWorker.h"
#include "import/RelativeImport.h"
#include "support/StatementCounter.h"

namespace {


// These descriptions pick the template in Loop() and are also handed to RunLoop, so their spelling
// matters down to the punctuation: the MyHeritage one has "1." where the others have "1:".
const QString kFamilyFinder = "1: Create Relative Records via the Family Finder Matches File";
const QString kMyHeritageList = "1. MyHeritage Relative List";
const QString kOneToMany = "1: One-To-Many DNA Comparison Results";

// Fifteen columns. The tests depend on Full Name as column 1, Shared DNA as 8, Email as 11,
// Ancestral Surnames as 12, the haplogroups as 13 and 14 and Notes as 15.
const QString kFamilyFinderHeader =
    "Full Name,First Name,Middle Name,Last Name,Match Date,Relationship Range,Suggested "
    "Relationship,Shared DNA,Longest Block,Linked Relationship,Email,Ancestral Surnames,Y-DNA "
    "Haplogroup,mtDNA Haplogroup,Notes\n";

// A line of the FTDNA Family Finder matches file.
QString FamilyFinderLine(const QString& name, const QString& sharedCM, const QString& email,
                         const QString& notes = {}) {
    // The four commas after the name leave columns 2 to 4 blank and put the date in column 5, so
    // sharedCM lands in 8, email in 11 and notes in 15. Nothing is quoted, so a comma inside an
    // argument would shift the columns after it.
    return name + ",,,,2024-01-02,2nd-4th,3rd," + sharedCM + ",40,," + email +
           ",Smith/Jones,R1b,H1," + notes + "\n";
}

// An import line of count fields, the given columns (1-based) filled.
QString Line(std::initializer_list<std::pair<int, QString>> columns, int count) {
    // Starts with count empty fields so that unfilled columns still leave their separators:
    // columns 1 = "A" and 3 = "B" with a count of 4 give "A~~B~". A column must lie between 1 and
    // count, as it indexes the list directly.
    QStringList fields(count, QString());
    for (const auto& [column, text] : columns) fields[column - 1] = text;
    return fields.join('~');
}

// A line of the FTDNA Family Finder matches file, as the import reads it.
QString FamilyFinder(const QString& name) { return Line({{1, name}, {8, "10"}}, 15); }

// A line of the MyHeritage match list: key, name, contact and tree link.
QString MyHeritage(const QString& key, const QString& name, const QString& contact,
                   const QString& tree) {
    return Line({{1, key}, {2, name}, {6, contact}, {10, "20"}, {18, tree}}, 22);
}

// Relative lists imported for profile 1 through the import thread's body.
class RelativeImportLoopTest : public ImportLoopFixture {
  protected:
    // Needed where a test runs the loop against its own context and not through RunLoop. It
    // carries the same profile and options that Loop() uses.
    ImportSnapshot Snapshot(const QStringList& lines) const {
        ImportSnapshot snapshot;
        snapshot.ImportType = Globals::eImportType::Relatives;
        snapshot.Lines = lines;
        snapshot.ProfileId = profile->Id;
        snapshot.Options = App::Options;
        return snapshot;
    }

    // App::Options is read here, when the loop is built, so a change to the options made after
    // this call comes too late for this argument.
    std::unique_ptr<ImportLoop> Loop(const QString& description) const {
        return std::make_unique<RelativeImport::RelativeImportLoop>(
            ImportFields::FromTemplate(Template(description), profile, App::Options));
    }

    // Runs the import of the lines to its end; gives the number of ends.
    int Import(const QStringList& lines, const QString& description, bool abort = false) {
        // Captured by reference in the slot below, so it has to outlive the worker's run; RunLoop
        // is expected to return only after the end has been signalled.
        int ends = 0;
        RunLoop(Globals::eImportType::Relatives, lines, Loop(description), description,
                [&](ImportWorker& worker) {
                    // Connecting without a receiver object makes this a direct call in whichever
                    // thread emits Finished, so no event loop is needed for the count to arrive.
                    QObject::connect(&worker, &ImportWorker::Finished, [&ends] { ++ends; });
                    // The abort is requested while the worker is being set up, so the test does
                    // not depend on timing between two threads.
                    if (abort) worker.Abort();
                });
        return ends;
    }

    // Finds a relative by the key as stored, which means after the import's filtering, and by its
    // source. Gives -1 when no such key exists, so tests check for >= 0 or for -1.
    static qint64 RelativeOf(const QString& key, qint64 source) {
        const QVariant id = Read(
            "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND "
            "MatchSource = ?",
            {key, source});
        return id.isValid() ? id.toLongLong() : -1;
    }
};

// Ids as they stand in MatchKeys.MatchSource and in the Data_Source columns. The tests of the
// pasted page use the literal 3 for their own source.
constexpr qint64 kFTDNA = 2;
constexpr qint64 kMyHeritage = 6;

// Five data lines cover a new relative, a stored one, a name with an escaped ampersand, a blank
// name and a line that is too short. Bob starts with 20 shared cM and no email, so both values
// show whether a stored relative is completed.
TEST_F(RelativeImportLoopTest, FamilyFinderFileAddsAndCompletesRelatives) {
    AddKeyedRelative(5, "Bob Roe", kFTDNA);
    Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 1}, {"DNA_Shared", 20}});
    Import(ReadLines(kFamilyFinderHeader + FamilyFinderLine("Ann O'Lee", "123.5", "ann@x") +
                         FamilyFinderLine("Bob Roe", "55", "bob@x") +
                         FamilyFinderLine("Cy &amp; Di Poe", "30", "") +
                         FamilyFinderLine("", "30", "", "Tom &amp; Ann") + "Short,line\n",
                     "Matches.csv"),
           kFamilyFinder);

    // In this list the name column also serves as the key. The key loses the apostrophe, "Ann
    // O'Lee" becoming "Ann OLee", while Relative_Name keeps it.
    const qint64 ann = RelativeOf("Ann OLee", kFTDNA);
    ASSERT_GE(ann, 0) << "the key is the name filtered";
    EXPECT_EQ(Row("Relatives", ann).Text("Relative_Name"), "Ann O'Lee");
    EXPECT_EQ(Row("Relatives", ann).Text("Contact_Email"), "ann@x");
    EXPECT_DOUBLE_EQ(Pair(ann, 1).Double("DNA_Shared"), 123.5);
    EXPECT_EQ(Row("Relatives", 5).Text("Contact_Email"), "bob@x");
    EXPECT_DOUBLE_EQ(Pair(5, 1).Double("DNA_Shared"), 55);
    // "Cy &amp; Di Poe" loses the escaped ampersand, which leaves two spaces, and these then
    // shrink to one in both the key and the name.
    const qint64 cy = RelativeOf("Cy Di Poe", kFTDNA);
    ASSERT_GE(cy, 0);
    EXPECT_EQ(Row("Relatives", cy).Text("Relative_Name"), "Cy Di Poe");
    // Bob, Ann and Cy. The blank-name line and the short line must not leave a relative behind.
    EXPECT_EQ(Count("Relatives"), 3);
    EXPECT_EQ(Count("RelativeToProfile", "ProfileId <> 1"), 0);

    const QMap<QString, qint64> words = Counted();
    EXPECT_EQ(words.value("Added"), 2);
    EXPECT_EQ(words.value("Updated"), 1);
    EXPECT_EQ(words.value("Key Blank"), 1);
    EXPECT_EQ(words.value("Too few columns"), 1);
    // Four words for five data lines, as "Added" counts twice. The exact size also proves that the
    // heading line gives no word of its own.
    EXPECT_EQ(words.size(), 4);
    EXPECT_TRUE(LogText().contains("Tom &amp; Ann")) << "the line is logged as it was read";
}

// One key on lines whose notes differ, or differ only by an escaped ampersand,
// which the import drops from the line whatever its case.
TEST_F(RelativeImportLoopTest, AKeyAgainWithOtherValuesIsLoggedOnce) {
    // The number expected is how often the repeated key is reported, not how many lines differ:
    // "one", "two", "three" still gives 1. A bare "&" is not dropped, so "Ann & Bo" does differ
    // from the line that held "&amp;".
    const struct {
        QStringList notes;
        qint64 logged;
    } cases[] = {
        {{"Ann &amp; Bo", "Ann &amp; Bo"}, 0},
        {{"Ann &amp; Bo", "Ann  Bo"}, 0},
        {{"Ann &AMP; Bo", "Ann &amp; Bo"}, 0},
        {{"Ann &amp; Bo", "Ann & Bo"}, 1},
        {{"one", "two", "three"}, 1},
        {{"one", "one", "two"}, 1},
    };
    // The cases share one database, so "Ann Lee" is already stored from the second case on. That
    // does not disturb the result, because lines are compared within a run and only the word for
    // repeated keys is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes.join(" | ").toStdString());
        QStringList lines;
        for (const QString& note : c.notes)
            lines.append(Line({{1, "Ann Lee"}, {8, "10"}, {15, note}}, 15));
        Import(lines, kFamilyFinder);
        EXPECT_EQ(Counted().value(RepeatedKeys::kWord), c.logged);
    }
}

// The key field holds two match ids joined by a hyphen. The first is put in lower case, so finding
// the key by the upper-case id proves that the second half is the one stored.
TEST_F(RelativeImportLoopTest, MyHeritageListKeepsTheMatchIdTotalsAndLinks) {
    const QString id = "D-0123456789ABCDEF0123456789ABCDEF0123";
    const QString tree = "https://tree.example/eve";
    const QString line = Line({{1, id.toLower() + "-" + id},
                               {2, "Eve Ray"},
                               {6, "Max Ray"},
                               {10, "88.5"},
                               {12, "6"},
                               {14, "https://dna.example/eve"},
                               {18, tree},
                               {22, "Ray; Poe"}},
                              22);
    // The copy is needed because replace() changes the string in place and line is const. Swapping
    // '~' for ',' gives a valid CSV line of the same 22 columns, since none of the values holds a
    // comma; the surnames are parted by a semicolon.
    Import(ReadLines("header\n" + QString(line).replace('~', ',') + "\n", "Matches.csv"),
           kMyHeritageList);

    const qint64 eve = RelativeOf(id, kMyHeritage);
    ASSERT_GE(eve, 0);
    EXPECT_EQ(Row("Relatives", eve).Text("Contact_Name"), "Max Ray");
    EXPECT_EQ(Pair(eve, 1).Integer("Segments"), 6);
    EXPECT_DOUBLE_EQ(Pair(eve, 1).Double("DNA_Shared"), 88.5);
    // The query for the tree link leaves out the profile, as trees are stored under ProfileId -1,
    // which the full listing of rows further down shows. The link of type 'Profile' belongs to the
    // pair and must carry profile 1.
    EXPECT_EQ(
        Count("RelativeLinks", "RelativeId = ? AND Type_URL = 'Tree' AND The_URL = ?", {eve, tree}),
        1);
    EXPECT_EQ(
        Count("RelativeLinks", "RelativeId = ? AND ProfileId = 1 AND Type_URL = 'Profile'", {eve}),
        1);
    EXPECT_EQ(Counted().value("Added"), 1);
}

// The same heading is imported twice, first without and then with the kit option, because the
// option changes the name by which a title row is recognised.
TEST_F(RelativeImportLoopTest, APastedPageLogsItsHeadingAsTitleRow) {
    const QString heading = "Kit~Type~Name~Email~Sex~Total cM";
    Import({heading, "A124~V5~Jo Doe~j@d~F~45.2"}, kOneToMany);
    // The literal 3 is the match source under which this list stores its keys.
    EXPECT_EQ(Row("Relatives", RelativeOf("A124", 3)).Text("Relative_Name"), "Jo Doe");
    // Comparing the whole map, and not single words, also rules out unexpected outcomes. It also
    // relies on Counted() covering the latest run alone, as the second check below expects no
    // "Title Row" left from this one.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Title Row", 1}, {"Added", 1}}));

    // With the kit appended the heading's name is no longer "Name".
    App::Options.AddGedMatchKits = true;
    Import({heading, "A123~V5~Jane Doe~j@d~F~45.2"}, kOneToMany);
    EXPECT_EQ(Row("Relatives", RelativeOf("A123", 3)).Text("Relative_Name"), "Jane Doe (A123)");
    // The heading now reads as kit "Kit" with the name "Name (Kit)", so it counts as added next to
    // Jane Doe.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 2}}));
}

// Each run imports one unknown and one stored name, so the effect of either option can be read
// separately: ImportAddRelatives decides on the unknown one and SkipRelatives on the stored one.
TEST_F(RelativeImportLoopTest, TheOptionsDecideOnNewAndStoredRelatives) {
    const struct {
        bool addRelatives;
        bool skipRelatives;
        const char* newWord;
        const char* storedWord;
    } cases[] = {
        {true, false, "Added", "Updated"},
        {false, false, "New Relative Skipped", "Updated"},
        {true, true, "Added", "Existing Relative Skipped"},
    };
    AddKeyedRelative(5, "Bob Roe", kFTDNA);
    int run = 0;
    for (const auto& c : cases) {
        // Shows the run before it is incremented, so trace 0 belongs to "New Person 1".
        SCOPED_TRACE(run);
        // Both options have to be set before Import, which reads them while building the loop.
        App::Options.ImportAddRelatives = c.addRelatives;
        App::Options.SkipRelatives = c.skipRelatives;
        // A fresh name in each run is essential: a name added by an earlier run would be a stored
        // relative in the next and give the other word.
        const QString name = QString("New Person %1").arg(++run);
        Import({FamilyFinder(name), FamilyFinder("Bob Roe")}, kFamilyFinder);
        const QMap<QString, qint64> words = Counted();
        EXPECT_EQ(words.value(c.newWord), 1);
        EXPECT_EQ(words.value(c.storedWord), 1);
        // Checks the table as well as the word, so a line reported as skipped must really have
        // left no key.
        EXPECT_EQ(RelativeOf(name, kFTDNA) >= 0, c.addRelatives);
    }
}

// KA is new and KB is stored, so each pass tries both an insertion and an update. Refusing a
// different table each time makes the write fail at a different point, and whatever was written
// before that point has to be undone.
TEST_F(RelativeImportLoopTest, AFailedWriteIsLoggedWithItsLineAndNothingOfItIsKept) {
    AddKeyedRelative(5, "KB", kMyHeritage);
    for (const char* table : {"RelativeToProfile", "MatchKeys", "RelativeLinks"}) {
        SCOPED_TRACE(table);
        RefuseWrites(table);
        // The table's name is made part of the relative's name so that the log check below finds
        // the line of this pass. Both lines carry a tree link and KB also brings a new name and
        // contact, which gives them something to write to each of the three tables.
        Import({MyHeritage("KA", QString("Ann %1").arg(table), "", "https://tree/a"),
                MyHeritage("KB", "Bob Roe", "Max Roe", "https://tree/b")},
               kMyHeritageList);
        // The refusing triggers, such as refuse_MatchKeys_INSERT, must go before the next pass;
        // otherwise a later failure could still come from the earlier table.
        for (const char* action : {"INSERT", "UPDATE", "DELETE"})
            App::db->Execute(QString("DROP TRIGGER refuse_%1_%2").arg(table, action));

        // Both lines fail with the same text and so share one entry with a count of 2. This also
        // shows that the first failure does not stop the run.
        EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Database Error: refused", 2}}));
        EXPECT_TRUE(LogText().contains("Ann " + QString(table)));
        // The one row left is Bob's.
        EXPECT_EQ(Count("Relatives"), 1) << "no relative is left without its key and links";
        EXPECT_EQ(Row("Relatives", 5).Text("Contact_Name"), "") << "Bob is left as he was";
        EXPECT_EQ(Count("RelativeToProfile") + Count("RelativeLinks"), 0);
    }
}

// With the abort already requested at the start, the first line is still finished and stored, and
// the loop stops before the second.
TEST_F(RelativeImportLoopTest, AnAbortEndsTheRunOnceAndKeepsWhatWasStored) {
    const int ends =
        Import({FamilyFinder("Ann Lee"), FamilyFinder("Bob Roe")}, kFamilyFinder, true);
    // An aborted run must signal its end once, not once for the abort and again for the end of the
    // loop.
    EXPECT_EQ(ends, 1);
    EXPECT_GE(RelativeOf("Ann Lee", kFTDNA), 0);
    EXPECT_EQ(RelativeOf("Bob Roe", kFTDNA), -1);
    EXPECT_EQ(Counted().value("Import Aborted"), 1);
}

// Gives the loop its lines and fails at the progress report of one of them.
class FailingContext : public ImportContext {
  public:
    // failAt counts progress reports from 1, so 2 means the report made for the second line. A
    // value of 0 would never match, since the counter is raised before it is compared.
    FailingContext(ImportSnapshot snapshot, int failAt)
        : m_snapshot(std::move(snapshot)), m_failAt(failAt) {}
    const ImportSnapshot& Snapshot() const override { return m_snapshot; }
    // The override is called from inside the loop's Run(), so the exception starts in the middle
    // of the loop's own work. It is thrown at one report only; later ones would pass again.
    void ProgressUpdate(const QString& updateType) override {
        EXPECT_EQ(updateType, "Relatives");
        if (++m_reports == m_failAt) throw std::runtime_error("lost");
    }

  private:
    ImportSnapshot m_snapshot;
    int m_failAt;
    int m_reports = 0;
};

TEST_F(RelativeImportLoopTest, AFailureInTheLoopEndsItWithTheLineInHand) {
    // This test bypasses RunLoop, so it has to open the log and mark the import as running itself
    // before the loop starts.
    App::AddToLog({}, kFamilyFinder, App::eLogFile::StartLog);
    App::ImportState = App::ImportThreadState::Running;
    FailingContext context(
        Snapshot({FamilyFinder("Ann Lee"), FamilyFinder("Bob &amp; Roe"), FamilyFinder("Cy Poe")}),
        2);
    Loop(kFamilyFinder)->Run(context);
    const QMap<QString, qint64> words = Counted();
    EXPECT_EQ(words.value("Import Aborted"), 1);
    EXPECT_EQ(words.value("Added"), 2);
    EXPECT_EQ(RelativeOf("Cy Poe", kFTDNA), -1);
    // Here the log holds the line after cleaning: dropping "&amp;" from "Bob &amp; Roe" leaves two
    // spaces. Lines refused for a blank key are logged as they were read, as the first test
    // checks.
    EXPECT_TRUE(LogText().contains("Bob  Roe")) << "the cleaned line: " << LogText().toStdString();
}

}  // namespace

namespace {

// Every column of every row of the tables an import writes, in the order of
// their Ids, each value with its stored type; today's date as "today".
QStringList StoredRows() {
    // A new relative gets the current date in Status_Date, so the date is replaced by a fixed word
    // to let the expected rows hold on whatever day the test runs.
    const QString today = Globals::toMMDDYYYY();
    QStringList rows;
    for (const char* table : {"Relatives", "MatchKeys", "RelativeToProfile", "RelativeLinks"}) {
        RowSet stored = App::db->Query(QString("SELECT * FROM %1 ORDER BY Id").arg(table), {});
        for (stored.MoveToFirstRow(); !stored.AfterLastRow(); stored.MoveToNextRow()) {
            QStringList values;
            for (int column = 0; column < stored.ColumnCount(); ++column) {
                // The type is kept beside the value because an empty string and a NULL would
                // otherwise look alike: the first prints as "QString:" and the second as ":null".
                const QVariant value = stored.Value(column);
                const QString text = value.isNull() ? "null" : value.toString();
                // The column name and type are filled in by one call and the value last, so a
                // percent sign in a stored value is not taken for a placeholder.
                values.append(
                    QString("%1=%2:%3")
                        .arg(stored.ColumnName(column), value.typeName() ? value.typeName() : "")
                        .arg(text == today ? "today" : text));
            }
            rows.append(QString(table) + " " + values.join(' '));
        }
    }
    return rows;
}

}  // namespace

// Pins the full result of several imports over stored relatives, including columns that must stay
// untouched. Relatives 5 and 6 exist beforehand with different gaps; 7 and 8 come from the first
// file; 50 is stored before the MyHeritage lists and 51 comes from them.
TEST_F(RelativeImportLoopTest, ImportsOverStoredRelativesStoreEveryColumnAsBefore) {
    // Filled with values that an import could overwrite. The surnames "Poe;Adams", the contact
    // name and the short note must survive, while the new email joins the old one as
    // "bob@x;old@x".
    AddKeyedRelative(5, "Bob Roe", kFTDNA,
                     {{"Surname_List", "Poe;Adams"},
                      {"Contact_Email", "old@x"},
                      {"Contact_Name", "Max Roe"},
                      {"Short_Note", "kept"},
                      {"Status", 3},
                      {"hasAncestryHint", true},
                      {"Data_Source", kFTDNA}});
    // The larger shared total wins: 200 outlasts the 55 of the first file and gives way to the 250
    // of the second. The typed relationship, the 9 segments and the side remain.
    Add("RelativeToProfile", {{"RelativeId", 5},
                              {"ProfileId", 1},
                              {"DNA_Shared", 200},
                              {"Segments", 9},
                              {"Side", "M"},
                              {"Relationship", "Typed"}});
    // Its source differs from that of the file, and Data_Source ends as 0, while relative 5,
    // stored with the same source as the file, keeps 2. Its empty fields are filled from the
    // lines, such as the surnames "Jones;Smith".
    AddKeyedRelative(6, "Cy Poe", kFTDNA, {{"Data_Source", kMyHeritage}});
    Add("RelativeToProfile", {{"RelativeId", 6}, {"ProfileId", 1}, {"DNA_Shared", 20}});
    // A second link of the same relative, to profile 2. It must still hold 90 and its NULL columns
    // at the end, since the imports run for profile 1.
    Add("RelativeToProfile", {{"RelativeId", 6}, {"ProfileId", 2}, {"DNA_Shared", 90}});
    const QString first = kFamilyFinderHeader + FamilyFinderLine("Ann O'Lee", "123.5", "ann@x") +
                          FamilyFinderLine("Bob Roe", "55", "bob@x", "new note") +
                          FamilyFinderLine("Cy Poe", "30", "") +
                          FamilyFinderLine("Dee  Day", "8", "dee@x");
    Import(ReadLines(first, "Matches.csv"), kFamilyFinder);
    // Repeats the four names with changed values. Ann rises from 123.5 to 150 and gains a second
    // email, Cy's 25 stays below the 30 already stored, and Dee's line is identical to the first
    // one.
    const QString second = kFamilyFinderHeader + FamilyFinderLine("Ann O'Lee", "150", "ann@y") +
                           FamilyFinderLine("Bob Roe", "250", "bob@x") +
                           FamilyFinderLine("Cy Poe", "25", "cy@x", "a note") +
                           FamilyFinderLine("Dee  Day", "8", "dee@x");
    Import(ReadLines(second, "Matches2.csv"), kFamilyFinder);
    // Added only now, so Ann and Dee have already taken the Ids 7 and 8, and Fay, who comes next,
    // gets 51.
    AddKeyedRelative(50, "E-0123", kMyHeritage, {{"Surname_List", "Ray"}});
    Import({MyHeritage("E-0123", "Eve Ray", "Max Ray", "https://tree/e"),
            MyHeritage("F-0456", "Fay Ray", "", "https://tree/f")},
           kMyHeritageList);
    Import({MyHeritage("E-0123", "Eve Ray", "", "https://tree/e2"),
            MyHeritage("F-0456", "Fay Ray", "Ned Ray", "https://tree/f")},
           kMyHeritageList);

    // Rows made by the import and rows made by the fixture differ in their unset columns: a new
    // relative has Status 0 and a date, a stored one keeps NULL there. Stored relatives also keep
    // names such as "Relative 5", while MatchName holds the name from the list.
    const QStringList expected = {
        "Relatives Id=qlonglong:5 Relative_Name=QString:Relative 5 Sex=QString: "
        "Maternal_Haplogroup=QString:H1 Paternal_Haplogroup=QString:R1b "
        "Ethnicity=QString: Surname_List=QString:Poe;Adams Ancestor_List=:null "
        "Family_Locations=QString: Contact_Name=QString:Max Roe "
        "Contact_Email=QString:bob@x;old@x Contact_Phone=QString: "
        "Short_Note=QString:kept Research_Notes=:null Other_Link_URL=:null "
        "Ancestry_URL=:null Profile_23andMe_URL=:null Family_Tree_URL=:null "
        "Status=qlonglong:3 Status_Date=:null Data_Source=qlonglong:2 "
        "Ancestry_Segments=:null Ancestry_cMs=:null Ancestry_Admin=:null "
        "hasAncestryHint=qlonglong:1 Side=:null Ahnentafel_is_Locked=:null "
        "ConvertedLinks=:null FamilyGroup=:null UserDefined=QString:",
        "Relatives Id=qlonglong:6 Relative_Name=QString:Relative 6 Sex=QString: "
        "Maternal_Haplogroup=QString:H1 Paternal_Haplogroup=QString:R1b "
        "Ethnicity=QString: Surname_List=QString:Jones;Smith Ancestor_List=:null "
        "Family_Locations=QString: Contact_Name=QString: Contact_Email=QString:cy@x "
        "Contact_Phone=QString: Short_Note=QString:a note Research_Notes=:null "
        "Other_Link_URL=:null Ancestry_URL=:null Profile_23andMe_URL=:null "
        "Family_Tree_URL=:null Status=:null Status_Date=:null Data_Source=qlonglong:0 "
        "Ancestry_Segments=:null Ancestry_cMs=:null Ancestry_Admin=:null "
        "hasAncestryHint=qlonglong:0 Side=:null Ahnentafel_is_Locked=:null "
        "ConvertedLinks=:null FamilyGroup=:null UserDefined=QString:",
        "Relatives Id=qlonglong:7 Relative_Name=QString:Ann O'Lee Sex=QString: "
        "Maternal_Haplogroup=QString:H1 Paternal_Haplogroup=QString:R1b "
        "Ethnicity=QString: Surname_List=QString:Jones;Smith Ancestor_List=QString: "
        "Family_Locations=QString: Contact_Name=QString: "
        "Contact_Email=QString:ann@x;ann@y Contact_Phone=QString: Short_Note=QString: "
        "Research_Notes=QString: Other_Link_URL=:null Ancestry_URL=:null "
        "Profile_23andMe_URL=:null Family_Tree_URL=:null Status=qlonglong:0 "
        "Status_Date=QString:today Data_Source=qlonglong:2 Ancestry_Segments=:null "
        "Ancestry_cMs=:null Ancestry_Admin=:null hasAncestryHint=qlonglong:0 "
        "Side=QString: Ahnentafel_is_Locked=qlonglong:0 ConvertedLinks=qlonglong:1 "
        "FamilyGroup=:null UserDefined=QString:",
        "Relatives Id=qlonglong:8 Relative_Name=QString:Dee Day Sex=QString: "
        "Maternal_Haplogroup=QString:H1 Paternal_Haplogroup=QString:R1b "
        "Ethnicity=QString: Surname_List=QString:Jones;Smith Ancestor_List=QString: "
        "Family_Locations=QString: Contact_Name=QString: Contact_Email=QString:dee@x "
        "Contact_Phone=QString: Short_Note=QString: Research_Notes=QString: "
        "Other_Link_URL=:null Ancestry_URL=:null Profile_23andMe_URL=:null "
        "Family_Tree_URL=:null Status=qlonglong:0 Status_Date=QString:today "
        "Data_Source=qlonglong:2 Ancestry_Segments=:null Ancestry_cMs=:null "
        "Ancestry_Admin=:null hasAncestryHint=qlonglong:0 Side=QString: "
        "Ahnentafel_is_Locked=qlonglong:0 ConvertedLinks=qlonglong:1 FamilyGroup=:null "
        "UserDefined=QString:",
        "Relatives Id=qlonglong:50 Relative_Name=QString:Relative 50 Sex=QString: "
        "Maternal_Haplogroup=QString: Paternal_Haplogroup=QString: Ethnicity=QString: "
        "Surname_List=QString:Ray Ancestor_List=:null Family_Locations=QString: "
        "Contact_Name=QString:Max Ray Contact_Email=QString: Contact_Phone=QString: "
        "Short_Note=QString: Research_Notes=:null Other_Link_URL=:null "
        "Ancestry_URL=:null Profile_23andMe_URL=:null Family_Tree_URL=:null "
        "Status=:null Status_Date=:null Data_Source=qlonglong:0 Ancestry_Segments=:null "
        "Ancestry_cMs=:null Ancestry_Admin=:null hasAncestryHint=qlonglong:0 Side=:null "
        "Ahnentafel_is_Locked=:null ConvertedLinks=:null FamilyGroup=:null "
        "UserDefined=QString:",
        "Relatives Id=qlonglong:51 Relative_Name=QString:Fay Ray Sex=QString: "
        "Maternal_Haplogroup=QString: Paternal_Haplogroup=QString: Ethnicity=QString: "
        "Surname_List=QString: Ancestor_List=QString: Family_Locations=QString: "
        "Contact_Name=QString:Ned Ray Contact_Email=QString: Contact_Phone=QString: "
        "Short_Note=QString: Research_Notes=QString: Other_Link_URL=:null "
        "Ancestry_URL=:null Profile_23andMe_URL=:null Family_Tree_URL=:null "
        "Status=qlonglong:0 Status_Date=QString:today Data_Source=qlonglong:6 "
        "Ancestry_Segments=:null Ancestry_cMs=:null Ancestry_Admin=:null "
        "hasAncestryHint=qlonglong:0 Side=QString: Ahnentafel_is_Locked=qlonglong:0 "
        "ConvertedLinks=qlonglong:1 FamilyGroup=:null UserDefined=QString:",
        "MatchKeys Id=qlonglong:1 MatchSource=qlonglong:2 MatchKey=QString:Bob Roe "
        "RelativeId=qlonglong:5 IsNew=qlonglong:1 isPrimaryKey=qlonglong:1 "
        "MatchName=QString:Bob Roe",
        "MatchKeys Id=qlonglong:2 MatchSource=qlonglong:2 MatchKey=QString:Cy Poe "
        "RelativeId=qlonglong:6 IsNew=qlonglong:1 isPrimaryKey=qlonglong:1 "
        "MatchName=QString:Cy Poe",
        "MatchKeys Id=qlonglong:3 MatchSource=qlonglong:2 MatchKey=QString:Ann OLee "
        "RelativeId=qlonglong:7 IsNew=qlonglong:1 isPrimaryKey=qlonglong:1 "
        "MatchName=QString:Ann O'Lee",
        "MatchKeys Id=qlonglong:4 MatchSource=qlonglong:2 MatchKey=QString:Dee Day "
        "RelativeId=qlonglong:8 IsNew=qlonglong:1 isPrimaryKey=qlonglong:1 "
        "MatchName=QString:Dee Day",
        "MatchKeys Id=qlonglong:5 MatchSource=qlonglong:6 MatchKey=QString:E-0123 "
        "RelativeId=qlonglong:50 IsNew=qlonglong:1 isPrimaryKey=qlonglong:1 "
        "MatchName=QString:Eve Ray",
        "MatchKeys Id=qlonglong:6 MatchSource=qlonglong:6 MatchKey=QString:F-0456 "
        "RelativeId=qlonglong:51 IsNew=qlonglong:1 isPrimaryKey=qlonglong:1 "
        "MatchName=QString:Fay Ray",
        "RelativeToProfile Id=qlonglong:1 ProfileId=qlonglong:1 RelativeId=qlonglong:5 "
        "DNA_Shared=double:250 Segments=qlonglong:9 Relationship=QString:Typed "
        "Shared_23andMe_Status=:null OpenShare_23andMe_Status=:null "
        "Compare_23andMe_URL=:null Compare_Ancestry_URL=:null Side=QString:M "
        "MRCA_Note=:null Specific_Note=:null Largest_Segment=:null",
        "RelativeToProfile Id=qlonglong:2 ProfileId=qlonglong:1 RelativeId=qlonglong:6 "
        "DNA_Shared=double:30 Segments=:null Relationship=QString:4th Cousin "
        "Shared_23andMe_Status=:null OpenShare_23andMe_Status=:null "
        "Compare_23andMe_URL=:null Compare_Ancestry_URL=:null Side=QString: "
        "MRCA_Note=:null Specific_Note=:null Largest_Segment=:null",
        "RelativeToProfile Id=qlonglong:3 ProfileId=qlonglong:2 RelativeId=qlonglong:6 "
        "DNA_Shared=double:90 Segments=:null Relationship=:null "
        "Shared_23andMe_Status=:null OpenShare_23andMe_Status=:null "
        "Compare_23andMe_URL=:null Compare_Ancestry_URL=:null Side=:null "
        "MRCA_Note=:null Specific_Note=:null Largest_Segment=:null",
        "RelativeToProfile Id=qlonglong:4 ProfileId=qlonglong:1 RelativeId=qlonglong:7 "
        "DNA_Shared=double:150 Segments=qlonglong:0 Relationship=QString:2nd Cousin "
        "Shared_23andMe_Status=qlonglong:0 OpenShare_23andMe_Status=:null "
        "Compare_23andMe_URL=:null Compare_Ancestry_URL=:null Side=QString: "
        "MRCA_Note=:null Specific_Note=:null Largest_Segment=:null",
        "RelativeToProfile Id=qlonglong:5 ProfileId=qlonglong:1 RelativeId=qlonglong:8 "
        "DNA_Shared=double:8 Segments=qlonglong:0 Relationship=QString:Distant Cousin "
        "Shared_23andMe_Status=qlonglong:0 OpenShare_23andMe_Status=:null "
        "Compare_23andMe_URL=:null Compare_Ancestry_URL=:null Side=QString: "
        "MRCA_Note=:null Specific_Note=:null Largest_Segment=:null",
        "RelativeToProfile Id=qlonglong:6 ProfileId=qlonglong:1 RelativeId=qlonglong:50 "
        "DNA_Shared=double:20 Segments=qlonglong:0 Relationship=QString:4th Cousin "
        "Shared_23andMe_Status=qlonglong:0 OpenShare_23andMe_Status=:null "
        "Compare_23andMe_URL=:null Compare_Ancestry_URL=:null Side=QString: "
        "MRCA_Note=:null Specific_Note=:null Largest_Segment=:null",
        "RelativeToProfile Id=qlonglong:7 ProfileId=qlonglong:1 RelativeId=qlonglong:51 "
        "DNA_Shared=double:20 Segments=qlonglong:0 Relationship=QString:4th Cousin "
        "Shared_23andMe_Status=qlonglong:0 OpenShare_23andMe_Status=:null "
        "Compare_23andMe_URL=:null Compare_Ancestry_URL=:null Side=QString: "
        "MRCA_Note=:null Specific_Note=:null Largest_Segment=:null",
        "RelativeLinks Id=qlonglong:1 ProfileId=qlonglong:-1 RelativeId=qlonglong:50 "
        "Data_Source=qlonglong:6 The_URL=QString:https://tree/e Type_URL=QString:Tree",
        "RelativeLinks Id=qlonglong:2 ProfileId=qlonglong:-1 RelativeId=qlonglong:51 "
        "Data_Source=qlonglong:6 The_URL=QString:https://tree/f Type_URL=QString:Tree",
    };
    EXPECT_EQ(StoredRows(), expected);
}

// The columns that each write named, one row per column an UPDATE of the table set.
void WatchUpdatedColumns(const QString& table) {
    // The function is called once for each watched table and they share this one log, hence IF NOT
    // EXISTS. Being temporary, it disappears with the connection.
    App::db->Execute("CREATE TEMP TABLE IF NOT EXISTS Updated (TableName, ColumnName)");
    // Prepared only to learn the column names; no row is fetched.
    const Statement columns(*App::db, QString("SELECT * FROM %1").arg(table));
    for (int column = 0; column < columns.ColumnCount(); ++column) {
        const QString name = columns.ColumnName(column);
        // In SQLite, UPDATE OF fires when the column is named in the SET clause, even if the value
        // stays the same. That catches needless writes, which comparing the rows before and after
        // would miss. Insertions are not recorded.
        App::db->Execute(QString("CREATE TEMP TRIGGER Watch%1%2 AFTER UPDATE OF %2 ON main.%1 "
                                 "BEGIN INSERT INTO Updated VALUES ('%1', '%2'); END")
                             .arg(table, name));
    }
}

// Reading also empties the log, so each call gives the columns set since the call before. The
// names come sorted, so expected lists must be in that order, and a column set by two updates
// would appear twice.
QStringList UpdatedColumns() {
    QStringList updated;
    RowSet rows =
        App::db->Query("SELECT TableName || '.' || ColumnName FROM Updated ORDER BY 1", {});
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) updated.append(rows.Value(0).toString());
    App::db->Execute("DELETE FROM Updated");
    return updated;
}

// The cases build on each other and must keep their order. The first repeats the stored line, the
// second adds an email, and the third sends both emails as they are now stored, so just the larger
// total and the relationship that follows from it are written.
TEST_F(RelativeImportLoopTest, AStoredRelativesWriteSetsOnlyTheColumnsThatChange) {
    const struct {
        QString line;
        QStringList updated;
    } cases[] = {
        {FamilyFinderLine("Bob Roe", "55", "bob@x"), {}},
        {FamilyFinderLine("Bob Roe", "55", "bob@y"), {"Relatives.Contact_Email"}},
        {FamilyFinderLine("Bob Roe", "300", "bob@x;bob@y"),
         {"RelativeToProfile.DNA_Shared", "RelativeToProfile.Relationship"}},
    };
    // Stores Bob before the triggers exist, so that the first case below is a true repeat.
    Import(ReadLines(kFamilyFinderHeader + cases[0].line, "Matches.csv"), kFamilyFinder);
    for (const char* table : {"Relatives", "RelativeToProfile", "MatchKeys"})
        WatchUpdatedColumns(table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        Import(ReadLines(kFamilyFinderHeader + c.line, "Matches.csv"), kFamilyFinder);
        // The word is "Updated" even where no column was written; it tells that the line met a
        // stored relative.
        EXPECT_EQ(Counted().value("Updated"), 1);
        EXPECT_EQ(UpdatedColumns(), c.updated);
    }
    // A list whose keys are not names: the key's name is stored when it changes.
    for (const auto& [name, updated] : {std::pair{"Ann Roe", QStringList{}},
                                        {"Ann Roe", {}},
                                        {"Ann Lee", {"MatchKeys.MatchName"}}}) {
        // The first pass inserts the relative, which the triggers do not record, the second
        // repeats it, and the third changes the name under the same key. Relatives.Relative_Name
        // is not in the expected list: a stored relative's own name stays.
        Import({MyHeritage("KA", name, "", "")}, kMyHeritageList);
        EXPECT_EQ(UpdatedColumns(), updated) << name;
    }
}

namespace {

// A list imported again over its stored relatives, unchanged: each line reads
// its key row once, the columns of its relative's row and first profile link
// that it compares, and writes nothing (no copy of the rows that a failed
// write would put back).
TEST_F(RelativeImportLoopTest, AnUnchangedStoredRelativeIsReadOnceAndWritesNothing) {
    // Builds a file of count people who differ in name alone, so each line should cause the same
    // statements.
    const auto lines = [](int count) {
        QString text = kFamilyFinderHeader;
        for (int i = 0; i < count; ++i)
            text += FamilyFinderLine(QString("Person %1").arg(i), "55", "p@x", "note");
        return text;
    };
    // All four people are stored first, so the counted runs below meet stored, unchanged
    // relatives.
    Import(ReadLines(lines(4), "Matches.csv"), kFamilyFinder);
    // The counter is created after the first import and lives for one run, so it sees that run's
    // statements alone.
    const auto statements = [&](int count) {
        StatementCounter counter(*App::db);
        Import(ReadLines(lines(count), "Matches.csv"), kFamilyFinder);
        return counter.statements;
    };
    const QStringList one = statements(1);
    const QStringList four = statements(4);
    // Subtracting the run of one line from the run of four removes the fixed cost of an import,
    // such as its preparation, and leaves what three further lines cost.
    QStringList perLine = four;
    // removeOne takes away a single match for each statement, so repeated statements keep their
    // right number. This works because the texts hold "?" in place of values and are the same from
    // line to line.
    for (const QString& statement : one) perLine.removeOne(statement);
    // Three lines' own statements.
    EXPECT_EQ(perLine.filter(QRegularExpression("\\bMatchKeys\\b")).size(), 3)
        << perLine.join("\n").toStdString();
    // The anchor limits this to statements that begin with a write, so a column or table name
    // containing such a word does not count.
    EXPECT_EQ(perLine.filter(QRegularExpression("^(INSERT|UPDATE|DELETE)")), QStringList());
    EXPECT_EQ(perLine.filter("SELECT *"), QStringList()) << "no copy of whole rows";
    EXPECT_EQ(perLine.filter("FROM Relatives WHERE Id = ?").size(), 3);
    EXPECT_EQ(perLine.filter("FROM RelativeToProfile WHERE ProfileId = ? AND RelativeId = ?").size(),
              3);
    // Three lines with three reads each: the key, the relative's row and the profile link. The
    // total catches any further statement that the filters above do not look for.
    EXPECT_EQ(perLine.size(), 9) << perLine.join("\n").toStdString();
}

}  // namespace
