/*
 * Shows the data import templates as one list, stored ones together with the built-in ones not yet
 * stored, beside a panel that switches between basic and advanced options. A row's tag tells the
 * two kinds apart: a stored row carries its positive database Id, a built-in row its negated index
 * in BuiltinTemplates. Menu actions change the Templates table and then call UpdateTemplateList,
 * which rebuilds the rows, their order and the import menu from the table. Tags and row numbers
 * are therefore out of date after each action.
 */
#include "import/ui/DataTemplateContainer.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <memory>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/BuiltinTemplates.h"
#include "import/TemplateRows.h"
#include "import/ui/BasicTemplate.h"
#include "import/ui/EditTemplate.h"
#include "import/ui/SourceSetup.h"
#include "import/ui/TemplateControls.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/Windows.h"

namespace {

// The two panels fill this width: 494 pixels, a gap of one, then 545.
constexpr int kDesignWidth = 1040;
constexpr int kDesignHeight = 570;
const QColor kPanelFill{236, 236, 236};

QLabel* Caption(QWidget* parent, const QString& text, const QRect& place, bool bold, bool italic) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    return label;
}

}  // namespace

// BasicBox receives a page that is still being built and only keeps the reference;
// BuiltinTemplates is filled at the end by Event_Open. The list itself stays empty until
// UpdateTemplateList is called.
DataTemplateContainer::DataTemplateContainer(QWidget* parent)
    : QWidget(parent),
      TemplateList(new ListBox),
      BasicBox(new BasicTemplate(*this)),
      AdvancedBox(new SourceSetup(*this)) {
    setObjectName("DataTemplates");
    setFont(Fonts::Georgia());
    resize(kDesignWidth, kDesignHeight);
    TemplateControls::Panel(this, {0, 0, 494, 570}, kPanelFill);
    TemplateControls::Panel(this, {495, 0, 545, 570}, kPanelFill);
    BasicBox->setParent(this);
    BasicBox->setGeometry(5, 5, 484, 560);
    AdvancedBox->setParent(this);
    AdvancedBox->setGeometry(5, 5, 484, 560);
    AdvancedBox->hide();
    BuildList();
    Event_Open();
}

void DataTemplateContainer::BuildList() {
    Caption(this, "Import Data Templates", {500, 8, 535, 22}, true, false);
    Caption(this, "Right click on list for Options", {500, 30, 535, 20}, false, true);
    TemplateList->setParent(this);
    TemplateList->setObjectName("TemplateList");
    TemplateList->setGeometry(505, 55, 525, 505);
    TemplateList->setFont(Fonts::Georgia());
    TemplateList->SetColumnCount(TemplateRows::kFieldCount);
    TemplateList->SetHeadings({"Menu Item", "Data Source", "Description"});
    TemplateList->verticalHeader()->setDefaultSectionSize(22);
    // A long description takes a second line rather than losing its end.
    TemplateList->setWordWrap(true);
    TemplateList->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TemplateList->horizontalHeader()->setStretchLastSection(true);
    TemplateList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TemplateList->SetMultipleSelection(true);
    TemplateList->SetColumnShares({22, 22});
    // The remaining fields are hidden rather than left out, because OpenEditTemplate and
    // IsOwnTemplate read the complete template back from the cells.
    for (int column = 3; column < TemplateRows::kFieldCount; ++column)
        TemplateList->setColumnHidden(column, true);
    // Grey marks a built-in template that is not stored, black a stored one. Zero counts as
    // built-in, being the tag of index 0.
    TemplateList->RowTextColor = [this](int row) {
        return TemplateList->RowTag(row).toLongLong() <= 0 ? App::ColorGrey : App::ColorBlack;
    };
    // After the list's own sort by the first column, ties are ordered too.
    connect(TemplateList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) {
                if (column == 0) SortTemplates();
            });
    TemplateList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TemplateList, &QWidget::customContextMenuRequested, this,
            &DataTemplateContainer::ShowContextualMenu);
}

void DataTemplateContainer::Event_Open() {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    BuiltinTemplates.clear();
    // Before the scope operator the name cannot mean the member list, so Rows comes from the
    // included built-in templates and is appended to the member.
    BuiltinTemplates.append(BuiltinTemplates::Rows());
}

void DataTemplateContainer::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QWidget::resizeEvent(event);
}

// Stored templates go in first, because AddBuiltinTemplates leaves out each built-in whose
// description has been noted by then. If the query gives no result, the built-in rows are still
// listed.
void DataTemplateContainer::UpdateTemplateList() {
    TemplateList->DeleteAllRows();
    m_storedDescriptions.clear();
    if (std::optional<RowSet> stored = App::GetData("Select * from Templates")) {
        for (; !stored->AfterLastRow(); stored->MoveToNextRow()) AddSavedTemplates(*stored);
    }
    for (int index = 0; index < BuiltinTemplates.size(); ++index)
        AddBuiltinTemplates(BuiltinTemplates.at(index), index);
    TemplateList->SetSortedColumn(0);
    SortTemplates();
    MainLink::Current().AddImportMenu();
}

