/*
 * Lays out and runs the form of the template editor: the panels, five choice boxes and the list of
 * import fields that depends on them. The constructor makes the controls, connects the handlers
 * and ends with Event_Open, which fills the boxes, loads the row to edit and keeps the form's
 * texts as the baseline for unsaved changes. The choice handlers call PopulateDataListbox, which
 * rebuilds the field rows once no box stands on its prompt. They share ans, which widens the
 * choice of fields, and RowIndex, which decides whether the stored column map is laid over the new
 * rows.
 */
#include "import/ui/EditTemplate.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/App.h"
#include "import/ColumnMap.h"
#include "import/TemplateRows.h"
#include "import/ui/TemplateControls.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

using TemplateControls::Button;
using TemplateControls::Panel;

// The panels fill this size exactly: 448 and 552 across make 1000, 210 and 360 down the left side
// make 570. The controls are placed in the same measure, so a change here means moving them too.
constexpr int kDesignWidth = 1000;
constexpr int kDesignHeight = 570;
const QColor kPanelTint{193, 227, 217};

// The lines end in \r, which Note turns into \n before showing the text.
const char* const kIntroduction =
    " To create a data import template, select: \r"
    "\r"
    "  - a data source (the company that processed/compared DNA base pairs)\r"
    "  - the input type (a .csv file or copied/pasted from the Chrome browser)\r"
    "  - the data type (the TSK table to be updated)\r"
    "  - the Profile key location (current profile or contained within the data file)\r"
    "  - the Menu name under Import Data where the template can be found\r"
    "\r"
    " Then:\r"
    "\r"
    "  - give the template a unique description\r"
    "  - provide instructions on how to find and import the data\r"
    "  - identify in what column to find each piece of data to import";

// The prompt rows of the five choice boxes.
const QString kSelectSource = "Select Source";
const QString kSelectInputType = "Input Type";
const QString kSelectDataType = "Select Data Type";
const QString kSelectProfileLocation = "Select Profile Location";
const QString kSelectProvider = "Select Import Menu to Use";

CustomComboBox* Choice(QWidget* parent, const QRect& place, const QString& tip) {
    auto* box = new CustomComboBox(parent);
    box->setGeometry(place);
    box->setToolTip(tip);
    return box;
}

CustomTextField* TextField(QWidget* parent, const QRect& place, const QString& hint,
                           const QString& help) {
    auto* field = new CustomTextField(parent);
    field->setGeometry(place);
    field->setPlaceholderText(hint);
    field->SetHelp(help);
    return field;
}

// A read-only italic text on the tinted panels.
QTextEdit* Note(QWidget* parent, const QRect& place, const QString& text) {
    auto* note = new QTextEdit(parent);
    note->setGeometry(place);
    note->setReadOnly(true);
    note->setFrameShape(QFrame::NoFrame);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    QPalette tint = note->palette();
    tint.setColor(QPalette::Base, kPanelTint);
    note->setPalette(tint);
    note->setPlainText(QString(text).replace('\r', '\n'));
    return note;
}

// Clears "ans" for the menus whose segment files carry no relative fields.
bool IsWithoutRelativeData(const QString& provider) {
    return provider.compare("529andYou", Qt::CaseInsensitive) == 0 ||
           provider.compare("DNAGedcom", Qt::CaseInsensitive) == 0;
}

}  // namespace

