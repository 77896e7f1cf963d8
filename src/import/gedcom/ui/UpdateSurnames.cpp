/*
 * Shows the standard surnames with their alternate spellings and lets the user edit, add, delete
 * and export them. Three copies of the data are kept in step: the Surnames table, the dictionary
 * App::MySurnames, and the list, whose rows draw on m_groups, a copy of the dictionary's groups. A
 * cell edit or a deletion goes to the table first and then to the dictionary; a refused or failed
 * edit is undone by refilling the list from the dictionary. An edit begins in the click handler,
 * which notes the old texts, and ends in the cell action, which needs them to find the stored row.
 */
#include "import/gedcom/ui/UpdateSurnames.h"

#include <QHeaderView>
#include <QLabel>
#include <utility>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/RecordAccess.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "import/CsvExport.h"
#include "import/ImportThread.h"
#include "import/gedcom/SurnameSpellings.h"
#include "import/ui/TemplateControls.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Main.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// Layout numbers in this code refer to this window size, which the resizer also takes as its base.
constexpr int kDesignWidth = 700;
constexpr int kDesignHeight = 462;
constexpr int kRowHeight = 25;

const QString kDeleteEntry = "Delete Entry";
const QString kDeleteAllEntries = "Delete All Entries";
const QString kExportCSV = "Export Displayed Data to .csv file";

QLabel* Caption(QWidget* parent) {
    auto* label = new QLabel("Update Alternate Surname Spelling", parent);
    label->setObjectName("Label2");
    label->setGeometry(188, 11, 299, 20);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::Georgia());
    Fonts::SetOwnBold(label, true);
    return label;
}

RectangleShape* Background(QWidget* parent) {
    RectangleShape* background = TemplateControls::Panel(
        parent, {0, 0, kDesignWidth, kDesignHeight + 1}, {0xEC, 0xEC, 0xEC});
    background->setObjectName("Rectangle2");
    // The second edge colour is set to the first, so that the panel's edge has one colour all
    // round.
    background->SetBottomRightColor(background->TopLeftColor());
    return background;
}

CustomTextField* SurnameField(QWidget* parent) {
    auto* field = new CustomTextField(parent);
    field->setObjectName("NewSurname");
    field->setGeometry(12, 430, 175, 22);
    field->setPlaceholderText("Enter Surname");
    return field;
}

// Wraps the shared button maker to give the button an object name as well.
CustomButton* Button(QWidget* parent, const QString& name, const QRect& place,
                     const QString& caption, const QString& help) {
    CustomButton* button = TemplateControls::Button(parent, place, caption, help);
    button->setObjectName(name);
    return button;
}

// Rebuilds the dictionary from the stored table; a failed read is reported and
// keeps the dictionary as it was.
void RebuildDictionary() {
    try {
        App::LoadMySurnames();
    } catch (const DatabaseError& error) {
        Globals::ShowDatabaseError(error);
    }
}

// Brings the dictionary up to the stored table after a row's change; a failed
// read is reported and keeps the dictionary as it was.
void FollowStoredRow(const QStringList& replaced, const QString& standard = {},
                     const QString& spellings = {}) {
    // The names in replaced are those whose entries give way. With the default arguments there is
    // no new standard surname, which is how a deletion is passed on.
    try {
        App::UpdateMySurnameRow(replaced, standard, spellings);
    } catch (const DatabaseError& error) {
        Globals::ShowDatabaseError(error);
    }
}

bool SameStandard(const QString& a, const QString& b) {
    // Folding both sides matches the way the stored rows are looked up, so two names equal here,
    // such as "Øster" and "ØSTER", also share their rows in the table.
    return Globals::CaseFold(a) == Globals::CaseFold(b);
}

}  // namespace

