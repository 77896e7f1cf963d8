// The search bar of the relative list: relatives found by the text of one field.

#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/RelativeSearch.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

// The search types in the order of the popup, each with the field it searches.
struct SearchType {
    const char* text;
    const char* key;
};
constexpr SearchType kSearchTypes[] = {
    {"Search Names", "Relative_Name"},
    {"Search Emails", "Contact_Email"},
    {"Search Surnames", "Surname_List"},
    {"Search Ancestor List", "Ancestor_List"},
    {"Search Match Keys", "MatchKey"},
    {"Search Contact", "Contact_Name"},
    {"Search MRCA Note", "Short_Note"},
    {"Search Research Notes", "Research_Notes"},
    {"Search Family Group", "FamilyGroup"},
    {"Search User Defined", "UserDefined"},
    {"Search Family Locations", "Family_Locations"},
    {"Search for Group Name", "Grp"},
    {"Maternal Haplogroup", "Maternal_Haplogroup"},
    {"Paternal Haplogroup", "Paternal_Haplogroup"},
    {"Family Tree", "Family_Tree_URL"},
    {"Search Ahnentafel Name", "Ahnentafel"},
    {"Search Ahnentafel Groups", "AhnentafelGroups"},
};

// The relatives the text finds for the search type; none for an unknown type.
QVector<qint64> FindRelatives(const QString& searchType, const QString& text) {
    for (const SearchType& type : kSearchTypes) {
        if (searchType.compare(type.text, Qt::CaseInsensitive) != 0) continue;
        QVector<qint64> ids = Globals::SearchResults(type.key, text, true);
        // A research-note page that any one term matches finds its relative too.
        if (QString(type.key) == "Research_Notes")
            ids = Globals::SearchResults("RelativeNotes", text, true, ids);
        return ids;
    }
    return {};
}

}  // namespace

void RelativeListContainer::btnSearchSelection_Open() {
    const QSignalBlocker quiet(btnSearchSelection);
    btnSearchSelection->clear();
    for (const SearchType& type : kSearchTypes) btnSearchSelection->addItem(type.text);
    btnSearchSelection->setCurrentIndex(0);
}

void RelativeListContainer::btnSearchSelection_Change() { SearchForIt(); }

void RelativeListContainer::btnSearch_Action() { SearchForIt(); }

void RelativeListContainer::Search_KeyUp(const QString& key) {
    if (key == "\"") Search->setText(Globals::NoDoubleQuote(Search->text()));
    if (key == "\r") SearchForIt();
}

void RelativeListContainer::SearchForIt() {
    Search->setText(QString(Search->text()).remove('\n').remove('\r'));
    if (Search->text().isEmpty()) return;
    // The popups' change handlers stay inert while the search moves them.
    const QScopedValueRollback<bool> searching(App::SearchOn, true);
    for (CustomPopupMenu* popup : {SourceList, btnSelectSide, btnStatusSelect})
        popup->setCurrentIndex(0);
    ClearRows();
    LoadSearchResults(btnSearchSelection->currentText());
    MainLink::Current().SetStatus("Press ESC to Exit Search List");
}

void RelativeListContainer::LoadSearchResults(const QString& searchType) {
    if (!App::AppLoaded) return;
    ClearList();
    const QString text = Search->text();
    Globals::SetWaitCursor();
    try {
        ShowRelatives(FindRelatives(searchType, text));
        RelativeListBox->Sort();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RelativeList/LoadSearchResults", error, false);
    }
    Globals::SetPointerCursor();
}

void RelativeListContainer::AddSearchRow(const RowSet& relative) { AddRelativeListRow(relative); }
