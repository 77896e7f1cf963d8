/*
 * Drives the template editor window through its controls and button handlers and checks the form,
 * the Templates table, the exported files and the messages that result. A template travels as nine
 * texts: they fill the form, a save writes them to the database, and an export joins them with "|"
 * into a row. The column list links a field's numeric key to a column number, and its rows depend
 * on the source, data type, profile location and menu chosen. Tests therefore make those choices
 * before they type columns. Dialogs are scripted through the fixture's platform object, which also
 * records what was asked and shown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

#include "import/BuiltinTemplates.h"
#include "import/RelativeImport.h"
#include "import/TemplateRows.h"
#include "import/TemplateTestLine.h"
#include "import/ui/EditTemplate.h"
#include "import/ui/TemplateFixture.h"
#include "options/ui/OptionsContainer.h"
#include "records/DataTemplate.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/PagePanel.h"
#include "ui/TypedTexts.h"
#include "ui/UiEvents.h"

namespace {

// Splits a built-in row into its cells, in the order that StoredCells and Form use. Line breaks in
// the instructions are still written as "~" here, so a comparison with the form has to turn them
// into "\n" first. An index past the end of Rows() is a programming error, because at() does no
// recovery.
QStringList BuiltinCells(int index) { return BuiltinTemplates::Rows().at(index).split('|'); }

// Adds helpers for opening editors and for reading and setting the column list. The platform
// object of the base fixture collects messages, questions and file dialogs until they are cleared,
// so a test with several steps clears them in between. It hands out the queued fileNames and
// answers; with no file name queued, a file dialog counts as cancelled.
class EditTemplateTest : public TemplateFixture {
protected:
    // An editor on a list row of these nine cells; -1 (no cells) for a new template.
    std::unique_ptr<EditTemplate> Editor(const QStringList& cells = {}, qint64 row = 4) {
        // Empty cells force the row index to -1 whatever row the caller passed. There is no
        // parent, so the unique_ptr is the sole owner.
        auto editor =
            std::make_unique<EditTemplate>(cells.isEmpty() ? -1 : row, cells, 1.0f, nullptr);
        // Shown because the tests recognise a closed editor by isVisible() turning false; an
        // editor that was never shown would pass such a check without having closed.
        editor->show();
        return editor;
    }
    // Name, column and test value of every row of the column list.
    static QStringList Columns(const EditTemplate& editor) {
        QStringList rows;
        for (int row = 0; row < editor.DataList->RowCount(); ++row)
            rows.append(editor.DataList->Cell(row, 0) + "=" + editor.DataList->Cell(row, 1) +
                        (editor.DataList->Cell(row, 2).isEmpty()
                             ? QString()
                             : " [" + editor.DataList->Cell(row, 2) + "]"));
        return rows;
    }
    // Gives the field names in list order, which matters because JoinColumns writes its pairs in
    // that order and the save asks for missing columns in it.
    static QStringList Names(const EditTemplate& editor) {
        QStringList names;
        for (int row = 0; row < editor.DataList->RowCount(); ++row)
            names.append(editor.DataList->Cell(row, 0));
        return names;
    }
    // Writes straight into the cell, without opening a cell editor. A name that the current list
    // lacks changes nothing and raises no failure, so the choices that decide the rows have to be
    // made first.
    static void SetColumn(EditTemplate& editor, const QString& name, const QString& column) {
        for (int row = 0; row < editor.DataList->RowCount(); ++row)
            if (editor.DataList->Cell(row, 0) == name) editor.DataList->SetCell(row, 1, column);
    }
    static QString ColumnOf(const EditTemplate& editor, const QString& name) {
        for (int row = 0; row < editor.DataList->RowCount(); ++row)
            if (editor.DataList->Cell(row, 0) == name) return editor.DataList->Cell(row, 1);
        // Tells a field that is not in the list apart from one that is listed with a blank column,
        // which gives "".
        return "(none)";
    }
    // The order matters: picking the data type can move the profile location, as "ICWs" sets it to
    // "Not Applicable", so the location is picked after the table. SelectRowWithText also works on
    // a box that is still disabled.
    static void Choose(EditTemplate& editor, const QString& source, const QString& input,
                       const QString& table, const QString& location, const QString& provider) {
        editor.SelectSource->SelectRowWithText(source);
        editor.SelectInputType->SelectRowWithText(input);
        editor.SelectTable->SelectRowWithText(table);
        editor.SelectProfileLocation->SelectRowWithText(location);
        editor.SelectProvider->SelectRowWithText(provider);
    }
    // The stored template as the template list shows it, its nine cells.
    static QStringList StoredCells(const QString& description) {
        // The description acts as the template's key, so one row is expected. If there is none the
        // result is an empty list: value(7) on it gives an empty text, and Editor would take it
        // for a new template.
        std::optional<RowSet> row =
            App::GetData("SELECT * FROM Templates WHERE Description = ?", {description});
        if (!row) return {};
        return {row->Text("Provider"),
                row->Text("DataSource"),
                row->Text("Description"),
                row->Text("InputType"),
                row->Text("DatabaseTable"),
                row->Text("Instructions"),
                row->Text("ProfileLocation"),
                row->Text("InputColumns"),
                row->Boolean("HasHeaderRow") ? "True" : "False"};
    }
    // The form as the export would write it, every control's text.
    static QStringList Form(const EditTemplate& editor) {
        return {editor.SelectProvider->currentText(),
                editor.SelectSource->currentText(),
                editor.DataDesc->text(),
                editor.SelectInputType->currentText(),
                editor.SelectTable->currentText(),
                editor.Instructions->toPlainText(),
                editor.SelectProfileLocation->currentText(),
                editor.JoinColumns(),
                editor.HasHeaderRow->isChecked() ? "True" : "False"};
    }
    // Without contents this merely builds a path in the home folder and creates no file, as needed
    // for names that a save dialog returns. The test is isNull(), not isEmpty(), so an explicit ""
    // would still create an empty file.
    QString TempFile(const QString& name, const QByteArray& contents = {}) {
        const QString path = QDir(HomeFolder()).filePath(name);
        if (!contents.isNull()) {
            // The inner block ends before the return, which closes the file and flushes it, so the
            // editor reads complete contents.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        return path;
    }
};

TEST_F(EditTemplateTest, OpensAtTheMainWindowsScaleUnlessThatIsTooSmall) {
    struct Case {
        float ratio;
        QSize size;
    };
    // The base size of 1000 x 570 is multiplied by the ratio and the fraction dropped: 570 * 1.25
    // = 712.5 gives 712. As a float 1.3 lies just below 1.3, hence 1299 x 740 and not 1300 x 741.
    // A ratio of 0.18 gives 180 x 102 and is still accepted, while 0.175 would give 175 x 99 and
    // falls back to the full size.
    const Case cases[] = {{1.0f, {1000, 570}},
                          {1.25f, {1250, 712}},
                          {1.3f, {1299, 740}},
                          {0.18f, {180, 102}},
                          {0.175f, {1000, 570}}};
    for (const Case& c : cases) EXPECT_EQ(EditTemplate(-1, {}, c.ratio).size(), c.size) << c.ratio;
}

TEST_F(EditTemplateTest, ANewTemplateStandsOnThePromptsWithOnlySourceAndMenuOpen) {
    auto editor = Editor();
    EXPECT_EQ(editor->windowTitle(), "Add/Edit/Import Data Templates");
    // Row 0 of each box is its prompt, so the real entries begin at index 1. A source carries its
    // short name as item data, and that short name is the additional field of an exported file.
    ASSERT_EQ(editor->SelectSource->count(), 7);
    EXPECT_EQ(editor->SelectSource->itemText(0), "Select Source");
    EXPECT_EQ(editor->SelectSource->itemText(1), "23andMe");
    EXPECT_EQ(editor->SelectSource->itemData(3).toString(), "GM");
    EXPECT_EQ(editor->SelectProvider->itemText(0), "Select Import Menu to Use");
    EXPECT_EQ(editor->SelectProvider->count(), 11);
    // Index 0 means that the prompt is still showing. That differs from -1, which stands for a
    // typed text that matches no row.
    for (const CustomComboBox* box :
         {editor->SelectSource, editor->SelectInputType, editor->SelectTable,
          editor->SelectProfileLocation, editor->SelectProvider})
        EXPECT_EQ(box->SelectedIndex(), 0);
    EXPECT_TRUE(editor->SelectSource->isEnabled());
    EXPECT_TRUE(editor->SelectProvider->isEnabled());
    EXPECT_FALSE(editor->SelectInputType->isEnabled());
    EXPECT_FALSE(editor->SelectTable->isEnabled());
    EXPECT_FALSE(editor->SelectProfileLocation->isEnabled());
    EXPECT_EQ(editor->DataList->RowCount(), 0);
    EXPECT_EQ(editor->RowIndex, -1);
    EXPECT_FALSE(editor->isDataLoaded);
    EXPECT_TRUE(editor->btnTest->isEnabled());

    // The handler is called directly with dummy coordinates. The provider is the first thing a
    // save checks, although its box is not the first one to be filled, and a refused save leaves
    // the window open.
    editor->btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Please select Provider"});
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditTemplateTest, TheChoicesOpenOneAfterAnother) {
    auto editor = Editor();
    // Each box is opened by a change in the one before it, whichever row is picked. Opening is
    // one-way here: going back to row 0 does not disable the next box.
    editor->SelectSource->setCurrentIndex(2);
    EXPECT_TRUE(editor->SelectInputType->isEnabled());
    editor->SelectSource->setCurrentIndex(0);
    EXPECT_TRUE(editor->SelectInputType->isEnabled()) << "the prompt closes nothing again";
    // The index goes to 1 and back to 0 because setting a Qt combo box to the index it already has
    // emits no change signal.
    editor->SelectInputType->setCurrentIndex(1);
    editor->SelectInputType->setCurrentIndex(0);
    EXPECT_TRUE(editor->SelectTable->isEnabled()) << "even the prompt opens the next";
    // This data type has no use for a profile location, so the editor picks "Not Applicable"
    // itself and locks the box. Choosing "Relatives" unlocks it again but leaves the text
    // standing, so the user has to change it on purpose.
    editor->SelectTable->SelectRowWithText("ICWs");
    EXPECT_EQ(editor->SelectProfileLocation->currentText(), "Not Applicable");
    EXPECT_EQ(editor->SelectProfileLocation->SelectedIndex(), 3);
    EXPECT_FALSE(editor->SelectProfileLocation->isEnabled());
    editor->SelectTable->SelectRowWithText("Relatives");
    EXPECT_TRUE(editor->SelectProfileLocation->isEnabled());
    EXPECT_EQ(editor->SelectProfileLocation->currentText(), "Not Applicable");
}

TEST_F(EditTemplateTest, TheColumnListOffersTheFieldsOfTheDataTypeAndProfileLocation) {
    const QStringList relatives{"Primary Key",
                                "Secondary Key",
                                "Relative Name",
                                "Contact Name",
                                "Email",
                                "Ethnicity",
                                "Family Locations",
                                "Family Tree Link",
                                "Maternal Haplogroup",
                                "Paternal Haplogroup",
                                "Notes",
                                "DNA Profile Link",
                                "Sex",
                                "Surnames",
                                "Side",
                                "Total cMs",
                                "Total Segments",
                                "User Defined"};
    const QStringList segments{"Relative Key",
                               "Relative Key 2",
                               "Relative Name",
                               "Relative Name 2",
                               "Relative Surname",
                               "Chromosome",
                               "Start Point",
                               "End Point",
                               "cMs",
                               "SNPs",
                               "Side"};
    // With "Use Current Profile" one side of a segment is already known, so the two fields for a
    // second relative drop out. They stay when the profile has to be found in the file.
    QStringList ownSegments = segments;
    ownSegments.removeAll("Relative Key 2");
    ownSegments.removeAll("Relative Name 2");
    // Extra fields appended to the segment list when source and menu are both "23andMe". The same
    // source with the "DNAGedcom" menu gets the plain segment list, which shows that the menu
    // counts as well as the source.
    const QStringList relativeFields{"Email",
                                     "Family Locations",
                                     "Family Tree Link",
                                     "Maternal Haplogroup",
                                     "Paternal Haplogroup",
                                     "Notes",
                                     "DNA Profile Link",
                                     "Sex",
                                     "Surnames",
                                     "Total cMs",
                                     "Total Segments"};
    // The first four members are passed to Choose, and names is the complete expected list in
    // order, so an added, missing or moved field fails the case.
    struct Case {
        const char* source;
        const char* table;
        const char* location;
        const char* provider;
        QStringList names;
    };
    const Case cases[] = {
        {"GedMatch", "ICWs", "Use Current Profile", "GedMatch", {"Relative Key"}},
        {"GedMatch", "ICWs", "Not Applicable", "GedMatch", {"Relative Key", "Relative Key 2"}},
        {"FTDNA", "Relatives", "Use Current Profile", "FTDNA", relatives},
        {"FTDNA", "Relatives", "Find Profile in File", "FTDNA",
         QStringList{"Profile Key"} + relatives},
        {"FTDNA", "DNA Segments", "Find Profile in File", "FTDNA", segments},
        {"FTDNA", "DNA Segments", "Use Current Profile", "FTDNA", ownSegments},
        {"23andMe", "DNA Segments", "Find Profile in File", "23andMe", segments + relativeFields},
        {"23andMe", "DNA Segments", "Find Profile in File", "DNAGedcom", segments},
        {"GedMatch",
         "Triangulations",
         "Not Applicable",
         "GedMatch",
         {"Relative Key", "Relative Key 2", "Chromosome", "Start Point", "End Point", "cMs"}},
        {"GedMatch",
         "Ahnentafel",
         "Not Applicable",
         "GedMatch",
         {"Relative Key", "Ahnentafel Sequence", "Ancestor Full Name", "Ancestor Given Name",
          "Ancestor Surname", "Ancestor Birth", "Ancestor Birth Place", "Ancestor Death",
          "Ancestor Death Place"}},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps the choices of the previous one from affecting the
        // list.
        auto editor = Editor();
        Choose(*editor, c.source, ".csv", c.table, c.location, c.provider);
        EXPECT_EQ(Names(*editor), c.names)
            << c.source << " " << c.table << " " << c.location << " " << c.provider;
    }
    auto editor = Editor();
    Choose(*editor, "FTDNA", ".csv", "Relatives", "Use Current Profile", "FTDNA");
    // The row tag holds the numeric field key that goes into the column map, as in "50:3" for a
    // Secondary Key in column 3. The keys are stored with templates, so a changed key would give
    // existing column maps another meaning.
    EXPECT_EQ(editor->DataList->RowTag(1).toLongLong(), 50) << "Secondary Key";
    EXPECT_EQ(editor->DataList->RowTag(editor->DataList->RowCount() - 1).toLongLong(),
              ImportItem::UserDefinedKey);

    // A prompt chosen again keeps the list as it stands.
    SetColumn(*editor, "Primary Key", "4");
    editor->SelectInputType->setCurrentIndex(0);
    EXPECT_EQ(ColumnOf(*editor, "Primary Key"), "4");
    // Any other change rebuilds it, dropping typed columns.
    editor->SelectInputType->setCurrentIndex(2);
    EXPECT_EQ(ColumnOf(*editor, "Primary Key"), "");
}

// Covers filling the form from cells: the texts go into the controls, the boxes are matched by
// text, and the column map is spread over the list once the choices have built its rows. The row
// index is kept as given.
TEST_F(EditTemplateTest, ATemplateListRowFillsTheForm) {
    auto editor = Editor(BuiltinCells(0), 7);
    EXPECT_EQ(editor->RowIndex, 7);
    EXPECT_TRUE(editor->isDataLoaded);
    // Both sides must use real line breaks. BuiltinCells returns a new list, so replacing in place
    // here does not touch the built-in rows.
    EXPECT_EQ(Form(*editor), BuiltinCells(0).replaceInStrings("~", "\n"));
    EXPECT_EQ(editor->SelectSource->SelectedIndex(), 1);
    EXPECT_EQ(editor->SelectProvider->SelectedIndex(), 1);
    EXPECT_EQ(ColumnOf(*editor, "Family Locations"), "22");
    // "Side" is listed but has no pair in this template's map, so it shows a blank column and not
    // "(none)".
    EXPECT_EQ(ColumnOf(*editor, "Side"), "");
    EXPECT_EQ(editor->DataList->ListIndex(), 0);
    EXPECT_TRUE(editor->Instructions->toPlainText().contains("\n\nAt 23andMe"));

    // Texts that no row has leave their box as it was; letter case does not matter.
    QStringList cells = BuiltinCells(6);
    cells[0] = "Gone Provider";
    cells[4] = "icws";
    cells[8] = "TRUE";
    auto other = Editor(cells);
    EXPECT_EQ(other->SelectProvider->SelectedIndex(), 0);
    EXPECT_EQ(other->SelectTable->currentText(), "ICWs");
    EXPECT_TRUE(other->HasHeaderRow->isChecked());
    EXPECT_EQ(other->DataList->RowCount(), 0) << "the menu stands on its prompt";
}

TEST_F(EditTemplateTest, ASavedTemplateReplacesItsDescriptionAndLoadsBackTheSame) {
    // The template has to exist before the editor opens on it, so that the save has something to
    // replace.
    Globals::AddTemplateToDatabase(BuiltinTemplates::Rows().at(6));
    auto editor = Editor(StoredCells("3: FTDNA ICW File"));
    editor->Instructions->setPlainText("First line\nSecond line");
    SetColumn(*editor, "Relative Key 2", "9");
    // The new description differs from the stored one in letter case alone. It still counts as the
    // same template, so one row remains, now with the new spelling.
    editor->DataDesc->setText("3: ftdna icw file");
    editor->btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Template activated"});
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Stored(), QStringList{"3: ftdna icw file"});
    const QStringList stored = StoredCells("3: ftdna icw file");
    EXPECT_EQ(stored,
              (QStringList{"DNAGedcom", "FTDNA", "3: ftdna icw file", ".csv", "ICWs",
                           "First line\nSecond line", "Not Applicable", "18:6;19:9", "True"}));

    // Opening the stored cells again proves the round trip: the map "18:6;19:9" gives columns 6
    // and 9 to keys 18 and 19, and the multi-line instructions come back unchanged.
    auto reloaded = Editor(stored);
    EXPECT_EQ(Form(*reloaded), stored);
    EXPECT_EQ(Columns(*reloaded), (QStringList{"Relative Key=6", "Relative Key 2=9"}));

    // A changed description adds a template beside the old one.
    reloaded->DataDesc->setText("Another");
    reloaded->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Stored(), (QStringList{"3: ftdna icw file", "Another"}));
}

TEST_F(EditTemplateTest, SaveAsksForWhatIsMissingInOrder) {
    auto editor = Editor();
    QStringList asked;
    // Clears the messages first so that the first message belongs to this attempt, then records
    // it. If no message came at all, "(saved)" is recorded, which would fail the comparison below.
    auto save = [&] {
        platform.messages.clear();
        editor->btnSave_MouseUp(0, 0);
        asked.append(platform.messages.value(0, "(saved)"));
    };
    // From here each step supplies just the item the last save asked for, so the recorded list
    // shows the order of the checks: menu, source, input type, data type, profile location,
    // description, instructions, columns.
    save();
    editor->SelectProvider->SelectRowWithText("FTDNA");
    save();
    editor->SelectSource->SelectRowWithText("FTDNA");
    save();
    editor->SelectInputType->SelectRowWithText(".csv");
    save();
    editor->SelectTable->SelectRowWithText("DNA Segments");
    save();
    editor->SelectProfileLocation->SelectRowWithText("Use Current Profile");
    save();
    // Spaces alone do not count as a description, so the same question comes twice. Blank
    // instructions are refused likewise, even with a line break in them.
    editor->DataDesc->setText("   ");
    save();
    editor->DataDesc->setText("Mine");
    editor->Instructions->setPlainText(" \n ");
    save();
    editor->Instructions->setPlainText("Do it");
    save();
    // The columns are typed after the last choice, since a later choice would rebuild the list and
    // drop them. Several fields may share one column: all five take column 2 here.
    for (const char* name : {"Relative Key", "Relative Name", "Start Point", "End Point", "cMs"})
        SetColumn(*editor, name, "2");
    // A column must begin with a number above zero: "0" and "abc" are refused, while "3abc" passes
    // and is stored exactly as typed.
    SetColumn(*editor, "Chromosome", "0");
    save();
    SetColumn(*editor, "Chromosome", "abc");
    save();
    SetColumn(*editor, "Chromosome", "3abc");
    save();
    EXPECT_EQ(asked,
              (QStringList{
                  "Please select Provider", "Please select Source", "Please select Input Type",
                  "Please select Data Type", "Please select Profile Location",
                  "Please enter Template Description", "Please enter Template Description",
                  "Please enter Template Instructions", "Please enter a column # for Relative Key",
                  "Please enter a column # for Chromosome",
                  "Please enter a column # for Chromosome", "Template activated"}));
    // Fields without a column are left out of the map, so "Relative Surname", "SNPs" and "Side"
    // have no pair, while Chromosome appears as 12:3abc.
    EXPECT_EQ(StoredCells("Mine").value(7), "8:2;10:2;12:3abc;13:2;14:2;15:2")
        << "SNPs may stay without a column";
}

TEST_F(EditTemplateTest, ATypedMenuTextCountsAsChosen) {
    auto editor = Editor(BuiltinCells(6));
    // An unmatched text gives index -1. The save refuses the prompt at index 0 but accepts this,
    // and stores the typed text as the provider.
    editor->SelectProvider->setEditText("My Own Menu");
    EXPECT_EQ(editor->SelectProvider->SelectedIndex(), -1);
    editor->btnSave_MouseUp(0, 0);
    EXPECT_EQ(StoredCells("3: FTDNA ICW File").value(0), "My Own Menu");
}

TEST_F(EditTemplateTest, AFailedSaveKeepsTheWindowAndTheStoredTemplate) {
    Globals::AddTemplateToDatabase(BuiltinTemplates::Rows().at(6));
    // The trigger makes the database reject an insert into Templates with a known error text. It
    // is created after the template was added, because that insert would have been rejected too.
    ASSERT_TRUE(App::dbExecute(
        "CREATE TRIGGER NoRoom BEFORE INSERT ON Templates BEGIN SELECT RAISE(ABORT, 'no room'); "
        "END"));
    auto editor = Editor(StoredCells("3: FTDNA ICW File"));
    editor->Instructions->setPlainText("Changed");
    editor->btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Save Template Database Error: no room"});
    EXPECT_TRUE(editor->isVisible());
    // The old instructions must still be there. Replacing a template may therefore not lose the
    // old row when writing the new one fails.
    EXPECT_EQ(StoredCells("3: FTDNA ICW File"), BuiltinCells(6));
}

TEST_F(EditTemplateTest, TheTestLineShowsHowEachDataTypeReadsALine) {
    // builtin picks the template whose column numbers are used to read the line. An empty
    // rewritten text means that the test line must stay as it was entered; otherwise it is the
    // text the editor puts back into the box.
    struct Case {
        int builtin;
        QString line;
        QStringList values;  // "name=test value" for the rows that get one
        QString rewritten;
    };
    // Profile links at the start of a field are cut off, leaving just the key behind them: the
    // link followed by "p2" reads as "p2".
    const QString link = "https://you.23andme.com/user/?profile=";
    // The lines cover different layouts. In the first, the comma inside the quotes does not split
    // "Doe, Jane", so the chromosome is field 3. The tab-separated line is rewritten with "~", and
    // 1,234.5 loses its thousands comma. In the last, "Ann Smith vs Bo Jones" becomes two fields,
    // which moves everything behind it one place on: the chromosome is field 3 of the rewritten
    // line, and the two keys are fields 8 and 9.
    const Case cases[] = {
        {11,
         "Ann Kit,\"Doe, Jane\",5,1000000,9000000,12.5,1500",
         {"Relative Key=\"Doe, Jane\"", "Relative Name=\"Doe, Jane\"", "Chromosome=5",
          "Start Point=1000000", "End Point=9000000", "cMs=12.5", "SNPs=1500"},
         {}},
        {14,
         "A123456\tx\tJane Doe\tjane@example.org\tF\t1,234.5",
         {"Primary Key=A123456", "Relative Name=Jane Doe", "Email=jane@example.org",
          "Total cMs=1234.5"},
         "A123456~x~Jane Doe~jane@example.org~F~1234.5"},
        {6, "a,b,c,d,e,K1,K2", {"Relative Key=K1", "Relative Key 2=K2"}, {}},
        {22,
         "x,K1,K2,7,a,b,30.5,c,d,1000,2000",
         {"Relative Key=K1", "Relative Key 2=K2", "Chromosome=7", "Start Point=1000",
          "End Point=2000", "cMs=30.5"},
         {}},
        {7,
         "x,K1,y,z,Smith,John,1850,1910,Leeds,York,4",
         {"Relative Key=K1", "Ahnentafel Sequence=4", "Ancestor Given Name=John",
          "Ancestor Surname=Smith", "Ancestor Birth=1850", "Ancestor Birth Place=Leeds",
          "Ancestor Death=1910", "Ancestor Death Place=York"},
         {}},
        {3,
         "Ann Smith vs Bo Jones,3,1000,2000,9.5,700,p1," + link + "p2",
         {"Relative Key=p1", "Relative Key 2=p2", "Relative Name=Ann Smith",
          "Relative Name 2=Bo Jones", "Chromosome=3", "Start Point=1000", "End Point=2000",
          "cMs=9.5", "SNPs=700"},
         "Ann Smith,Bo Jones,3,1000,2000,9.5,700,p1,p2"},
    };
    for (const Case& c : cases) {
        auto editor = Editor(BuiltinCells(c.builtin));
        editor->TestLine->setText(c.line);
        editor->btnTest_MouseUp(0, 0);
        // Gathers the rows that received a value, in list order and not in the order of the line.
        // That is why the Ahnentafel sequence, taken from field 11, comes second.
        QStringList values;
        for (int row = 0; row < editor->DataList->RowCount(); ++row)
            if (!editor->DataList->Cell(row, 2).isEmpty())
                values.append(editor->DataList->Cell(row, 0) + "=" +
                              editor->DataList->Cell(row, 2));
        // The quotes in the expected texts mirror the input line for the reader. The editor shows
        // the values without them, so they are removed before comparing.
        QStringList expected = c.values;
        for (QString& value : expected) value.remove('"');
        EXPECT_EQ(values, expected) << c.builtin;
        EXPECT_EQ(editor->TestLine->text(), c.rewritten.isEmpty() ? c.line : c.rewritten)
            << c.builtin;
        // A line that can be read is shown in the list without any message.
        EXPECT_TRUE(platform.messages.isEmpty());
    }
}

TEST_F(EditTemplateTest, AShorterLineLeavesTheValuesItCannotGive) {
    auto editor = Editor(BuiltinCells(6));
    editor->TestLine->setText("a,b,c,d,e,K1,K2");
    editor->btnTest_MouseUp(0, 0);
    // This line has six fields. Relative Key takes the new field 6, "K9", but column 7 does not
    // exist, so Relative Key 2 keeps "K2" from the test before. Old values are not cleared.
    editor->TestLine->setText("a,b,c,d,e,K9");
    editor->btnTest_MouseUp(0, 0);
    EXPECT_EQ(Columns(*editor), (QStringList{"Relative Key=6 [K9]", "Relative Key 2=7 [K2]"}));

    editor->TestLine->clear();
    EXPECT_FALSE(editor->btnTest->isEnabled());
    // The button looks at the raw text and is enabled, but once the link prefix is cut off nothing
    // remains. The handler therefore has to check for an empty line itself, and it leaves the list
    // alone when it finds one.
    editor->TestLine->setText(TemplateTestLine::kProfileLinkPrefix);
    EXPECT_TRUE(editor->btnTest->isEnabled());
    editor->btnTest_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Test line is empty"});
    EXPECT_EQ(Columns(*editor), (QStringList{"Relative Key=6 [K9]", "Relative Key 2=7 [K2]"}));
}

TEST_F(EditTemplateTest, AClickOnAColumnCellEditsIt) {
    auto editor = Editor(BuiltinCells(6));
    // The arguments are row and column. Column 0 holds the fixed field names, and row 2 lies past
    // the end of this two-row list, so neither opens an editor. Cell (1, 1) holds the column
    // number of Relative Key 2.
    EXPECT_FALSE(editor->DataList_CellClick(0, 0));
    EXPECT_FALSE(editor->DataList_CellClick(2, 1));
    EXPECT_TRUE(editor->DataList_CellClick(1, 1));
    const QList<QLineEdit*> cellEditors = editor->DataList->viewport()->findChildren<QLineEdit*>();
    ASSERT_EQ(cellEditors.size(), 1);
    EXPECT_EQ(cellEditors.at(0)->text(), "7");
}

// Leaves a cell editor open with text that has not been confirmed and presses a button. The typed
// column must be taken over before the button's work reads the list.
TEST_F(EditTemplateTest, AColumnTypedWithoutEnterReachesSaveExportAndTest) {
    struct Case {
        const char* button;
        // A pointer to the button member, so that one loop can serve all three buttons. read then
        // fetches the result from the place where that button leaves it: the database, the
        // clipboard or the list.
        CustomButton* const EditTemplate::*control;
        std::function<QString(const EditTemplate&)> read;
        QString expected;
    };
    const Case cases[] = {
        {"Save", &EditTemplate::btnSave,
         [](const EditTemplate&) { return StoredCells("3: FTDNA ICW File").value(7); },
         "18:6;19:9"},
        {"Export", &EditTemplate::btnExportTemplate,
         [this](const EditTemplate&) { return platform.clipboardText.section('|', 7, 7); },
         "18:6;19:9"},
        {"Test", &EditTemplate::btnTest,
         [](const EditTemplate& editor) { return Columns(editor).join(';'); },
         "Relative Key=6 [K1];Relative Key 2=9 [K9]"},
    };
    Globals::AddTemplateToDatabase(BuiltinTemplates::Rows().at(6));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto editor = Editor(StoredCells("3: FTDNA ICW File"));
        // Nine fields are needed so that the typed column 9 finds a value, "K9". The old column 7
        // would have given "K2".
        editor->TestLine->setText("a,b,c,d,e,K1,K2,x,K9");
        ASSERT_TRUE(editor->DataList_CellClick(1, 1));
        auto* cell = qobject_cast<QLineEdit*>(editor->DataList->OpenEditor());
        ASSERT_TRUE(cell);
        cell->setText("9");
        // Sends a click to the button rather than calling its handler, so the test includes what
        // happens to the open cell editor on the way. unique_ptr has no ->* operator, hence the
        // dereference first.
        UiEvents::Click((*editor).*c.control);
        EXPECT_EQ(c.read(*editor), c.expected);
    }
}

TEST_F(EditTemplateTest, ExportWritesTheFormAsATemplateFileAndCopiesItsRow) {
    auto editor = Editor(BuiltinCells(6));
    // The line break has to be written as "~", since a template takes up one line in the file.
    editor->Instructions->setPlainText("Load the matches first.\nThen this.");
    const QString path = TempFile("export.txt");
    platform.fileNames = {path};
    editor->btnExportTemplate_MouseUp(0, 0);
    const QString row =
        "DNAGedcom|FTDNA|3: FTDNA ICW File|.csv|ICWs|Load the matches first.~Then this.|Not "
        "Applicable|18:6;19:7|True";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file has one field more than the clipboard row: the source's short name follows the nine
    // letters of "DNAGedcom", hence position 9. The row is copied first because insert() changes
    // the text in place.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString(row).insert(9, "|FT"));
    EXPECT_EQ(platform.clipboardText, row);
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs.at(0).title, "Save Import Data Template");
    // A colon cannot stand in a Windows file name and is replaced by " - ". The blank that
    // followed it stays, which leaves two blanks in "3 -  FTDNA".
    EXPECT_EQ(platform.fileDialogs.at(0).suggestedName, "3 -  FTDNA ICW File.txt");
    EXPECT_EQ(platform.fileDialogs.at(0).filter, App::textType.Filter());
    EXPECT_EQ(platform.messages, QStringList{"Data template saved"});
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(Stored().isEmpty()) << "nothing is stored";

    // A cancelled dialog still leaves the row on the clipboard and closes.
    platform.messages.clear();
    platform.clipboardText.clear();
    // An export does not check the form as a save does: the prompts and empty texts are written as
    // they stand. Nothing was typed, so the window closes without a question.
    auto unsaved = Editor();
    unsaved->btnExportTemplate_MouseUp(0, 0);
    EXPECT_EQ(platform.clipboardText,
              "Select Import Menu to Use|Select Source||Input Type|Select Data Type||Select "
              "Profile Location||False");
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_FALSE(unsaved->isVisible());
}

// The import dialog lists text files only, so a name typed without ".txt"
// gets it; a file already under that name is replaced only on Yes.
TEST_F(EditTemplateTest, AnExportTypedWithoutItsExtensionGetsItAndAsksBeforeReplacing) {
    // This file has the name that the export will arrive at, while the dialog returns that name
    // without ".txt". The check for an existing file must therefore come after the ending is
    // added.
    const QString kept = TempFile("export.txt", "old");
    // Alternate is the No and Action the Yes. The No has to run first: the Yes replaces the old
    // contents, after which the file would begin with "DNAGedcom|" in either case.
    for (const Platform::Answer answer : {Platform::Answer::Alternate, Platform::Answer::Action}) {
        platform.messages.clear();
        platform.questions.clear();
        auto editor = Editor(BuiltinCells(6));
        platform.fileNames = {TempFile("export")};
        platform.answers = {answer};
        editor->btnExportTemplate_MouseUp(0, 0);
        ASSERT_EQ(platform.questions.size(), 1);
        EXPECT_EQ(platform.questions.first().title, "Replace File?");
        const bool replaced = answer == Platform::Answer::Action;
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().startsWith("DNAGedcom|"), replaced);
        EXPECT_EQ(platform.messages.contains("Data template saved"), replaced);
    }
    platform.questions.clear();
    auto editor = Editor(BuiltinCells(6));
    // No file has this name, so no answer is queued and no question may come. The file must exist
    // under the completed name alone.
    platform.fileNames = {TempFile("fresh")};
    editor->btnExportTemplate_MouseUp(0, 0);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(TempFile("fresh.txt")));
    EXPECT_FALSE(QFileInfo::exists(TempFile("fresh")));
}

TEST_F(EditTemplateTest, AnExportedTemplateImportsAsTheSameTemplate) {
    auto editor = Editor(BuiltinCells(0));
    // The second line contains a "~" of its own, which the file cannot tell from a line break.
    editor->Instructions->setPlainText("Step one\nStep two ~ three");
    SetColumn(*editor, "Side", "31");
    // Taken before the export, so that the comparison rests on what the form held and not on what
    // the file says.
    const QStringList exported = Form(*editor);
    const QString path = TempFile("round trip.txt");
    platform.fileNames = {path};
    editor->btnExportTemplate_MouseUp(0, 0);

    platform.messages.clear();
    // The importing editor is opened on another template to show that the file replaces the whole
    // form. Its row index becomes -1, as for a new template, and the imported template is stored
    // at once without a separate save.
    auto importer = Editor(BuiltinCells(6));
    platform.fileNames = {path};
    importer->btnImportTemplate_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Template activated"});
    EXPECT_EQ(platform.fileDialogs.last().title, "Select Import Data Template file");
    EXPECT_FALSE(importer->isVisible());
    EXPECT_EQ(importer->RowIndex, -1);
    EXPECT_EQ(Stored(), QStringList{"Aggregate Download"}) << "the opened template is not stored";
    QStringList expected = exported;
    // "Step two ~ three" comes back as "Step two ", a line break and " three". The rest of the
    // form returns unchanged.
    expected[5] = "Step one\nStep two \n three";
    EXPECT_EQ(StoredCells("Aggregate Download"), expected);
    EXPECT_EQ(Form(*importer), expected);
    EXPECT_EQ(ColumnOf(*importer, "Side"), "31");
    EXPECT_EQ(App::ProviderList.size(), 10) << "known provider and source: nothing made";
    EXPECT_EQ(App::SourceList.size(), 7);
}

TEST_F(EditTemplateTest, AFileOfAnUnknownProviderAndSourceMakesThem) {
    // The short name stands between provider and source here. It is needed when the source has to
    // be created, because the nine cells of a stored template do not carry it.
    const QString path =
        TempFile("new.txt",
                 "Genetic Affairs|LD|LivingDNA|Matches|.csv|Relatives|Open it~Load it|Use Current "
                 "Profile|26:1;27:2;48:5|True");
    platform.fileNames = {path};
    auto editor = Editor();
    editor->btnImportTemplate_MouseUp(0, 0);
    EXPECT_EQ(App::ProviderList.last().Name, "Genetic Affairs");
    EXPECT_EQ(App::SourceList.last().Name, "LivingDNA");
    EXPECT_EQ(App::SourceList.last().ShortName, "LD");
    EXPECT_EQ(editor->SelectProvider->currentText(), "Genetic Affairs");
    // A newly made provider goes to the end of its box, and the form selects it. The new source is
    // likewise last and carries the short name from the file as its item data.
    EXPECT_EQ(editor->SelectProvider->SelectedIndex(), editor->SelectProvider->count() - 1);
    EXPECT_EQ(editor->SelectSource->itemData(editor->SelectSource->count() - 1).toString(), "LD");
    EXPECT_EQ(StoredCells("Matches"),
              (QStringList{"Genetic Affairs", "LivingDNA", "Matches", ".csv", "Relatives",
                           "Open it\nLoad it", "Use Current Profile", "26:1;27:2;48:5", "True"}));
    // The lists in memory are not enough: both new entries must also be in their tables.
    EXPECT_TRUE(App::GetData("SELECT * FROM Providers WHERE ProviderName = 'Genetic Affairs'"));
    EXPECT_TRUE(App::GetData("SELECT * FROM Sources WHERE SourceName = 'LivingDNA'"));
}

// The source that a file brings is offered by every other source list, as
// after a save of the source set-up form.
TEST_F(EditTemplateTest, ASourceThatAFileMadeIsOfferedByTheOtherSourceLists) {
    App::AppLoaded = true;
    window->SetCurrentProfile(App::db->InsertRow("Profiles", {"Name"}, {"Pat"}));
    // Both pages are shown before the import, so the test covers source lists that were in use
    // before the new source existed.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
    window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
    platform.fileNames = {
        TempFile("new.txt",
                 "Genetic Affairs|LD|LivingDNA|Matches|.csv|Relatives|Open it|Use Current "
                 "Profile|26:1;27:2;48:5|True")};
    // The temporary editor is gone when this statement ends, so the checks below see what the
    // import left in the rest of the program.
    Editor()->btnImportTemplate_MouseUp(0, 0);
    ASSERT_EQ(App::SourceList.last().Name, "LivingDNA");
    const ListBox& colours = *window->OptionsPage()->SourceListBox;
    QStringList coloured;
    for (int row = 0; row < colours.RowCount(); ++row) coloured.append(colours.Cell(row, 1));
    EXPECT_TRUE(coloured.contains("LivingDNA")) << coloured.join('|').toStdString();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
    EXPECT_GE(window->DetailedList()->SourceList->findText("LivingDNA"), 0);
    // AppLoaded is shared by the whole test program, so it is set back for the tests that follow.
    App::AppLoaded = false;
}

// The good row names a provider and a source that do not exist yet. If anything were created
// before the row is fully checked, the counts at the end would show it.
TEST_F(EditTemplateTest, ABadTemplateFileIsRefusedBeforeAnythingIsWritten) {
    const QString good =
        "Genetic Affairs|LD|LivingDNA|Matches|.csv|ICWs|Open it|Not Applicable|18:1;19:2|True";
    struct Case {
        QString text;
        QString reason;
    };
    // Each case spoils one thing in a copy of the good row. A "|" within the instructions makes 11
    // fields, a missing short name leaves 9, and "19" without a colon is no pair. The empty
    // description keeps the count at 10, so it is caught by its own check, and the prompt of the
    // data type box is refused as a data type.
    const Case cases[] = {
        {QString(good).replace("Open it", "Open | it"),
         "A template file holds 10 fields separated by \"|\"; this one holds 11."},
        {QString(good).replace("18:1;19:2", "18:1;19"),
         "The column map entry \"19\" is not a key and a column."},
        {QString(good).remove("|LD"),
         "A template file holds 10 fields separated by \"|\"; this one holds 9."},
        {QString(good).replace("|Matches|", "||"), "The template has no description."},
        {QString(good).replace("|ICWs|", "|Select Data Type|"),
         "The data type \"Select Data Type\" is not known."},
    };
    // Taken before the loop and compared after it, for the lists in memory as well as for the
    // stored providers.
    const int providers = App::ProviderList.size();
    const int sources = App::SourceList.size();
    const qint64 storedProviders = App::GetData("SELECT * FROM Providers")->RowCount();
    for (const Case& c : cases) {
        platform.messages.clear();
        platform.explanations.clear();
        // Each case overwrites the same file, since opening it for writing drops the old contents.
        platform.fileNames = {TempFile("bad.txt", c.text.toUtf8())};
        auto editor = Editor();
        editor->btnImportTemplate_MouseUp(0, 0);
        EXPECT_EQ(platform.messages, QStringList{"Invalid template file"}) << c.text.toStdString();
        EXPECT_EQ(platform.explanations, QStringList{c.reason});
        // A refused file closes the window too, unlike a refused save.
        EXPECT_FALSE(editor->isVisible());
    }
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(App::ProviderList.size(), providers);
    EXPECT_EQ(App::SourceList.size(), sources);
    EXPECT_EQ(App::GetData("SELECT * FROM Providers")->RowCount(), storedProviders);

    // A cancelled dialog reads no file.
    platform.messages.clear();
    platform.explanations.clear();
    // With no file name queued the dialog is cancelled. It gives the same message as a bad file,
    // but with an empty explanation, since there was no text to find fault with.
    auto editor = Editor();
    editor->btnImportTemplate_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Invalid template file"});
    EXPECT_EQ(platform.explanations, QStringList{""});
}

TEST_F(EditTemplateTest, UserDefinedHasItsOwnKeyBesideTheSecondaryKey) {
    QStringList cells = BuiltinCells(23);
    // Key 50 appears twice, first with column 3 and then with 5, and key 53 belongs to "User
    // Defined". The joined map follows the rows of the list and not the text read in: 50:5 moves
    // ahead of 27:2, and the overwritten 50:3 is gone.
    cells[7] = "26:1;27:2;50:3;53:4;50:5";
    auto editor = Editor(cells);
    EXPECT_EQ(ColumnOf(*editor, "Secondary Key"), "5") << "a later pair wins";
    EXPECT_EQ(ColumnOf(*editor, "User Defined"), "4");
    EXPECT_EQ(editor->JoinColumns(), "26:1;50:5;27:2;53:4");
}

// Follows a typed column along the whole way: from the list into the stored map, from there into
// the import fields, and from a line of the file into the Relatives table.
TEST_F(EditTemplateTest, AUserDefinedColumnReachesTheStoredRelative) {
    auto editor = Editor();
    Choose(*editor, "FTDNA", ".csv", "Relatives", "Use Current Profile", "DNAGedcom");
    editor->DataDesc->setText("My relatives");
    editor->Instructions->setPlainText("Download the match list.");
    SetColumn(*editor, "Primary Key", "1");
    SetColumn(*editor, "Relative Name", "2");
    SetColumn(*editor, "Secondary Key", "3");
    SetColumn(*editor, "User Defined", "4");
    editor->btnSave_MouseUp(0, 0);
    // Stops here if the save failed, because the steps below read the stored template. The
    // messages are printed to show which check refused it.
    ASSERT_EQ(StoredCells("My relatives").value(7), "26:1;50:3;27:2;53:4")
        << platform.messages.join(" | ").toStdString();

    App::db->Execute("INSERT INTO Profiles (Name, Profile_Order) VALUES ('Ann', 1)");
    auto profile = std::make_shared<Profile>();
    // Matches the profile row inserted just above, which is expected to get the first id.
    profile->Id = 1;
    const DataTemplate saved(
        App::GetData("SELECT * FROM Templates WHERE Description = ?", {"My relatives"}));
    // The line is passed with "~" between its fields. By the stored map, field 1 is the primary
    // key, field 2 the name, field 3 the secondary key and field 4 the user-defined text.
    Relative relative =
        RelativeImport::FormatRelative("K1~Bob Lee~K1b~met at the reunion",
                                       ImportFields::FromTemplate(saved, profile, App::Options));
    ASSERT_EQ(relative.ErrorMsg, "");
    EXPECT_EQ(relative.SecondaryKey, "K1b");
    const qint64 id = relative.AddRelativeToDatabase(false, profile->Id);
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        App::GetData("SELECT UserDefined FROM Relatives WHERE Id = ?", {id})->Text("UserDefined"),
        "met at the reunion");
}

}  // namespace

// The window is modal, so its ways out are Close, the close box and Escape;
// each asks about any text typed into the form, a column typed into the list
// among them, and a No keeps the window and the text.
TEST_F(EditTemplateTest, EveryWayOutWithTypedTextAsksAndANoKeepsIt) {
    enum class Way { CloseButton, CloseBox, Escape };
    // Takes the three ways out through one call, so the loops below expect the same behaviour of
    // each. Escape is sent to the description field, as it would arrive while the user is typing.
    const auto leave = [](EditTemplate& editor, Way way) {
        switch (way) {
            case Way::CloseButton: editor.btnClose_MouseUp(0, 0); break;
            case Way::CloseBox: editor.close(); break;
            case Way::Escape: TypedTexts::Escape(editor.DataDesc); break;
        }
    };
    // Counts the widgets that can be typed into on a throwaway editor. Just the number is kept,
    // because the widgets are destroyed with that editor at the end of the statement. The lower
    // bound prevents the loop from passing with next to nothing to test.
    const int typedCount = int(TypedTexts::Find(Editor(BuiltinCells(0)).get()).size());
    ASSERT_GE(typedCount, 3) << "description, instructions and test line at least";
    for (const Way way : {Way::CloseButton, Way::CloseBox, Way::Escape}) {
        {
            // Filling the form from a template must not count as typing, so an untouched editor
            // closes without a question.
            auto untouched = Editor(BuiltinCells(0));
            platform.questions.clear();
            leave(*untouched, way);
            EXPECT_TRUE(platform.questions.isEmpty());
            EXPECT_FALSE(untouched->isVisible());
        }
        // The typed widgets, then the column cell (-1).
        for (int typed = -1; typed < typedCount; ++typed)
            for (const Platform::Answer answer :
                 {Platform::Answer::Alternate, Platform::Answer::Action}) {
                // Every combination needs its own editor, because a Yes closes it and earlier
                // typing would itself bring up the question.
                auto editor = Editor(BuiltinCells(0));
                QString name = "column cell";
                // Reads the typed text back later, after the attempt to leave. The widget is
                // captured by value because that variable ends with its block, while the editor
                // captured by reference lives to the end of the loop pass.
                std::function<QString()> text;
                if (typed < 0) {
                    const QModelIndex cell = editor->DataList->Model().index(0, 1);
                    ASSERT_TRUE(TypedTexts::TypeInCell(*editor->DataList, cell, "9"));
                    text = [&] { return editor->DataList->Cell(0, 1); };
                } else {
                    QWidget* widget = TypedTexts::Find(editor.get()).at(typed);
                    name = TypedTexts::Name(widget);
                    TypedTexts::Type(widget, "9");
                    text = [widget] { return TypedTexts::Text(widget); };
                }
                SCOPED_TRACE((name + " way " + QString::number(int(way))).toStdString());
                const QString typedText = text();
                // Makes sure that the typing arrived; otherwise a missing question would be blamed
                // on the way out.
                ASSERT_TRUE(typedText.endsWith('9'));
                // Cleared after the typing, so that the count below covers the attempt to leave
                // alone.
                platform.questions.clear();
                platform.answers = {answer};
                leave(*editor, way);
                ASSERT_EQ(platform.questions.size(), 1);
                EXPECT_EQ(platform.questions.first().message,
                          "The template has changed.  Do you want to close without saving?");
                const bool kept = answer == Platform::Answer::Alternate;
                EXPECT_EQ(editor->isVisible(), kept);
                // After a No the text must be as typed, not put back to the template's. After a
                // Yes there is nothing left to compare.
                if (kept) {
                    EXPECT_EQ(text(), typedText);
                }
            }
    }
}

TEST_F(EditTemplateTest, SavingOrImportingClosesWithoutAskingAgain) {
    // A save that succeeds closes the window itself, and the stored changes no longer count as
    // unsaved.
    auto saved = Editor(BuiltinCells(0));
    saved->Instructions->setPlainText("Typed and saved");
    saved->btnSave_MouseUp(0, 0);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_FALSE(saved->isVisible());

    // Importing a file replaces the form: it asks first, and a No reads no file.
    auto importer = Editor(BuiltinCells(6));
    importer->DataDesc->setText("Typed, not saved");
    // The question comes before the file dialog, so a No must leave the list of dialogs empty.
    platform.answers = {Platform::Answer::Alternate};
    importer->btnImportTemplate_MouseUp(0, 0);
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_TRUE(platform.fileDialogs.isEmpty());
    EXPECT_TRUE(importer->isVisible());
    EXPECT_EQ(importer->DataDesc->text(), "Typed, not saved");
}

TEST_F(EditTemplateTest, ACancelledExportKeepsTypedTextOnANo) {
    auto editor = Editor(BuiltinCells(6));
    editor->DataDesc->setText("Typed, not saved");
    // Here the order is the reverse of an import: the file dialog comes first and is cancelled,
    // then closing the window asks about the unsaved text. The No keeps the window open, whereas
    // an export from an untouched form closes it.
    platform.answers = {Platform::Answer::Alternate};
    editor->btnExportTemplate_MouseUp(0, 0);
    EXPECT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->DataDesc->text(), "Typed, not saved");
}
