/*
 * Puts the relative list of a main window into a known state and gives tests short calls to fill
 * tables, reload the list, choose rows and run menu commands. Relative and Pair write to the
 * database, so a test reloads with ListAll before it counts on new rows. Run passes a menu text
 * straight to the list's handler; no menu is opened.
 */
#pragma once

#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativePageFixture.h"

// The relative list page of a main window over a new database; relatives are
// added with a link to the current profile unless told otherwise.
class RelativeListFixture : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::AppLoaded = true;
        App::Options.MinimumTotalCMS = 0;
        list = window->DetailedList();
        list->ClearList();
    }
    void TearDown() override {
        App::AppLoaded = false;
        App::SearchOn = false;
        RelativePageFixture::TearDown();
    }
    // A cm of 0 writes no profile link, which leaves a relative of no profile. The column names in
    // more go into the SQL text as they are, so they must be columns of Relatives.
    qint64 Relative(const QString& name, double cm = 100, Values more = {}) {
        const qint64 id = Add("Relatives", {{"Relative_Name", name}});
        for (const auto& [column, value] : more)
            App::db->Execute("UPDATE Relatives SET " + column + " = ? WHERE Id = ?", {value, id});
        if (cm > 0)
            Add("RelativeToProfile",
                {{"RelativeId", id}, {"ProfileId", profile}, {"DNA_Shared", cm}});
        return id;
    }
    // The defaults, chromosome 0 and 0 cM, make a plain ICW row; a chromosome with cMs makes a
    // triangulated one.
    static void Pair(qint64 id1, qint64 id2, qint64 chr = 0, double cm = 0) {
        Add("Triangulations",
            {{"RelativeId1", id1}, {"RelativeId2", id2}, {"Chr", chr}, {"cMs", cm}});
    }
    void ListAll() {
        list->ProfileRelatives.clear();
        list->ClearList();
        list->SourceList->setCurrentIndex(list->SourceList->findText("All Sources"));
    }
    QStringList Names() const { return Column(list->RelativeListBox, RelativeList::kName); }
    QStringList SortedNames() const {
        QStringList names = Names();
        names.sort();
        return names;
    }
    int RowOf(qint64 id) const {
        for (int row = 0; row < list->RelativeListBox->RowCount(); ++row)
            if (list->RelativeListBox->RowTag(row).toLongLong() == id) return row;
        return -1;
    }
    // Replaces the old selection, then adds the ids row by row. They must be listed, as RowOf
    // gives -1 for others.
    void Select(std::initializer_list<qint64> ids) {
        ListBox* box = list->RelativeListBox;
        box->SetListIndex(-1);
        box->Model().Publish();
        for (const qint64 id : ids)
            box->selectionModel()->select(box->Model().index(RowOf(id), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    bool Run(const QString& item) { return list->RelativeListBox_ContextualMenuAction(item); }

    RelativeListContainer* list = nullptr;
};