void DataTemplateContainer::AddSavedTemplates(const RowSet& row) {
    // The order of the cells must be that of the fields in a built-in row, since both kinds share
    // the columns and IsOwnTemplate compares them as joined text.
    const int listRow = TemplateList->AddRow(
        {row.Text("Provider"), row.Text("DataSource"), row.Text("Description"),
         row.Text("InputType"), row.Text("DatabaseTable"), row.Text("Instructions"),
         row.Text("ProfileLocation"), row.Text("InputColumns"),
         Globals::BooleanToString(row.Boolean("HasHeaderRow"))});
    TemplateList->SetRowTag(listRow, row.Integer("Id"));
    m_storedDescriptions.insert(row.Text("Description"));
}

void DataTemplateContainer::AddBuiltinTemplates(const QString& row, qint64 index) {
    const QStringList fields = row.split('|');
    // A field containing the separator would also change the count, so such a row is reported and
    // left out.
    if (fields.size() != TemplateRows::kFieldCount) {
        Globals::ShowMsg("Invalid Template");
        return;
    }
    // The description identifies a template: a stored one hides the built-in of the same
    // description, even if its other fields differ.
    if (m_storedDescriptions.contains(fields.at(2))) return;
    const int listRow = TemplateList->AddRow(fields);
    // Index 5 becomes -5 and index 0 stays 0, so no built-in tag can be mistaken for a positive
    // Id.
    TemplateList->SetRowTag(listRow, -index);
}

void DataTemplateContainer::SortTemplates() {
    const Qt::SortOrder order = TemplateList->SortDirection();
    // Stable sorts from the last key to the first order by all three.
    for (int column : {2, 1, 0})
        TemplateList->Model().Sort(column, order, TemplateList->CompareCells);
}

// Row -1 opens the editor for a new template. It passes the range check even with an empty list,
// and the loop below then leaves the cells empty.
void DataTemplateContainer::OpenEditTemplate(qint64 row) {
    if (row > TemplateList->RowCount() - 1) return;
    RowIndex = row;
    Globals::ShutDown(App::EditTemplateWindow);
    QStringList cells;
    for (int column = 0; row >= 0 && column < TemplateRows::kFieldCount; ++column)
        cells.append(TemplateList->Cell(int(row), column));
    auto editor =
        std::make_unique<EditTemplate>(row, cells, float(Main::Instance().ResizeRatio), window());
    App::EditTemplateWindow = editor.get();
    // The lines after this one rely on the call returning only when the editor is closed: they
    // clear the shared pointer before the editor is destroyed, so that it never points to a
    // deleted window.
    Globals::ShowWindow(editor.get());
    App::EditTemplateWindow = nullptr;
    editor.reset();
    // The list is refilled whether or not the editor changed something.
    UpdateTemplateList();
}

bool DataTemplateContainer::HasValidSelection() const {
    const int row = TemplateList->ListIndex();
    return row >= 0 && row < TemplateList->RowCount();
}

// The texts serve as keys too: TemplateList_ContextualMenuAction compares them literally, so a
// caption must be changed in both places. A dash stands for a separator.
QStringList DataTemplateContainer::TemplateList_ConstructContextualMenu() const {
    const bool valid = HasValidSelection();
    QStringList items{"Add New Template"};
    if (valid)
        items << "Edit Selected Template"
              << "-";
    // isHidden tells whether the box itself was hidden, whereas visibility would also depend on
    // the page being on screen.
    items << (BasicBox->isHidden() ? "Show Basic Template Options"
                                   : "Show Advanced Template Options");
    items << "-"
          << "Activate All Templates";
    if (valid)
        items << "Activate Selected Template"
              << "-"
              << "Remove All Templates"
              << "Remove Selected Templates";
    return items;
}

void DataTemplateContainer::ShowContextualMenu(const QPoint& at) {
    QMenu menu(this);
    for (const QString& item : TemplateList_ConstructContextualMenu()) {
        if (item == "-")
            menu.addSeparator();
        else
            menu.addAction(item);
    }
    // The position arrives in the coordinates of the list's viewport. Leaving the menu without a
    // choice gives null and does nothing.
    if (const QAction* chosen = menu.exec(TemplateList->viewport()->mapToGlobal(at)))
        TemplateList_ContextualMenuAction(chosen->text());
}

void DataTemplateContainer::TemplateList_ContextualMenuAction(const QString& item) {
    if (item == "Show Advanced Template Options") {
        BasicBox->hide();
        AdvancedBox->show();
    } else if (item == "Show Basic Template Options") {
        BasicBox->show();
        AdvancedBox->hide();
    } else if (item == "Add New Template") {
        OpenEditTemplate(-1);
    } else if (item == "Edit Selected Template") {
        // The selection is tested again because this method can be called without the menu having
        // been built.
        if (HasValidSelection()) OpenEditTemplate(TemplateList->ListIndex());
    } else if (item == "Activate Selected Template") {
        ActivateSelectedTemplate();
    } else if (item == "Activate All Templates") {
        ActivateAllTemplates();
    } else if (item == "Remove All Templates") {
        RemoveAllTemplates();
    } else if (item == "Remove Selected Templates") {
        RemoveSelectedTemplates();
    }
}

