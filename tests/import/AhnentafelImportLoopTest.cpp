/*
 * Runs the ahnentafel import over small trees and checks the outcome words, the stored Ahnentafel
 * rows and the log. Import takes the long way: CSV text goes through ReadLines and then RunLoop,
 * with the settings of the real template. RunLines skips file reading and the worker, handing
 * lines already split by "~" straight to the loop, mostly with a small column map built by Map.
 * The tests rely on the relatives, keys and locked tree that SetUp stores.
 */
#include "ImportLoopFixture.h"
#include "common/SourceLookups.h"
#include "import/AhnentafelImport.h"
#include "import/ImportLoops.h"

namespace {

// Template looks the template up by this text, so it has to match the stored description exactly.
const QString kTrees = "4. Family Finder Trees";

// The family-tree file of DNAGedcom for FTDNA: 2 key, 5 surname, 6 given
// names, 7 birth, 8 death, 9 birth place, 10 death place, 11 ahnentafel number.
const QString kHeader =
    "Kit,Match ID,Match Name,Relationship,Surname,Given Names,Birth Date,Death Date,Birth "
    "Place,Death Place,Ahnentafel #\n";

// A loop's view of the import with every progress step recorded.
class RecordingContext : public ImportContext {
  public:
    // The snapshot carries just the import type and the lines; the column settings reach the loop
    // through its constructor.
    explicit RecordingContext(const QStringList& lines) {
        snapshot.ImportType = Globals::eImportType::Ahnentafels;
        snapshot.Lines = lines;
    }
    const ImportSnapshot& Snapshot() const override { return snapshot; }
    void ProgressUpdate(const QString& updateType) override { updates.append(updateType); }

    ImportSnapshot snapshot;
    QStringList updates;
};

// Trees of relative 7 (FTDNA key "K7"), of relative 8 (FTDNA key "K8", tree
// locked) and of relative 9 (only a GedMatch key "G9").
class AhnentafelImportLoopTest : public ImportLoopFixture {
  protected:
    void SetUp() override {
        ImportLoopFixture::SetUp();
        ftdna = Globals::ToMatchSourceCode("FTDNA");
        ASSERT_GE(ftdna, 0);
        AddKeyedRelative(7, "K7", ftdna);
        AddKeyedRelative(8, "K8", ftdna, {{"Ahnentafel_is_Locked", true}});
        AddKeyedRelative(9, "G9", Globals::ToMatchSourceCode("GedMatch"));
        // A row already in the locked tree lets a test see that the import neither changes nor
        // adds to it.
        Add("Ahnentafel", {{"RelativeId", 8}, {"Sequence", 1}, {"Name", "Old Root"}});
        App::Options.LogSuccesses = true;
    }

    // Reads the file as the import does and runs the ahnentafel import to its end.
    ImportEnd Import(const QString& fileText,
                     const std::function<void(ImportWorker&)>& beforeRun = {}) {
        // The header is put in front here, so callers pass data lines alone.
        const QStringList lines = ReadLines(kHeader + fileText);
        EXPECT_FALSE(lines.isEmpty());
        return RunLoop(Globals::eImportType::Ahnentafels, lines,
                       ImportLoops::Make(Globals::eImportType::Ahnentafels, Trees()), kTrees,
                       beforeRun);
    }

    // Runs the loop itself over the lines with the settings.
    static RecordingContext RunLines(const QStringList& lines,
                                     const ImportFields::Settings& settings) {
        // With no worker involved, the log and the import state are set by hand before the loop
        // runs.
        App::AddToLog({}, "lines", App::eLogFile::StartLog);
        App::ImportState = App::ImportThreadState::Running;
        RecordingContext context(lines);
        AhnentafelImport::AhnentafelImportLoop(settings).Run(context);
        return context;
    }

    static ImportFields::Settings Trees() {
        return ImportFields::FromTemplate(Template(kTrees), nullptr, App::Options);
    }

    // A map is a list of field:column pairs with columns counted from 1. In these tests field 1 is
    // the match key, 2 the ahnentafel number, 3 the full name, 4 the birth date and 5 the death
    // date, so "4:3" reads the birth date from the third column.
    static ImportFields::Settings Map(const QString& columnMap) {
        DataTemplate map;
        map.DataSource = "FTDNA";
        map.InputColumns = columnMap;
        return ImportFields::FromTemplate(map, nullptr, App::Options);
    }

    static RowSet Person(qint64 relativeId, qint64 seq) {
        return App::db->Query("SELECT * FROM Ahnentafel WHERE RelativeId = ? AND Sequence = ?",
                              {relativeId, seq});
    }

