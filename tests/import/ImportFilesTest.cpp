/*
 * Checks where an import gets its lines, a chosen CSV file or the paste window, and how plain text
 * files are read and written. Dialogs are answered from platform.fileNames, one name for each, and
 * no name left means the user cancelled. The fixture records messages, statuses, cursors and
 * dialogs, so each test can compare what the user would have seen with what the call returned.
 * Those records grow through a test and are cleared where a fresh count is needed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/App.h"
#include "import/ImportLines.h"
#include "import/ImportRecorders.h"
#include "support/AppFixture.h"
#include "support/LineTexts.h"

namespace {

class ImportFilesTest : public AppFixture {
  protected:
    QString Write(const QString& name, const QByteArray& contents) {
        const QString path = QDir(HomeFolder()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    // The marker text keeps a missing file apart from an empty one, which a test below expects
    // after writing "".
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Receives the statuses and paste requests of the import; a test sets onPaste to act as the
    // user in the paste window.
    ImportRecorders windows;
};

TEST_F(ImportFilesTest, ReadingACsvFileRemembersItsFolder) {
    const QString path = Write("matches.csv", "Name,cM\r\n\"Smith, Ann\",12\r\n");
    platform.fileNames = {path};
    Utf8Lines lines;
    EXPECT_TRUE(ImportLines::Load("FTDNA Matches", true, "FTDNA", lines));
    EXPECT_EQ(Texts(lines), QStringList({"Name~cM", "Smith, Ann~12"}));
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs[0].title, "FTDNA Matches");
    EXPECT_EQ(platform.fileDialogs[0].filter, App::csvType.Filter());
    // Stored with native separators and one at the end, the form in which the next dialog gets it
    // back.
    EXPECT_EQ(App::Options.ImportDirectory,
              QDir::toNativeSeparators(HomeFolder()) + QDir::separator());
    EXPECT_EQ(windows.statuses, QStringList({"Reading input file...", App::CreditLine()}));
    // The wait cursor has to be taken back once the file is read.
    EXPECT_EQ(platform.cursors.first(), Platform::Cursor::Wait);
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);

    // The next dialog opens in that folder.
    platform.fileNames = {path};
    App::ReadCSVFile("again");
    EXPECT_EQ(platform.fileDialogs[1].folder, App::Options.ImportDirectory);
}

TEST_F(ImportFilesTest, NoLinesEndTheImportWithTheReason) {
    struct Case {
        QString file;  // empty: the dialog is cancelled
        QStringList messages;
    };
    const QString empty = Write("empty.csv", "");
    const QString missing = QDir(HomeFolder()).filePath("gone.csv");
    // UTF-16 without its byte-order mark: NULs between the letters.
    const QString wide = Write("wide.csv", QByteArray("N\0a\0m\0e\0,\0c\0M\0\n\0", 16));
    const QString latin1 = Write("latin1.csv", "Name,cM\nZo\xEB,12\n");
    const QString notText =
        " is not a text file in UTF-8 or UTF-16.  Save it as CSV (UTF-8) and "
        "import it again.";
    // An empty file ends like a cancelled dialog, with one message. A file that cannot be opened
    // or is not text gives its reason first, and names the file without its folder.
    for (const Case& c : {Case{{}, {"Import Cancelled"}}, Case{empty, {"Import Cancelled"}},
                          Case{missing, {"Error accessing file.", "Import Cancelled"}},
                          Case{wide, {"wide.csv" + notText, "Import Cancelled"}},
                          Case{latin1, {"latin1.csv" + notText, "Import Cancelled"}}}) {
        platform.messages.clear();
        windows.statuses.clear();
        App::Options.ImportDirectory.clear();
        // The cancelled case comes first and leaves the list of names empty.
        if (!c.file.isEmpty()) platform.fileNames = {c.file};
        // Old content shows that a failed load empties the list, so that earlier lines cannot be
        // imported again.
        Utf8Lines lines = QStringList{"left over"};
        EXPECT_FALSE(ImportLines::Load("T", true, "FTDNA", lines));
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_EQ(platform.messages, c.messages);
        // "Reading input file..." shows only while a chosen file is read.
        const QStringList read = {"Reading input file...", App::CreditLine()};
        // The credit line appears twice for a chosen file: once when reading ends and once when
        // the import is given up. A cancelled dialog shows only the second.
        EXPECT_EQ(windows.statuses, c.file.isEmpty() ? QStringList{App::CreditLine()}
                                                     : read + QStringList{App::CreditLine()});
        // The folder is remembered as soon as a file is chosen.
        EXPECT_EQ(App::Options.ImportDirectory.isEmpty(), c.file.isEmpty());
    }
}

TEST_F(ImportFilesTest, PastedLinesComeFromThePasteWindow) {
    Utf8Lines lines = QStringList{"left over"};
    // With no onPaste set the window returns nothing, which counts as cancelled.
    EXPECT_FALSE(ImportLines::Load("T", false, "GedMatch", lines));
    EXPECT_EQ(platform.messages, QStringList({"Import Cancelled"}));

    windows.onPaste = [](QStringList& pasted) {
        // The window starts with an empty list, not with the caller's old lines.
        EXPECT_TRUE(pasted.isEmpty());
        pasted = {"a~b"};
    };
    EXPECT_TRUE(ImportLines::Load("T", false, "GedMatch", lines));
    EXPECT_EQ(Texts(lines), QStringList({"a~b"}));
    EXPECT_EQ(windows.pasteSources, QStringList({"GedMatch", "GedMatch"}));

    // An exception from the window must not leave Load: it becomes one failure message, without
    // the cancelled one, and the status line is restored.
    windows.onPaste = [](QStringList&) { throw std::runtime_error("window failed"); };
    platform.messages.clear();
    EXPECT_FALSE(ImportLines::Load("T", false, "GedMatch", lines));
    EXPECT_EQ(platform.messages, QStringList({"Import Failed"}));
    EXPECT_EQ(windows.statuses.last(), App::CreditLine());
}

TEST_F(ImportFilesTest, TextFilesAreReadWholeWithTheirLineEnds) {
    // The option holds the path of the database file itself, and the dialog opens in the folder
    // around it.
    App::Options.dbFolder = QDir(HomeFolder()).filePath("Family.sqlite");
    // The mark is dropped but CR LF, CR and LF stay as they are. The literal is split because the
    // a after the mark would count as a hex digit.
    const QString path = Write("template.txt",
                               "\xEF\xBB\xBF"
                               "a|b\r\nc\rd\ne");
    platform.fileNames = {path};
    EXPECT_EQ(App::ReadTextFile("Select Import Data Template file"), "a|b\r\nc\rd\ne");
    EXPECT_EQ(platform.fileDialogs[0].folder, HomeFolder());
    EXPECT_EQ(platform.fileDialogs[0].filter, App::textType.Filter());

    platform.fileNames = {Write("empty.txt", "")};
    EXPECT_EQ(App::ReadTextFile("T"), "");
    // No name is left, so this is a cancelled dialog. Like an empty or missing file it gives ""
    // without a message, so the caller cannot tell the three apart.
    EXPECT_EQ(App::ReadTextFile("cancelled"), "");
    platform.fileNames = {QDir(HomeFolder()).filePath("gone.txt")};
    EXPECT_EQ(App::ReadTextFile("T"), "");
    EXPECT_TRUE(platform.messages.isEmpty());

    // A folder exists but cannot be read as a file, and this does give a message.
    platform.fileNames = {HomeFolder()};
    EXPECT_EQ(App::ReadTextFile("a folder"), "");
    EXPECT_EQ(platform.messages, QStringList({"ReadTextFile failure"}));
}

TEST_F(ImportFilesTest, WritingReplacesTheWholeFile) {
    App::Options.dbFolder.clear();
    // Longer than the new text, so a write that did not truncate would leave z's behind.
    const QString path = Write("out.txt", QByteArray(5000, 'z'));
    platform.fileNames = {path};
    EXPECT_TRUE(
        App::WriteTextFile("Template.txt", "Save Import Data Template", App::textType, "a\r\nb"));
    EXPECT_EQ(Contents(path), "a\r\nb");
    EXPECT_EQ(platform.fileDialogs[0].suggestedName, "Template.txt");
    EXPECT_TRUE(platform.fileDialogs[0].folder.isEmpty());

    platform.fileNames = {path};
    // Writing an empty text is a success and empties the file, unlike the cancelled dialog below,
    // which returns false.
    EXPECT_TRUE(App::WriteTextFile("T.txt", "T", App::textType, ""));
    EXPECT_EQ(Contents(path), "");
    EXPECT_FALSE(App::WriteTextFile("T.txt", "cancelled", App::textType, "x"));

    platform.fileNames = {QDir(HomeFolder()).filePath("no/such/folder/x.txt")};
    // Only the return value tells of this failure, as no message is shown.
    EXPECT_FALSE(App::WriteTextFile("T.txt", "T", App::textType, "x"));
    EXPECT_TRUE(platform.messages.isEmpty());
}

}  // namespace
