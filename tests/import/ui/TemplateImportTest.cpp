#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include "app/App.h"
#include "import/BuiltinTemplates.h"
#include "import/TemplateHeader.h"
#include "import/TemplateRows.h"
#include "import/ui/CopyPaste.h"
#include "import/ui/ImportController.h"
#include "import/ui/ImportSummary.h"
#include "import/ui/TemplateImport.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"

namespace {

const QString kChromosomeBrowser =
    "2: Import Chromosome Browser data via the Chromosome Browser File";
const QString kOneToOne = "2: Autosomal 1-to-1 Comparison";
const QString kFamilyFinder = "1: Create Relative Records via the Family Finder Matches File";

// A new user's road: a profile, an activated FTDNA template, a company file.
class TemplateImportTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::db->Execute("INSERT INTO Profiles (Name, Profile_Order) VALUES ('Ann', 1)");
        window->LoadProfileNames();
        for (const QString& row : BuiltinTemplates::Rows()) {
            if (row.contains(kChromosomeBrowser) || row.contains(kOneToOne) ||
                row.contains(kFamilyFinder))
                Globals::AddTemplateToDatabase(row);
        }
        imports = std::make_unique<ImportController>(window.get(), ImportController::Pages());
        platform.messages.clear();
    }
    void TearDown() override {
        imports.reset();
        MainFixture::TearDown();
    }

    QString WriteFile(const QByteArray& text) {
        const QString path = QDir(DataFolder()).filePath("kit_ChromosomeBrowser.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Serves the event loop until the import has ended, closing its summary window.
    void WaitForTheEnd() {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(20);
        QElapsedTimer clock;
        clock.start();
        while (App::ImportState != App::ImportThreadState::NotRunning && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }

    qint64 Count(const QString& table) {
        return App::db->Query("SELECT count(*) AS n FROM " + table).Integer("n");
    }

    std::unique_ptr<ImportController> imports;
};

TEST_F(TemplateImportTest, ACompanyFileGoesInThroughItsTemplate) {
    const QString path = WriteFile(
        "NAME,MATCHNAME,CHROMOSOME,START LOCATION,END LOCATION,CENTIMORGANS,MATCHING SNPS\n"
        "Ann,Bob Lee,3,30000000,45000000,12.5,2000\n"
        "Ann,Bob Lee,5,10000000,20000000,15,1500\n"
        "Ann,\"Roe, Jo\",X,2000000,9000000,20,800\n");
    platform.answers = {Platform::Answer::Action};  // "Load data into Ann?"
    platform.fileNames = {path};
    EXPECT_TRUE(TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser));
    WaitForTheEnd();

    ASSERT_FALSE(platform.questions.isEmpty());
    EXPECT_EQ(platform.questions.first().message, "Load data into Ann?");
    EXPECT_EQ(Count("Matches"), 3);
    EXPECT_EQ(Count("Relatives"), 2);  // the two matches
    EXPECT_EQ(Count("ImportList"), 1);
    EXPECT_TRUE(QFile::exists(QDir(DataFolder()).filePath("TSK_Import_Logfile.csv")));
}

TEST_F(TemplateImportTest, TheInstructionsOfASegmentImportNameTheThresholdsInForce) {
    App::Options.ShowImportHelp = true;
    App::Options.ImportCMS = 20;
    App::Options.ImportSNPs = 500;
    App::Options.ImportXCMS = 15;
    const struct {
        QString description;
        QString note;
    } cases[] = {
        {kChromosomeBrowser,
         "Lines under 20 cM and 500 SNPs (X chromosome: 15 cM) are skipped: "
         "Options > App Settings"},
        {kFamilyFinder, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        platform.messages.clear();
        platform.explanations.clear();
        platform.answers = {Platform::Answer::Alternate};  // not into Ann
        platform.fileNames = {};
        TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", c.description);
        ASSERT_FALSE(platform.messages.isEmpty());
        const QString instructions =
            App::db
                ->Query("SELECT Instructions FROM Templates WHERE Description = ?", {c.description})
                .Text("Instructions");
        EXPECT_TRUE(platform.messages.first().startsWith(instructions.section('~', 0, 0)));
        ASSERT_FALSE(platform.explanations.isEmpty());
        EXPECT_EQ(platform.explanations.first(), c.note);
    }
    EXPECT_EQ(Count("Matches"), 0);
}

TEST_F(TemplateImportTest, AnInputTypeOfCsvInAnyLetterCaseReadsAFile) {
    for (const char* inputType : {".CSV", ".Csv"}) {
        App::db->Execute("UPDATE Templates SET InputType = ? WHERE Description = ?",
                         {inputType, kChromosomeBrowser});
        platform.fileDialogs.clear();
        platform.answers = {Platform::Answer::Action};
        platform.fileNames = {};  // the file dialog is cancelled
        // Were the paste window opened instead, it is closed again.
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(0);
        TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser);
        ASSERT_EQ(platform.fileDialogs.size(), 1) << inputType;
        EXPECT_EQ(platform.fileDialogs.first().filter, App::csvType.Filter());
    }
}

TEST_F(TemplateImportTest, DecliningTheProfileCancels) {
    platform.answers = {Platform::Answer::Alternate};
    TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser);
    EXPECT_TRUE(platform.messages.contains("Import Cancelled"));
    EXPECT_TRUE(platform.fileDialogs.isEmpty());
    EXPECT_EQ(Count("Matches"), 0);
}

