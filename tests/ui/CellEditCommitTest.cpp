#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "ui/CustomButton.h"
#include "ui/CustomLabelAction.h"
#include "ui/ListBox.h"
#include "ui/PageContainer.h"
#include "ui/PagePanel.h"
#include "ui/UiEvents.h"

namespace {

// Runs a step when its object receives an event of one type, before the
// object's own handling.
class OnEvent : public QObject {
public:
    OnEvent(QObject* watched, QEvent::Type type, std::function<void()> step)
        : QObject(watched), m_type(type), m_step(std::move(step)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type) m_step();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_step;
};

// A window with a list whose second column is edited in place, a button, a
// clickable label, a page panel of two pages and a menu; every way to act
// records the cell's text at the moment it acts.
class CellEditCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(button);
        layout->addWidget(label);
        layout->addWidget(pages);
        list->SetColumnCount(2);
        list->SetColumnEditable(1, true);
        list->AddRow({"Ann", "old"});
        pages->AddPage(new PageContainer(nullptr, {10, 10}), {0, 0, 10, 10}, {});
        pages->AddPage(new PageContainer(nullptr, {10, 10}), {0, 0, 10, 10}, {});
        QObject::connect(list, &ListBox::CellAction, [this] { ++reports; });
        QObject::connect(button, &CustomButton::MouseUp, [this] { Acted(); });
        QObject::connect(label, &CustomLabelAction::MouseUp, [this] { Acted(); });
        QObject::connect(pages, &PagePanel::Change, [this] { Acted(); });
        QObject::connect(menu.addAction("Command"), &QAction::triggered, [this] { Acted(); });
        new OnEvent(&window, QEvent::Close, [this] { Acted(); });
        new OnEvent(button, QEvent::ContextMenu, [this] { Acted(); });
        // The list leaves Escape to its window, which may close or reset.
        new OnEvent(&window, QEvent::KeyPress, [this] { Acted(); });
        window.show();
        // As on a desktop: an editor loses its focus to a menu, not to another window.
        window.activateWindow();
        QApplication::processEvents();
    }

    void Acted() { seen.append(list->Cell(0, 1)); }

    // Opens the cell's editor and types into it, without Enter.
    QLineEdit* Type(const QString& text) {
        list->EditCell(0, 1);
        auto* editor = qobject_cast<QLineEdit*>(list->OpenEditor());
        if (editor) editor->setText(text);
        return editor;
    }

    // Chooses the menu's first item with the mouse, as a user does.
    void ChooseFromMenu(QMenu& chosen) {
        chosen.popup(window.mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        const QPointF at = chosen.actionGeometry(chosen.actions().at(0)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, chosen.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&chosen, &event);
        }
    }

    QWidget window;
    ListBox* list = new ListBox;
    CustomButton* button = new CustomButton;
    CustomLabelAction* label = new CustomLabelAction("Go");
    PagePanel* pages = new PagePanel;
    QMenu menu;
    QStringList seen;
    int reports = 0;
};