// The controls are const pointers, so they have to be made in this initialiser list, with the
// dialog as their parent. The panels follow in the body and so stand above these controls until
// they are lowered.
EditTemplate::EditTemplate(qint64 listRowIndex, const QStringList& listRow, float mainRatio,
                           QWidget* parent)
    : AskingDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      SelectSource(Choice(this, {10, 223, 140, 22}, {})),
      SelectInputType(Choice(this, {160, 223, 110, 22}, "Input Type")),
      SelectTable(Choice(this, {279, 223, 155, 22}, {})),
      SelectProfileLocation(Choice(this, {10, 253, 216, 22}, {})),
      SelectProvider(Choice(this, {234, 254, 202, 22},
                            "Select the main menu item to find this import template")),
      DataDesc(TextField(this, {10, 282, 427, 22}, "Unique Data Template Menu Description",
                         "Enter a unique description of the data import.  Duplicates are not "
                         "allowed in the database.")),
      Instructions(new QPlainTextEdit(this)),
      HasHeaderRow(new CustomCheckBox("Import data has a Header Row", this)),
      DataList(new ListBox(this)),
      TestLine(TextField(this, {456, 510, 455, 22}, "Paste a line to test",
                         "Enter a line from the source file to test if the columns are defined "
                         "correctly")),
      btnTest(Button(this, {916, 510, 76, 22}, "Test",
                     "Format the test line data and place into associated template fields for "
                     "verification")),
      btnExportTemplate(Button(this, {456, 537, 102, 22}, "Export",
                               "Export a text file with the selected template definition")),
      btnImportTemplate(
          Button(this, {564, 537, 102, 22}, "Import", "Imports a template from a file.")),
      btnSave(Button(this, {835, 537, 76, 22}, "Save", "Save Template")),
      btnClose(Button(this, {916, 537, 76, 22}, "Close", "Close window")),
      m_listRow(listRow),
      m_listRowIndex(listRowIndex) {
    setObjectName("EditTemplate");
    setWindowTitle("Add/Edit/Import Data Templates");
    setFont(Fonts::Georgia());
    setMinimumSize(64, 64);
    resize(kDesignWidth, kDesignHeight);
    // Event_Open has to come last: it scales and fills what the build steps have made, and the
    // handlers are connected before it so that they are in place while the choices are loaded.
    BuildLeftPanel();
    BuildRightPanel();
    ConnectHandlers();
    Event_Open(mainRatio);
}

void EditTemplate::BuildLeftPanel() {
    RectangleShape* upper = Panel(this, {0, 0, 448, 210}, kPanelTint);
    RectangleShape* lower = Panel(this, {0, 210, 448, 360}, Qt::white);
    Note(this, {5, 5, 438, 200}, kIntroduction)->setObjectName("Label6");
    auto* caption = new QLabel("Enter Import Instructions", this);
    caption->setGeometry(20, 311, 427, 20);
    caption->setAlignment(Qt::AlignCenter);
    Fonts::SetOwnBold(caption, true);
    Instructions->setGeometry(10, 332, 427, 209);
    Instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HasHeaderRow->setGeometry(108, 542, 231, 20);
    HasHeaderRow->SetHelp("Check this if input file has a header row");
    // Both panels were made after the input controls and would cover them, so they go to the
    // bottom of the stack. They meet at y = 210 without overlapping, so their own order does not
    // matter.
    lower->lower();
    upper->lower();
}

void EditTemplate::BuildRightPanel() {
    RectangleShape* tinted = Panel(this, {448, 0, 552, 64}, kPanelTint);
    RectangleShape* white = Panel(this, {448, 0, 552, 570}, Qt::white);
    Note(this, {457, 9, 535, 49},
         "Click on the column next to each data item and provide the column # where it can be "
         "found in the input data.  To test the template, paste one data line into the test box "
         "and click the Test button.  Test values will be shown next to each data item for "
         "verification.")
        ->setObjectName("TextArea1");
    // Here the order matters: white spans the full height, including the top 64 pixels of tinted.
    // Each lower() puts a panel at the very bottom, so white has to go last; the other way round
    // it would hide the tint.
    tinted->lower();
    white->lower();

    DataList->setObjectName("DataList");
    DataList->setGeometry(456, 66, 536, 438);
    DataList->setToolTip("Click on cell to set Column # of Imported data");
    DataList->SetColumnCount(3);
    DataList->SetHeadings({"Data Item", "Column", "Test Value"});
    DataList->SetColumnEditable(1, true);
    DataList->SetColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    DataList->verticalHeader()->setDefaultSectionSize(22);
    DataList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DataList->horizontalHeader()->setStretchLastSection(true);
    DataList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The shares are for the first two columns; the third stretches over what is left.
    DataList->SetColumnShares({28, 11});
}

