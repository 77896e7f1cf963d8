/*
 * Lists one relative's stored tree in an editable list and writes it back. LoadListBox reads the
 * table into m_persons and gives the list only keys, which are positions in that vector; cell
 * texts are built from them on demand. While a row keeps its key, sorting, numbering and saving
 * use the loaded person, and afterwards they fall back to the cells. An edit passes from EditText,
 * which notes the starting text, to RelativeListBox_CellAction, which stores one field, while
 * SaveAhnentafel writes all the rows. Keys mean nothing without the vector they were made for, so
 * rows and m_persons must be replaced together.
 */
#include "ancestors/ui/AhnentafelContainer.h"

#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QSet>
#include <algorithm>
#include <mutex>

#include "ancestors/RelativeTree.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "common/Sides.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "records/Ahnentafel.h"
#include "records/WriterSession.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/ScalingFrame.h"

namespace {

// The unscaled size of the page. The widget, its frame and the resizer all start from this pair,
// so they must stay in step for the scaling to keep its proportions.
constexpr int kDesignWidth = 1020;
constexpr int kDesignHeight = 513;

// Gives the rows in view the height of their wrapped text. Only they are
// measured, as they come into view: measuring every row of a tree of tens of
// thousands of persons after each load took seconds. The rows are fitted once
// the events of a change are handled: a load, a view's rows, an edit, a
// column's width, a scroll.
void FitRowsInViewToText(ListBox& list) {
    // One fit for the changes of one turn of the event loop.
    auto* const fit = new QTimer(&list);
    fit->setSingleShot(true);
    fit->setInterval(0);
    // The list is both the timer's parent and the context of the connection, so the captured
    // reference cannot outlive it.
    QObject::connect(fit, &QTimer::timeout, &list, [&list] {
        const int bottom = list.viewport()->height();
        const int rows = list.model()->rowCount();
        // rowAt gives -1 when no row lies at the top edge, as in an empty list; the scan then
        // starts at row 0 and ends at once if there are no rows.
        for (int row = std::max(list.rowAt(0), 0); row < rows; ++row) {
            if (list.isRowHidden(row)) continue;
            // The position is asked anew after each resize, so rows that have just grown push the
            // later ones down and the scan stops sooner.
            if (list.rowViewportPosition(row) >= bottom) break;
            list.resizeRowToContents(row);
        }
    });
    // Starting a timer that is already waiting only restarts it: a load that adds 500 rows and
    // then sorts them still ends in one fit.
    const auto later = [fit] { fit->start(); };
    QAbstractItemModel* const model = list.model();
    QObject::connect(model, &QAbstractItemModel::modelReset, &list, later);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &list, later);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &list, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &list, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &list, later);
    QObject::connect(list.horizontalHeader(), &QHeaderView::sectionResized, &list, later);
    QObject::connect(list.verticalScrollBar(), &QScrollBar::valueChanged, &list, later);
}

// The Ahnentafel column that an edit of each list column stores.
const QHash<int, QString> kEditedColumns = {
    {AhnentafelContainer::kName, "Name"},      {AhnentafelContainer::kSurname, "Surname"},
    {AhnentafelContainer::kBorn, "BirthYear"}, {AhnentafelContainer::kBirthPlace, "BirthPlace"},
    {AhnentafelContainer::kDied, "DeathYear"}, {AhnentafelContainer::kDeathPlace, "DeathPlace"},
    {AhnentafelContainer::kGroup, "GrpName"},
};

// An unknown year, stored as 0 or less, shows as an empty cell: 1850 gives "1850", 0 gives "".
QString YearText(qint64 year) { return year > 0 ? QString::number(year) : QString(); }

}  // namespace

