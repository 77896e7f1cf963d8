#include <initializer_list>
#include <stdexcept>

#include "ImportLoopFixture.h"
#include "import/ImportWorker.h"
#include "import/RelativeImport.h"

namespace {


const QString kFamilyFinder = "1: Create Relative Records via the Family Finder Matches File";
const QString kMyHeritageList = "1. MyHeritage Relative List";
const QString kOneToMany = "1: One-To-Many DNA Comparison Results";

const QString kFamilyFinderHeader =
    "Full Name,First Name,Middle Name,Last Name,Match Date,Relationship Range,Suggested "
    "Relationship,Shared DNA,Longest Block,Linked Relationship,Email,Ancestral Surnames,Y-DNA "
    "Haplogroup,mtDNA Haplogroup,Notes\n";

// A line of the FTDNA Family Finder matches file.
QString FamilyFinderLine(const QString& name, const QString& sharedCM, const QString& email,
                         const QString& notes = {}) {
    return name + ",,,,2024-01-02,2nd-4th,3rd," + sharedCM + ",40,," + email +
           ",Smith/Jones,R1b,H1," + notes + "\n";
}

// An import line of count fields, the given columns (1-based) filled.
QString Line(std::initializer_list<std::pair<int, QString>> columns, int count) {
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
    ImportSnapshot Snapshot(const QStringList& lines) const {
        ImportSnapshot snapshot;
        snapshot.ImportType = Globals::eImportType::Relatives;
        snapshot.Lines = lines;
        snapshot.ProfileId = profile->Id;
        snapshot.Options = App::Options;
        return snapshot;
    }

    std::unique_ptr<ImportLoop> Loop(const QString& description) const {
        return std::make_unique<RelativeImport::RelativeImportLoop>(
            ImportFields::FromTemplate(Template(description), profile, App::Options));
    }

    // Runs the import of the lines to its end; gives the number of ends.
    int Import(const QStringList& lines, const QString& description, bool abort = false) {
        int ends = 0;
        RunLoop(Globals::eImportType::Relatives, lines, Loop(description), description,
                [&](ImportWorker& worker) {
                    QObject::connect(&worker, &ImportWorker::Finished, [&ends] { ++ends; });
                    if (abort) worker.Abort();
                });
        return ends;
    }

    static qint64 RelativeOf(const QString& key, qint64 source) {
        const QVariant id = Read(
            "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND "
            "MatchSource = ?",
            {key, source});
        return id.isValid() ? id.toLongLong() : -1;
    }
};

constexpr qint64 kFTDNA = 2;
constexpr qint64 kMyHeritage = 6;

TEST_F(RelativeImportLoopTest, FamilyFinderFileAddsAndCompletesRelatives) {
    AddKeyedRelative(5, "Bob Roe", kFTDNA);
    Add("RelativeToProfile", {{"RelativeId", 5}, {"ProfileId", 1}, {"DNA_Shared", 20}});
    Import(ReadLines(kFamilyFinderHeader + FamilyFinderLine("Ann O'Lee", "123.5", "ann@x") +
                         FamilyFinderLine("Bob Roe", "55", "bob@x") +
                         FamilyFinderLine("Cy &amp; Di Poe", "30", "") +
                         FamilyFinderLine("", "30", "", "Tom &amp; Ann") + "Short,line\n",
                     "Matches.csv"),
           kFamilyFinder);

    const qint64 ann = RelativeOf("Ann OLee", kFTDNA);
    ASSERT_GE(ann, 0) << "the key is the name filtered";
    EXPECT_EQ(Row("Relatives", ann).Text("Relative_Name"), "Ann O'Lee");
    EXPECT_EQ(Row("Relatives", ann).Text("Contact_Email"), "ann@x");
    EXPECT_DOUBLE_EQ(Pair(ann, 1).Double("DNA_Shared"), 123.5);
    EXPECT_EQ(Row("Relatives", 5).Text("Contact_Email"), "bob@x");
    EXPECT_DOUBLE_EQ(Pair(5, 1).Double("DNA_Shared"), 55);
    const qint64 cy = RelativeOf("Cy Di Poe", kFTDNA);
    ASSERT_GE(cy, 0);
    EXPECT_EQ(Row("Relatives", cy).Text("Relative_Name"), "Cy Di Poe");
    EXPECT_EQ(Count("Relatives"), 3);
    EXPECT_EQ(Count("RelativeToProfile", "ProfileId <> 1"), 0);

    const QMap<QString, qint64> words = Counted();
    EXPECT_EQ(words.value("Added"), 2);
    EXPECT_EQ(words.value("Updated"), 1);
    EXPECT_EQ(words.value("Key Blank"), 1);
    EXPECT_EQ(words.value("Too few columns"), 1);
    EXPECT_EQ(words.size(), 4);
    EXPECT_TRUE(LogText().contains("Tom &amp; Ann")) << "the line is logged as it was read";
}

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
    Import(ReadLines("header\n" + QString(line).replace('~', ',') + "\n", "Matches.csv"),
           kMyHeritageList);