void EditTemplate::ConnectHandlers() {
    connect(SelectSource, &CustomComboBox::Change, this, &EditTemplate::SelectSource_Change);
    connect(SelectInputType, &CustomComboBox::Change, this, &EditTemplate::SelectInputType_Change);
    connect(SelectTable, &CustomComboBox::Change, this, &EditTemplate::SelectTable_Change);
    connect(SelectProfileLocation, &CustomComboBox::Change, this,
            &EditTemplate::SelectProfileLocation_Change);
    connect(SelectProvider, &CustomComboBox::Change, this, &EditTemplate::SelectProvider_Change);
    connect(TestLine, &QLineEdit::textChanged, this, &EditTemplate::TestLine_TextChange);
    connect(DataList, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { DataList_CellClick(index.row(), index.column()); });
    connect(btnTest, &CustomButton::MouseUp, this, &EditTemplate::btnTest_MouseUp);
    connect(btnExportTemplate, &CustomButton::MouseUp, this,
            &EditTemplate::btnExportTemplate_MouseUp);
    connect(btnImportTemplate, &CustomButton::MouseUp, this,
            &EditTemplate::btnImportTemplate_MouseUp);
    connect(btnSave, &CustomButton::MouseUp, this, &EditTemplate::btnSave_MouseUp);
    connect(btnClose, &CustomButton::MouseUp, this, &EditTemplate::btnClose_MouseUp);
}

void EditTemplate::Event_Open(float mainRatio) {
    // Init gets the design size while the controls still stand at their design places, so it runs
    // before PlaceWindow applies the opening scale.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, mainRatio, {kDesignWidth, kDesignHeight});
    FillChoices();
    SelectSource->setFocus();
    // The combined source stands first; whether a source's segment files carry
    // relative fields is taken again when a source is chosen.
    ans = !App::SourceList.isEmpty() && App::SourceList.first().IncludeRelativeData;
    GetTemplateParms();
    // Taken last, when the form is filled, for MayClose to compare with. Taken earlier, the loaded
    // texts themselves would count as an unsaved edit.
    m_savedTexts = FormTexts();
}

void EditTemplate::FillChoices() {
    // The prompt takes the place of source 0, so a row number equals the index in SourceList: with
    // three sources the rows are the prompt, source 1 and source 2. The item data set below relies
    // on this.
    QStringList sources{kSelectSource};
    for (int index = 1; index < App::SourceList.size(); ++index)
        sources.append(App::SourceList.at(index).Name);
    SelectSource->SetRows(sources);
    for (int index = 1; index < App::SourceList.size(); ++index)
        SelectSource->setItemData(index, App::SourceList.at(index).ShortName);
    SelectInputType->SetRows(QStringList{kSelectInputType} + TemplateRows::InputTypes());
    // The boxes open one after another: the source enables the input type, that the data type, and
    // that the profile location.
    SelectInputType->setEnabled(false);
    SelectTable->SetRows(QStringList{kSelectDataType} + TemplateRows::DataTypes());
    SelectTable->setEnabled(false);
    SelectProfileLocation->SetRows(QStringList{kSelectProfileLocation} +
                                   TemplateRows::ProfileLocations());
    SelectProfileLocation->setEnabled(false);
    QStringList providers{kSelectProvider};
    for (const Providers& provider : App::ProviderList) providers.append(provider.Name);
    SelectProvider->SetRows(providers);
}

void EditTemplate::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    AskingDialog::resizeEvent(event);
}

void EditTemplate::btnClose_MouseUp(int, int) { close(); }

void EditTemplate::SelectSource_Change() {
    if (SelectSource->SelectedIndex() == 0) {
        SelectSource->setFocus();
        return;
    }
    // Both sides have to agree: a source with relative data under the menu "dnagedcom" gives true
    // && !true, so false. It is set before the list is rebuilt, because PopulateDataListbox
    // filters by it.
    ans = SourceIncludesRelativeData() && !IsWithoutRelativeData(SelectProvider->currentText());
    PopulateDataListbox();
    SelectInputType->setEnabled(true);
}

bool EditTemplate::SourceIncludesRelativeData() const {
    for (const Sources& source : App::SourceList) {
        if (source.Name.compare(SelectSource->currentText(), Qt::CaseInsensitive) == 0)
            return source.IncludeRelativeData;
    }
    // A name that SourceList lacks keeps the present value.
    return ans;
}

void EditTemplate::SelectInputType_Change() {
    PopulateDataListbox();
    SelectTable->setEnabled(true);
}