    qint64 ftdna = -1;
};

// The three lines cover a complete person, one without any name and one whose number 3.7 is stored
// as 3. The quoted birth place holds a comma, which must not split the field.
const QString kTreeOf7 =
    "ME,K7,Jo Smith,Self,Smith,John,12 Mar 1850,1900-03-12,\"Kent, England\",Boston,1\n"
    "ME,K7,Jo Smith,Father,,,Abt 1820,1850s,,,2\n"
    "ME,K7,Jo Smith,Mother,Doe,Jane,c.1825,,,,3.7\n";

TEST_F(AhnentafelImportLoopTest, EveryLineGetsItsOutcomeWord) {
    const ImportEnd end =
        Import(kTreeOf7 +
               "ME,K7,Jo Smith,x,Roe,Al,,,,,0\n"
               "ME,K7,Jo Smith,x,Roe,Al,,,,,-3\n"
               "ME,K7,Jo Smith,x,Roe,Al,,,,,\n"
               "ME,K7,Jo Smith,x,Roe,Al,,,,,four\n"
               "ME,K 7,Jo Smith,x,Roe,Al,,,,,4\n"    // unknown as written and filtered
               "ME,G9,Ed Gray,Self,Gray,Ed,,,,,1\n"  // a key at another source only
               "ME,NONE,x,x,Roe,Al,,,,,0\n"          // the key is tested first
               + kHeader +                           // a header row inside the file
               "ME,K8,Bo Lee,Self,Lee,Bo,,,,,1\n"
               "ME,K8,Bo Lee,Father,Lee,Cy,,,,,2\n"
               "ME,K7,short\n");
    EXPECT_EQ(end.endWord, "Completed");
    EXPECT_EQ(end.updateType, "Ahnentafel");
    // All fourteen lines are accounted for. The invalid numbers are 0, -3, the empty one and
    // "four"; the unknown keys are "K 7", G9, NONE and the "Match ID" of the repeated header. The
    // first stored line of relative 7 counts as Added and the next two as Updated, although each
    // makes a new row.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1},
                                                {"Updated", 2},
                                                {"Invalid Ahnentafel Seq #", 4},
                                                {"Unknown Relative Key", 4},
                                                {"Ahnentafel Locked", 2},
                                                {"Too few columns", 1}}));
    EXPECT_EQ(App::RecordsAdded, 1);
    EXPECT_EQ(Ids("SELECT Sequence FROM Ahnentafel WHERE RelativeId = 7 ORDER BY Sequence"),
              QVector<qint64>({1, 2, 3}));
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 9"), 0);
    EXPECT_EQ(Ids("SELECT Sequence FROM Ahnentafel WHERE RelativeId = 8"), QVector<qint64>({1}));
    EXPECT_EQ(Person(8, 1).Text("Name"), "Old Root") << "a locked tree is left as it was";

    const QString log = LogText();
    // The log writes each "~" field of a detail as a field of its own.
    EXPECT_TRUE(log.contains("\"Too few columns\",\"ME\",\"K7\",\"short\",")) << log.toStdString();
    EXPECT_TRUE(log.contains("\"Ahnentafel Locked\",\"ME,K8,Bo Lee,Self,Lee,Bo,,,,,1\","))
        << log.toStdString();
    EXPECT_TRUE(
        log.contains("\"Added\",\"ME,K7,Jo Smith,Self,Smith,John,12 Mar 1850,1900-03-12,"
                     "Kent, England,Boston,1\","))
        << log.toStdString();
}

TEST_F(AhnentafelImportLoopTest, StoredPersonsTakeTheirNamesYearsAndPlaces) {
    Import(kTreeOf7);
    const RowSet root = Person(7, 1);
    EXPECT_EQ(root.Text("Name"), "John Smith");
    EXPECT_EQ(root.Text("Surname"), "Smith");
    EXPECT_EQ(root.Integer("BirthYear"), 1850);
    EXPECT_EQ(root.Integer("DeathYear"), 1900);
    EXPECT_EQ(root.Text("BirthPlace"), "Kent, England");
    EXPECT_EQ(root.Text("DeathPlace"), "Boston");
    const RowSet father = Person(7, 2);
    // With surname and given names both empty, the person is stored as Private.
    EXPECT_EQ(father.Text("Name"), "Private");
    EXPECT_EQ(father.Integer("BirthYear"), 1820);
    // "1850s" is no four-digit part by itself, so the year stays 0; the same goes for "c.1825" of
    // the mother.
    EXPECT_EQ(father.Integer("DeathYear"), 0);
    EXPECT_EQ(Person(7, 3).Text("Name"), "Jane Doe");
    EXPECT_EQ(Person(7, 3).Integer("BirthYear"), 0);
}