TEST_F(TemplateImportTest, NoImportWithoutAProfileOrWhileOneRuns) {
    App::ImportState = App::ImportThreadState::Running;
    EXPECT_FALSE(TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser));
    App::ImportState = App::ImportThreadState::NotRunning;
    window->ClearCurrentProfile();
    EXPECT_FALSE(TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser));
    App::db->Execute("DELETE FROM Profiles");
    EXPECT_FALSE(TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser));
    EXPECT_EQ(platform.messages,
              QStringList({"An import is already running, try again when it finishes",
                           "No profile is selected.  Choose the profile to import into in the "
                           "profile list first.",
                           "Add Profiles first"}));
    EXPECT_TRUE(platform.fileDialogs.isEmpty());
}

TEST_F(TemplateImportTest, APastedGedMatchComparisonCarriesBothKitsOnEverySegment) {
    App::db->Execute(
        "INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, 'A1', 'GedMatch')");
    QString pastedFor;
    QTimer::singleShot(0, [&pastedFor] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* window = qobject_cast<CopyPaste*>(modal);
        if (!window) {
            if (modal) modal->close();
            return;
        }
        window->PasteData->setPlainText(
            "GEDmatch.Com Autosomal Comparison\n"
            "Comparing Kit A1 (*Ann) and B2 (Bob Lee)\n"
            "Chr\tB37 Start Pos'n\tB37 End Pos'n\tCentimorgans (cM)\tSNPs\n"
            "1\t12,345,678\t23,456,789\t12.3\t1500\n"
            "7\t1,000,000\t9,000,000\t8.5\t900");
        pastedFor = window->windowTitle();
        window->btnImport_MouseUp(0, 0);
    });
    EXPECT_TRUE(TemplateImport::ImportMenuItem_Action(*imports, "GedMatch", kOneToOne));
    WaitForTheEnd();

    EXPECT_EQ(pastedFor, "Paste Data");
    std::optional<RowSet> rows = App::GetData(
        "SELECT ProfileId, Relative_Name, Chr, Start_Point, cMs FROM Matches "
        "ORDER BY Chr");
    QStringList segments;
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        segments.append(QString("%1 %2 %3 %4 %5")
                            .arg(rows->Integer("ProfileId"))
                            .arg(rows->Text("Relative_Name"))
                            .arg(rows->Integer("Chr"))
                            .arg(rows->Double("Start_Point"))
                            .arg(rows->Double("cMs")));
    // Positions are stored in megabases.
    EXPECT_EQ(segments, QStringList({"1 Bob Lee 1 12.3 12.3", "1 Bob Lee 7 1 8.5"}));
}