void EditTemplate::SelectTable_Change() {
    // Switched on for every data type and off again for the three below; without this the box
    // would stay off after a move from "ICWs" to another type.
    SelectProfileLocation->setEnabled(true);
    const QString table = SelectTable->currentText();
    for (const char* fixed : {"Ahnentafel", "Triangulations", "ICWs"}) {
        if (table.compare(fixed, Qt::CaseInsensitive) != 0) continue;
        // The box has to leave its prompt, or PopulateDataListbox would return early and list no
        // fields for these types.
        SelectProfileLocation->SelectRowWithText("Not Applicable");
        SelectProfileLocation->setEnabled(false);
        break;
    }
    PopulateDataListbox();
}

void EditTemplate::SelectProfileLocation_Change() { PopulateDataListbox(); }

void EditTemplate::SelectProvider_Change() {
    // This only clears ans; setting it again is left to SelectSource_Change.
    if (IsWithoutRelativeData(SelectProvider->currentText())) ans = false;
    PopulateDataListbox();
}

// Rebuilds the field rows from App::ImportItems for the present choices. The list is emptied
// first, so the columns shown afterwards come from DisplayColSettings, which lays the edited row's
// stored map over the new rows; for a new template they start out blank.
void EditTemplate::PopulateDataListbox() {
    for (const CustomComboBox* box :
         {SelectTable, SelectProvider, SelectSource, SelectInputType, SelectProfileLocation}) {
        if (box->SelectedIndex() == 0) return;
    }
    DataList->setEnabled(true);
    DataList->DeleteAllRows();
    const QString table = SelectTable->currentText();
    const bool currentProfile = SelectProfileLocation->currentText().compare(
                                    "Use Current Profile", Qt::CaseInsensitive) == 0;
    for (const ImportItem& item : App::ImportItems) {
        // An item with only Record2 equal to "ICWs" is listed for that data type when ans is true
        // and left out when it is false.
        const bool ofType = item.Record.compare(table, Qt::CaseInsensitive) == 0 ||
                            (ans && item.Record2.compare(table, Qt::CaseInsensitive) == 0);
        const bool ofSource =
            item.Source.isEmpty() ||
            item.Source.compare(SelectSource->currentText(), Qt::CaseInsensitive) == 0;
        // These fields are dropped when the current profile is used: an item "Start2" would go
        // while "Start" stays.
        const bool otherPerson =
            item.Name.endsWith('2') || item.Name.compare("Profile Key", Qt::CaseInsensitive) == 0;
        if (!ofType || !ofSource || (currentProfile && otherPerson)) continue;
        const int row = DataList->AddRow({item.Name, {}, {}});
        // Row numbers change with the filter above, so the column map is matched by this key and
        // not by position.
        DataList->SetRowTag(row, item.Key);
    }
    DisplayColSettings();
}

void EditTemplate::DisplayColSettings() {
    // Negative for a new template and after TakeFile, when m_listRow must not supply the columns.
    if (RowIndex < 0) return;
    const QString map = m_listRow.value(7);
    ShowColumnMap(map);
    if (!map.isEmpty() && DataList->RowCount() > 0) DataList->SetListIndex(0);
    DataList->setEnabled(true);
}

void EditTemplate::ShowColumnMap(const QString& map) {
    for (const ColumnMap::Pair& pair : ColumnMap::Pairs(map)) {
        for (int row = 0; row < DataList->RowCount(); ++row) {
            // The keys of a map are text, so the tag is compared as text: the key 12 with column 3
            // puts "3" into the row tagged 12. A key without a row, such as a field filtered out,
            // is passed over.
            if (QString::number(DataList->RowTag(row).toLongLong()) != pair.key) continue;
            DataList->SetCell(row, 1, pair.column);
            break;
        }
    }
}

QString EditTemplate::JoinColumns() const {
    QVector<ColumnMap::Pair> pairs;
    // The reverse of ShowColumnMap, over the listed rows only: tags 4, 5 and 6 with the columns
    // "1", blank and "3" give two pairs, 4 with 1 and 6 with 3.
    for (int row = 0; row < DataList->RowCount(); ++row) {
        const QString column = DataList->Cell(row, 1);
        if (ColumnMap::NamesColumn(column))
            pairs.append({QString::number(DataList->RowTag(row).toLongLong()), column});
    }
    return ColumnMap::Join(pairs);
}

bool EditTemplate::DataList_CellClick(int row, int column) {
    // Only the Column cells open for editing; the result tells whether one did.
    if (column != 1 || row < 0 || row >= DataList->RowCount()) return false;
    DataList->EditCell(row, column);
    return true;
}