void DataTemplateContainer::ActivateSelectedTemplate() {
    if (!HasValidSelection()) return;
    // Only a built-in row that is not stored has something to activate: a
    // stored row's tag is its Id, no built-in index.
    const qint64 tag = TemplateList->RowTag(TemplateList->ListIndex()).toLongLong();
    // Tag -3 activates the built-in at index 3, while tag 12 is a stored row and is passed over.
    // No question about replacing is needed, as a built-in row is listed only while no stored
    // template has its description.
    if (tag <= 0 && -tag < BuiltinTemplates.size())
        Globals::AddTemplateToDatabase(BuiltinTemplates.at(int(-tag)));
    UpdateTemplateList();
}

bool DataTemplateContainer::MayReplaceTemplates() {
    return Globals::YesNo("Replace Existing Templates?",
                          "Do you want to replace data import templates named the same as the "
                          "ones selected?",
                          "If yes, all templates of the same description will be replaced with "
                          "the ones selected.");
}

// Common path of "Activate All Templates" and the basic panel. The question about replacing
// belongs to the callers and must come first. The list is refilled even when storing fails, and
// the result tells the caller whether to announce success.
bool DataTemplateContainer::ActivateTemplates(const QStringList& rows) {
    Globals::SetWaitCursor();
    const bool stored = Globals::AddTemplatesToDatabase(rows);
    UpdateTemplateList();
    Globals::SetPointerCursor();
    return stored;
}

// Asked only when a stored template that the user made or edited under a
// built-in description would be replaced by the shipped one.
void DataTemplateContainer::ActivateAllTemplates() {
    qsizetype changed = 0;
    try {
        // Counting reads the database and can throw. Without a count it is unknown whether the
        // user's own work would be replaced, so nothing is activated then.
        changed = TemplateRows::ChangedByRows(BuiltinTemplates);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("ActivateAllTemplates", error, false);
        return;
    }
    if (changed > 0 && !MayReplaceTemplates()) return;
    if (ActivateTemplates(BuiltinTemplates))
        Globals::ShowMsg("Templates added.  Use Import Data in Top Menu to import data.");
}

void DataTemplateContainer::RemoveAllTemplates() {
    if (!Globals::YesNo("Remove Active Templates?",
                        "Do you want to remove all active existing data import templates?",
                        "If yes, all templates will be deactivated and those not supported by "
                        "the app will be permanently removed."))
        return;
    // After the refill the built-in templates reappear in grey, since no stored description hides
    // them any more; the others are gone.
    App::dbExecute("Delete from Templates");
    UpdateTemplateList();
}

// A row is the user's own if it differs in at least one field from each built-in template. Each
// built-in goes through Parse and ToRow first, so that the comparison uses the form ToRow writes
// rather than the raw text. One that cannot be parsed matches nothing.
bool DataTemplateContainer::IsOwnTemplate(int row) const {
    QStringList cells;
    for (int column = 0; column < TemplateRows::kFieldCount; ++column)
        cells.append(TemplateList->Cell(row, column));
    const QString shown = cells.join('|');
    return std::none_of(BuiltinTemplates.cbegin(), BuiltinTemplates.cend(),
                        [&shown](const QString& builtin) {
                            const std::optional<DataTemplate> data = TemplateRows::Parse(builtin);
                            return data && TemplateRows::ToRow(*data) == shown;
                        });
}

void DataTemplateContainer::RemoveSelectedTemplates() {
    if (!HasValidSelection()) return;
    QVector<qint64> ids;
    bool own = false;
    // Covers the whole multiple selection, not just the current row. Selected tags 12, -3 and 15
    // give the Ids 12 and 15, because a built-in row has nothing stored to remove. One own
    // template among them is enough for the question, which is asked once for the whole selection.
    for (int row = 0; row < TemplateList->RowCount(); ++row) {
        const qint64 tag = TemplateList->RowTag(row).toLongLong();
        if (!TemplateList->Selected(row) || tag <= 0) continue;
        ids.append(tag);
        own = own || IsOwnTemplate(row);
    }
    // A built-in template as shipped comes back with "Activate Selected Template".
    if (own && !Globals::YesNo("Remove Templates?",
                               "Do you want to remove the selected data import templates?",
                               "Templates that you made or edited are permanently removed."))
        return;
    // Deletes by the collected Ids, so the rows shown in the list play no part any more. With no
    // Ids only the refill remains.
    for (qint64 id : ids) App::dbExecute("DELETE FROM Templates WHERE Id = ?", {id});
    UpdateTemplateList();
}
