/*
 * Moves one template between the form, the database and a template file, and tries it on a sample
 * line. GetTemplateParms loads the form from the list row; FormTemplate reads the form back for
 * saving, exporting and the check for unsaved edits. The save button runs SaveProblem first and
 * closes the window only after SaveTemplate went through. An import goes the other way: TakeFile
 * puts the file's template into the form, and SaveTemplate then stores what the form holds.
 */
#include <QPlainTextEdit>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/ColumnMap.h"
#include "import/CsvExport.h"
#include "import/ProviderRows.h"
#include "import/TemplateFile.h"
#include "import/TemplateRows.h"
#include "import/TemplateTestLine.h"
#include "import/ui/EditTemplate.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

// Template texts write each line break of the instructions as "~".
QString TildesAsLineBreaks(QString text) { return text.replace('~', '\n'); }

// Chooses the prompt row first, then the row with the text, so that a text
// that no row has leaves the prompt chosen.
void ChooseFromPrompt(CustomComboBox* box, const QString& text) {
    box->setCurrentIndex(0);
    box->SelectRowWithText(text);
}

// Whether a field without a column keeps the template from being saved.
bool IsRequired(qint64 key, QString& name) {
    for (const ImportItem& item : App::ImportItems) {
        if (item.Key != key || !item.Required) continue;
        name = item.Name;
        return true;
    }
    return false;
}

}  // namespace

void EditTemplate::GetTemplateParms() {
    // Set before the choices, so that a rebuild of the field list during loading already finds the
    // stored column map. Cell 7, the map, is left to DisplayColSettings, which runs once the
    // choices are made.
    RowIndex = m_listRowIndex;
    if (RowIndex < 0 || m_listRow.size() < TemplateRows::kFieldCount) return;
    SelectSource->SelectRowWithText(m_listRow.at(1));
    SelectInputType->SelectRowWithText(m_listRow.at(3));
    SelectTable->SelectRowWithText(m_listRow.at(4));
    SelectProfileLocation->SelectRowWithText(m_listRow.at(6));
    SelectProvider->SelectRowWithText(m_listRow.at(0));
    DataDesc->setText(m_listRow.at(2));
    Instructions->setPlainText(TildesAsLineBreaks(m_listRow.at(5)));
    HasHeaderRow->setChecked(Globals::StringToBoolean(m_listRow.at(8)));
    DisplayColSettings();
    isDataLoaded = true;
}

// Gives the first problem found, so the user gets one message at a time. Columns are checked for
// the listed rows only: a required field that the present choices keep out of the list does not
// hold up saving.
QString EditTemplate::SaveProblem() const {
    if (SelectProvider->SelectedIndex() == 0) return "Please select Provider";
    if (SelectSource->SelectedIndex() == 0) return "Please select Source";
    if (SelectInputType->SelectedIndex() == 0) return "Please select Input Type";
    if (SelectTable->SelectedIndex() == 0) return "Please select Data Type";
    if (SelectProfileLocation->SelectedIndex() == 0) return "Please select Profile Location";
    if (DataDesc->text().trimmed().isEmpty()) return "Please enter Template Description";
    if (Instructions->toPlainText().trimmed().isEmpty())
        return "Please enter Template Instructions";
    for (int row = 0; row < DataList->RowCount(); ++row) {
        if (ColumnMap::NamesColumn(DataList->Cell(row, 1))) continue;
        QString name;
        if (IsRequired(DataList->RowTag(row).toLongLong(), name))
            return "Please enter a column # for " + name;
    }
    return {};
}

void EditTemplate::btnSave_MouseUp(int, int) {
    const QString problem = SaveProblem();
    if (!problem.isEmpty()) {
        Globals::ShowMsg(problem);
        return;
    }
    try {
        SaveTemplate();
    } catch (const DatabaseError& error) {
        // The window stays open with the form as typed, so the user can try again.
        Globals::myDatabaseException("Save Template", error, false);
        return;
    }
    CloseAgreed();
}

QStringList EditTemplate::FormTexts() const {
    const DataTemplate data = FormTemplate();
    // The test line counts too, so typing one is enough to bring up the question on closing.
    return {data.Provider,        data.DataSource,    data.Description,
            data.InputType,       data.DatabaseTable, data.Instructions,
            data.ProfileLocation, data.InputColumns,  data.HasHeaderRow ? "1" : "0",
            TestLine->text()};
}

bool EditTemplate::MayClose() const {
    return FormTexts() == m_savedTexts ||
           Globals::YesNo("Template Changed",
                          "The template has changed.  Do you want to close without saving?");
}