// The handlers are connected before Event_Open fills the list, and BuildList comes before both,
// since rows added by key need the row builder it sets.
UpdateSurnames::UpdateSurnames(float mainRatio, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Rectangle2(Background(this)),
      Label2(Caption(this)),
      SurnameList(new ListBox(this)),
      NewSurname(SurnameField(this)),
      btnAdd(Button(this, "btnAdd", {190, 430, 56, 22}, "Add", {})),
      btnClose(Button(this, "btnClose", {608, 430, 80, 22}, "Close",
                      "Close surname comparison window")) {
    setObjectName("UpdateSurnames");
    setWindowTitle("Update Alternate Surname Spellings");
    setMinimumSize(64, 64);
    resize(kDesignWidth, kDesignHeight);
    BuildList();
    ConnectHandlers();
    Event_Open(mainRatio);
}

void UpdateSurnames::BuildList() {
    SurnameList->setObjectName("SurnameList");
    SurnameList->setGeometry(5, 32, 690, 394);
    SurnameList->setFont(Fonts::Georgia());
    SurnameList->SetColumnCount(2);
    SurnameList->SetHeadings(
        {"Standard Surname",
         "Click below to enter alternate spellings or right click for options."});
    // Just the first column has a share; the last section stretches over what is left.
    SurnameList->SetColumnShares({25});
    SurnameList->horizontalHeader()->setStretchLastSection(true);
    SurnameList->verticalHeader()->setDefaultSectionSize(kRowHeight);
    SurnameList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SurnameList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only a click opens an editor, so that every edit starts in CellClick.
    SurnameList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SurnameList->SetColumnEditable(0, true);
    SurnameList->SetColumnEditable(1, true);
    SurnameList->setContextMenuPolicy(Qt::CustomContextMenu);
    // A row is added with a key alone and its texts are made from the group at that index of
    // m_groups. A key is therefore valid only as long as m_groups keeps its order and length.
    SurnameList->Model().SetRowBuilder([this](qint64 key) {
        const SurnameDictionary::Group& group = m_groups.at(key);
        return QStringList{group.standard, group.names.join(", ")};
    });
    SurnameList->CompareRows = [this](int row1, int row2, int column) {
        return SurnameList_CompareRows(row1, row2, column);
    };
}

std::optional<int> UpdateSurnames::SurnameList_CompareRows(int row1, int row2, int column) const {
    const qint64 key1 = SurnameList->Model().RowKey(row1);
    const qint64 key2 = SurnameList->Model().RowKey(row2);
    // Comparing keyed rows through m_groups spares building their texts for a sort. The second
    // column, and rows with a negative key, give no answer here and leave the comparison to the
    // list.
    if (column != 0 || key1 < 0 || key2 < 0) return std::nullopt;
    return SurnameList->CompareCells(m_groups.at(key1).standard, m_groups.at(key2).standard);
}

void UpdateSurnames::ConnectHandlers() {
    SurnameList->CellClick = [this](int row, int column) {
        return SurnameList_CellClick(row, column);
    };
    connect(SurnameList, &ListBox::CellAction, this, &UpdateSurnames::SurnameList_CellAction);
    connect(SurnameList, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(SurnameList, SurnameList_ConstructContextualMenu(at),
                                 SurnameList->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) SurnameList_ContextualMenuAction(chosen);
    });
    connect(NewSurname, &CustomTextField::KeyUp, this, &UpdateSurnames::NewSurname_KeyUp);
    connect(btnAdd, &CustomButton::MouseUp, this, &UpdateSurnames::btnAdd_MouseUp);
    connect(btnClose, &CustomButton::MouseUp, this, &UpdateSurnames::btnClose_MouseUp);
}

// The resizer is set up before the window is placed, since resizeEvent relies on it.
void UpdateSurnames::Event_Open(float mainRatio) {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, mainRatio, {kDesignWidth, kDesignHeight});
    LoadMySurnames();
}

void UpdateSurnames::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QDialog::resizeEvent(event);
}

void UpdateSurnames::LoadMySurnames() {
    // Without a current profile the list is left untouched.
    if (!Globals::CurrentProfileId()) return;
    SurnameList->DeleteAllRows();
    // The old rows are removed before m_groups is replaced, because their keys index the old
    // groups. The new keys are simply 0 to size - 1, and sorting moves the rows while the keys
    // stay with them.
    m_groups = App::MySurnames.groups();
    for (qsizetype key = 0; key < m_groups.size(); ++key) SurnameList->Model().AddKeyedRow(key);
    SurnameList->SetSortedColumn(0);
    SurnameList->Sort();
}