AhnentafelContainer::AhnentafelContainer(RelativeContainer& page, QWidget* parent)
    : QWidget(parent),
      RelativeListBox(new ListBox),
      m_page(page),
      AhnentafelBox(new ScalingFrame(this)) {
    setObjectName("AhnentafelPage");
    resize(kDesignWidth, kDesignHeight);
    AhnentafelBox->setObjectName("AhnentafelBox");
    AhnentafelBox->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    AhnentafelBox->SetBorderWidth(5);
    AhnentafelBox->SetFillColor({165, 214, 198});
    AhnentafelBox->SetTopLeftColor({64, 128, 128});
    AhnentafelBox->SetBottomRightColor({170, 213, 213});

    ListBox* list = RelativeListBox;
    // The list is constructed before the frame, because the members are declared in that order, so
    // it starts without a parent and is handed to the frame here, which then owns it.
    list->setParent(AhnentafelBox);
    list->setObjectName("RelativeListBox");
    list->setGeometry(0, 0, 1012, 504);
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(9);
    list->SetHeadings(
        {"#", "Name", "Surname", "Born", "Birth Place", "Died", "Death Place", "Group", ""});
    // The shares add up to 100. The last column, kXPath, gets no width, though its cells can still
    // be set and read.
    list->SetColumnShares({4, 19, 11, 5, 21, 5, 21, 14, 0});
    list->verticalHeader()->setDefaultSectionSize(20);
    // A real tree's names and places do not all fit one line of the columns:
    // a long one takes a second line rather than losing its end.
    list->setWordWrap(true);
    FitRowsInViewToText(*list);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The columns that can be edited are exactly those with a table column to store into, so the
    // number and kXPath stay read-only.
    for (auto column = kEditedColumns.cbegin(); column != kEditedColumns.cend(); ++column)
        list->SetColumnEditable(column.key(), true);
    list->CellClick = [this](int row, int column) {
        return RelativeListBox_CellClick(row, column);
    };
    list->CellTextColor = [this](int row, int column) {
        return RelativeListBox_CellTextColor(row, column);
    };
    // The text the editor starts with is kept together with its cell, so that
    // RelativeListBox_CellAction can tell an editor closed without a change from a real edit.
    list->EditText = [this](int row, int column) {
        const QString text = RelativeListBox->Model().CellEditText(row, column);
        m_editStart = EditStart{row, column, text};
        return text;
    };
    // A row's key is its place in m_persons; its cells are made when first read.
    list->Model().SetRowBuilder([this](qint64 key) {
        return key < m_persons.size() ? Cells(m_persons.at(key)) : QStringList();
    });
    // Answers only for the number column, and only while both rows still have their loaded
    // persons. The numbers are compared as integers, so 9 comes before 10, and no cell text has to
    // be built for it.
    list->CompareRows = [this](int first, int second, int column) -> std::optional<int> {
        if (column != kNumber) return std::nullopt;
        const Person* a = KeyedPerson(first);
        const Person* b = KeyedPerson(second);
        if (!a || !b) return std::nullopt;
        return a->seq < b->seq ? -1 : (a->seq > b->seq ? 1 : 0);
    };
    connect(list, &ListBox::CellAction, this, &AhnentafelContainer::RelativeListBox_CellAction);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport must map it to
    // the screen; mapping it from the list itself would be off by the height of the headings.
    connect(list, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(RelativeListBox, RelativeListBox_ConstructContextualMenu(),
                                 RelativeListBox->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) RelativeListBox_ContextualMenuAction(chosen);
    });
    AhnentafelBox->InitResizing();
    Event_Open();
}

// Called at the end of the constructor, once the child widgets have their design geometry, which
// the later resizing starts from.
void AhnentafelContainer::Event_Open() {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
}

void AhnentafelContainer::Event_Resized() { ResizeMyControls1.SizAll(this); }

void AhnentafelContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Event_Resized();
}

int AhnentafelContainer::RowCount() const { return RelativeListBox->RowCount(); }

