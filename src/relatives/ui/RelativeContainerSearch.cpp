// The relative page's search bar, the searches of its field menus, and the
// walk through the relatives visited.

#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/RelativeSearch.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/RelativeSearchKinds.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

const QString RelativeContainer::kChooseSearchField =
    QStringLiteral("Choose what to search in the list beside the search box");

void RelativeContainer::ConnectSearchControls() {
    btnSearchSelection_Open();
    connect(btnSearchSelection, &QComboBox::currentIndexChanged, this,
            &RelativeContainer::btnSearchSelection_Change);
    connect(btnSearch, &QPushButton::clicked, this, &RelativeContainer::btnSearch_Action);
    connect(Search, &CustomTextField::KeyUp, this, &RelativeContainer::Search_KeyUp);
}

void RelativeContainer::btnSearchSelection_Open() {
    // Refilling the box moves its current index, and without the blocker each move would reach
    // btnSearchSelection_Change and call SearchForIt.
    const QSignalBlocker quiet(btnSearchSelection);
    btnSearchSelection->clear();
    btnSearchSelection->addItems(RelativeSearchKinds::Texts());
    // addItems on an empty combo box selects the first item; -1 restores "no choice", which
    // SearchForIt answers with kChooseSearchField.
    btnSearchSelection->setCurrentIndex(-1);
}

void RelativeContainer::btnSearchSelection_Change() { SearchForIt(); }

void RelativeContainer::btnSearch_Action() { SearchForIt(); }

void RelativeContainer::Search_KeyUp(const QString& key) {
    if (key == "\"") Search->setText(Globals::NoDoubleQuote(Search->text()));
    if (key == "\r") SearchForIt();
}

// Keeps the name in both forms, so that SearchForIt can tell an untouched shown name from typed
// text.
void RelativeContainer::ShowSearchName(qint64 relativeId) {
    m_searchStoredName = Globals::ToRelativeField(relativeId, "Relative_Name");
    m_searchShownName = Globals::ToPrivitizedName(m_searchStoredName);
    Search->setText(m_searchShownName);
}

void RelativeContainer::SearchForIt() {
    Search->setText(QString(Search->text()).remove('\n').remove('\r'));
    if (Search->text().isEmpty()) return;
    if (btnSearchSelection->currentIndex() < 0) {
        Globals::ShowMsg(kChooseSearchField);
        return;
    }
    // With Privatize on, the box may show a name other than the stored one, so text equal to
    // m_searchShownName is swapped for m_searchStoredName. After an edit of even one character it
    // is searched as typed.
    const bool disguised = App::Options.Privatize && !m_searchShownName.isEmpty() &&
                           Search->text() == m_searchShownName;
    RunSearch(disguised ? m_searchStoredName : Search->text());
    MainLink::Current().SetStatus("Press ESC to Exit Search List");
}

void RelativeContainer::RunSearch(const QString& text) {
    // The criteria popup stays inert while the search reloads the list.
    const QScopedValueRollback<bool> searching(App::SearchOn, true);
    SelectedRelative = -1;
    RelativeStatus = -1;
    // LoadSearchResults reads this field, not the Search box, so it must be set before the reload;
    // the box can go on showing the privatized name.
    m_searchText = text;
    LoadRelatives();
}

void RelativeContainer::LoadSearchResults(const QString& selection) {
    if (!App::AppLoaded || m_isListing) return;
    // Holds until the method is left by any path, the early return below included; meanwhile a
    // nested call of this method or of SearchSelection returns at once.
    const QScopedValueRollback<bool> busy(m_isListing, true);
    // The Merge tab keeps its candidates: those found join them.
    RelativeList->DeleteAllRows();
    if (m_searchText.isEmpty() && ShowRelativeList->currentIndex() == RelativeCriteria::kHideRow)
        return;
    Globals::SetWaitCursor();
    try {
        QVariantList values;
        // With a condition and the list on this page, one query reads the rows. Otherwise
        // FindRelatives gives ids, and ShowFound decides which page lists them.
        const std::optional<QString> condition =
            RelativeSearchKinds::FoundCondition(selection, m_searchText, values);
        if (condition && ListsHere())
            ShowFoundRows(FoundRows(*condition, values));
        else
            ShowFound(RelativeSearchKinds::FindRelatives(selection, m_searchText));
    } catch (const DatabaseError& error) {
        // The error stops here, so the merge list is still sorted and the wait cursor still taken
        // down after a failed search.
        Globals::myDatabaseException("RelativeContainer/LoadSearchResults", error, false);
    }
    MergeRelatives->MergeFromList->SetSortedColumn(0, Qt::AscendingOrder);
    MergeRelatives->MergeFromList->Sort();
    ScrollRelatives();
    Globals::SetPointerCursor();
}