    const qint64 eve = RelativeOf(id, kMyHeritage);
    ASSERT_GE(eve, 0);
    EXPECT_EQ(Row("Relatives", eve).Text("Contact_Name"), "Max Ray");
    EXPECT_EQ(Pair(eve, 1).Integer("Segments"), 6);
    EXPECT_DOUBLE_EQ(Pair(eve, 1).Double("DNA_Shared"), 88.5);
    EXPECT_EQ(
        Count("RelativeLinks", "RelativeId = ? AND Type_URL = 'Tree' AND The_URL = ?", {eve, tree}),
        1);
    EXPECT_EQ(
        Count("RelativeLinks", "RelativeId = ? AND ProfileId = 1 AND Type_URL = 'Profile'", {eve}),
        1);
    EXPECT_EQ(Counted().value("Added"), 1);
}

TEST_F(RelativeImportLoopTest, APastedPageLogsItsHeadingAsTitleRow) {
    const QString heading = "Kit~Type~Name~Email~Sex~Total cM";
    Import({heading, "A124~V5~Jo Doe~j@d~F~45.2"}, kOneToMany);
    EXPECT_EQ(Row("Relatives", RelativeOf("A124", 3)).Text("Relative_Name"), "Jo Doe");
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Title Row", 1}, {"Added", 1}}));

    // With the kit appended the heading's name is no longer "Name".
    App::Options.AddGedMatchKits = true;
    Import({heading, "A123~V5~Jane Doe~j@d~F~45.2"}, kOneToMany);
    EXPECT_EQ(Row("Relatives", RelativeOf("A123", 3)).Text("Relative_Name"), "Jane Doe (A123)");
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 2}}));
}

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
        SCOPED_TRACE(run);
        App::Options.ImportAddRelatives = c.addRelatives;
        App::Options.SkipRelatives = c.skipRelatives;
        const QString name = QString("New Person %1").arg(++run);
        Import({FamilyFinder(name), FamilyFinder("Bob Roe")}, kFamilyFinder);
        const QMap<QString, qint64> words = Counted();
        EXPECT_EQ(words.value(c.newWord), 1);
        EXPECT_EQ(words.value(c.storedWord), 1);
        EXPECT_EQ(RelativeOf(name, kFTDNA) >= 0, c.addRelatives);
    }
}

TEST_F(RelativeImportLoopTest, AFailedWriteIsLoggedWithItsLineAndNothingOfItIsKept) {
    AddKeyedRelative(5, "KB", kMyHeritage);
    for (const char* table : {"RelativeToProfile", "MatchKeys", "RelativeLinks"}) {
        SCOPED_TRACE(table);
        RefuseWrites(table);
        Import({MyHeritage("KA", QString("Ann %1").arg(table), "", "https://tree/a"),
                MyHeritage("KB", "Bob Roe", "Max Roe", "https://tree/b")},
               kMyHeritageList);
        for (const char* action : {"INSERT", "UPDATE", "DELETE"})
            App::db->Execute(QString("DROP TRIGGER refuse_%1_%2").arg(table, action));

        EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Database Error: refused", 2}}));
        EXPECT_TRUE(LogText().contains("Ann " + QString(table)));
        EXPECT_EQ(Count("Relatives"), 1) << "no relative is left without its key and links";
        EXPECT_EQ(Row("Relatives", 5).Text("Contact_Name"), "") << "Bob is left as he was";
        EXPECT_EQ(Count("RelativeToProfile") + Count("RelativeLinks"), 0);
    }
}

TEST_F(RelativeImportLoopTest, AnAbortEndsTheRunOnceAndKeepsWhatWasStored) {
    const int ends =
        Import({FamilyFinder("Ann Lee"), FamilyFinder("Bob Roe")}, kFamilyFinder, true);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(RelativeOf("Ann Lee", kFTDNA), 0);
    EXPECT_EQ(RelativeOf("Bob Roe", kFTDNA), -1);
    EXPECT_EQ(Counted().value("Import Aborted"), 1);
}

// Gives the loop its lines and fails at the progress report of one of them.
class FailingContext : public ImportContext {
  public:
    FailingContext(ImportSnapshot snapshot, int failAt)
        : m_snapshot(std::move(snapshot)), m_failAt(failAt) {}
    const ImportSnapshot& Snapshot() const override { return m_snapshot; }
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
    EXPECT_TRUE(LogText().contains("Bob  Roe")) << "the cleaned line: " << LogText().toStdString();
}

}  // namespace
