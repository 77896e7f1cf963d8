#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/App.h"
#include "import/BuiltinTemplates.h"
#include "import/TemplateRows.h"
#include "import/ui/CopyPaste.h"
#include "import/ui/ImportController.h"
#include "import/ui/TemplateImport.h"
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
        "Name,Match Name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs\n"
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
    EXPECT_EQ(platform.messages,
              QStringList({"An import is already running, try again when it finishes",
                           "Add Profiles first"}));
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

}  // namespace