void RelativeContainer::SearchSelection(const QString& fieldKey, const QString& text) {
    if (!App::AppLoaded || m_isListing) return;
    const QScopedValueRollback<bool> busy(m_isListing, true);
    RelativeList->DeleteAllRows();
    MergeRelatives->ResetMergeForm();
    Globals::SetWaitCursor();
    try {
        ShowFound(Globals::SearchResults(fieldKey, text, false, QVector<qint64>()));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RelativeContainer/SearchSelection", error, false);
    }
    Globals::SetPointerCursor();
}

// The found relatives that still have a Relatives row, read in one query.
void RelativeContainer::ShowFound(const QVector<qint64>& relativeIds) {
    // Tested before the empty check, so a search that finds nothing also reaches the list page.
    if (!ListsHere()) {
        ListOnListPage(relativeIds);
        return;
    }
    if (relativeIds.isEmpty()) return;
    QVector<ListedRelative> found;
    {
        // InList gets only the column name, so the ids reach the query through listed, which must
        // live until FoundRows has copied the rows.
        const ListedIds listed(*App::db, relativeIds);
        found = FoundRows(ListedIds::InList("Id"), {});
    }
    ShowFoundRows(found);
}

// The condition becomes part of the SQL text, while values are bound to its placeholders. Equal
// names are ordered by Id, so their order stays the same from one search to the next.
QVector<RelativeContainer::ListedRelative> RelativeContainer::FoundRows(
    const QString& condition, const QVariantList& values) {
    QVector<ListedRelative> found;
    Statement rows(*App::db,
                   "SELECT Id, Relative_Name, Contact_Email, Data_Source FROM Relatives "
                   "WHERE " +
                       condition + " ORDER BY CaseFold(Relative_Name), Id");
    rows.Bind(values);
    while (rows.Step())
        found.append({rows.Integer(0), rows.Text(1), rows.Text(2), rows.Integer(3), 0, {}});
    return found;
}

void RelativeContainer::ShowFoundRows(const QVector<ListedRelative>& found) {
    // Under the e-mail criterion column 0 shows the address, which the rows are sorted by.
    ShowListed(found, !CurrentListRowSettings().showsEmails);
}

// Index 0 is the first search kind, not the -1 of an unchosen field. Signals are not blocked, so a
// real change of index here calls SearchForIt, which returns at once if the box is empty.
void RelativeContainer::ResetSearchSelection() {
    btnSearchSelection->setCurrentIndex(0);
    Main::Instance().DetailedList()->btnSearchSelection->setCurrentIndex(0);
}

// The history

void RelativeContainer::UpDown(bool back) {
    if (LastRelative.size() < 2) return;
    // A refusal ends the step before the history is turned, so LastRelative stays as it was.
    if (!CheckForChange(false)) return;
    qint64 target = LastRelative.first();
    // With LastRelative at 5, 8, 9, going back loads 8 and turns the list to 9, 5, 8. Going
    // forward from there loads the first entry, 9, the relative just left; this method does not
    // turn the list for that.
    if (back) {
        target = LastRelative.at(LastRelative.size() - 2);
        LastRelative.prepend(LastRelative.takeLast());
    }
    Globals::SetWaitCursor();
    Search->clear();
    RelativeStatus = -1;
    LoadRelativeRecord(target, -1);
    Globals::SetPointerCursor();
}

void RelativeContainer::btnGoBack_MouseUp(int, int) { UpDown(true); }

void RelativeContainer::btnGoForward_MouseUp(int, int) { UpDown(false); }

bool RelativeContainer::MayClearSearch() const {
    return Search->text().isEmpty() ||
           Globals::YesNo("Clear Search?",
                          "The search text will be cleared and the list reloaded.  Do you want to "
                          "go on?");
}
