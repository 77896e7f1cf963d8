#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QVariant>

#include "app/App.h"
#include "profiles/ui/ProfileContainer.h"
#include "support/TableRows.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"

// A main window over a new database with the built-in sources, its profiles
// page shown once.
class ProfilePageFixture : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase();
        App::SaveSources();
        page = window->ProfilePage();
        page->OnPageChange();
    }

    // A profile created through the form, as the user does it.
    qint64 CreateProfile(const QString& name, const QString& initials = "XX",
                         const QString& comments = {}) {
        page->btnAdd_MouseUp(0, 0);
        page->ProfileName->setText(name);
        page->Initials->setText(initials);
        page->pComments->setPlainText(comments);
        page->btnSave_MouseUp(0, 0);
        return page->ProfileId;
    }
    // A profile stored behind the page's back.
    static qint64 StoreProfile(const QString& name, const QVariant& order = {}) {
        return App::db->InsertRow("Profiles", {"Name", "Profile_Initials", "Profile_Order"},
                                  {name, "X", order});
    }
    void SelectProfile(const QString& name) {
        for (int row = 0; row < page->Profile_Listbox->RowCount(); ++row) {
            if (page->Profile_Listbox->Cell(row, 0) == name)
                page->Profile_Listbox->SetListIndex(row);
        }
    }
    // Chooses the source and saves the key through the form.
    void SaveKey(const QString& source, const QString& key) {
        page->SourceList->setCurrentIndex(page->SourceList->findText(source));
        page->ProfileKey->setText(key);
        page->btnSaveKey_MouseUp(0, 0);
    }

    static QStringList Column(const ListBox* list, int column = 0) {
        QStringList cells;
        for (int row = 0; row < list->RowCount(); ++row) cells.append(list->Cell(row, column));
        return cells;
    }
    QStringList SelectorRows() const {
        QStringList rows;
        for (int row = 0; row < window->myProfile()->count(); ++row)
            rows.append(window->myProfile()->itemText(row));
        return rows;
    }
    // The centre of a row in the list's viewport, where a right-click lands.
    static QPoint RowPoint(ListBox* list, int row) {
        list->Model().Publish();
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    static QPoint BelowRows(ListBox* list) { return {5, list->viewport()->height() - 2}; }

    static QVariant Read(const QString& sql, const QVariantList& values = {}) {
        return TableRows::Read(sql, values);
    }
    static qint64 Count(const QString& table, const QString& where = "1",
                        const QVariantList& values = {}) {
        return TableRows::Count(table, where, values);
    }
    static void RefuseWrites(const QString& table) { TableRows::RefuseWrites(table); }
    void AnswerYes() { platform.answers.push_back(Platform::Answer::Action); }

    ProfileContainer* page = nullptr;
};
