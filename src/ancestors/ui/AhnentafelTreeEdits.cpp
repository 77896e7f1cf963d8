// Adding and removing persons of the relative tree tab, its views, and the
// entry to the pasted import.

#include <QLabel>

#include "ancestors/RelativeTree.h"
#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/ImportAhnentafel.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "common/FieldAccess.h"
#include "common/Groups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/Windows.h"

namespace {

// Whether the relative has a stored tree, whatever the list's view shows;
// nothing after a failed read, which is reported.
std::optional<bool> HasStoredTree(qint64 relativeId) {
    try {
        // A fresh result that already stands after its last row is empty, so the negation is true
        // as soon as one row exists.
        return !App::db
                    ->Query("SELECT Id FROM Ahnentafel WHERE RelativeId = ? LIMIT 1", {relativeId})
                    .AfterLastRow();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AhnentafelContainer.ImportAhnentafel", error, false);
        return std::nullopt;
    }
}

}  // namespace

// Entry i goes to row i, so the vector must not be longer than the list.
void AhnentafelContainer::SetNameBold(const QVector<bool>& bold) {
    for (int row = 0; row < bold.size(); ++row) RelativeListBox->SetCellBold(row, kName, bold[row]);
}

void AhnentafelContainer::KeepRows(const QVector<bool>& kept) {
    // value() gives false past the end of the vector, so a row without an entry is removed as
    // well.
    RelativeListBox->RemoveRowsWhere([&kept](int row) { return !kept.value(row); });
}

// Works from the stored tree instead of the list, which a view may have narrowed: the child and a
// possible duplicate are both looked up in the table. A number below 1 is ignored without a
// message.
void AhnentafelContainer::AddSequence(qint64 seq, qint64 childId) {
    const qint64 relativeId = m_page.RelativeId;
    if (seq < 1) return;
    QString name;
    QString surname;
    if (seq == 1) {
        // The stored name, never the heading, which the privacy option disguises.
        name = Globals::ToRelativeField(relativeId, "Relative_Name");
        // The last word serves as the surname: "Anna Maria Berg" gives "Berg". A single word is
        // used whole, and an empty name still splits into one empty part, so last() has something
        // to return.
        surname = name.split(' ').last();
    } else {
        // A parent is named after a stored child; without one nothing is added.
        const std::optional<RowSet> child =
            childId < 0 ? std::nullopt
                        : App::GetData("SELECT Name FROM Ahnentafel WHERE Id = ?", {childId});
        if (!child) return;
        // Even numbers are fathers and odd ones mothers: for child 3, "Anna Berg", number 6
        // becomes "Anna Berg, father" and 7 "Anna Berg, mother". The surname stays empty for a
        // parent.
        name = child->Text("Name") + (seq % 2 != 0 ? ", mother" : ", father");
    }
    if (App::GetData("SELECT Id FROM Ahnentafel WHERE RelativeId = ? AND Sequence = ? LIMIT 1",
                     {relativeId, seq})) {
        Globals::ShowMsg("Ahnentafel is already present for sequence # " + QString::number(seq) +
                         ".  Delete first or make changes to existing item.");
        return;
    }
    try {
        App::db->InsertRow(
            "Ahnentafel", {"RelativeId", "Sequence", "Name", "Surname", "BirthPlace", "DeathPlace"},
            {relativeId, seq, name, surname, QString(), QString()});
    } catch (const DatabaseError& error) {
        Globals::ShowMsg("Database Error: " + error.Message());
        return;
    }
    // Reads the whole tree again, which also ends a narrowed view, so the new person is listed
    // whatever was shown before.
    LoadListBox();
}

// Changes only the stored tree. Until the caller reloads, the list still shows the persons that
// were deleted, and their rows carry Ids that no longer exist.
void AhnentafelContainer::RemoveAncestors(bool ancestorsOnly) {
    const int row = RelativeListBox->ListIndex();
    if (!IsSelected(row)) return;
    try {
        RelativeTree::RemoveAncestors(m_page.RelativeId, RowNumber(row), RowId(row), ancestorsOnly);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AhnentafelContainer.RemoveAncestors", error, false);
    }
}

// Searches only the rows now listed; a number that the current view leaves out does not move the
// list.
void AhnentafelContainer::ScrollTo(qint64 seq) {
    for (int row = 0; row < RowCount(); ++row) {
        if (RelativeTree::CellNumber(RelativeListBox->Cell(row, kNumber)) != double(seq)) continue;
        RelativeListBox->ScrollToRow(row);
        return;
    }
}

void AhnentafelContainer::ShowAncestors() {
    const int row = RelativeListBox->ListIndex();
    if (!IsSelected(row)) return;
    Globals::SetWaitCursor();
    // The entries go by the present row positions, so nothing may add, remove or sort rows between
    // this line and KeepRows.
    const QVector<bool> kept = RelativeTree::WithAncestors(ListedNumbers(), row);
    SetNameBold(QVector<bool>(RowCount(), false));
    KeepRows(kept);
    Globals::SetPointerCursor();
}

