/*
 * Checks the text form in which a single template is saved as a file or copied to the clipboard,
 * and the way back from that text to a template. The first tests need no database: they write a
 * template, read kFile again, and then spoil one part of kFile at a time to see the reason given.
 * The last test runs on a new database, because adding a provider or a source has to change both
 * the list in memory and the stored table.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "import/BuiltinTemplates.h"
#include "import/ProviderRows.h"
#include "import/TemplateFile.h"
#include "import/TemplateRows.h"
#include "support/AppFixture.h"

namespace {

// The short name "FT" is the second field. Leaving it out gives the nine-field row, with the other
// fields in the same order.
const QString kFile =
    "DNAGedcom|FT|FTDNA|3: FTDNA ICW File|.csv|ICWs|Load the matches first.~~Then "
    "this.|Not Applicable|18:6;19:7|True";

// The instructions hold three line-end characters but come out with two "~": "\r\n" counts as one
// break and the lone "\n" as another. Without that, text typed on Windows would gain extra blank
// lines.
TEST(TemplateFile, WritesTenFieldsAndCopiesTheNineFieldRow) {
    TemplateFile file;
    file.ShortName = "FT";
    // Index 6 is the "3: FTDNA ICW File" row, so this test depends on the order of the built-in
    // rows.
    file.Template = *TemplateRows::Parse(BuiltinTemplates::Rows().at(6));
    file.Template.Instructions = "Load the matches first.\r\n\nThen this.";
    EXPECT_EQ(file.FileText(), kFile);
    EXPECT_EQ(file.ClipboardText(),
              "DNAGedcom|FTDNA|3: FTDNA ICW File|.csv|ICWs|Load the matches first.~~Then "
              "this.|Not Applicable|18:6;19:7|True");
    file.Template.HasHeaderRow = false;
    EXPECT_TRUE(file.FileText().endsWith("|False"));
}

TEST(TemplateFile, ReadingGivesBackWhatWasWritten) {
    const TemplateFileReading reading = ReadTemplateFile(kFile);
    // An assertion rather than an expectation, because the lines below dereference reading.file.
    ASSERT_TRUE(reading.file) << reading.problem.toStdString();
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.file->ShortName, "FT");
    EXPECT_EQ(reading.file->Template.Provider, "DNAGedcom");
    EXPECT_EQ(reading.file->Template.DataSource, "FTDNA");
    EXPECT_EQ(reading.file->Template.Description, "3: FTDNA ICW File");
    EXPECT_EQ(reading.file->Template.InputType, ".csv");
    EXPECT_EQ(reading.file->Template.DatabaseTable, "ICWs");
    // Reading leaves "~" as it is and does not turn it back into line breaks, which is why
    // FileText can return exactly the text that was read.
    EXPECT_EQ(reading.file->Template.Instructions, "Load the matches first.~~Then this.");
    EXPECT_EQ(reading.file->Template.ProfileLocation, "Not Applicable");
    EXPECT_EQ(reading.file->Template.InputColumns, "18:6;19:7");
    EXPECT_TRUE(reading.file->Template.HasHeaderRow);
    EXPECT_EQ(reading.file->FileText(), kFile);

    // A line end after the flag stays part of it.
    EXPECT_FALSE(ReadTemplateFile(kFile + "\n").file->Template.HasHeaderRow);
    // Vocabulary words are known in any letter case.
    QString lower = kFile;
    // The bars in the search text confine the change to two whole fields, the data type and the
    // input type.
    lower.replace("|ICWs|", "|icws|").replace("|.csv|", "|.CSV|");
    EXPECT_TRUE(ReadTemplateFile(lower).file);
}

TEST(TemplateFile, ABadFileIsRefusedWithItsReason) {
    // Replaces one field of kFile, counted from 0 with the short name included: 4 is the input
    // type, 8 the column map. A value with a bar in it adds a field, which is how "Step 1 | step
    // 2" makes 11.
    auto field = [](int index, const QString& value) {
        QStringList fields = kFile.split('|');
        fields[index] = value;
        return fields.join('|');
    };
    struct Case {
        QString text;
        QString problem;
    };
    // Apart from the wrong field counts, a case spoils a single field, so the expected reason
    // cannot depend on which check runs first. An empty text still counts as 1 field, since
    // splitting it gives one empty part. A provider or description of blanks alone counts as
    // missing.
    const Case cases[] = {
        {"", "A template file holds 10 fields separated by \"|\"; this one holds 1."},
        {kFile.section('|', 0, 0) + "|" + kFile.section('|', 2),
         "A template file holds 10 fields separated by \"|\"; this one holds 9."},
        {field(6, "Step 1 | step 2"),
         "A template file holds 10 fields separated by \"|\"; this one holds 11."},
        {field(0, " "), "The template names no provider."},
        {field(2, ""), "The template names no source."},
        {field(3, "  "), "The template has no description."},
        {field(4, "Input Type"), "The input type \"Input Type\" is not known."},
        {field(5, "DNA Matches"), "The data type \"DNA Matches\" is not known."},
        {field(7, "Select Profile Location"),
         "The profile location \"Select Profile Location\" is not known."},
        {field(8, "18:6;19"), "The column map entry \"19\" is not a key and a column."},
        {field(8, "18:0"), "The column map entry \"18:0\" names no column of 1 or more."},
        // Keys and columns are whole numbers from end to end: a trailing line break or
        // other character is no part of a number.
        {field(8, "18:6;8\n:7"), "The column map entry \"8\n:7\" has no whole-number key."},
        {field(8, "18:6;8\r\n:7"), "The column map entry \"8\r\n:7\" has no whole-number key."},
        {field(8, "18:6;\n8:7"), "The column map entry \"\n8:7\" has no whole-number key."},
        {field(8, "18:6\n;19:7"), "The column map entry \"18:6\n\" names no column of 1 or more."},
        {field(8, "18:6x"), "The column map entry \"18:6x\" names no column of 1 or more."},
        {field(8, "18: 6"), "The column map entry \"18: 6\" names no column of 1 or more."},
    };
    for (const Case& c : cases) {
        const TemplateFileReading reading = ReadTemplateFile(c.text);
        EXPECT_FALSE(reading.file) << c.text.toStdString();
        EXPECT_EQ(reading.problem, c.problem) << c.text.toStdString();
    }
}

// A colon becomes " - ", which beside the blank that follows it gives two blanks. Slashes and
// backslashes become "-", and two dots shrink to one, so "../" turns into ".-" and the name cannot
// lead to another folder. An empty description gives an empty name.
TEST(TemplateFile, TheSuggestedNameIsABareFileName) {
    EXPECT_EQ(TemplateFile::SuggestedFileName("1: 23andMe: Load RF file"),
              "1 -  23andMe -  Load RF file");
    EXPECT_EQ(TemplateFile::SuggestedFileName("../../.ssh/keys"), ".-.-.ssh-keys");
    EXPECT_EQ(TemplateFile::SuggestedFileName("a\\b/c"), "a-b-c");
    EXPECT_EQ(TemplateFile::SuggestedFileName(".."), ".");
    EXPECT_EQ(TemplateFile::SuggestedFileName(""), "");
}

class NewProviderAndSourceTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
    }
};

TEST_F(NewProviderAndSourceTest, JoinTheListsAndTheTables) {
    // Counted beforehand because the list may already hold providers when the test starts.
    const int providers = App::ProviderList.size();
    ProviderRows::AddProvider("Genetic Affairs");
    ASSERT_EQ(App::ProviderList.size(), providers + 1);
    EXPECT_EQ(App::ProviderList.last().Name, "Genetic Affairs");
    EXPECT_FALSE(App::ProviderList.last().NoDelete);
    std::optional<RowSet> provider = App::GetData("SELECT * FROM Providers");
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->Text("ProviderName"), "Genetic Affairs");
    EXPECT_FALSE(provider->Boolean("NoDelete"));
    EXPECT_EQ(provider->RowCount(), 1);

    // A stored row of that name is rewritten rather than doubled.
    App::dbExecute("UPDATE Providers SET NoDelete = 1");
    // The flag was set to 1 just before, so finding it false afterwards shows that the second call
    // wrote the row again and did not merely skip a known name.
    ProviderRows::AddProvider("Genetic Affairs");
    std::optional<RowSet> rewritten = App::GetData("SELECT * FROM Providers");
    EXPECT_EQ(rewritten->RowCount(), 1);
    EXPECT_FALSE(rewritten->Boolean("NoDelete"));

    App::dbExecute("DELETE FROM Sources");
    App::dbExecute("INSERT INTO Sources (SourceCode, SourceName) VALUES (6, 'MyHeritage')");
    // The table now holds the single code 6, and the new source is expected to get the next one,
    // 7.
    TemplateFiles::AddSource("LivingDNA", "LDNA-long");
    // A reference into the list: adding another source before the last check on it could leave it
    // dangling.
    const Sources& added = App::SourceList.last();
    EXPECT_EQ(added.Name, "LivingDNA");
    EXPECT_EQ(added.ShortName, "LDNA-long");
    EXPECT_EQ(added.SourceCode, 7);
    EXPECT_EQ(added.ColorMe, App::ColorBlack);
    EXPECT_EQ(added.InputType, (QStringList{".csv", "Paste"}));
    EXPECT_EQ(added.DataType.size(), 5);
    EXPECT_EQ(added.ProfileLocation.size(), 3);
    EXPECT_TRUE(added.DivideBasePairs);
    EXPECT_FALSE(added.IncludeRelativeData);
    EXPECT_FALSE(added.NoDelete);
    std::optional<RowSet> source =
        App::GetData("SELECT * FROM Sources WHERE SourceName = ?", {"LivingDNA"});
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Integer("SourceCode"), 7);
    // The five data types of the list entry are stored in one text column, joined with ";".
    EXPECT_EQ(source->Text("DataType"), "Ahnentafel;Relatives;DNA Segments;ICWs;Triangulations");
}

}  // namespace