// Gives -1 when no row matches. With matches in rows 3 and 7 the result is 3, or 7 when last is
// set, in which case the whole list is searched.
int UpdateSurnames::RowOfStandard(const QString& standard, bool last) const {
    int found = -1;
    for (int row = 0; row < SurnameList->RowCount(); ++row) {
        if (!SameStandard(SurnameList->Cell(row, 0), standard)) continue;
        found = row;
        if (!last) break;
    }
    return found;
}

bool UpdateSurnames::IsStandardOfOtherRow(const QString& standard, int row) const {
    for (int other = 0; other < SurnameList->RowCount(); ++other) {
        // The row itself is left out, so changing just the letter case of its own surname, "Olsen"
        // to "OLSEN", is not taken for a duplicate.
        if (other != row && SameStandard(SurnameList->Cell(other, 0), standard)) return true;
    }
    return false;
}

// Editing

bool UpdateSurnames::SurnameList_CellClick(int row, int column) {
    if (row < 0 || row >= SurnameList->RowCount() || column < 0 || column > 1) return false;
    // Opening this editor first commits any other one, whose commit still
    // needs its own start.
    SurnameList->EditCell(row, column);
    // Notes the standard surname as well as the clicked cell's text: after an edit of the first
    // column the old surname is gone from the list, yet the stored row has to be found by it.
    m_editStart = {row, column, SurnameList->Cell(row, 0), SurnameList->Cell(row, column)};
    return true;
}

void UpdateSurnames::SurnameList_CellAction(int row, int column) {
    if (row < 0 || row >= SurnameList->RowCount()) return;
    // Takes the start and clears it in one step, so that it serves a single commit and can't be
    // mistaken for the start of a later one.
    const EditStart start = std::exchange(m_editStart, {});
    // An edit that ends with the text it began with writes nothing.
    if (start.row == row && start.column == column && SurnameList->Cell(row, column) == start.text)
        return;
    // After "Olsen" is changed to "Olson" the cell already reads "Olson", so the former name comes
    // from the noted start. When the start belongs to another row, the cell's present text has to
    // do.
    const QString former = start.row == row ? start.standard : SurnameList->Cell(row, 0);
    const QString standard = Globals::NoDoubleQuote(SurnameList->Cell(row, 0)).trimmed();
    if (standard.isEmpty()) {
        DropEdit(row);
        return;
    }
    // This test must come before the store: StoreRow deletes the other rows of both names, so
    // taking over another row's surname would wipe out that row and its spellings.
    if (column == 0 && IsStandardOfOtherRow(standard, row)) {
        Globals::ShowMsg(standard + " is already a standard surname.");
        DropEdit(row);
        return;
    }
    // Typing "olson, Olsen,, Olsen" gives "Olsen, olson": empty parts and repeats go and the rest
    // is sorted. It runs for edits of either column, since the whole row is stored.
    const QString spellings = SurnameSpellings::SpellingList(SurnameList->Cell(row, 1));
    try {
        SurnameSpellings::StoreRow(former, standard, spellings);
    } catch (const DatabaseError& error) {
        Globals::ShowDatabaseError(error);
        DropEdit(row);
        return;
    }
    // Puts the cleaned texts in place of the typed ones, so the list shows what was stored.
    SurnameList->SetCell(row, 0, standard);
    SurnameList->SetCell(row, 1, spellings);
    // Both names are given as replaced, because the store has merged the rows of the two into one.
    FollowStoredRow({former, standard}, standard, spellings);
}

void UpdateSurnames::DropEdit(int row) {
    // The dictionary hasn't taken in the refused edit, so refilling from it brings back the former
    // texts. The refill also sorts anew, and the scroll returns to the same position in the list.
    LoadMySurnames();
    SurnameList->ScrollToRow(row);
}

// Adding