TEST_F(CellEditCommitTest, EveryWayToActStoresTheTypedCellFirst) {
    struct Case {
        const char* way;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a button's click", [this] { UiEvents::Click(button); }},
        {"a label's click", [this] { UiEvents::Click(label); }},
        {"a page change", [this] { pages->SetSelectedPanelIndex(1); }},
        {"a menu item chosen", [this] { ChooseFromMenu(menu); }},
        {"a menu item's shortcut",
         [this] {
             QShortcutEvent shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), 0);
             QApplication::sendEvent(menu.actions().at(0), &shortcut);
         }},
        {"a context menu elsewhere",
         [this] {
             const QPoint at(3, 3);
             QContextMenuEvent request(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
             QApplication::sendEvent(button, &request);
         }},
        {"the window's close", [this] { window.close(); }},
        {"Escape in the list", [this] { UiEvents::Key(list, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        list->SetCell(0, 1, "old");
        pages->SetSelectedPanelIndex(0);
        window.show();
        seen.clear();
        reports = 0;
        ASSERT_TRUE(Type("typed"));
        c.act();
        EXPECT_EQ(seen, QStringList{"typed"});
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(list->OpenEditor(), nullptr);
    }
}

TEST_F(CellEditCommitTest, TheEditorsOwnClicksAndTextMenusLeaveItOpen) {
    QLineEdit* editor = Type("typed");
    ASSERT_TRUE(editor);
    UiEvents::Click(editor);
    QMenu ownMenu(editor);
    QObject::connect(ownMenu.addAction("Select All"), &QAction::triggered, editor,
                     &QLineEdit::selectAll);
    ChooseFromMenu(ownMenu);
    EXPECT_EQ(list->OpenEditor(), editor) << "the editor's own menu";

    // A menu whose commands act on the focused text, such as Edit > Paste.
    QMenu edit;
    ListBox::LeaveEditsOpenFor(&edit);
    QObject::connect(edit.addAction("Paste"), &QAction::triggered,
                     [editor] {
                         editor->end(false);
                         editor->insert(" more");
                     });
    ChooseFromMenu(edit);
    EXPECT_EQ(list->OpenEditor(), editor);
    QShortcutEvent shortcut(QKeySequence(Qt::CTRL | Qt::Key_V), 0);
    QApplication::sendEvent(edit.actions().at(0), &shortcut);
    EXPECT_EQ(list->OpenEditor(), editor) << "the command's shortcut";
    EXPECT_EQ(reports, 0);

    UiEvents::Click(button);
    EXPECT_EQ(seen, QStringList{"typed more more"});
}

TEST_F(CellEditCommitTest, EscapeInTheEditorCancelsTheEdit) {
    QLineEdit* editor = Type("dropped");
    ASSERT_TRUE(editor);
    UiEvents::Key(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(list->OpenEditor(), nullptr);
    EXPECT_EQ(list->Cell(0, 1), "old");
    EXPECT_EQ(reports, 0);
}

TEST_F(CellEditCommitTest, AnEditLeftAsItBeganStoresNothing) {
    struct Case {
        QString typed;
        int reports;
        QString cell;
    };
    for (const Case& c : {Case{"old", 0, "old"}, Case{"new", 1, "new"}, Case{"", 1, ""}}) {
        SCOPED_TRACE(c.typed.toStdString());
        list->SetCell(0, 1, "old");
        reports = 0;
        ASSERT_TRUE(Type(c.typed));
        ListBox::CommitOpenEdits();
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(list->Cell(0, 1), c.cell);
    }
    // The edit may begin from another text than the shown one.
    list->SetCell(0, 1, "shown");
    list->SetCellEditText(0, 1, "stored");
    reports = 0;
    ASSERT_TRUE(Type("stored"));
    ListBox::CommitOpenEdits();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(list->Cell(0, 1), "shown");
}

// A list whose start hook records the start of each edit, as a page does to
// tell a changed cell from an unchanged one: the hook is asked once as the
// editor opens, not again when the edit's own commit changes the cell, so
// the page's record still holds the start when CellAction comes.
TEST_F(CellEditCommitTest, TheStartOfAnEditIsTakenOnceAsItsEditorOpens) {
    QStringList starts;
    list->EditText = [&](int row, int column) {
        starts.append(list->Model().CellEditText(row, column));
        return starts.last();
    };
    QStringList started;
    QObject::connect(list, &ListBox::CellAction, [&] { started.append(starts.last()); });
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "a click elsewhere");
        list->SetCell(0, 1, "old");
        starts.clear();
        started.clear();
        QLineEdit* editor = Type("");
        ASSERT_TRUE(editor);
        UiEvents::TypeInto(editor, "new");
        if (enter)
            UiEvents::KeyClick(editor, Qt::Key_Return);
        else
            UiEvents::Click(button);
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
        EXPECT_EQ(list->Cell(0, 1), "new");
        EXPECT_EQ(starts, QStringList{"old"});
        EXPECT_EQ(started, QStringList{"old"});
    }
}

// A change of the cell while its editor is open, such as a reload's, leaves
// the typed text in the editor, and the edit stores it as it ends; an editor
// not typed into yet shows the new text and starts from it.
TEST_F(CellEditCommitTest, AnOpenEditorKeepsItsTypedTextWhenItsCellChanges) {
    QLineEdit* editor = Type("typed");
    ASSERT_TRUE(editor);
    list->SetCell(0, 1, "changed meanwhile");
    EXPECT_EQ(editor->text(), "typed");
    UiEvents::Click(button);
    EXPECT_EQ(seen, QStringList{"typed"});
    EXPECT_EQ(reports, 1);

    list->EditCell(0, 1);
    editor = qobject_cast<QLineEdit*>(list->OpenEditor());
    ASSERT_TRUE(editor);
    list->SetCell(0, 1, "changed meanwhile");
    EXPECT_EQ(editor->text(), "changed meanwhile");
    seen.clear();
    UiEvents::Click(button);
    EXPECT_EQ(seen, QStringList{"changed meanwhile"});
    EXPECT_EQ(reports, 1) << "the editor left as the cell now is stores nothing";
}

}  // namespace