// The mark lives only in the list's cell and is gone after the next load. A number that is not
// listed is passed over silently.
void AhnentafelContainer::MarkSeq(qint64 seq, bool onXPath) {
    const QString number = QString::number(seq);
    for (int row = 0; row < RowCount(); ++row) {
        if (RelativeListBox->Cell(row, kNumber) != number) continue;
        RelativeListBox->SetCell(row, kXPath, Globals::BooleanToString(onXPath));
        return;
    }
}

void AhnentafelContainer::ShowXList() {
    // The path is looked for in the whole tree; starting from a narrowed view would miss the
    // persons it had removed.
    LoadListBox();
    // The answer decides where the path starts: a man has his X chromosome from his mother alone,
    // so number 2 and that whole branch fall away, while a woman has one from each parent.
    const bool male = Globals::YesNo("Male or Female", "Is the person listed at sequence #1 Male?");
    QVector<RelativeTree::ListedNumber> numbers;
    numbers.reserve(RowCount());
    for (int row = 0; row < RowCount(); ++row) {
        const Person* const person = KeyedPerson(row);
        // One entry for each row, in row order, since KeepRows applies the result by position. A
        // row that still has its loaded person gives its number without a detour through the cell
        // text.
        numbers.append(person ? RelativeTree::ListedNumber{person->seq, true}
                              : RelativeTree::ToListedNumber(RelativeListBox->Cell(row, kNumber)));
    }
    // Only the rows on the path stay, so only they are marked.
    KeepRows(RelativeTree::XPath(numbers, male));
    for (int row = 0; row < RowCount(); ++row)
        RelativeListBox->SetCell(row, kXPath, Globals::BooleanToString(true));
}

// No current profile, no database and a failed read all give an empty result; only the failed read
// is reported.
RelativeTree::ProfileNames AhnentafelContainer::toAncestorNames() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId || !App::db) return {};
    try {
        return RelativeTree::ProfileAncestorNames(*profileId);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AhnentafelContainer.toAncestorNames", error, false);
        return {};
    }
}

void AhnentafelContainer::ImportAhnentafel(const QString& importType) {
    const qint64 relativeId = m_page.RelativeId;
    if (relativeId < 0) {
        Globals::ShowMsg("Select Relative First");
        return;
    }
    ImportType = importType;
    // Used as it is when nothing is stored: the pasted tree then begins with the relative as
    // number 1.
    qint64 startingSeq = 1;
    // A view can list none of a stored tree: only an empty tree takes a whole import.
    const std::optional<bool> hasTree = HasStoredTree(relativeId);
    // A failed read must stop here. Taken for an empty tree, it would start a whole import at
    // number 1 over persons who may well be stored.
    if (!hasTree) return;
    if (*hasTree) {
        const int row = RelativeListBox->ListIndex();
        if (!IsSelected(row)) {
            Globals::ShowMsg("Right click on Name to add Ancestors");
            return;
        }
        // The pasted tree is attached at this person, so the import starts from the number of the
        // selected row instead of 1.
        startingSeq = RowNumber(row);
        // Number 0 would replace the whole tree and collide with its numbers.
        if (startingSeq < 1) {
            Globals::ShowMsg("The selected row has no ahnentafel number.");
            return;
        }
        if (!Globals::YesNo("Import Ahnentafel",
                            "Import Ancestors for " + RelativeListBox->Cell(row, kName) + "?",
                            "This will remove any ancestors for this person currently in the "
                            "Ahnentafel."))
            return;
    }
    // A window still registered from before is shut down first, because the pointer is about to be
    // taken over by the new one.
    Globals::ShutDown(App::AhnentafelWindow);
    // Only this one type, in upper or lower case, selects the TreePage kind; every other type is
    // handled as pasted text.
    const auto kind = importType.compare("One2Tree", Qt::CaseInsensitive) == 0
                          ? ::ImportAhnentafel::PasteKind::TreePage
                          : ::ImportAhnentafel::PasteKind::Text;
    ::ImportAhnentafel importWindow(window(), ::ImportAhnentafel::Target::RelativeTree, kind,
                                    Main::CurrentResizeRatio());
    // The window is a local object, so the shared pointer may be set only while this function
    // runs. The code relies on ShowWindow returning after the window is done, and clears the
    // pointer before the object is destroyed.
    App::AhnentafelWindow = &importWindow;
    // The start number, the relative and the page have to be in place before the window is shown,
    // since control comes back only afterwards.
    importWindow.StartingSeq = startingSeq;
    importWindow.setWindowTitle(importType);
    importWindow.RelativeId = relativeId;
    importWindow.RelativePage = &m_page;
    Globals::ShowWindow(&importWindow);
    App::AhnentafelWindow = nullptr;

    // Whatever the window did, the tree is locked against template imports.
    m_page.isLocked = true;
    Globals::SetWaitCursor();
    // Comes before the reload, because the load reads the group names from the table and would
    // otherwise list the old ones.
    Globals::AssignGroupNames(relativeId);
    LoadListBox();
    m_page.isDataChanged = true;
    m_page.SaveRelative();
    Globals::SetPointerCursor();
}
