// The tables sub-page's three panels and the sidebar's source colours: their
// controls, places and connections.
#include <QHeaderView>
#include <QLabel>

#include "options/ui/OptionsContainer.h"
#include "options/ui/OptionsControls.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"

namespace {

using OptionsControls::Place;

// Gives a list the settings the lists here have in common. The number of shares sets the number of
// columns, so a caller passes one share per column, 0 for a column it hides; each set passed here
// adds up to 100, as in 15 + 40 + 45. Callers run this first and then change what differs, such as
// headings or editable columns.
void SetUpList(ListBox& list, const QString& name, const QList<int>& shares, int rowHeight) {
    list.setObjectName(name);
    list.setFont(Fonts::Georgia());
    list.SetColumnCount(int(shares.size()));
    list.SetColumnShares(shares);
    list.verticalHeader()->setDefaultSectionSize(rowHeight);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.setDragEnabled(false);
}

void SetUpField(CustomTextField& field, const QString& name, const QString& hint,
                const QString& help) {
    field.setObjectName(name);
    field.setFont(Fonts::Georgia());
    field.setPlaceholderText(hint);
    field.SetHelp(help);
}

// The label's font can only be read in place, so a copy is changed and set back, which keeps its
// family and size.
void SetItalic(QLabel& label) {
    QFont italic = label.font();
    italic.setItalic(true);
    label.setFont(italic);
}

void SetUnderlined(QLabel& label) {
    QFont underlined = label.font();
    underlined.setUnderline(true);
    label.setFont(underlined);
}

}  // namespace

// Places are the design's, less the sidebar's width.
void OptionsContainer::BuildTablesPage(QWidget* page) {
    // The panels stand side by side: the first is 319 wide, so the second starts at 319; 319 + 270
    // puts the third at 589, and it ends at 1038. Changing one width means moving every control in
    // the panels to its right.
    BuildFalsePositivePanel(page);
    BuildGroupPanel(page);
    BuildAncestryPanel(page);
}

void OptionsContainer::BuildFalsePositivePanel(QWidget* page) {
    Place(Rectangle13, page, {0, 0, 319, 570});
    Place(Label29, page, {35, 12, 249, 20});
    SetUpList(*FalsePositiveList, "FalsePositiveList", {15, 40, 45}, 25);
    FalsePositiveList->SetHeadings({"Chr", "Start", "Stop"});
    Place(FalsePositiveList, page, {9, 37, 300, 498});
    SetUpField(*fpChr, "fpChr", "Chr", "Enter Chr for False Positive Segment");
    // Each control of the entry row starts 5 after the one before it ends: 13 + 50 + 5 = 68, 68 +
    // 75 + 5 = 148 and 148 + 75 + 5 = 228.
    Place(fpChr, page, {13, 540, 50, 20});
    SetUpField(*fpStart, "fpStart", "Start Point", "Enter Start point for False Positive Segment");
    Place(fpStart, page, {68, 540, 75, 20});
    SetUpField(*fpEnd, "fpEnd", "End Point", "Enter End point for False Positive Segment");
    fpEnd->setAlignment(Qt::AlignCenter);
    Place(fpEnd, page, {148, 540, 75, 20});
    Place(fpAdd, page, {228, 539, 76, 22});
}

void OptionsContainer::BuildGroupPanel(QWidget* page) {
    Place(Rectangle14, page, {319, 0, 270, 570});
    Place(Label30, page, {339, 12, 230, 20});
    // The fourth column holds the stored colour of the row's group, hidden.
    SetUpList(*GroupListBox, "GroupListBox", {5, 80, 15, 0}, 25);
    GroupListBox->setColumnHidden(3, true);
    GroupListBox->horizontalHeader()->hide();
    GroupListBox->setToolTip("Select Group to Display");
    GroupListBox->SetColumnEditable(1, true);
    GroupListBox->SetColumnAlignment(2, Qt::AlignCenter);
    GroupListBox->BoldSelectedRow = true;
    Place(GroupListBox, page, {328, 36, 250, 498});
    SetUpField(*grpName, "grpName", "Group Name", "Enter Group Name to Add");
    grpName->setAlignment(Qt::AlignCenter);
    Place(grpName, page, {332, 540, 163, 20});
    Place(grpAdd, page, {507, 539, 62, 22});
}

void OptionsContainer::BuildAncestryPanel(QWidget* page) {
    Place(Rectangle15, page, {589, 0, 449, 570});
    SetUnderlined(*Label31);
    Place(Label31, page, {609, 10, 399, 20});
    SetItalic(*Label32);
    Place(Label32, page, {598, 30, 440, 20});
    // The sorted Side column's heading has room beside its sort arrow.
    SetUpList(*AncestryList, "AncestryList", {49, 11, 10, 15, 15}, 25);
    AncestryList->SetHeadings({"Group", "Side", "Chr", "Start", "End"});
    // Replaces the single selection that SetUpList chose, so it has to come after that call.
    AncestryList->SetMultipleSelection(true);
    AncestryList->SetColumnEditable(1, true);
    Place(AncestryList, page, {598, 52, 431, 480});
    Place(AncestryAdd, page, {684, 539, 257, 22});
}

void OptionsContainer::BuildSourceColors() {
    // These two controls are placed on the container itself, not on the tables page, so
    // BuildTablesPage does not build them.
    Place(Label19, this, {5, 132, 188, 25});
    // The third column holds the source's stored colour text, hidden.
    SetUpList(*SourceListBox, "SourceListBox", {8, 92, 0}, 22);
    // The swatch painting and the colour picker read this column by its index, so the order here
    // must match the SourceCell values: swatch 0, name 1, stored colour 2.
    SourceListBox->setColumnHidden(2, true);
    SourceListBox->horizontalHeader()->hide();
    SourceListBox->setToolTip("Select Source to Change Color");
    SourceListBox->BoldSelectedRow = true;
    Place(SourceListBox, this, {5, 157, 192, 133});
}

// The source list is connected here too, although it is built apart from the three panels.
void OptionsContainer::ConnectTables() {
    ConnectFalsePositives();
    ConnectGroups();
    ConnectAncestry();
    ConnectSourceColors();
}
