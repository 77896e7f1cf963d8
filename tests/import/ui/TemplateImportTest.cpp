/*
 * Runs template imports from the menu action to the stored rows and checks the database, the end
 * summary, the log and the prompts raised on the way. A test queues its answers and file names in
 * platform before it calls ImportMenuItem_Action, because the prompts come up during that call.
 * The import may go on after the call returns, so results are read once the event loop has been
 * served until App::ImportState is NotRunning. The fixtures share one database per test, with
 * profile Ann as row 1, and the file builders reuse the same match ids so that one match can
 * arrive by several files.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "app/App.h"
#include "common/RelativeSearch.h"
#include "common/Relationships.h"
#include "import/AddedAgain.h"
#include "import/BuiltinTemplates.h"
#include "import/ProfileKeyCheck.h"
#include "import/SegmentImport.h"
#include "import/StoredSegments.h"
#include "import/TemplateHeader.h"
#include "import/TemplateRows.h"
#include "import/ui/BasicTemplate.h"
#include "import/ui/CopyPaste.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/ImportController.h"
#include "import/ui/ImportSummary.h"
#include "import/ui/TemplateImport.h"
#include "options/ui/OptionsContainer.h"
#include "records/Relative.h"
#include "relatives/MergeCandidates.h"
#include "relatives/RelativeListRow.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/WatchedCommand.h"
#include "support/WordMatch.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"

namespace {

// These texts must equal the Description of the built-in templates letter for letter. SetUp finds
// the template rows by them, the menu action is called with them, and some tests put them into a
// WHERE clause on Description.
const QString kChromosomeBrowser =
    "2: Import Chromosome Browser data via the Chromosome Browser File";
const QString kOneToOne = "2: Autosomal 1-to-1 Comparison";
const QString kFamilyFinder = "1: Create Relative Records via the Family Finder Matches File";
// The template's description in quotes and then its provider, just as the refusal message words it
// after "read by the template ".
const char* const kMatchListOfMyHeritage = "\"1. MyHeritage Relative List\" of MyHeritage";

// The MyHeritage builders join two ids with a hyphen in the first column, the tester's first and
// then the match's, as in "D-1A2B...-D-5E6F...". The tests store the first part as the profile's
// key and look the relatives up by the second part alone.
const QString kTester = "D-1A2B3C4D-0000-4000-8000-00000000000A";
const QString kMatchOne = "D-5E6F7A8B-1111-4111-8111-00000000000B";
const QString kMatchTwo = "D-9C0D1E2F-2222-4222-8222-00000000000C";

// The MyHeritage match list in its two forms: the newer has Labels and Marked
// as Favorite before Notes.
QByteArray MyHeritageMatchList(bool newerForm) {
    // The two extra titles go in front of Notes and carry their own trailing comma. The header
    // gets them here and the rows get their values through the lambda below, so both have to
    // change together: 24 columns in the older form, 26 in the newer.
    const QString labels = newerForm ? "Labels,Marked as Favorite," : "";
    QString text =
        "DNA Match ID,Name,Age,Country,Contact DNA Match,DNA managed by,Contact DNA Manager,"
        "Status,Estimated relationship,Total cM shared,Percent DNA shared,Number of shared "
        "segments,Largest segment (cM),Review DNA Match page,Has family tree,Number of "
        "individuals in the tree,Tree managed by,View tree,Contact tree manager,Number of Smart "
        "Matches,Shared Ancestral Surnames,All ancestral surnames," +
        labels + "Notes,Has Theory of Family Relativity\u2122\n";
    // Joins one row from three pieces, leaving out the middle one in the older form. The first two
    // pieces must therefore end in a comma, otherwise the notes would run into the surnames once
    // the middle piece is gone.
    const auto line = [&](const QString& match, const QString& start, const QString& labelled,
                          const QString& end) {
        text +=
            kTester + '-' + match + ',' + start + (newerForm ? labelled : QString()) + end + '\n';
    };
    // The surname list and the label hold commas inside quotes. A reader that split on every comma
    // would shift the later columns, so this row also tests the quoting.
    line(kMatchOne,
         "Bob Roe,70,Ireland,https://www.example.org/contact/1,Kim Roe,"
         "https://www.example.org/contact/k,Reviewed,2nd cousin,123.4,1.7%,7,40.1,"
         "https://www.example.org/match/1,Yes,120,Kim Roe,https://www.example.org/tree/1,"
         "https://www.example.org/contact/t,2,Roe,\"Roe, Harrington\",",
         "\"Cousins, Irish side\",Yes,", "met at the reunion,No");
    // The sparse row: no age, manager, tree, surnames or note. Each blank still needs its comma,
    // which is why the pieces are mostly commas; the last one, ",No", is an empty note followed by
    // the final column.
    line(kMatchTwo,
         QString::fromUtf8("Åsa Lind,,Sweden,https://www.example.org/contact/2,,,New,"
                           "3rd cousin,55.5,0.8%,3,20.2,https://www.example.org/match/2,No,0,,,"
                           ",0,,,"),
         ",,", ",No");
    return text.toUtf8();
}

// A new user's road: a profile, an activated FTDNA template, a company file.
class TemplateImportTest : public MainFixture {
  protected:
    // The order matters: the profile can be inserted once the new database is open, and the window
    // reads the profile names after that insert, so that Ann is there to import into. Tests write
    // ProfileId 1 directly, which relies on Ann being the first profile of a new database.
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::db->Execute("INSERT INTO Profiles (Name, Profile_Order) VALUES ('Ann', 1)");
        window->LoadProfileNames();
        // A template row is one line of fields parted by '|', and here a description found
        // anywhere in the line is enough to add it.
        for (const QString& row : BuiltinTemplates::Rows()) {
            if (row.contains(kChromosomeBrowser) || row.contains(kOneToOne) ||
                row.contains(kFamilyFinder))
                Globals::AddTemplateToDatabase(row);
        }
        // The controller is built last because it takes a plain pointer to the finished window.
        // The messages are cleared afterwards so that tests which compare the whole list see none
        // from the set-up.
        imports = std::make_unique<ImportController>(window.get(), ImportController::Pages());
        platform.messages.clear();
    }
    // The controller goes before the window does, since it was given a pointer to the window that
    // it does not own.
    void TearDown() override {
        imports.reset();
        MainFixture::TearDown();
    }

    // Every call writes to the same path and replaces the earlier content, so a test with several
    // files must finish one import before it writes the next. The file is closed when the function
    // returns, which puts the text on disk before the import opens it. A failed open is reported
    // with EXPECT, as ASSERT cannot be used in a function that returns a value.
    QString WriteFile(const QByteArray& text) {
        const QString path = QDir(DataFolder()).filePath("kit_ChromosomeBrowser.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Serves the event loop until the import has ended, closing its summary
    // window; the window is shown to onModal first.
    void WaitForTheEnd(const std::function<void(QWidget*)>& onModal = {}) {
        // A modal window runs an event loop of its own, in which the loop below would stay stuck.
        // Timers still fire there, so a repeating timer can close the window, and the next one if
        // another follows.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&onModal] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && onModal) onModal(modal);
            if (modal) modal->close();
        });
        closer.start(20);
        QElapsedTimer clock;
        clock.start();
        // The limit of 30 seconds turns an import that does not end into failed expectations
        // instead of a test that hangs. If the import has already ended, the body is skipped.
        while (App::ImportState != App::ImportThreadState::NotRunning && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One more pass delivers what the import queued just before its state changed.
        QCoreApplication::processEvents();
    }

    // The table name is joined into the statement because SQL takes no bound parameter in that
    // place. Callers pass literal names.
    qint64 Count(const QString& table) {
        return App::db->Query("SELECT count(*) AS n FROM " + table).Integer("n");
    }

    // Held by pointer so that it can be made after the window in SetUp and destroyed before it in
    // TearDown.
    std::unique_ptr<ImportController> imports;
};

TEST_F(TemplateImportTest, ACompanyFileGoesInThroughItsTemplate) {
    // Two lines share a match, which makes three segments but two relatives. The third line adds a
    // quoted name with a comma in it and the X chromosome.
    const QString path = WriteFile(
        "NAME,MATCHNAME,CHROMOSOME,START LOCATION,END LOCATION,CENTIMORGANS,MATCHING SNPS\n"
        "Ann,Bob Lee,3,30000000,45000000,12.5,2000\n"
        "Ann,Bob Lee,5,10000000,20000000,15,1500\n"
        "Ann,\"Roe, Jo\",X,2000000,9000000,20,800\n");
    platform.answers = {Platform::Answer::Action};  // "Load data into Ann?"
    platform.fileNames = {path};
    // A true result says that the import was started, not that it has finished, hence the wait
    // before anything is counted.
    EXPECT_TRUE(TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser));
    WaitForTheEnd();

    // ASSERT stops the test here, because first() on an empty list would crash it.
    ASSERT_FALSE(platform.questions.isEmpty());
    EXPECT_EQ(platform.questions.first().message, "Load data into Ann?");
    EXPECT_EQ(Count("Matches"), 3);
    EXPECT_EQ(Count("Relatives"), 2);  // the two matches
    EXPECT_EQ(Count("ImportList"), 1);
    EXPECT_TRUE(QFile::exists(QDir(DataFolder()).filePath("TSK_Import_Logfile.csv")));
}

// The chosen file is read off the window thread behind a painted box, the
// window going on meanwhile.
TEST_F(TemplateImportTest, TheFileIsReadWhileTheWindowGoesOn) {
    const QString path = WriteFile(
        "NAME,MATCHNAME,CHROMOSOME,START LOCATION,END LOCATION,CENTIMORGANS,MATCHING SNPS\n"
        "Ann,Bob Lee,3,30000000,45000000,12.5,2000\n");
    // In this test the answer and the file name are queued in boxes, which takes the prompts in
    // place of the fixture's platform and also records the work done behind a box.
    BoxedPlatform boxes(window.get());
    window->show();
    boxes.answers = {Platform::Answer::Action};
    boxes.fileNames = {path};
    EXPECT_TRUE(TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser));
    EXPECT_TRUE(boxes.ServedEveryWork());
    // There is one entry for each piece of work in both lists, so a single reading gives one title
    // and one flag, and the flag tells that the box was painted before the reading began.
    EXPECT_EQ(boxes.works, QStringList({"Reading kit_ChromosomeBrowser.csv"}));
    EXPECT_EQ(boxes.paintedBeforeWork, QVector<bool>({true}));
    WaitForTheEnd();
    EXPECT_EQ(Count("Matches"), 1);
}

// Checks the note that goes with the instructions: a segment template gets the limits set in the
// options, a relative list gets an empty note, as it holds no segments to skip. The three limits
// differ from each other, so one shown in the place of another would fail the comparison.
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
        // Declining the profile ends the import after its instructions were shown, so no file is
        // needed and the count of matches at the end stays 0.
        platform.answers = {Platform::Answer::Alternate};  // not into Ann
        platform.fileNames = {};
        TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", c.description);
        ASSERT_FALSE(platform.messages.isEmpty());
        // The expected text is read from the stored template, so the test follows a change of the
        // instructions.
        const QString instructions =
            App::db
                ->Query("SELECT Instructions FROM Templates WHERE Description = ?", {c.description})
                .Text("Instructions");
        // section takes the part before the first '~', or the whole text if there is none. The
        // message is compared by its beginning because it may go on after that part.
        EXPECT_TRUE(platform.messages.first().startsWith(instructions.section('~', 0, 0)));
        ASSERT_FALSE(platform.explanations.isEmpty());
        EXPECT_EQ(platform.explanations.first(), c.note);
    }
    EXPECT_EQ(Count("Matches"), 0);
}

TEST_F(TemplateImportTest, AnInputTypeOfCsvInAnyLetterCaseReadsAFile) {
    for (const char* inputType : {".CSV", ".Csv"}) {
        // The stored type is overwritten in each round, so the second spelling is tried on the
        // same template.
        App::db->Execute("UPDATE Templates SET InputType = ? WHERE Description = ?",
                         {inputType, kChromosomeBrowser});
        platform.fileDialogs.clear();
        platform.answers = {Platform::Answer::Action};
        platform.fileNames = {};  // the file dialog is cancelled
        // Were the paste window opened instead, it is closed again.
        QTimer closer;
        // The timer fires once, in the next event loop that runs. If the paste window opened, that
        // would be its own loop, and closing it there lets the call below return; otherwise the
        // test would wait without end.
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(0);
        TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser);
        // A file dialog, rather than the paste window, is the proof that the type was read as a
        // file type. The count of exactly one depends on the list being cleared in each round.
        ASSERT_EQ(platform.fileDialogs.size(), 1) << inputType;
        EXPECT_EQ(platform.fileDialogs.first().filter, App::csvType.Filter());
    }
}

// Turning the profile down stops the import before it asks for a file: there is a message, no file
// dialog and nothing stored.
TEST_F(TemplateImportTest, DecliningTheProfileCancels) {
    platform.answers = {Platform::Answer::Alternate};
    TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser);
    EXPECT_TRUE(platform.messages.contains("Import Cancelled"));
    EXPECT_TRUE(platform.fileDialogs.isEmpty());
    EXPECT_EQ(Count("Matches"), 0);
}

TEST_F(TemplateImportTest, UnderThePrivacyOptionTheQuestionNamesTheProfileInDisguise) {
    App::db->Execute("UPDATE Profiles SET Name = 'Annabel Kitowner'");
    // The name was changed behind the window's back, so the profile is deselected and selected
    // again to make the window take up the new name instead of Ann.
    window->ClearCurrentProfile();
    window->SetCurrentProfile(App::db->Query("SELECT Id FROM Profiles").Integer("Id"));
    App::Options.Privatize = true;
    platform.answers = {Platform::Answer::Alternate};
    TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser);
    // The option is global, so it is switched off right after the call, before an ASSERT below can
    // leave the test early with the option still on.
    App::Options.Privatize = false;
    ASSERT_EQ(platform.questions.size(), 1);
    const QString question = platform.questions.first().message;
    EXPECT_TRUE(question.startsWith("Load data into ")) << question.toStdString();
    // The parts of the name are looked for one by one as whole words, since showing just the
    // surname would give the person away too.
    for (const char* word : {"Annabel", "Kitowner"})
        EXPECT_FALSE(ContainsWord(question, word)) << question.toStdString();
    // The disguise is for display: the stored name must stay as it was.
    EXPECT_EQ(App::db->Query("SELECT Name FROM Profiles").Text("Name"), "Annabel Kitowner");
}

// Goes through the three refusals in turn: an import that is running, profiles present but none
// selected, and no profiles at all. The last two overlap, as nothing is selected in the third case
// either, and there the advice to add profiles is the one given. The messages pile up without
// being cleared, so the final comparison checks wording, order and number together.
TEST_F(TemplateImportTest, NoImportWithoutAProfileOrWhileOneRuns) {
    App::ImportState = App::ImportThreadState::Running;
    EXPECT_FALSE(TemplateImport::ImportMenuItem_Action(*imports, "FTDNA", kChromosomeBrowser));
    // Has to be set back, or the next two calls would be refused for the running import and not
    // for the profile.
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

// The pasted text names both kits once, in its heading, and its segment lines name neither. The
// expected rows show that profile and relative were nevertheless filled in on each line.
TEST_F(TemplateImportTest, APastedGedMatchComparisonCarriesBothKitsOnEverySegment) {
    // Kit A1 of the heading is stored as a key of profile 1. That is how the import finds the
    // profile, so no answer is queued here.
    App::db->Execute(
        "INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, 'A1', 'GedMatch')");
    QString pastedFor;
    // Queued before the menu action because that call opens the paste window and returns only
    // after it is closed. The callback runs inside the window's own event loop.
    QTimer::singleShot(0, [&pastedFor] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* window = qobject_cast<CopyPaste*>(modal);
        // Some other window is closed so that the test goes on. pastedFor then stays empty and the
        // check of the title fails with a clear reason.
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
        // The title is taken before the click, as the import may close the window.
        pastedFor = window->windowTitle();
        window->btnImport_MouseUp(0, 0);
    });
    EXPECT_TRUE(TemplateImport::ImportMenuItem_Action(*imports, "GedMatch", kOneToOne));
    WaitForTheEnd();

    EXPECT_EQ(pastedFor, "Paste Data");
    std::optional<RowSet> rows = App::GetData(
        "SELECT ProfileId, Relative_Name, Chr, Start_Point, cMs FROM Matches "
        "ORDER BY Chr");
    // With no result set the loop is skipped and the list stays empty, which the comparison then
    // reports.
    QStringList segments;
    // The fourth value is the start in megabases, so 12,345,678 appears as 12.3 and 1,000,000 as
    // 1. The last value is the centimorgans; that the first line ends in 12.3 twice is chance.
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
    // Bob Roe is stored with his name as key, so the file's first line updates relative 5. Ann Lee
    // has no key and counts as new.
    App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (5, 'Bob Roe')");
    App::db->Execute(
        "INSERT INTO MatchKeys (MatchSource, MatchKey, RelativeId, IsNew, isPrimaryKey) VALUES "
        "(2, 'Bob Roe', 5, 1, 1)");
    // The order of the cases matters. Skipping comes first and leaves one relative; the second
    // round then adds Ann Lee and makes two. The other way round she would already be stored when
    // the skipping case counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addsNew);
        App::Options.ShowImportHelp = false;
        // The question about new relatives is asked while this option is off, and the answer is
        // written back into the option, as checked below. It is therefore reset in each round.
        App::Options.ImportAddRelatives = false;
        const QString path = WriteFile(
            "Full Name,First Name,Middle Name,Last Name,Match Date,Relationship Range,Suggested "
            "Relationship,Shared DNA,Longest Block,Linked Relationship,Email,Ancestral "
            "Surnames,Y-DNA Haplogroup,mtDNA Haplogroup,Notes\n"
            "Bob Roe,Bob,,Roe,2024-01-02,2nd-4th,3rd,55,40,,bob@x,Roe,R1b,H1,\n"
            "Ann Lee,Ann,,Lee,2024-01-02,2nd-4th,3rd,35,20,,ann@x,Lee,,H1,\n");
        platform.questions.clear();
        // Answers are used up in the order of the questions: first the profile, then the new
        // relatives.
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
        // Holds in both rounds: leaving out new relatives must not stop the update of a stored
        // one.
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
    // This download and the one after it are each fed to the other's template, so each refusal
    // must name the template that the other case was given.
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
        {"FTDNA", kFamilyFinder, MyHeritageMatchList(false), kMatchListOfMyHeritage},
        {"DNAGedcom", "1: FTDNA Family Finder Matches File", MyHeritageMatchList(true),
         kMatchListOfMyHeritage},
        {"DNAGedcom", "1. GedMatch Matches (Relative Data)", MyHeritageMatchList(false),
         kMatchListOfMyHeritage},
        // A trailing comma gives the header one more, empty column.
        {"DNAGedcom", "1: FTDNA Family Finder Matches File",
         MyHeritageMatchList(false).replace(
             QByteArray("Relativity\u2122\n"), QByteArray("Relativity\u2122,\n")),
         kMatchListOfMyHeritage},
    };
    // In the column map the number after each colon is a column of the file, and the highest is 5.
    // The file for this template has three columns, which gives the refusal its "3 columns" and
    // "column 5".
    Globals::AddTemplateToDatabase(
        "FTDNA|FTDNA|My Segments|.csv|DNA Segments||Use Current Profile|"
        "8:1;10:1;12:2;13:3;14:4;15:5|True");
    App::Options.ShowImportHelp = false;
    // If the refusal came too late, the question about new relatives would be asked and the count
    // of questions below would be two.
    App::Options.ImportAddRelatives = false;  // the new-relatives question would come next
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        for (const QString& row : BuiltinTemplates::Rows()) {
            // The bars on both sides make this a match of the whole field, so a description that
            // is merely part of a longer one does not add the wrong template.
            if (row.contains('|' + c.description + '|')) Globals::AddTemplateToDatabase(row);
        }
        QStringList summaryRows;
        // The refusal is complete when the menu action returns, and the summary opens within that
        // call. The timer therefore has to run before the call, and no wait follows it.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&summaryRows] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* summary = qobject_cast<ImportSummary*>(modal)) {
                // The rows are read from the view's model here, so the list's content is published
                // to the model first.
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
        // Tests the first character, which is the terminating zero for an empty name. That case
        // expects the advice about the column map instead of the name of a template.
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
        // The count is the same in every round, so each import has to begin the log anew instead
        // of adding to the last one.
        ASSERT_EQ(logLines.size(), 3) << "start, the refusal, end";
        // The log is CSV, where a quote inside a field is doubled, so the template's name appears
        // there as ""name"". The message is copied first because replace changes the string it is
        // called on.
        EXPECT_TRUE(logLines[1].startsWith('"' + TemplateHeader::kRefusalWord + "\",\"" +
                                           QString(message).replace('"', "\"\"") + '"'));
        EXPECT_EQ(App::ImportState, App::ImportThreadState::NotRunning);
        // All cases run on one database, so a row left behind by one refusal would make the later
        // rounds fail as well.
        for (const char* table :
             {"Relatives", "MatchKeys", "Matches", "RelativeToProfile", "ImportList"})
            EXPECT_EQ(Count(table), 0) << table;
    }
}

// Today's 23andMe and MyHeritage files, imported through the Import Data menu
// by the templates that the quick start activates.
class CompanyFileImportTest : public TemplateImportTest {
  protected:
    // The base set-up comes first, since the quick start box belongs to the window's options page.
    // With the help off, platform.messages holds what the import itself reports, and with new
    // relatives allowed there is no second question, so the single answer queued by ImportFile is
    // enough.
    void SetUp() override {
        TemplateImportTest::SetUp();
        BasicTemplate& quickStart = *window->OptionsPage()->DataTemplates->BasicBox;
        quickStart.AddTemplates("23andMe", "23andMe");
        quickStart.AddTemplates("MyHeritage", "MyHeritage");
        App::Options.ShowImportHelp = false;
        App::Options.ImportAddRelatives = true;
    }

    // Imports the file through the template, answering the profile question
    // of a "Use Current Profile" template; the rows of the end summary.
    QStringList ImportFile(const QString& provider, const QString& description,
                           const QByteArray& text) {
        // Two timers share the work. The one here serves windows opened while the menu action is
        // still running, such as the summary of a refusal; the one in WaitForTheEnd takes over for
        // an import that goes on afterwards. Both read the summary before closing it, and both
        // fill this one list.
        QStringList summaryRows;
        const auto readSummary = [&summaryRows](QWidget* modal) {
            const auto* summary = qobject_cast<ImportSummary*>(modal);
            if (!summary) return;
            // Joins the first two columns, the word and its count, so that a row reads like "Added
            // 2".
            for (int row = 0; row < summary->ErrorList->RowCount(); ++row)
                summaryRows.append(summary->ErrorList->Cell(row, 0) + " " +
                                   summary->ErrorList->Cell(row, 1));
        };
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&readSummary] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal) readSummary(modal);
            if (modal) modal->close();
        });
        closer.start(20);
        platform.messages.clear();
        platform.questions.clear();
        platform.answers = {Platform::Answer::Action};
        platform.fileNames = {WriteFile(text)};
        EXPECT_TRUE(TemplateImport::ImportMenuItem_Action(*imports, provider, description));
        // Stopped before the wait starts its own timer, so that one timer at a time looks after
        // the windows.
        closer.stop();
        WaitForTheEnd(readSummary);
        return summaryRows;
    }

    QString LogText() {
        QFile log(QDir(DataFolder()).filePath("TSK_Import_Logfile.csv"));
        // A log that cannot be opened gives an empty text, which makes the callers' contains
        // checks fail.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Every row of the tables that an import writes, as text.
    QStringList StoredRows() {
        // Takes a picture of the database that can be compared before and after an import. Ids are
        // part of it, so a row that was deleted and stored again under a new id shows up as a
        // change even if its content is the same.
        QStringList stored;
        for (const char* table :
             {"Relatives", "MatchKeys", "Matches", "RelativeToProfile", "RelativeLinks"}) {
            RowSet rows = App::db->Query(QString("SELECT * FROM ") + table + " ORDER BY Id");
            for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
                QStringList cells;
                for (int column = 0; column < rows.ColumnCount(); ++column) {
                    // The date of adding can differ between two imports of the same file, so it is
                    // left out of the comparison.
                    if (rows.ColumnName(column) != "Date_Added")
                        cells.append(rows.Value(column).toString());
                }
                stored.append(QString(table) + ": " + cells.join('|'));
            }
        }
        return stored;
    }

    // The relative that holds the key at the source, -1 for none.
    static qint64 RelativeOf(const QString& key, qint64 source) {
        // The source is part of the search because the same text may be a key at more than one
        // company, as with the names that serve as keys.
        RowSet row = App::db->Query(
            "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ?",
            {key, source});
        return row.AfterLastRow() ? -1 : row.Integer("RelativeId");
    }

    static QString NameOf(qint64 relativeId) {
        return App::db->Query("SELECT Relative_Name FROM Relatives WHERE Id = ?", {relativeId})
            .Text("Relative_Name");
    }

    // The MatchSource values under which the keys of the two companies are stored.
    static constexpr qint64 k23andMe = 1;
    static constexpr qint64 kMyHeritage = 6;
};

const QByteArray k23andMeHeader =
    "\"Display Name\",\"Surname\",\"Chromosome Number\",\"Chromosome Start Point\",\"Chromosome "
    "End Point\",\"Genetic Distance\",\"# SNPs\",\"Full IBD\",\"Link to Profile Page\",\"Sex\","
    "\"Birth Year\",\"Set Relationship\",\"Predicted Relationship\",\"Relative Range\",\"Percent "
    "DNA Shared\",\"# Segments Shared\",\"Maternal Side\",\"Paternal Side\",\"Maternal "
    "Haplogroup\",\"Paternal Haplogroup\",\"Family Surnames\",\"Family Locations\",\"Maternal "
    "Grandmother Birth Country\",\"Maternal Grandfather Birth Country\",\"Paternal Grandmother "
    "Birth Country\",\"Paternal Grandfather Birth Country\",\"Notes\",\"Sharing Status\","
    "\"Showing Ancestry Results\",\"Family Tree URL\"\n";

// One quoted 23andMe line: name, surname, chromosome, start, end, cM, SNPs,
// profile id, then the relative columns.
QByteArray TwentyThreeLine(const QString& name, const QString& surname, const QString& chr,
                           const QString& start, const QString& end, const QString& cM,
                           const QString& snps, const QString& id,
                           const QString& sharing = "Sharing") {
    // The 30 fields stand in the order of k23andMeHeader, and a change to one has to be made in
    // the other. The id goes into the profile link in column 9, from which the import takes the
    // relative's key, and also into the tree link at the end.
    const QStringList fields = {name,
                                surname,
                                chr,
                                start,
                                end,
                                cM,
                                snps,
                                "False",
                                "https://you.23andme.com/profile/" + id + "/",
                                "Male",
                                "1950",
                                "",
                                "2nd to 3rd Cousin",
                                "2nd - 4th",
                                "1.23",
                                "3",
                                "True",
                                "False",
                                "H1a",
                                "R-M269",
                                "Harrington / Poe",
                                "Cork, Ireland",
                                "Ireland",
                                "",
                                "",
                                "",
                                "",
                                sharing,
                                "True",
                                "https://www.example.org/tree/" + id};
    // Every field is quoted, the empty ones too, so "Cork, Ireland" stays one field. The fields
    // are not escaped and must hold no quote themselves.
    return ('"' + fields.join("\",\"") + "\"\n").toUtf8();
}

TEST_F(CompanyFileImportTest, TheTwentyThreeAndMeDownloadGoesInWhole) {
    // With a limit of 7 cM, Owen's segment of 3 cM is dropped and his other two stay. Together
    // with the one of Zoë that makes the three matches counted below, while Mary adds a relative
    // but no match.
    App::Options.ImportCMS = 7;
    const QByteArray file =
        k23andMeHeader +
        TwentyThreeLine("Owen", "Harrington", "1", "72017428", "89117612", "284.25982666015625",
                        "3500", "aa11bb22cc33") +
        TwentyThreeLine("Owen", "Harrington", "5", "1000000", "9000000", "12.5", "900",
                        "aa11bb22cc33") +
        TwentyThreeLine("Owen", "Harrington", "7", "1000000", "2000000", "3", "300",
                        "aa11bb22cc33") +
        TwentyThreeLine(QString::fromUtf8("Zoë"), QString::fromUtf8("Ó Súilleabháin"), "X",
                        "2000000", "9000000", "15", "800", "dd44ee55", "Owned") +
        // A match without a visible segment.
        TwentyThreeLine("Mary", "Lee", "", "", "", "", "", "ff6677");

    const QStringList summary = ImportFile("23andMe", "Aggregate Download", file);

    const qint64 owen = RelativeOf("aa11bb22cc33", k23andMe);
    ASSERT_GE(owen, 0);
    EXPECT_EQ(NameOf(owen), "Owen Harrington");
    // The single-precision noise is gone; the columns after the surnames stay in place.
    EXPECT_EQ(StoredSegments(owen), QStringList({"1 72 89.1 284.25983 3500", "5 1 9 12.5 900"}));
    const RowSet owenRow = App::db->Query("SELECT * FROM Relatives WHERE Id = ?", {owen});
    EXPECT_EQ(owenRow.Text("Surname_List"), Relative::FormatSurnameList("Harrington;Poe"));
    EXPECT_EQ(owenRow.Text("Paternal_Haplogroup"), "R-M269");
    EXPECT_EQ(owenRow.Text("Sex"), "Male");
    EXPECT_EQ(owenRow.Text("Family_Locations"), "Cork, Ireland");
    const qint64 zoe = RelativeOf("dd44ee55", k23andMe);
    ASSERT_GE(zoe, 0);
    EXPECT_EQ(NameOf(zoe), QString::fromUtf8("Zoë Ó Súilleabháin"));
    // The X chromosome is stored as 23.
    EXPECT_EQ(StoredSegments(zoe), QStringList({"23 2 9 15 800"}));

    const qint64 mary = RelativeOf("ff6677", k23andMe);
    ASSERT_GE(mary, 0) << "kept without a segment";
    EXPECT_EQ(NameOf(mary), "Mary Lee");
    EXPECT_TRUE(StoredSegments(mary).isEmpty());
    const RowSet maryLink =
        App::db->Query("SELECT * FROM RelativeToProfile WHERE RelativeId = ?", {mary});
    ASSERT_FALSE(maryLink.AfterLastRow());
    EXPECT_EQ(maryLink.Integer("ProfileId"), 1);
    // This is the figure from the file's column of shared segments. It cannot come from counting
    // stored segments, as Mary has none.
    EXPECT_EQ(maryLink.Integer("Segments"), 3);
    {
        // The relative list shows the file's segment count and, as the file
        // gives none, no centimorgans.
        const QScopedValueRollback loaded(App::AppLoaded, true);
        RelativeListContainer& list = *window->DetailedList();
        list.ClearList();
        list.SourceList->setCurrentIndex(list.SourceList->findText("All Sources"));
        const ListBox& rows = *list.RelativeListBox;
        // The row is found by its tag, which holds the relative's id, so neither the sorting nor
        // the spelling of the name matters. It stays -1 if Mary is not listed.
        int maryRow = -1;
        for (int row = 0; row < rows.RowCount(); ++row)
            if (rows.RowTag(row).toLongLong() == mary) maryRow = row;
        ASSERT_GE(maryRow, 0);
        // An unknown amount shows as blank, not as 0, which would read like a measured value.
        EXPECT_EQ(rows.Cell(maryRow, RelativeList::kSharedCM), "");
        EXPECT_EQ(rows.Cell(maryRow, RelativeList::kSegments), "3");
        list.ClearList();
    }
    EXPECT_EQ(App::db
                  ->Query("SELECT count(*) AS n FROM RelativeLinks WHERE RelativeId = ? AND "
                          "The_URL = ?",
                          {mary, "https://you.23andme.com/profile/ff6677/"})
                  .Integer("n"),
              1)
        << "the link to the profile page";
    EXPECT_EQ(Count("Relatives"), 3);
    EXPECT_EQ(Count("Matches"), 3);
    // Mary's line is reported although she was stored, so the user learns that no segment came
    // with her. The next check counts Owen's segment under the limit.
    EXPECT_TRUE(summary.contains(SegmentImport::kNoSegmentWord + " 1"))
        << summary.join(", ").toStdString();
    EXPECT_TRUE(summary.contains("< Minimum cMs 1")) << summary.join(", ").toStdString();

    // A second import of the same file changes nothing.
    const QStringList stored = StoredRows();
    ImportFile("23andMe", "Aggregate Download", file);
    EXPECT_EQ(StoredRows(), stored);
}

TEST_F(CompanyFileImportTest, BadTwentyThreeAndMeLinesAreRefusedWithTheirReasons) {
    App::Options.ImportCMS = 7;
    QByteArray shortLine =
        TwentyThreeLine("Ida", "Short", "2", "1000000", "9000000", "20", "900", "aa0001");
    // Cuts off the last two columns, leaving 28 of 30. A full line has 29 separators and one comma
    // inside "Cork, Ireland", 30 in all, so 28 commas must remain. The check is needed because
    // replace does nothing if the text is not found.
    shortLine.replace(",\"True\",\"https://www.example.org/tree/aa0001\"", "");
    ASSERT_EQ(shortLine.count(','), 28);
    QByteArray cut = TwentyThreeLine("Cy", "Cut", "3", "1000000", "9000000", "20", "900", "aa0002");
    // Ends the line two letters into "Male", inside an open quote and without a line break, like a
    // download that broke off. It has to stay the last line of the file, or the open quote would
    // swallow the line after it.
    cut.truncate(cut.indexOf("Male") + 2);
    // One good line and then one line for each reason. The others have 20 cM where they have a
    // number at all, well above the limit of 7, so they are refused for their own defect. The
    // nearly empty line has 8 blanks, the link and 21 blanks, the full 30 columns. Unlike Mary's
    // line in the test above it has no name either, and it is refused.
    const QByteArray file =
        k23andMeHeader +
        TwentyThreeLine("Ann", "Good", "1", "1000000", "9000000", "20", "900", "aa0003") +
        shortLine + TwentyThreeLine("No", "Id", "1", "1000000", "9000000", "20", "900", "") +
        TwentyThreeLine("Mo", "Mito", "MT", "1000000", "9000000", "20", "900", "aa0004") +
        TwentyThreeLine("Bo", "Back", "1", "9000000", "1000000", "20", "900", "aa0005") +
        TwentyThreeLine("Na", "Nan", "1", "1000000", "9000000", "NaN", "900", "aa0006") +
        // Every field empty but the link to a profile page.
        QByteArray("\"\",").repeated(8) + "\"https://you.23andme.com/profile/aa0007/\"" +
        QByteArray(",\"\"").repeated(21) + "\n" + cut;

    ImportFile("23andMe", "Aggregate Download", file);

    EXPECT_EQ(StoredSegments(RelativeOf("aa0003", k23andMe)), QStringList({"1 1 9 20 900"}));
    EXPECT_EQ(Count("Matches"), 1);
    // A refused line must not leave behind a relative without segments.
    EXPECT_EQ(Count("Relatives"), 1);
    const QString log = LogText();
    // A log line begins with the reason and then the name, both quoted, so each pair checks that
    // the right line was refused for the right reason. The last pair has an empty name, as that
    // line has none.
    for (const auto& [word, name] :
         {std::pair{"Too few columns", "Ida"}, std::pair{"Key fields blank", "No"},
          std::pair{"Invalid Chromosome", "Mo"}, std::pair{"Start After End", "Bo"},
          std::pair{"Invalid cMs", "Na"}, std::pair{"Too few columns", "Cy"},
          std::pair{"End Point Missing", ""}}) {
        EXPECT_TRUE(log.contains(QString("\"%1\",\"%2\",").arg(word, name)))
            << word << " " << name << "\n"
            << log.toStdString();
    }
}

QByteArray MyHeritageSegments(bool withMatchIds) {
    QString text = withMatchIds ? "DNA Match ID," : "";
    text +=
        "Name,Match name,Chromosome,Start Location,End Location,Start RSID,End RSID,"
        "Centimorgans,SNPs\n";
    // The match id is used in the newer form alone. The older one drops the column, which leaves
    // the name as the one thing that tells the matches apart.
    const auto line = [&](const QString& match, const QString& name, const char* rest) {
        if (withMatchIds) text += kTester + '-' + match + ',';
        text += "Ann Tester," + name + ',' + rest + '\n';
    };
    line(kMatchOne, "Bob Roe", "1,10000000,30000000,rs1,rs2,25.5,5000");
    line(kMatchOne, "Bob Roe", "6,1000000,9000000,rs3,rs4,8.25,1200");
    line(kMatchTwo, QString::fromUtf8("Åsa Lind"), "X,2000000,9000000,rs5,rs6,14,900");
    return text.toUtf8();
}

TEST_F(CompanyFileImportTest, TheMyHeritageSegmentFileFindsTheProfileByItsKey) {
    const QString segments = "2. MyHeritage DNA Segments";
    // The bare id, then no key: refused before anything is stored, naming the key.
    for (const QString& key : {kTester.mid(2), QString()}) {
        SCOPED_TRACE(key.toStdString());
        // Empties the keys in each round, so the second round has none and the insert after the
        // loop adds the sole key.
        App::db->Execute("DELETE FROM ProfileKeys");
        if (!key.isEmpty())
            App::db->Execute(
                "INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, ?, ?)",
                {key, "MyHeritage"});
        const QStringList summary = ImportFile("MyHeritage", segments, MyHeritageSegments(true));
        ASSERT_EQ(platform.messages.size(), 1);
        // The message must give the key as the file has it, with its leading "D-", so that the
        // user can copy it into the profile. In the first round the stored key differs from it by
        // just those two characters.
        EXPECT_TRUE(
            platform.messages.first().contains("The file holds the key \"" + kTester + "\""))
            << platform.messages.first().toStdString();
        EXPECT_EQ(summary, QStringList({ProfileKeyCheck::kRefusalWord + " 1"}));
        EXPECT_EQ(Count("Matches"), 0);
        EXPECT_EQ(Count("Relatives"), 0);
    }

    App::db->Execute("INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, ?, ?)",
                     {kTester, "MyHeritage"});
    ImportFile("MyHeritage", segments, MyHeritageSegments(true));
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join('\n').toStdString();
    // The relative's key is the second half of the file's match id. Storing the whole of it would
    // tie the relative to this one tester.
    const qint64 bob = RelativeOf(kMatchOne, kMyHeritage);
    ASSERT_GE(bob, 0);
    EXPECT_EQ(NameOf(bob), "Bob Roe");
    EXPECT_EQ(StoredSegments(bob), QStringList({"1 10 30 25.5 5000", "6 1 9 8.25 1200"}));
    const qint64 asa = RelativeOf(kMatchTwo, kMyHeritage);
    ASSERT_GE(asa, 0);
    EXPECT_EQ(NameOf(asa), QString::fromUtf8("Åsa Lind"));
    EXPECT_EQ(StoredSegments(asa), QStringList({"23 2 9 14 900"}));
    EXPECT_EQ(Count("Matches"), 3);

    // The same file once more must find the stored relatives and segments again instead of
    // doubling them.
    const QStringList stored = StoredRows();
    ImportFile("MyHeritage", segments, MyHeritageSegments(true));
    EXPECT_EQ(StoredRows(), stored);
}

TEST_F(CompanyFileImportTest, TheOlderMyHeritageSegmentFileKeysByTheMatchsName) {
    // Without a MyHeritage key of the profile, then with one.
    for (const bool withKey : {false, true}) {
        SCOPED_TRACE(withKey);
        // Only the segments are removed. The relatives of the first round stay, so in the second
        // round the names have to lead back to them, and the count remains 2.
        App::db->Execute("DELETE FROM Matches");
        if (withKey)
            App::db->Execute(
                "INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, ?, ?)",
                {kTester, "MyHeritage"});
        ImportFile("MyHeritage", "3. MyHeritage DNA Segments, Older File",
                   MyHeritageSegments(false));

        ASSERT_FALSE(platform.questions.isEmpty());
        // The profile is asked for even when a key is stored, since this form of the file has no
        // id to compare it with.
        EXPECT_EQ(platform.questions.first().message, "Load data into Ann?");
        const qint64 bob = RelativeOf("Bob Roe", kMyHeritage);
        ASSERT_GE(bob, 0);
        EXPECT_EQ(StoredSegments(bob), QStringList({"1 10 30 25.5 5000", "6 1 9 8.25 1200"}));
        const qint64 asa = RelativeOf(QString::fromUtf8("Åsa Lind"), kMyHeritage);
        ASSERT_GE(asa, 0);
        EXPECT_EQ(StoredSegments(asa), QStringList({"23 2 9 14 900"}));
        EXPECT_EQ(Count("Relatives"), 2);
    }
}

TEST_F(CompanyFileImportTest, TheOlderSegmentFileAfterTheNewerCountsTheMatchesItAddsAgain) {
    App::db->Execute("INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, ?, ?)",
                     {kTester, "MyHeritage"});
    ImportFile("MyHeritage", "2. MyHeritage DNA Segments", MyHeritageSegments(true));
    ASSERT_EQ(Count("Relatives"), 2);

    const QStringList summary = ImportFile("MyHeritage", "3. MyHeritage DNA Segments, Older File",
                                           MyHeritageSegments(false));
    // The first import stored the two matches under their ids. The second has just names to search
    // for, finds no such keys and stores both again, so 2 become 4 and the summary counts 2 as
    // added again.
    EXPECT_EQ(Count("Relatives"), 4) << "the older file knows the matches only by name";
    EXPECT_TRUE(summary.contains(AddedAgain::kWord + " 2")) << summary.join('\n').toStdString();
    EXPECT_TRUE(LogText().contains(AddedAgain::kWord + "\",\"2\",\"Merge them with Merge "
                                                       "Relatives of Identical Names\""))
        << LogText().toStdString();
}

// The match list keeps the apostrophe of a name, the segment files drop it:
// the two spellings are found as one match by the count of the relatives that
// the older file adds again, by the identical-names merge and by the searches.
TEST_F(CompanyFileImportTest, OneMatchSpelledByTwoImportsIsFoundAsOne) {
    App::db->Execute("INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, ?, ?)",
                     {kTester, "MyHeritage"});
    // Takes the file by value because replace changes the bytes in place. The manager's name is
    // replaced as well, which puts the same name into both the relative and the contact column of
    // the match list.
    const auto renamed = [](QByteArray file) {
        return file.replace("Bob Roe", "Patrick O'Neil").replace("Kim Roe", "Patrick O'Neil");
    };
    // The match list goes in first so that its spelling is the one stored. The segment file then
    // finds the same id, adds its two segments to that relative and leaves the name with its
    // apostrophe.
    ImportFile("MyHeritage", "1. MyHeritage Relative List", renamed(MyHeritageMatchList(false)));
    ImportFile("MyHeritage", "2. MyHeritage DNA Segments", renamed(MyHeritageSegments(true)));
    const qint64 patrick = RelativeOf(kMatchOne, kMyHeritage);
    ASSERT_GE(patrick, 0);
    ASSERT_EQ(NameOf(patrick), "Patrick O'Neil");
    // The contact column drops the apostrophe that the name column keeps, so one relative holds
    // both spellings, and the searches below have to bridge them in either direction.
    EXPECT_EQ(App::db->Query("SELECT Contact_Name FROM Relatives WHERE Id = ?", {patrick})
                  .Text("Contact_Name"),
              "Patrick ONeil");
    ASSERT_EQ(StoredSegments(patrick).size(), 2);

    const QStringList summary = ImportFile("MyHeritage", "3. MyHeritage DNA Segments, Older File",
                                           renamed(MyHeritageSegments(false)));
    // The older file's key is the name in its spelling without the apostrophe, so looking it up
    // with one would find nothing.
    const qint64 byName = RelativeOf("Patrick ONeil", kMyHeritage);
    ASSERT_GE(byName, 0);
    EXPECT_NE(byName, patrick) << "the older file knows the match only by name";
    EXPECT_EQ(NameOf(byName), "Patrick ONeil");
    // Both matches are counted, Patrick too, although his two names are spelled differently.
    EXPECT_TRUE(summary.contains(AddedAgain::kWord + " 2")) << summary.join('\n').toStdString();

    const auto ids = [](const QVector<MergeCandidate>& candidates) {
        QVector<qint64> found;
        for (const MergeCandidate& candidate : candidates) found.append(candidate.id);
        // The candidates may come in some other order, so they are sorted to compare with both,
        // which is ascending because patrick was stored first.
        std::sort(found.begin(), found.end());
        return found;
    };
    const QVector<qint64> both = {patrick, byName};
    EXPECT_EQ(ids(MergeCandidates::IdenticalNames(NameOf(patrick))), both);
    EXPECT_EQ(ids(MergeCandidates::IdenticalNames(NameOf(byName))), both);
    for (const char* term : {"%O'Neil%", "%ONeil%"}) {
        EXPECT_EQ(Globals::SearchResults("Relative_Name", term, true), both) << term;
        // The older file gives no contact, so a search in that column finds patrick alone, by
        // either spelling.
        EXPECT_EQ(Globals::SearchResults("Contact_Name", term, true), QVector<qint64>{patrick})
            << term;
    }
}

TEST_F(CompanyFileImportTest, BothFormsOfTheMyHeritageMatchListGoInWhole) {
    // What each match must look like after import, whichever form of the list it came from. "Roe"
    // and "Roe, Harrington" stand in two columns of the file and end up as one list with Roe in it
    // once. The blanks of the second match are expected values as well: no contact, no surnames,
    // no tree link.
    const struct {
        QString match;
        QString name;
        QString contact;
        QString surnames;
        double sharedCM;
        qint64 segments;
        QString matchPage;
        QString tree;
    } matches[] = {
        {kMatchOne, "Bob Roe", "Kim Roe", "Roe;Harrington", 123.4, 7,
         "https://www.example.org/match/1", "https://www.example.org/tree/1"},
        {kMatchTwo, QString::fromUtf8("Åsa Lind"), "", "", 55.5, 3,
         "https://www.example.org/match/2", ""},
    };
    QStringList olderFormRows;
    // The older form has to come first: its rows are kept in olderFormRows, and the newer form is
    // compared with them.
    for (const bool newerForm : {false, true}) {
        SCOPED_TRACE(newerForm);
        // The tables that refer to a relative are emptied before Relatives itself. The stored rows
        // are compared with their ids, so the two rounds agree only if numbering starts again in
        // an emptied table.
        for (const char* table : {"RelativeLinks", "RelativeToProfile", "MatchKeys", "Relatives"})
            App::db->Execute(QString("DELETE FROM ") + table);
        const QStringList summary =
            ImportFile("MyHeritage", "1. MyHeritage Relative List", MyHeritageMatchList(newerForm));
        EXPECT_EQ(summary, QStringList({"Added 2"}));
        EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join('\n').toStdString();
        EXPECT_EQ(Count("Relatives"), 2);
        for (const auto& m : matches) {
            SCOPED_TRACE(m.name.toStdString());
            const qint64 relative = RelativeOf(m.match, kMyHeritage);
            ASSERT_GE(relative, 0);
            const RowSet row = App::db->Query("SELECT * FROM Relatives WHERE Id = ?", {relative});
            EXPECT_EQ(row.Text("Relative_Name"), m.name);
            EXPECT_EQ(row.Text("Contact_Name"), m.contact);
            EXPECT_EQ(row.Text("Surname_List"),
                      m.surnames.isEmpty() ? "" : Relative::FormatSurnameList(m.surnames));
            const RowSet link =
                App::db->Query("SELECT * FROM RelativeToProfile WHERE RelativeId = ?", {relative});
            EXPECT_DOUBLE_EQ(link.Double("DNA_Shared"), m.sharedCM);
            EXPECT_EQ(link.Integer("Segments"), m.segments);
            // The relationship is worked out from the shared centimorgans, 123.4 or 55.5, and not
            // copied from the file's estimate, such as "2nd cousin".
            EXPECT_EQ(link.Text("Relationship"), Globals::CalcRelationship(m.sharedCM));
            const auto linkOf = [relative](const char* type) {
                const RowSet links = App::db->Query(
                    "SELECT The_URL FROM RelativeLinks WHERE RelativeId = ? AND Type_URL = ?",
                    {relative, type});
                // A missing link gives an empty string, which equals the empty tree address
                // expected for the second match.
                return links.AfterLastRow() ? QString() : links.Text("The_URL");
            };
            EXPECT_EQ(linkOf("Profile"), m.matchPage);
            EXPECT_EQ(linkOf("Tree"), m.tree);
        }
        // The columns that the newer form adds are read by nothing.
        if (newerForm)
            EXPECT_EQ(StoredRows(), olderFormRows);
        else
            olderFormRows = StoredRows();

        // Each form is also imported a second time within its round, which must leave every row as
        // it is.
        const QStringList stored = StoredRows();
        ImportFile("MyHeritage", "1. MyHeritage Relative List", MyHeritageMatchList(newerForm));
        EXPECT_EQ(StoredRows(), stored);
    }
}

}  // namespace
