/*
 * Compares a relative's surnames and ancestors with the current profile's tree as the page shows
 * them, and exports the relative's segments to files. FamilyComparisonTabTest stores the rows,
 * loads the surnames and then the page; its tests select rows or call menu actions and read the
 * lists, the clipboard and the messages. SegmentExportPageTest adds keys and one segment to the
 * same data and loads the page again. File names and answers are queued on the platform before the
 * export that consumes them.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QKeyEvent>

#include "app/App.h"
#include "import/CsvExport.h"
#include "relatives/SegmentExport.h"
#include "relatives/ui/RelativePageFixture.h"

namespace {

// Relative "Carl Fictus" with the surnames Jones and Smyth and a tree; the
// current profile's tree holds Jones (maternal) and Smith spellings in
// generations 10, 2 and 3.
class FamilyComparisonTabTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        // The profile lists Smith while the relative lists Smyth. They meet only through the
        // Alternate_List stored below, so Smyth counts as common without being a surname of the
        // profile.
        for (const char* surname : {"Jones", "Smith"})
            Add("ProfileSurnames", {{"ProfileId", profile}, {"Surname", surname}});
        // The summaries mix both kinds of line break and hold lines that begin with "-" or "=",
        // the signs that the clipboard copy has to guard.
        Ancestor("Smyth", "Ed Smyth", 10, true, "Born 1800\r\n- Residence 1810\nDied 1870");
        Ancestor("Jones", "Bo Jones", 2, false, "Born 1900");
        Ancestor("Smith", "Fay Smith", 3, false, "=Born 1850");
        Add("Surnames", {{"Surname", "Smith"}, {"Alternate_List", "Smith,Smyth"}});
        // Has to follow the rows for surnames and alternates, and precede the page load, which
        // compares against what it read.
        App::LoadMySurnames();
        relative = Add("Relatives", {{"Relative_Name", "Carl Fictus"},
                                     {"Surname_List", "Smyth; Jones"}});
        Add("RelativeToProfile", {{"RelativeId", relative}, {"ProfileId", profile}});
        // The surname is everything after the first space, so "private" gets an empty one. That
        // row is the one missing from the page's ancestor list.
        for (const char* name : {"Ann Jones", "Bob Smith", "private", "Cy Zimmer"})
            Add("Ahnentafel", {{"RelativeId", relative},
                               {"Name", name},
                               {"Surname", QString(name).section(' ', 1)},
                               {"BirthYear", 1850}});
        page->LoadRelativeRecord(relative, -1);
    }
    void Ancestor(const char* surname, const char* name, qint64 generation, bool paternal,
                  const char* summary) {
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"Surname", surname},
                                  {"Name", name},
                                  {"Generation", generation},
                                  {"isPaternal", paternal},
                                  {"isMaternal", !paternal},
                                  {"Event_Summary", summary}});
    }
    void ChooseSurname(const QString& surname) {
        // A surname that is not listed gives -1, which clears the selection.
        page->CommonSurnameList->SetListIndex(int(Column(page->CommonSurnameList).indexOf(surname)));
    }
    qint64 relative = -1;
};

TEST_F(FamilyComparisonTabTest, LoadingListsTheSurnamesInCommonAndTheNamedAncestors) {
    EXPECT_EQ(Column(page->CommonSurnameList), QStringList({"Jones", "Smyth"}));
    EXPECT_EQ(page->lblCommon->text(), "Surnames in Common");
    EXPECT_EQ(Column(page->RelativeAncestorList), QStringList({"Ann Jones", "Bob Smith", "Cy Zimmer"}));
    EXPECT_EQ(page->RelativeAncestorList->Cell(0, 2), "1850");
}

TEST_F(FamilyComparisonTabTest, TheMenuFiltersBySideAndCopiesTheList) {
    // Fay Smith is maternal, but under the spelling Smith; the row Smyth follows Ed Smyth, who is
    // paternal, so the maternal list holds Jones alone.
    page->CommonSurnameList_ContextualMenuAction("Show Maternal Surnames in Common");
    EXPECT_EQ(page->lblCommon->text(), "Maternal Surnames ICW");
    EXPECT_EQ(Column(page->CommonSurnameList), QStringList({"Jones"}));
    page->CommonSurnameList_ContextualMenuAction("Show Paternal Surnames in Common");
    EXPECT_EQ(Column(page->CommonSurnameList), QStringList({"Smyth"}));
    // The copy takes the list as filtered at this moment, hence Smyth without Jones.
    page->CommonSurnameList_ContextualMenuAction("Copy Common Surnames to Clipboard");
    const QString end = Globals::EndOfLine();
    EXPECT_EQ(platform.clipboardText, "Carl Fictus's Common Surnames" + end + "Smyth" + end);
}

TEST_F(FamilyComparisonTabTest, ChoosingASurnameListsEverySpellingByGeneration) {
    ChooseSurname("Smyth");
    // Generations are ordered as numbers: 3 comes before 10, whereas as text "10" would come
    // first. Fay Smith is listed under the chosen Smyth through the alternate spellings.
    EXPECT_EQ(Column(page->ConnectionList), QStringList({"3", "10"}));
    EXPECT_EQ(Column(page->ConnectionList, 1), QStringList({"Fay Smith", "Ed Smyth"}));
    EXPECT_EQ(page->ConnectionList->RowTextColor(0), App::ColorMaternal);
    EXPECT_EQ(page->ConnectionList->RowTextColor(1), App::ColorPaternal);
    page->ConnectionList->SetListIndex(1);
    // The shown summary leaves out the line that begins with "- " and ends its lines with a plain
    // "\n", though the stored text mixes both kinds.
    EXPECT_EQ(page->Summary->toPlainText(), "Born 1800\nDied 1870\n");
    page->ConnectionList->SetListIndex(-1);
    EXPECT_EQ(page->Summary->toPlainText(), "Born 1800\nDied 1870\n") << "kept without a selection";
    // Without a surname there is nothing to connect, so the connections are emptied as well.
    page->CommonSurnameList->SetListIndex(-1);
    EXPECT_EQ(page->ConnectionList->RowCount(), 0);
}

TEST_F(FamilyComparisonTabTest, ConnectionsCopyWithEveryLineOfTheirSummariesGuarded) {
    ChooseSurname("Smyth");
    page->ConnectionList->SetListIndex(0);
    page->ConnectionList_ContextualMenuAction("Copy Possible Connections to Clipboard");
    const QString end = Globals::EndOfLine();
    // An apostrophe goes before each line that starts with "=" or "-", which a spreadsheet would
    // take for a formula. The breaks within a summary stay as stored, while those added between
    // entries are the platform's. The residence line hidden on the page is copied too.
    EXPECT_EQ(platform.clipboardText, "Carl Fictus's Possible Connections" + end + end +
                                          "Fay Smith" + end + "'=Born 1850" + end + "Ed Smyth" +
                                          end + "Born 1800\r\n'- Residence 1810\nDied 1870" + end);
    page->ConnectionList_DoubleClick();
    // The message box shows the text without the guard, which belongs to the clipboard copy.
    EXPECT_EQ(platform.messages.value(0), "=Born 1850");
}

TEST_F(FamilyComparisonTabTest, ReturnInTheSurnamesReloadsWithoutALineBreak) {
    page->CommonSurnameList_ContextualMenuAction("Show Maternal Surnames in Common");
    // The surname is repeated to show that duplicates are kept: two entries give two rows.
    page->SurnameList->setPlainText("Smyth, Smyth");
    // Both halves of the key stroke are sent, since a plain text editor left to itself inserts a
    // line break on the press.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(page->SurnameList, &key);
    }
    EXPECT_EQ(page->SurnameList->toPlainText(), "Smyth, Smyth");
    EXPECT_EQ(Column(page->CommonSurnameList), QStringList({"Smyth", "Smyth"}));
    EXPECT_EQ(page->lblCommon->text(), "Maternal Surnames ICW");
    EXPECT_TRUE(page->isDataChanged);
}

TEST_F(FamilyComparisonTabTest, TheLetterReadsWhatThePageShows) {
    App::Options.FormLetter = "Hi {name}~{surnames}";
    App::Options.ReplyLetter = "Re {name}";
    page->Contact->setText("Dora Fictus");
    // Only the first name is taken from the contact field, which has not been saved, so the letter
    // reads the page and not the database. The "~" marks stay in the text; whoever uses the letter
    // turns them into line breaks.
    EXPECT_EQ(page->CreateFormLetter(false), "Hi Dora~Common Surnames~Jones, Smyth, ");
    EXPECT_EQ(page->CreateFormLetter(true), "Re Dora");
}

// The relative's key at FTDNA labels its segments.
class SegmentExportPageTest : public FamilyComparisonTabTest {
  protected:
    void SetUp() override {
        FamilyComparisonTabTest::SetUp();
        Add("MatchKeys", {{"RelativeId", relative}, {"MatchSource", 2}, {"MatchKey", "KR9"}});
        Add("ProfileKeys", {{"ProfileId", profile}, {"ProfileKey", "KP1"}, {"SourceName", "FTDNA"}});
        AddSegment(relative, profile, 3, 27.3);
        // The base SetUp loaded the page before the keys and the segment existed, so it is loaded
        // again. Messages from the loads are then dropped, to leave each test with its own.
        page->LoadRelativeRecord(relative, -1);
        platform.messages.clear();
    }
    QString Path(const QString& name) const { return folder.filePath(name); }
    // A file that cannot be opened reads as empty, so a missing export fails the startsWith checks
    // instead of stopping the test.
    static QString Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static void Write(const QString& path, const QByteArray& contents) {
        QFile file(path);
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // Each test gets a fixture of its own and so an empty folder, which is removed together with
    // it.
    QTemporaryDir folder;
};

TEST_F(SegmentExportPageTest, ExportsTheLinesAndSaysSo) {
    // The suffix counts in capitals as well: the file is written as "out.CSV" with nothing
    // appended.
    platform.fileNames.push_back(Path("out.CSV"));
    page->ExportSegments(0);
    EXPECT_EQ(platform.messages, QStringList({"Segment data exported"}));
    EXPECT_TRUE(Contents(Path("out.CSV")).startsWith(SegmentExport::Header + "\n\"KP1\",\"KR9\","));
    EXPECT_EQ(platform.fileDialogs.value(0).suggestedName, "Segments.csv");
}

TEST_F(SegmentExportPageTest, AnAppendedSuffixAsksBeforeReplacingAFile) {
    Write(Path("out.csv"), "old");
    // The chosen name is "out", but the suffix makes it "out.csv", a file the dialog was never
    // asked about. The page therefore puts the question itself: Alternate leaves the old file and
    // gives no message, Action replaces it.
    platform.fileNames.push_back(Path("out"));
    platform.answers.push_back(Platform::Answer::Alternate);
    page->ExportSegments(0);
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(Contents(Path("out.csv")), "old");
    EXPECT_TRUE(platform.messages.isEmpty());
    platform.fileNames.push_back(Path("out"));
    platform.answers.push_back(Platform::Answer::Action);
    page->ExportSegments(0);
    EXPECT_TRUE(Contents(Path("out.csv")).startsWith(SegmentExport::Header));
}

// A folder in the file's place cannot be replaced: what stood there stays.
TEST_F(SegmentExportPageTest, AFailedWriteKeepsWhatStoodThereAndSaysSo) {
    QDir(folder.path()).mkpath("out.csv");
    // The file inside keeps the folder from being empty and shows afterwards that its contents
    // were left alone.
    Write(Path("out.csv/keep"), "old");
    platform.fileNames.push_back(Path("out.csv"));
    page->ExportSegments(0);
    EXPECT_EQ(platform.messages, QStringList({"Segment data export file error"}));
    EXPECT_EQ(Contents(Path("out.csv/keep")), "old");
    // Lists files only, so a partly written or temporary file left beside the folder would show up
    // here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(SegmentExportPageTest, ACancelWritesNothing) {
    // No file name has been queued, which stands for a dialog that the user cancels.
    page->ExportSegments(0);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