TEST_F(AhnentafelImportLoopTest, ImportingAgainKeepsOneRowPerPersonAndTheSameWords) {
    Import(kTreeOf7);
    Import(kTreeOf7 + "ME,K7,Jo Smith,Grandfather,Smith,Abe,,,,,4\n");
    EXPECT_EQ(Ids("SELECT Sequence FROM Ahnentafel WHERE RelativeId = 7 ORDER BY Sequence"),
              QVector<qint64>({1, 2, 3, 4}));
    // The words describe the tree within one run: its first line is Added again although the
    // person was stored before, and the new grandfather counts as Updated.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1}, {"Updated", 3}}));
}

TEST_F(AhnentafelImportLoopTest, YearsAreTheFourDigitPartOfTheDate) {
    const struct {
        QString date;
        qint64 year;
    } cases[] = {{"12 Mar 1850", 1850}, {"1850-03-12", 1850}, {"Abt 1850", 1850},
                 {"1850s", 0},          {"c.1850", 0},        {"", 0}};
    QStringList lines;
    qint64 seq = 2;
    // The date fills the third and fourth columns alike, giving "K7~2~12 Mar 1850~12 Mar 1850" for
    // the first case, so birth and death years are tested together. Each case gets its own number,
    // from 2 to 7.
    for (const auto& c : cases) lines.append(QString("K7~%1~%2~%2").arg(seq++).arg(c.date));
    RunLines(lines, Map("1:1;2:2;4:3;5:4"));
    seq = 2;
    for (const auto& c : cases) {
        const RowSet person = Person(7, seq++);
        EXPECT_EQ(person.Integer("BirthYear"), c.year) << c.date.toStdString();
        EXPECT_EQ(person.Integer("DeathYear"), c.year) << c.date.toStdString();
    }
}

TEST_F(AhnentafelImportLoopTest, AFullNameIsNeverSplitAndLaterPairsReplaceEarlierOnes) {
    // Field 2 is mapped twice and the later pair counts, so the first line is person 4 from its
    // fifth column and not person 2 from its second. The second line has no name and becomes
    // person 5.
    RunLines({"K7~2~Abe Smith~x~4", "K7~3~~~5"}, Map("1:1;2:2;3:3;2:5"));
    const RowSet person = Person(7, 4);
    EXPECT_EQ(person.Text("Name"), "Abe Smith");
    EXPECT_EQ(person.Text("Surname"), "");
    EXPECT_EQ(Person(7, 5).Text("Name"), "Private");
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 7 AND Sequence IN (2, 3)"), 0);
}

TEST_F(AhnentafelImportLoopTest, ShortAndEmptyLinesGetNoProgressStep) {
    const RecordingContext run = RunLines({"", "ME~K7", "ME~K7~x~x~Smith~John~~~~~1"}, Trees());
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Too few columns", 2}, {"Added", 1}}));
    // Three lines give one step: the two short ones are counted but skip the progress call.
    EXPECT_EQ(run.updates, QStringList({"Ahnentafels"}));
}

TEST_F(AhnentafelImportLoopTest, AnEmptyColumnMapEndsTheImportAtItsFirstLongLine) {
    ImportFields::Settings settings = Map("");
    // An empty map names no columns, so the minimum is set by hand. "K7" has one column and is too
    // short, "K7~1" has two and reveals the bad template, and "K7~2" is not reached.
    settings.MinimumColumnCount = 2;
    const RecordingContext run = RunLines({"K7", "K7~1", "K7~2"}, settings);
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Too few columns", 1}, {"Bad Template", 1}}));
    EXPECT_TRUE(run.updates.isEmpty());
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 7"), 0);
}

TEST_F(AhnentafelImportLoopTest, AKeyWhoseRelativeIsGoneIsRelativeNotFound) {
    // Relative 10 does not exist, so the key pointing to it can be stored only while foreign keys
    // are off. They are on again before the import runs.
    App::db->Execute("PRAGMA foreign_keys = OFF");
    Add("MatchKeys", {{"MatchSource", ftdna}, {"MatchKey", "K10"}, {"RelativeId", 10}});
    App::db->Execute("PRAGMA foreign_keys = ON");
    Import("ME,K10,Gone,Self,Roe,Al,,,,,1\n");
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Relative not found", 1}}));
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 10"), 0);
}

