/*
 * Gives the tests of the relative page a running main window, two profiles, short ways to store
 * rows and ways to read back what the page saved. SetUp opens the database before it adds the
 * profiles, and makes the first one current before it hands out the page. Tests then store rows,
 * load a relative and compare widgets with the database.
 */
#pragma once

#include <sqlite3.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <initializer_list>
#include <utility>

#include "ancestors/ui/AhnentafelContainer.h"
#include "app/App.h"
#include "relatives/ui/LinkControl.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/NotesContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"

// A main window over a new database with two profiles, the first current;
// rows are added column by column.
class RelativePageFixture : public MainFixture {
  protected:
    using Values = std::initializer_list<std::pair<QString, QVariant>>;

    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase();
        profile = Add("Profiles", {{"Name", "Pat"}});
        otherProfile = Add("Profiles", {{"Name", "Quinn"}});
        window->SetCurrentProfile(profile);
        page = window->RelativePage();
        // Drops messages from opening the window and the database, so a test can count its own.
        platform.messages.clear();
    }

    // Takes the row as pairs of column and value and returns its Id, which later rows refer to.
    static qint64 Add(const QString& table, Values values) {
        QStringList columns;
        QVariantList bound;
        for (const auto& [column, value] : values) {
            columns.append(column);
            bound.append(value);
        }
        return App::db->InsertRow(table, columns, bound);
    }
    // The range is the same 10 to 20 for each segment, so segments on one chromosome overlap
    // fully.
    static qint64 AddSegment(qint64 relativeId, qint64 profileId, qint64 chr, double cMs) {
        return Add("Matches", {{"ProfileId", profileId},
                               {"RelativeId", relativeId},
                               {"Chr", chr},
                               {"Start_Point", 10.0},
                               {"End_Point", 20.0},
                               {"cMs", cMs}});
    }
    static QStringList Column(const ListBox* list, int column = 0) {
        QStringList cells;
        for (int row = 0; row < list->RowCount(); ++row) cells.append(list->Cell(row, column));
        return cells;
    }
    // Every change the connection has written since it opened.
    static int WrittenRows() { return sqlite3_total_changes(App::db->Handle()); }
    static QVariant Read(const QString& sql, const QVariantList& values = {}) {
        return TableRows::Read(sql, values);
    }
    // The column name becomes part of the SQL text, as a name can't be bound; pass a fixed column
    // name.
    static QString StoredText(qint64 relativeId, const QString& column) {
        return Read("SELECT " + column + " FROM Relatives WHERE Id = ?", {relativeId}).toString();
    }
    // A relative with a DNA match with the current profile, shown on the page.
    qint64 ShowLinkedRelative(const QString& name) {
        const qint64 id = Add("Relatives", {{"Relative_Name", name}});
        // The link has no shared cM or segment count.
        Add("RelativeToProfile", {{"RelativeId", id}, {"ProfileId", profile}});
        page->LoadRelativeRecord(id, -1);
        return id;
    }
    // Saves with the Save button, then shows the relative again as read from the database.
    void SaveAndReload() {
        page->btnSave_MouseUp(0, 0);
        const qint64 id = page->RelativeId;
        // Makes the page forget its relative, so the load can't keep what it already shows.
        page->RelativeId = -1;
        page->LoadRelativeRecord(id, -1);
    }

    qint64 profile = -1;
    qint64 otherProfile = -1;
    // Belongs to the window; the fixture must not delete it.
    RelativeContainer* page = nullptr;
};
