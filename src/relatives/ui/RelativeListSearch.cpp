// The search bar of the relative list: relatives found by the text of one field.

#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/RelativeSearchKinds.h"
#include "relatives/ui/AdvanceSearch.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/Windows.h"

void RelativeListContainer::btnSearchSelection_Open() {
    // Refilling the popup would emit index changes, and btnSearchSelection_Change answers those
    // with a search. The blocker lasts until the function returns, so it also covers the return to
    // the first entry.
    const QSignalBlocker quiet(btnSearchSelection);
    btnSearchSelection->clear();
    btnSearchSelection->addItems(RelativeSearchKinds::Texts());
    btnSearchSelection->setCurrentIndex(0);
}

void RelativeListContainer::btnSearchSelection_Change() { SearchForIt(); }

void RelativeListContainer::btnSearch_Action() { SearchForIt(); }

void RelativeListContainer::Search_KeyUp(const QString& key) {
    // Typing a double quote takes every double quote out of the field, and Enter starts the
    // search.
    if (key == "\"") Search->setText(Globals::NoDoubleQuote(Search->text()));
    if (key == "\r") SearchForIt();
}

void RelativeListContainer::SearchForIt() {
    // Line breaks are dropped without a space in their place: a pasted "Ann\nLee" is searched as
    // "AnnLee". If nothing is left, the list stays as it was.
    Search->setText(QString(Search->text()).remove('\n').remove('\r'));
    if (Search->text().isEmpty()) return;
    // The popups' change handlers stay inert while the search moves them.
    const QScopedValueRollback<bool> searching(App::SearchOn, true);
    for (CustomPopupMenu* popup : {SourceList, btnSelectSide, btnStatusSelect})
        popup->setCurrentIndex(0);
    // SearchOn is still set here and during the load; the rollback restores its earlier value when
    // the function returns.
    ClearRows();
    LoadSearchResults(btnSearchSelection->currentText());
    MainLink::Current().SetStatus("Press ESC to Exit Search List");
}

void RelativeListContainer::LoadSearchResults(const QString& searchType) {
    if (!App::AppLoaded) return;
    // The old rows go before the query runs, so a failed search does not leave them standing as if
    // they were its results.
    ClearList();
    const QString text = Search->text();
    Globals::SetWaitCursor();
    try {
        ShowRelatives(RelativeSearchKinds::FindRelatives(searchType, text));
        RelativeListBox->Sort();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RelativeList/LoadSearchResults", error, false);
    }
    // Database errors are caught above, so the normal cursor comes back after a failed search too.
    Globals::SetPointerCursor();
}

void RelativeListContainer::AddSearchRow(const RowSet& relative) { AddRelativeListRow(relative); }

void RelativeListContainer::btnAdvancedSearch_MouseUp(int, int) {
    Globals::ShutDown(App::AdvancedSearch);
    AdvanceSearch search(*this, float(Main::CurrentResizeRatio()), window());
    // The window is a local object, so the shared pointer may name it only while ShowWindow runs;
    // it is set to null before the object is destroyed.
    App::AdvancedSearch = &search;
    Globals::ShowWindow(&search);
    App::AdvancedSearch = nullptr;
}
