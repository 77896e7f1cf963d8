// Every command of the relative list's menu, found from the menu itself, run
// on the relative that the relative page shows: a command that changes what
// is stored of that relative leaves the page showing what a fresh load of it
// shows, in every field, before and after the user saves other edits.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/CascadingDeletes.h"
#include "relatives/ui/RelativeListFixture.h"
#include "support/ScriptedPlatform.h"

namespace {

using namespace RelativeList;

class RelativeListWritersSweepTest : public RelativeListFixture {
  protected:
    // Two relatives of the same name, ICW with each other; the first has a
    // segment with a group, a tree and a name that every clean-up changes.
    void Seed() {
        QVector<qint64> earlier;
        for (RowSet rows = App::db->Query("SELECT Id FROM Relatives"); !rows.AfterLastRow();
             rows.MoveToNextRow())
            earlier.append(rows.Integer("Id"));
        Globals::DeleteRelativeRows(earlier);
        shown = Relative("dr. ann (smith)*", 100, {{"Short_Note", "met at the fair"}});
        other = Relative("dr. ann (smith)*", 50);
        Pair(shown, other);
        const qint64 segment = AddSegment(shown, profile, 1, 30.0);
        App::db->Execute("UPDATE Matches SET Grp = 'Smith-Jones', Side = 'M' WHERE Id = ?",
                         {segment});
        Add("Ahnentafel", {{"RelativeId", shown},
                           {"Sequence", 1},
                           {"Name", "Ann Smith"},
                           {"Surname", "Smith"},
                           {"BirthYear", 1900},
                           {"BirthPlace", "Salem"}});
    }

    // Everything stored of the shown relative that a page can show, but the
    // field that the user edits.
    QString Stored() const {
        QString stored;
        for (const char* sql : {"SELECT * FROM Relatives WHERE Id = ?",
                                "SELECT * FROM RelativeToProfile WHERE "
                                "RelativeId = ?"}) {
            const RowSet row = App::db->Query(sql, {shown});
            for (int column = 0; !row.AfterLastRow() && column < row.ColumnCount(); ++column)
                if (row.ColumnName(column) != "Contact_Phone")
                    stored += row.ColumnName(column) + "=" + row.Value(column).toString() + "|";
        }
        return stored;
    }

    // What the page's fields show, outside the tabs of the hosted panels: found
    // in its widget tree, by the widget's name.
    QStringList Fields() const {
        QStringList shownTexts;
        auto hosted = [this](const QWidget* widget) {
            for (int tab = RelativeContainer::kDNATab; tab <= RelativeContainer::kAhnentafelTab;
                 ++tab)
                if (page->aPagePanel->widget(tab)->isAncestorOf(widget)) return true;
            return false;
        };
        for (const QWidget* widget : page->findChildren<QWidget*>()) {
            if (hosted(widget)) continue;
            QString text;
            if (const auto* field = qobject_cast<const QLineEdit*>(widget))
                text = field->text();
            else if (const auto* area = qobject_cast<const QPlainTextEdit*>(widget))
                text = area->toPlainText();
            else if (const auto* label = qobject_cast<const QLabel*>(widget))
                text = label->text();
            else if (const auto* box = qobject_cast<const QCheckBox*>(widget))
                text = box->isChecked() ? "checked" : "unchecked";
            else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
                text = combo->currentText();
            else
                continue;
            shownTexts.append(widget->objectName() + ": " + text);
        }
        return shownTexts;
    }

    // What a fresh load of the relative shows.
    QStringList FreshFields() {
        page->RelativeId = -1;
        page->LoadRelativeRecord(shown, -1);
        return Fields();
    }

    QStringList MenuItems() {
        Seed();
        ListAll();
        QStringList items;
        const QPoint onFirstRow{5, list->RelativeListBox->rowViewportPosition(0) + 2};
        Select({shown});
        for (const ContextMenus::Entry& entry :
             list->RelativeListBox_ConstructContextualMenu(onFirstRow)) {
            for (const QString& item :
                 entry.items.isEmpty() ? QStringList{entry.text} : entry.items)
                if (item != "-") items.append(item);
        }
        return items;
    }

    // Runs the command as the user does on the shown relative; true when it
    // changed what is stored of it.
    // With a pending edit the page stays shown, as the edit would be saved
    // on leaving it.
    bool RunOnShownRelative(const QString& item, bool withPendingEdit) {
        Seed();
        ListAll();
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
        page->RelativeId = -1;
        page->LoadRelativeRecord(shown, -1);
        if (withPendingEdit)
            page->Phone->setText("555");
        else
            window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
        Select({shown});
        const QString before = Stored();
        platform.answers.assign(8, Platform::Answer::Action);
        Run(item);
        platform.answers.clear();
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
        return Stored() != before;
    }

    qint64 shown = -1;
    qint64 other = -1;
};

}  // namespace

TEST_F(RelativeListWritersSweepTest, ThePageShowsWhatEveryListCommandStored) {
    QStringList writers;
    for (const QString& item : MenuItems()) {
        SCOPED_TRACE(item.toStdString());
        if (!RunOnShownRelative(item, false)) continue;
        if (TableRows::Read("SELECT count(*) FROM Relatives WHERE Id = ?", {shown}).toInt() == 0)
            continue;  // deleted: the page forgets it
        writers.append(item);
        const QStringList afterCommand = Fields();
        EXPECT_EQ(afterCommand, FreshFields());
    }
    EXPECT_TRUE(writers.contains("Capitalize Relative Name")) << writers.join(", ").toStdString();
}

TEST_F(RelativeListWritersSweepTest, ASaveOfOtherEditsAfterAListCommandShowsAndKeepsWhatItStored) {
    QStringList writers;
    for (const QString& item : MenuItems()) {
        SCOPED_TRACE(item.toStdString());
        if (!RunOnShownRelative(item, true)) continue;
        if (TableRows::Read("SELECT count(*) FROM Relatives WHERE Id = ?", {shown}).toInt() == 0)
            continue;
        writers.append(item);
        const QString storedByCommand = Stored();
        EXPECT_EQ(page->Phone->text(), "555") << "the typed text stays";
        platform.questions.clear();
        page->btnSave_MouseUp(0, 0);
        EXPECT_TRUE(platform.questions.isEmpty()) << "the user changed no field the command did";
        EXPECT_EQ(StoredText(shown, "Contact_Phone"), "555");
        const QStringList afterSave = Fields();
        EXPECT_EQ(afterSave, FreshFields());
        EXPECT_EQ(Stored(), storedByCommand) << "nothing the command stored was written over";
    }
    EXPECT_TRUE(writers.contains("Capitalize Relative Name")) << writers.join(", ").toStdString();
}
