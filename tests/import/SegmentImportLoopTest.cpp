#include <QDir>
#include <QFile>
#include <chrono>

#include "BuiltinTemplate.h"
#include "import/ImportLog.h"
#include "import/ImportWorker.h"
#include "import/SegmentImport.h"
#include "import/TemplateRows.h"
#include "records/WriterFixture.h"

namespace {

using namespace std::chrono_literals;

const QString kChromosomeBrowser =
    "2: Import Chromosome Browser data via the Chromosome Browser File";

// FTDNA chromosome browser files imported for profile 1 (FTDNA key "ME")
// through the import thread's body.
class SegmentImportLoopTest : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        App::InitializeStaticArrays();
        QDir().mkpath(DataFolder());
        profile->Id = 1;
        profile->ProfileName = "Profile 1";
        profile->ProfileKeys = {{1, 1, "ME", "FTDNA"}};
    }

    // Reads the file as the import reads it and runs the import to its end.
    void Import(const QString& fileText, const QString& description = kChromosomeBrowser) {
        const QString path = DataFolder() + "/ChromosomeBrowser.csv";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fileText.toUtf8());
        file.close();
        platform.fileNames.push_back(path);
        std::optional<QStringList> lines = App::ReadCSVFile("Import");
        ASSERT_TRUE(lines && !lines->isEmpty());
        lines->removeFirst();  // the header row

        const DataTemplate chosen = BuiltinTemplate(description);
        ImportSnapshot snapshot;
        snapshot.ImportType = Globals::eImportType::Segments;
        snapshot.Lines = *lines;
        snapshot.ProfileId = 1;
        snapshot.Options = App::Options;
        App::AddToLog({}, description, App::eLogFile::StartLog);
        App::ImportState = App::ImportThreadState::Running;
        ImportWorker worker(std::move(snapshot),
                            std::make_unique<SegmentImport::SegmentImportLoop>(
                                ImportFields::FromTemplate(chosen, profile, App::Options)),
                            1min);
        worker.Run();
    }

    static QString LogText() {
        QFile log(ImportLog::FilePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    static qint64 RelativeOf(const QString& key) {
        const QVariant id = Read("SELECT RelativeId FROM MatchKeys WHERE MatchKey = ?", {key});
        return id.isValid() ? id.toLongLong() : -1;
    }

    std::shared_ptr<Profile> profile = std::make_shared<Profile>();
};

const QString kHeader =
    "Name,Match Name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs\n";

TEST_F(SegmentImportLoopTest, FileOfSegmentsIsStoredWithItsRelativesAndSummary) {
    Import(kHeader +
           "Me,Ann Lee,3,30000000,45000000,12.5,2000\n"
           "Me,Ann Lee,1,50000000,60000000,9,900\n"
           "Me,Ann Lee,1,10000000,20000000,15,1500\n"
           "Me,Ann Lee,1,15000000,25000000,15,1500\n"  // overlaps the one before
           "Me,\"Roe, Jo\",X,2000000,9000000,20,800\n"
           "Me,Ann Lee,1,10000000,20000000,3,900\n"
           "Me,Ann Lee,Y,10000000,20000000,30,900\n"
           "Me,Ann Lee,2,10000000,90000,30,900\n"
           "Me,,2,10000000,20000000,30,900\n"
           "Me,Ann Lee,2\n"
           "Me,José Ñúñez,4,10000000,20000000,30,900\n");
    const qint64 ann = RelativeOf("Ann Lee");
    ASSERT_GE(ann, 0);
    EXPECT_EQ(Count("Matches", "RelativeId = ?", {ann}), 3);
    EXPECT_EQ(Count("Matches", "RelativeId = ? AND Chr = 23", {RelativeOf("Roe, Jo")}), 1);
    EXPECT_EQ(Count("Matches", "RelativeId = ?", {RelativeOf("José Ñúñez")}), 1);
    EXPECT_EQ(Count("Matches", "ProfileId <> 1"), 0);
    EXPECT_DOUBLE_EQ(
        Read("SELECT End_Point FROM Matches WHERE RelativeId = ? AND Chr = 1 ORDER BY Start_Point",
             {ann})
            .toDouble(),
        25);

    const QMap<QString, qint64> words = Counted();
    EXPECT_EQ(words.value("Match Merged"), 1);
    EXPECT_EQ(words.value("< Minimum cMs"), 1);
    EXPECT_EQ(words.value("Invalid Chromosome"), 1);
    EXPECT_EQ(words.value("End Point Missing"), 1);
    EXPECT_EQ(words.value("Key fields blank"), 1);
    EXPECT_EQ(words.value("Too few columns"), 1);
    EXPECT_TRUE(LogText().contains("Chromosomes Updated:  1:2  3:1  4:1  23:1  "))
        << LogText().toStdString();
}

TEST_F(SegmentImportLoopTest, ImportWithoutNewSegmentsWritesNoSummary) {
    App::Options.ImportAddRelatives = false;
    Import(kHeader + "Me,Ann Lee,3,30000000,45000000,12.5,2000\n");
    EXPECT_EQ(Count("Matches"), 0);
    EXPECT_EQ(Counted().value("New Relative Skipped"), 1);
    EXPECT_FALSE(LogText().contains("Chromosomes Updated"));
}

TEST_F(SegmentImportLoopTest, PairsOfTwoStoredRelativesAreStoredAfterTheLines) {
    // A file that names two relatives per line, neither of them a profile.
    AddKeyedRelative(7, "K7", 2);
    AddKeyedRelative(8, "K8", 2);
    DataTemplate pairs;
    pairs.DataSource = "FTDNA";
    pairs.ProfileLocation = "Find Profile in File";
    pairs.InputColumns = "8:1;9:2;12:3;13:4;14:5;15:6";
    ImportSnapshot snapshot;
    snapshot.ImportType = Globals::eImportType::Segments;
    snapshot.Lines = {"K7~K8~5~1000000~9000000~20", "K7~NONE~5~1000000~9000000~20",
                      "NONE~K8~5~1000000~9000000~20", "K7~K7~5~1000000~9000000~20"};
    snapshot.Options = App::Options;
    App::AddToLog({}, "pairs", App::eLogFile::StartLog);
    ImportWorker worker(std::move(snapshot),
                        std::make_unique<SegmentImport::SegmentImportLoop>(
                            ImportFields::FromTemplate(pairs, profile, App::Options)),
                        1min);
    worker.Run();
    EXPECT_EQ(Count("Matches"), 0);
    EXPECT_EQ(Count("Triangulations"), 1);
    const QMap<QString, qint64> words = Counted();
    EXPECT_EQ(words.value("Triangulation/ICW Added"), 1);
    EXPECT_EQ(words.value("Key2 Relative Not Found"), 1);
    EXPECT_EQ(words.value("Key1 Relative Not Found"), 1);
}

TEST(SegmentSort, LinesOfOneRelativeFollowInChromosomeAndPositionOrder) {
    QStringList lines = {
        "B~10~200~300", "A~2~5000000~6000000", "A~10~100~200", "short", "A~2~400000~9000000",
        "A~X~1~2",      "A~2~400000~500000"};
    SegmentImport::SortMatches(lines, "8:1;12:2;13:3;14:4", 4);
    EXPECT_EQ(lines,
              QStringList({"short", "A~2~400000~500000", "A~2~400000~9000000",
                           "A~2~5000000~6000000", "A~10~100~200", "A~X~1~2", "B~10~200~300"}));
    QStringList one = {"only"};
    SegmentImport::SortMatches(one, "8:1", 4);
    EXPECT_EQ(one, QStringList({"only"}));
}

}  // namespace

namespace {

TEST_F(SegmentImportLoopTest, TemplateIsReadFromItsRowAndNothingWithoutOne) {
    Globals::AddTemplateToDatabase(TemplateRows::ToRow(BuiltinTemplate(kChromosomeBrowser)));
    const DataTemplate stored(
        App::GetData("SELECT * FROM Templates WHERE Description = ?", {kChromosomeBrowser}));
    EXPECT_GE(stored.Id, 0);
    EXPECT_EQ(TemplateRows::ToRow(stored),
              TemplateRows::ToRow(BuiltinTemplate(kChromosomeBrowser)));
    const DataTemplate none(App::GetData("SELECT * FROM Templates WHERE Description = ?", {"x"}));
    EXPECT_EQ(none.Id, -1);
    EXPECT_EQ(none.InputColumns, "");
    EXPECT_FALSE(none.HasHeaderRow);
}

}  // namespace