// A negative id, a database that is not ready and a failed read all give an empty vector, so the
// caller cannot tell them from a relative without a tree.
QVector<AhnentafelContainer::Person> AhnentafelContainer::ReadPersons(qint64 relativeId) {
    QVector<Person> persons;
    if (relativeId < 0 || !Globals::DatabaseReady()) return persons;
    try {
        // Held until the last row has been stepped through, since the rows are read straight from
        // the running statement.
        const std::lock_guard lock(App::db->Mutex());
        // The EXISTS test does not depend on the row being read, so it lets through the whole tree
        // or nothing: stored numbers 2, 3 and 6 without a 1 give no rows. It needs the relative's
        // id a second time, hence the two equal bindings.
        Statement rows(*App::db,
                       "SELECT Id, Sequence, Name, Surname, BirthYear, BirthPlace, DeathYear, "
                       "DeathPlace, GrpName, isBold FROM Ahnentafel WHERE RelativeId = ? AND "
                       "EXISTS (SELECT 1 FROM Ahnentafel WHERE RelativeId = ? AND Sequence = 1) "
                       "ORDER BY Sequence");
        rows.Bind({relativeId, relativeId});
        while (rows.Step()) {
            const Statement::LockedRow row = rows.Row();
            // The values are positional: the SELECT list, these reads and the fields of Person
            // must keep the same order.
            persons.append({row.Integer(0), row.Integer(1), row.Text(2), row.Text(3),
                            row.Integer(4), row.Text(5), row.Integer(6), row.Text(7), row.Text(8),
                            Globals::FlagValue(row.Value(9))});
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        // Drops the rows read before the failure, so that half a tree is never listed as if it
        // were whole.
        persons.clear();
    }
    return persons;
}

// The pointer leads into m_persons and is valid only until the next load replaces that vector.
const AhnentafelContainer::Person* AhnentafelContainer::KeyedPerson(int row) const {
    const qint64 key = RelativeListBox->Model().RowKey(row);
    return key >= 0 && key < m_persons.size() ? &m_persons.at(key) : nullptr;
}

// The order is that of the Column enum, with kXPath empty at the end. AddARow builds the same nine
// texts, so a change here has to be made there too.
QStringList AhnentafelContainer::Cells(const Person& person) {
    return {QString::number(person.seq), Globals::ToPrivitizedName(person.name),
            Globals::ToPrivitizedName(person.surname), YearText(person.born),
            person.birthPlace,           YearText(person.died),
            person.deathPlace,           person.group,
            QString()};
}

qint64 AhnentafelContainer::RowNumber(int row) const {
    if (const Person* const person = KeyedPerson(row)) return person->seq;
    return RelativeTree::PersonNumber(RelativeListBox->Cell(row, kNumber));
}

// The tag is the Id of the stored record; -1 stands for a row that has none.
qint64 AhnentafelContainer::RowId(int row) const {
    const QVariant tag = RelativeListBox->RowTag(row);
    return tag.isValid() ? tag.toLongLong() : -1;
}

QString AhnentafelContainer::StoredName(int row) const {
    return RelativeListBox->Model().CellEditText(row, kName);
}

// Entry i belongs to row i, so the result fits only until rows are added, removed or sorted. A
// double holds whole numbers exactly up to 2 to the power of 53.
QVector<double> AhnentafelContainer::ListedNumbers() const {
    QVector<double> numbers;
    numbers.reserve(RowCount());
    for (int row = 0; row < RowCount(); ++row) {
        const Person* const person = KeyedPerson(row);
        numbers.append(person ? double(person->seq)
                              : RelativeTree::CellNumber(RelativeListBox->Cell(row, kNumber)));
    }
    return numbers;
}

void AhnentafelContainer::LoadListBox() {
    // An edit begun before the load must not be matched with whatever row now stands at the same
    // position.
    m_editStart.reset();
    // The old rows go before m_persons is replaced; their keys would otherwise point at persons of
    // the new tree.
    RelativeListBox->DeleteAllRows();
    m_persons = ReadPersons(m_page.RelativeId);
    ListBox* list = RelativeListBox;
    for (qsizetype key = 0; key < m_persons.size(); ++key) {
        const Person& person = m_persons.at(key);
        const int row = list->Model().AddKeyedRow(key);
        // The stored names behind the disguised ones that the cells will show.
        if (App::Options.Privatize) {
            list->SetCellEditText(row, kName, person.name);
            list->SetCellEditText(row, kSurname, person.surname);
        }
        list->SetRowTag(row, person.id);
        if (person.bold)
            for (int column = 0; column < list->ColumnCount(); ++column)
                list->SetCellBold(row, column, true);
    }
    // A list already sorted by number keeps its direction, even a descending one; a list sorted by
    // another column, say by name, returns to ascending numbers.
    RelativeListBox->SetSortedColumn(kNumber, RelativeListBox->SortedColumn() == kNumber
                                                  ? RelativeListBox->SortDirection()
                                                  : Qt::AscendingOrder);
    RelativeListBox->Sort();
}

// The row gets finished cells instead of a key, so KeyedPerson finds nothing for it and later
// reads go to its cells and its edit texts.
void AhnentafelContainer::AddARow(qint64 seq, const QString& name, const QString& surname,
                                  qint64 born, const QString& birthPlace, qint64 died,
                                  const QString& deathPlace, const QString& groupName, qint64 rowId,
                                  bool bold) {
    ListBox* list = RelativeListBox;
    const QString shown = Globals::ToPrivitizedName(name);
    const QString shownSurname = Globals::ToPrivitizedName(surname);
    const int row = list->AddRow({QString::number(seq), shown, shownSurname, YearText(born),
                                  birthPlace, YearText(died), deathPlace, groupName, QString()});
    // A separate edit text is needed only where the shown name differs from the stored one.
    if (shown != name) list->SetCellEditText(row, kName, name);
    if (shownSurname != surname) list->SetCellEditText(row, kSurname, surname);
    list->SetRowTag(row, rowId);
    if (bold)
        for (int column = 0; column < list->ColumnCount(); ++column)
            list->SetCellBold(row, column, true);
}

// Both ways of reading a row keep the same limit of five characters for the number: 99999 and
// -9999 fit, 100000 and -10000 do not.
std::optional<Ahnentafel> AhnentafelContainer::SavedRecord(int row) const {
    Ahnentafel record;
    if (const Person* const person = KeyedPerson(row)) {
        // The "#" cell would show the number in decimal, a year of 0 or less as empty.
        if (person->seq > 99999 || person->seq < -9999) return std::nullopt;
        record.Seq = person->seq;
        record.Name = person->name;
        record.Surname = person->surname;
        // A negative year is saved as 0, in line with the empty cell that it shows.
        record.Born = std::max<qint64>(person->born, 0);
        record.BirthPlace = person->birthPlace;
        record.Died = std::max<qint64>(person->died, 0);
        record.DeathPlace = person->deathPlace;
        return record;
    }
    const ListBox* list = RelativeListBox;
    if (list->Cell(row, kNumber).size() > 5) return std::nullopt;
    record.Seq = RowNumber(row);
    // Names come from the edit text, not the cell, or a save with the privacy option on would
    // overwrite the stored names with the disguised ones.
    record.Name = StoredName(row);
    record.Surname = RelativeListBox->Model().CellEditText(row, kSurname);
    record.Born = Globals::toInt(list->Cell(row, kBorn));
    record.BirthPlace = list->Cell(row, kBirthPlace);
    record.Died = Globals::toInt(list->Cell(row, kDied));
    record.DeathPlace = list->Cell(row, kDeathPlace);
    return record;
}

void AhnentafelContainer::SaveAhnentafel(bool deleteFirst) {
    if (!App::db) return;
    const qint64 relativeId = m_page.RelativeId;
    ListBox* list = RelativeListBox;
    Globals::SetWaitCursor();
    int dropped = 0;
    try {
        Transaction transaction(*App::db);
        WriterSession session;
        if (deleteFirst)
            App::dbExecute("DELETE FROM Ahnentafel WHERE RelativeId = ?", {relativeId});
        // After the delete a number's first row is new; a later row of the
        // same number overwrites it.
        QSet<qint64> inserted;
        if (deleteFirst) inserted.reserve(list->RowCount());
        // Runs from the bottom up because removing a row moves those below it. It also decides
        // between duplicates: if rows 4 and 9 both carry number 12, row 9 is inserted first and
        // row 4 then overwrites it, so the upper row wins.
        for (int row = list->RowCount() - 1; row >= 0; --row) {
            std::optional<Ahnentafel> person = SavedRecord(row);
            if (!person) {
                list->RemoveRow(row);
                ++dropped;
                continue;
            }
            const bool isNew = deleteFirst && !inserted.contains(person->Seq);
            const qint64 id =
                isNew ? person->InsertIntoDatabase(relativeId) : person->AddtoDatabase(relativeId);
            // A number counts as inserted only once it has an id, so after an insert that gave
            // none, the next row of the same number is still tried as new.
            if (isNew && id > 0) inserted.insert(person->Seq);
            // After the delete the old Ids no longer exist in the table, and later edits find
            // their record by this tag.
            if (id > 0) list->SetRowTag(row, id);
        }
        session.Finish();
        // The last step of the block: a DatabaseError thrown by any step before it skips the
        // commit.
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AhnentafelContainer.SaveAhnentafel", error, false);
    }
    Globals::SetPointerCursor();
    if (dropped > 0)
        Globals::ShowMsg(QString::number(dropped) + (dropped == 1 ? " person" : " persons") +
                         " numbered 100000 or above could not be saved.");
}

// Returns true only when it has opened the editor, which takes a listed row and an editable
// column.
bool AhnentafelContainer::RelativeListBox_CellClick(int row, int column) {
    if (!IsSelected(row) || column <= kNumber || !kEditedColumns.contains(column)) return false;
    RelativeListBox->EditCell(row, column);
    return true;
}

void AhnentafelContainer::RelativeListBox_CellAction(int row, int column) {
    // Takes the noted start and clears it in one step, so it can serve one action at most and
    // never a later one.
    const std::optional<EditStart> start = std::exchange(m_editStart, std::nullopt);
    if (!IsSelected(row) || !kEditedColumns.contains(column)) return;
    ListBox* list = RelativeListBox;
    const QString text = list->Cell(row, column);
    // The same cell with the same text means that nothing was typed, and the database is then left
    // alone.
    const bool unchanged =
        start && start->row == row && start->column == column && start->text == text;
    // The cell is filled from what this call returns, not from what was typed. Setting it also
    // ends the row's tie to its loaded person, which still holds the old value, so a later save
    // reads the cells.
    const QString stored =
        unchanged ? text : Globals::SetAhnentafelField(RowId(row), kEditedColumns[column], text);
    if (column == kBorn || column == kDied) {
        list->SetCell(row, column, stored);
        return;
    }
    const QString shown = Globals::NoQuote(stored);
    if (column != kName && column != kSurname) {
        list->SetCell(row, column, shown);
        return;
    }
    // Needed even for an unchanged name: the editor worked on the stored text, so the cell has to
    // be disguised again, with the stored text kept behind it for the next edit or save.
    list->SetCell(row, column, Globals::ToPrivitizedName(shown));
    list->SetCellEditText(row, column, stored);
}

QColor AhnentafelContainer::RelativeListBox_CellTextColor(int row, int column) const {
    if (column != kName) return App::ColorBlack;
    const QString side = Globals::isSideorX(RowNumber(row), false);
    if (side == "P") return App::ColorPaternal;
    if (side == "M") return App::ColorMaternal;
    return App::ColorBlack;
}

// A database error ends here with a message, so the caller goes on without learning of it.
void AhnentafelContainer::UpdateLists(qint64 relativeId) {
    try {
        RelativeTree::UpdateLists(relativeId);
    } catch (const DatabaseError& error) {
        Globals::ShowMsg("Database Error: " + error.Message());
    }
}