// A name used as a key is stored in its filtered form; the tree line gives it as written.
TEST_F(AhnentafelImportLoopTest, ANameKeyWithAnApostropheOrAQuoteFindsItsFilteredKey) {
    AddKeyedRelative(14, "Grete Lee ONeil", ftdna);
    AddKeyedRelative(15, "Lu DAngelo", ftdna);
    AddKeyedRelative(16, "Grete Gigi Lee", ftdna);
    Import("ME,Grete Lee O'Neil,x,Self,ONeil,Grete,,,,,1\n"
           "ME,Lu D'Angelo,x,Self,DAngelo,Lu,,,,,1\n"
           "ME,\"Grete \"\"Gigi\"\" Lee\",x,Self,Lee,Grete,,,,,1\n"
           "ME,Grete O'Neil,x,Self,ONeil,Grete,,,,,1\n");
    // The doubled quotes in the CSV read as Grete "Gigi" Lee, which is filtered to the key Grete
    // Gigi Lee. Grete O'Neil becomes Grete ONeil, which is not a stored key: a part of a longer
    // name does not match.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 3}, {"Unknown Relative Key", 1}}));
    EXPECT_EQ(Ids("SELECT RelativeId FROM Ahnentafel WHERE RelativeId > 13 ORDER BY RelativeId"),
              QVector<qint64>({14, 15, 16}));
}

TEST_F(AhnentafelImportLoopTest, WithoutTheSourceTheKeyIsFoundAtAnySource) {
    ImportFields::Settings settings = Map("1:1;2:2");
    // With a source name that has no code, the search is not tied to one source. G9, stored for
    // GedMatch, is then found, whereas the FTDNA import above reports it as unknown.
    settings.MatchSource = "No Such Source";
    RunLines({"G9~1"}, settings);
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1}}));
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 9"), 1);
}

TEST_F(AhnentafelImportLoopTest, AWholeMyHeritageMatchIdFindsTheRelativeOfItsMatchPart) {
    const QString match = "D-" + QString(36, 'm');
    AddKeyedRelative(17, match, Globals::ToMatchSourceCode("MyHeritage"));
    ImportFields::Settings settings = Map("1:1;2:2");
    settings.MatchSource = "MyHeritage";
    // The whole id is two parts of 38 characters joined by a hyphen, and the stored key equals the
    // second part.
    RunLines({"D-" + QString(36, 't') + "-" + match + "~1"}, settings);
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1}}));
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 17"), 1);
}

TEST_F(AhnentafelImportLoopTest, ADatabaseErrorIsLoggedWithItsLineAndNeverAsStored) {
    RefuseWrites("Ahnentafel");
    const ImportEnd end = Import(kTreeOf7);
    EXPECT_EQ(end.endWord, "Completed");
    // Each of the three lines is tried and logged with its error, so one refused write does not
    // stop the import, which still ends as Completed.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Database Error: refused", 3}}));
    EXPECT_EQ(App::RecordsAdded, 0);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(
        LogText().contains("\"Database Error: refused\",\"ME,K7,Jo Smith,Father,,,Abt "
                           "1820,1850s,,,2\","))
        << LogText().toStdString();
}

TEST_F(AhnentafelImportLoopTest, AColumnBelowOneEndsTheImportOnceAndNormally) {
    // The map reads key 7 from column 0, which names no field of any line.
    const ImportEnd end =
        RunLoop(Globals::eImportType::Ahnentafels, {"K7~1~Jo~x", "K7~2~Al~x"},
                ImportLoops::Make(Globals::eImportType::Ahnentafels, Map("1:1;2:2;3:3;6:4;7:0")));
    EXPECT_EQ(end.endWord, "Completed");
    EXPECT_EQ(end.updateType, "Ahnentafel");
    // The first line ends the run, so the second gets no outcome of its own, yet the end word is
    // still Completed and not Aborted.
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Import Aborted", 1}}));
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 7"), 0);
    EXPECT_TRUE(LogText().contains("\"Import Aborted\",\"K7\",\"1\",\"Jo\",\"x\","))
        << LogText().toStdString();
}

TEST_F(AhnentafelImportLoopTest, AStoppedImportEndsOnceAfterTheLineItWasOn) {
    // Abort is called before the run starts, but the loop still finishes its first line before it
    // stops. That gives one Added, one Import Aborted and one stored row.
    const ImportEnd end = Import(kTreeOf7, [](ImportWorker& worker) { worker.Abort(); });
    EXPECT_EQ(end.endWord, "Aborted");
    EXPECT_EQ(end.updateType, "");
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1}, {"Import Aborted", 1}}));
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 7"), 1);
}

}  // namespace