// A Family Finder matches file with one relative already stored and one new.
TEST_F(TemplateImportTest, ARelativeListAsksWhetherToAddNewRelatives) {
    const struct {
        Platform::Answer skipNew;
        bool addsNew;
    } cases[] = {{Platform::Answer::Action, false}, {Platform::Answer::Alternate, true}};
    App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (5, 'Bob Roe')");
    App::db->Execute(
        "INSERT INTO MatchKeys (MatchSource, MatchKey, RelativeId, IsNew, isPrimaryKey) VALUES "
        "(2, 'Bob Roe', 5, 1, 1)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addsNew);
        App::Options.ShowImportHelp = false;
        App::Options.ImportAddRelatives = false;
        const QString path = WriteFile(
            "Full Name,First Name,Middle Name,Last Name,Match Date,Relationship Range,Suggested "
            "Relationship,Shared DNA,Longest Block,Linked Relationship,Email,Ancestral "
            "Surnames,Y-DNA Haplogroup,mtDNA Haplogroup,Notes\n"
            "Bob Roe,Bob,,Roe,2024-01-02,2nd-4th,3rd,55,40,,bob@x,Roe,R1b,H1,\n"
            "Ann Lee,Ann,,Lee,2024-01-02,2nd-4th,3rd,35,20,,ann@x,Lee,,H1,\n");
        platform.questions.clear();
        platform.answers = {Platform::Answer::Action, c.skipNew};
        platform.fileNames = {path};
        EXPECT_TRUE(TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kFamilyFinder));
        WaitForTheEnd();

        ASSERT_EQ(platform.questions.size(), 2);
        EXPECT_EQ(platform.questions[0].message, "Load data into Ann Profile?");
        EXPECT_EQ(platform.questions[1].title, "Add New Relatives?");
        EXPECT_EQ(platform.questions[1].message,
                  "Do you want to skip new relatives in the import and only update existing "
                  "relative data?");
        EXPECT_EQ(App::Options.ImportAddRelatives, c.addsNew);
        EXPECT_EQ(Count("Relatives"), c.addsNew ? 2 : 1);
        EXPECT_EQ(App::db->Query("SELECT Contact_Email FROM Relatives WHERE Id = 5")
                      .Text("Contact_Email"),
                  "bob@x");
        EXPECT_EQ(App::db->Query("SELECT DNA_Shared FROM RelativeToProfile WHERE RelativeId = 5")
                      .Double("DNA_Shared"),
                  55);
    }
}