// Takes the form as it stands, prompt texts included: with no menu chosen, Provider is "Select
// Import Menu to Use". That is why btnSave_MouseUp runs SaveProblem before it stores anything.
DataTemplate EditTemplate::FormTemplate() const {
    DataTemplate data;
    data.Provider = SelectProvider->currentText();
    data.DataSource = SelectSource->currentText();
    data.Description = DataDesc->text();
    data.InputType = SelectInputType->currentText();
    data.DatabaseTable = SelectTable->currentText();
    data.Instructions = Instructions->toPlainText();
    data.ProfileLocation = SelectProfileLocation->currentText();
    data.InputColumns = JoinColumns();
    data.HasHeaderRow = HasHeaderRow->isChecked();
    return data;
}

void EditTemplate::SaveTemplate() {
    TemplateRows::Store(FormTemplate(), TemplateRows::SameDescription::IgnoringCase);
    Globals::ShowMsg("Template activated");
}

void EditTemplate::TestLine_TextChange() { btnTest->setEnabled(!TestLine->text().isEmpty()); }

void EditTemplate::btnTest_MouseUp(int, int) {
    // The line is rewritten for the source before the check for emptiness, so a line that the
    // rewrite leaves empty is reported too.
    TestLine->setText(TemplateTestLine::Rewrite(TestLine->text(), SelectSource->currentText()));
    if (TestLine->text().isEmpty()) {
        Globals::ShowMsg("Test line is empty");
        return;
    }
    const QStringList fields = TemplateTestLine::Fields(TestLine->text());
    for (int row = 0; row < DataList->RowCount(); ++row) {
        const std::optional<QString> field =
            TemplateTestLine::FieldOf(fields, DataList->Cell(row, 1));
        if (field) DataList->SetCell(row, 2, *field);
    }
}

TemplateFile EditTemplate::FormFile() const {
    TemplateFile file;
    const int source = SelectSource->SelectedIndex();
    // Row 0 is the prompt and has no short name; FillChoices and TakeFile give the source rows
    // theirs as item data.
    if (source > 0) file.ShortName = SelectSource->itemData(source).toString();
    file.Template = FormTemplate();
    return file;
}

// The window stays shown under the file dialog, so that a cancelled export
// can keep typed text that was not saved.
void EditTemplate::btnExportTemplate_MouseUp(int, int) {
    const TemplateFile file = FormFile();
    // Copied before the file dialog, so the text is on the clipboard even if no file gets written.
    Globals::ToClipboard(file.ClipboardText());
    if (!App::WriteTextFile(TemplateFile::SuggestedFileName(file.Template.Description),
                            "Save Import Data Template", App::textType, file.FileText())) {
        close();
        return;
    }
    Globals::ToClipboard(file.ClipboardText());
    Globals::ShowMsg("Data template saved");
    CloseAgreed();
}

// The file's template replaces the form, so unsaved edits are asked about first.
void EditTemplate::btnImportTemplate_MouseUp(int, int) {
    if (!MayClose()) return;
    hide();
    const QString text = App::ReadTextFile("Select Import Data Template file");
    const TemplateFileReading reading = ReadTemplateFile(text);
    if (!reading.file) {
        Globals::ShowMsg("Invalid template file", text.isEmpty() ? QString() : reading.problem);
        CloseAgreed();
        return;
    }
    TakeFile(*reading.file);
    try {
        SaveTemplate();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Import Template", error, false);
    }
    // Closes after a failure as well: the window is hidden by now, and MayClose has already
    // settled the unsaved edits.
    CloseAgreed();
}

void EditTemplate::TakeFile(const TemplateFile& file) {
    const DataTemplate& data = file.Template;
    // Cuts the form off from the list row it was opened on; otherwise DisplayColSettings would lay
    // that row's column map over the imported template's fields.
    RowIndex = -1;
    ChooseFromPrompt(SelectProvider, data.Provider);
    // Still on the prompt means that no row has this menu, so it is added and then chosen as the
    // last row: with five rows before, count() is 6 and index 5 is taken.
    if (SelectProvider->SelectedIndex() == 0) {
        ProviderRows::AddProvider(data.Provider);
        SelectProvider->addItem(data.Provider);
        SelectProvider->setCurrentIndex(SelectProvider->count() - 1);
    }
    ChooseFromPrompt(SelectSource, data.DataSource);
    if (SelectSource->SelectedIndex() == 0) {
        TemplateFiles::AddSource(data.DataSource, file.ShortName);
        SelectSource->addItem(data.DataSource, file.ShortName);
        SelectSource->setCurrentIndex(SelectSource->count() - 1);
    }
    DataDesc->setText(data.Description);
    ChooseFromPrompt(SelectInputType, data.InputType);
    ChooseFromPrompt(SelectTable, data.DatabaseTable);
    Instructions->setPlainText(TildesAsLineBreaks(data.Instructions));
    ChooseFromPrompt(SelectProfileLocation, data.ProfileLocation);
    // Comes after the choices because it only fills rows that are there, and PopulateDataListbox
    // makes them with blank columns. SaveTemplate later reads the columns back from these rows
    // through JoinColumns.
    ShowColumnMap(data.InputColumns);
    HasHeaderRow->setChecked(data.HasHeaderRow);
}