void UpdateSurnames::NewSurname_KeyUp(const QString& key) {
    // Quotes are removed as soon as the quote key is released; other keys leave the text, and with
    // it the cursor, alone.
    if (key == App::Quotes()) NewSurname->setText(Globals::NoDoubleQuote(NewSurname->text()));
}

void UpdateSurnames::btnAdd_MouseUp(int, int) {
    const QString typed = NewSurname->text();
    if (typed.isEmpty()) return;
    const QString cleaned = Globals::FixSurname(typed);
    const QString standard = Globals::ToStdSurname(typed);
    // A text of which FixSurname leaves nothing is not saved; the list is still refilled and the
    // field cleared.
    if (!cleaned.isEmpty()) {
        // The search uses the standard form, so a spelling that leads to a listed standard surname
        // counts as listed. The field then keeps its text for correction.
        const int listed = RowOfStandard(standard);
        if (listed >= 0) {
            SurnameList->ScrollToRow(listed);
            Globals::ShowMsg(cleaned + " surname already listed");
            return;
        }
        Globals::SaveMySurname(standard, cleaned);
    }
    // The refill gives the rows new positions, so the row to scroll to is looked up afterwards,
    // this time the last match.
    LoadMySurnames();
    SurnameList->ScrollToRow(RowOfStandard(standard, true));
    NewSurname->clear();
}

// Context menu

QStringList UpdateSurnames::SurnameList_ConstructContextualMenu(const QPoint& at) const {
    // An empty menu is the answer when no row is selected or the click fell outside the cells.
    if (SurnameList->ListIndex() < 0 || !SurnameList->indexAt(at).isValid()) return {};
    return {kDeleteEntry, kDeleteAllEntries, kExportCSV};
}

void UpdateSurnames::SurnameList_ContextualMenuAction(const QString& item) {
    // The chosen entry applies to the selected row; the selection is read again here because the
    // menu was open in between.
    const int row = SurnameList->ListIndex();
    if (row < 0) return;
    if (item == kDeleteEntry)
        DeleteEntry(row);
    else if (item == kDeleteAllEntries)
        DeleteAllEntries();
    else if (item == kExportCSV)
        Globals::ExportCSV(ListBoxExport(*SurnameList), "SurnameList");
}

void UpdateSurnames::DeleteEntry(int row) {
    // The name is read first, as the cell is gone once the row is removed. The table comes before
    // the list, so a database error leaves the row on show.
    const QString standard = SurnameList->Cell(row, 0);
    try {
        SurnameSpellings::DeleteRows(standard);
    } catch (const DatabaseError& error) {
        Globals::ShowDatabaseError(error);
        return;
    }
    // m_groups keeps the deleted row's group: taking it out would shift the indexes that the
    // remaining rows hold as keys.
    SurnameList->RemoveRow(row);
    FollowStoredRow({standard});
}

// The list and the dictionary follow the table, so that the next saved name
// cannot write the deleted ones back.
void UpdateSurnames::DeleteAllEntries() {
    if (!Globals::YesNo("Delete All Surnames?", "Do you want to delete all of the listed surnames?",
                        "These will be repopulated when a gedcom is loaded."))
        return;
    App::dbExecute("Delete from Surnames");
    // The dictionary is read again before the list, because the list is filled from the dictionary
    // and not from the table.
    RebuildDictionary();
    LoadMySurnames();
}

void UpdateSurnames::btnClose_MouseUp(int, int) { close(); }

namespace AncestorPage {

void btnUpdateSurnames_MouseUp(QWidget* parent) {
    if (!Globals::CurrentProfileId()) {
        Globals::ShowMsg("Add Profile first");
        return;
    }
    if (ImportThread::isImportRunning()) return;
    // The window is a local object, shown until it closes. App::SurnameWindow gives other code
    // access to it for that time and is cleared before the object goes.
    UpdateSurnames window(float(Main::Instance().ResizeRatio), parent);
    App::SurnameWindow = &window;
    Globals::ShowWindow(&window);
    App::SurnameWindow = nullptr;
}

}  // namespace AncestorPage