// Company files fed to a template that cannot read them, and the template
// that the refusal names for each.
TEST_F(TemplateImportTest, AFileItsTemplateCannotReadIsRefusedBeforeAnythingIsStored) {
    const QByteArray segmentsList =
        "PrimaryKit, PrimaryName, Primary Sex, PrimaryEmail, MatchedKit, chr, B37Start, B37End, "
        "segment CM, SNPs, MatchedName, Matched Sex, MatchedEmail, createdDate, Total CM, "
        "Y-Haplogroup, MT-Haplogroup, Test Company\n"
        "A100, Me, F, me@x, B200, 23, 2000000, 9000000, 20, 800, \"Lee, Ann\", F, ann@x, "
        "2023-01-02, 123.4, , H1a, FTDNA\n";
    const QByteArray segmentSearch =
        "PrimaryKit,MatchedKit,chr,Start,End,Segment cM,SNPs,MatchedName,Matched Sex,MatchedEmail\n"
        "A100,B200,1, 72017428,89117612,12.5,3500,\"Lee, Ann\",F,ann@x\n";
    const struct {
        const char* provider;
        QString description;
        QByteArray file;
        const char* named;  // the template that reads the file; empty: none known
    } cases[] = {
        {"FTDNA", kChromosomeBrowser,
         "\xEF\xBB\xBFMatch Name,Chromosome,Start Location,End Location,Centimorgans,Matching "
         "SNPs\nAnn Lee, 1,72017428,89117612,12.3456789,3500\n",
         "\"4: Import Chromosome Browser data via the current Chromosome Browser File\" of FTDNA"},
        {"FTDNA", kFamilyFinder,
         "Full Name,First Name,Middle Name,Last Name,Match Date,Relationship Range,Shared "
         "DNA,Longest Block,Linked Relationship,Ancestral Surnames,Y-DNA Haplogroup,mtDNA "
         "Haplogroup,Notes,Matching Bucket,X-Match\n"
         "Ann Lee,Ann,,Lee,3/14/2024,2nd - 4th,123.45,41.2,,Smith / Jones,R-M269,H1a,,Both,No "
         "Match\n",
         "\"3: Create Relative Records via the current Family Finder Matches File\" of FTDNA"},
        {"DNAGedcom", "1. GedMatch Matches (Relative Data)",
         "PrimaryKit, PrimaryName, PrimaryEmail, MatchedKit, MatchedName, MatchedEmail, "
         "LargestSeg, TotalCM, Gen, LargestXSeg, TotalXCM, Overlap, CreatedDate, TestCompany\n"
         "A100, Me, me@x, B200, \"Lee, Ann\", ann@x, 40.1, 123.4, 3.1, 0, 0, 1500, 2023-01-02, "
         "FTDNA\n",
         "\"4: One-To-Many Matches List Download\" of GedMatch"},
        {"GedMatch Tier 1", "5: Segment Search Download (Tier 1)", segmentsList,
         "\"5: One-To-Many Segments List Download\" of GedMatch"},
        {"GedMatch", "5: One-To-Many Segments List Download", segmentSearch,
         "\"5: Segment Search Download (Tier 1)\" of GedMatch Tier 1"},
        {"FTDNA", "My Segments", "Name,Chr,Start\nAnn Lee,1,72017428\n", ""},
    };
    Globals::AddTemplateToDatabase(
        "FTDNA|FTDNA|My Segments|.csv|DNA Segments||Use Current Profile|"
        "8:1;10:1;12:2;13:3;14:4;15:5|True");
    App::Options.ShowImportHelp = false;
    App::Options.ImportAddRelatives = false;  // the new-relatives question would come next
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        for (const QString& row : BuiltinTemplates::Rows()) {
            if (row.contains('|' + c.description + '|')) Globals::AddTemplateToDatabase(row);
        }
        QStringList summaryRows;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&summaryRows] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* summary = qobject_cast<ImportSummary*>(modal)) {
                summary->ErrorList->Model().Publish();
                const QAbstractItemModel* rows = summary->ErrorList->model();
                for (int row = 0; row < rows->rowCount(); ++row)
                    summaryRows.append(rows->index(row, 0).data().toString() + " " +
                                       rows->index(row, 1).data().toString());
            }
            if (modal) modal->close();
        });
        closer.start(20);
        platform.messages.clear();
        platform.questions.clear();
        platform.answers = {Platform::Answer::Action};  // "Load data into Ann?"
        platform.fileNames = {WriteFile(c.file)};

        EXPECT_TRUE(TemplateImport::ImportMenuItem_Action(*imports, c.provider, c.description));

        ASSERT_EQ(platform.messages.size(), 1);
        const QString& message = platform.messages.first();
        EXPECT_TRUE(message.startsWith("The template \"" + c.description + "\" cannot read"))
            << message.toStdString();
        if (*c.named)
            EXPECT_TRUE(message.contains(QString("read by the template ") + c.named))
                << message.toStdString();
        else
            EXPECT_TRUE(
                message.contains("its header has 3 columns, and the column map reads "
                                 "column 5. Choose the template for this file, or edit "
                                 "the column map"))
                << message.toStdString();
        EXPECT_EQ(platform.questions.size(), 1) << "only the profile question";
        EXPECT_EQ(summaryRows, QStringList({TemplateHeader::kRefusalWord + " 1"}));
        QFile log(QDir(DataFolder()).filePath("TSK_Import_Logfile.csv"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList logLines =
            QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(logLines.size(), 3) << "start, the refusal, end";
        EXPECT_TRUE(logLines[1].startsWith('"' + TemplateHeader::kRefusalWord + "\",\"" +
                                           QString(message).replace('"', "\"\"") + '"'));
        EXPECT_EQ(App::ImportState, App::ImportThreadState::NotRunning);
        for (const char* table :
             {"Relatives", "MatchKeys", "Matches", "RelativeToProfile", "ImportList"})
            EXPECT_EQ(Count(table), 0) << table;
    }
}

}  // namespace
