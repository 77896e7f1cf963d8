#pragma once

#include <QStringList>

#include "records/DataTemplate.h"
#include "ui/AskingDialog.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomCheckBox;
class CustomComboBox;
class CustomTextField;
class ListBox;
class QPlainTextEdit;
struct TemplateFile;

// "Add/Edit/Import Data Templates": builds one data-import template (source,
// input type, data type, profile location, menu, description, instructions,
// header row and the column of each import field), tests it on a sample line,
// saves it, and reads or writes it as a template file.
class EditTemplate : public AskingDialog {
    Q_OBJECT

public:
    // listRowIndex: the template list row to edit, -1 for a new template;
    // listRow: that row's nine cells. mainRatio: the main window's scale,
    // which scales the opening size.
    EditTemplate(qint64 listRowIndex, const QStringList& listRow, float mainRatio,
                 QWidget* parent = nullptr);

    // Offers also the fields whose second data type is the chosen one.
    bool ans = false;
    // The template list row that the form was loaded from; -1 for none.
    qint64 RowIndex = -1;
    bool isDataLoaded = false;

    CustomComboBox* const SelectSource;
    CustomComboBox* const SelectInputType;
    CustomComboBox* const SelectTable;
    CustomComboBox* const SelectProfileLocation;
    CustomComboBox* const SelectProvider;
    CustomTextField* const DataDesc;
    QPlainTextEdit* const Instructions;
    CustomCheckBox* const HasHeaderRow;
    ListBox* const DataList;
    CustomTextField* const TestLine;
    CustomButton* const btnTest;
    CustomButton* const btnExportTemplate;
    CustomButton* const btnImportTemplate;
    CustomButton* const btnSave;
    CustomButton* const btnClose;

    void btnTest_MouseUp(int x, int y);
    void TestLine_TextChange();
    bool DataList_CellClick(int row, int column);
    void btnClose_MouseUp(int x, int y);
    void btnImportTemplate_MouseUp(int x, int y);
    void btnExportTemplate_MouseUp(int x, int y);
    void btnSave_MouseUp(int x, int y);
    void SelectProfileLocation_Change();
    void SelectTable_Change();
    void SelectSource_Change();
    void SelectInputType_Change();
    void SelectProvider_Change();
    void PopulateDataListbox();
    void GetTemplateParms();
    QString JoinColumns() const;
    void DisplayColSettings();
    void SaveTemplate();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool MayClose() const override;

private:
    void BuildLeftPanel();
    void BuildRightPanel();
    void Event_Open(float mainRatio);
    void FillChoices();
    void ConnectHandlers();
    bool SourceIncludesRelativeData() const;
    // Puts the columns of a column map into the rows of the fields it names.
    void ShowColumnMap(const QString& map);
    // Why the form may not be saved; empty when it may.
    QString SaveProblem() const;
    DataTemplate FormTemplate() const;
    TemplateFile FormFile() const;
    void TakeFile(const TemplateFile& file);
    // Everything the user can type or choose in the form, to tell an unsaved edit.
    QStringList FormTexts() const;

    QStringList m_savedTexts;

    QStringList m_listRow;
    qint64 m_listRowIndex;
    ProportionalResizer ResizeMyControls1;
};
