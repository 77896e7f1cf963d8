#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/App.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/CaptionedFace.h"
#include "ui/ListBox.h"
#include "ui/ListCells.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"
#include "ui/TypedTexts.h"
#include "ui/UiEvents.h"

namespace {

enum class Way { Escape, CloseBox, CloseButton, OtherRow, PageChange, ProfileChange };

QString WayName(Way way) {
    switch (way) {
        case Way::Escape:
            return "Escape";
        case Way::CloseBox:
            return "the close box";
        case Way::CloseButton:
            return "the Close button";
        case Way::OtherRow:
            return "another row";
        case Way::PageChange:
            return "a page change";
        case Way::ProfileChange:
            return "a profile change";
    }
    return {};
}

// A question that offers to save: its Yes is the answer that keeps the text.
bool OffersToSave(const Platform::Question& question) {
    return question.message.contains("save changes") ||
           question.message.contains("save the changes");
}

// The lists of a view that a user can type into: shown, with editable cells,
// in the order of the widget tree, so that the view opened again gives them
// the same places.
QList<ListBox*> EditableLists(QWidget* root) {
    QList<ListBox*> lists;
    for (ListBox* list : root->findChildren<ListBox*>())
        if (list->isVisible() && ListCells::HasEditableCells(*list)) lists.append(list);
    return lists;
}

// A cell of a view: the place of its list among the view's editable lists,
// its row and column, and whether the column takes a side's letter rather
// than a number.
struct TypedCell {
    int list;
    int row;
    int column;
    bool side;
};

bool HasShownTextColumn(ListBox& list) {
    for (int column = 0; column < list.ColumnCount(); ++column)
        if (!list.isColumnHidden(column) && ListCells::IsTextColumn(list, column)) return true;
    return false;
}

// Replaces the editor's text with the text typed key by key.
void Retype(QWidget* editor, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->clear();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) lines->clear();
    TypedTexts::Type(editor, text);
}

// The button that closes the view's window or panel: a shown Close or Cancel
// button of the view; none when the view has no such button.
CaptionedFace* CloseButton(QWidget* root) {
    for (CaptionedFace* button : root->findChildren<CaptionedFace*>())
        if (button->isVisible() && button->isEnabled() &&
            (button->Caption() == "Close" || button->Caption() == "Cancel"))
            return button;
    return nullptr;
}

void Click(QWidget* widget, const QPoint& at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// A click on the first cell of a row other than the typed one, as a user
// chooses another row.
void ClickOtherRow(ListBox& list, int typedRow) {
    const QModelIndex cell = list.Model().index(typedRow == 0 ? 1 : 0, 0);
    Click(list.viewport(), list.visualRect(cell).center());
}

// The views of the program over a profile with a tree and a relative with a
// segment and a tree, as the window list opens them, in a fresh database and
// in one grown as a user's.
class WaysOutSweepTest : public ProgramViewsFixture,
                         public ::testing::WithParamInterface<LivedIn::Fixture> {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        App::IsAppActive = true;
        App::SaveSources();
        AddListRows(AddViewData());
        window->LoadProfileNames();
        window->show();
        Grow(GetParam());
        App::Options.ShowRelativeSaveMsg = true;
    }
    void TearDown() override {
        App::IsAppActive = false;
        ProgramViewsFixture::TearDown();
    }
    int m_typedNumber = 5000;
    // The value that the last cell case typed, and its row.
    QString m_typed;
    int m_typedRow = 0;

    // Opens the view; the root to search is the window it opened, or the main window.
    QWidget* Open(const ProgramViews::View& view, std::unique_ptr<QWidget>& opened) {
        ChooseProfile(profile);
        opened = view.open(*window, platform);
        QApplication::processEvents();
        return opened ? opened.get() : static_cast<QWidget*>(window.get());
    }
    void ChooseProfile(qint64 id) {
        QComboBox* profiles = window->myProfile();
        profiles->setCurrentIndex(profiles->findData(id));
    }
    void Leave(Way way, QWidget* typed, QWidget* opened) {
        switch (way) {
            case Way::Escape:
                if (opened) {
                    TypedTexts::Escape(typed);
                } else {
                    UiEvents::Key(window->Status(), Qt::Key_Escape);
                    window->TheTimer_Action();
                }
                break;
            case Way::CloseBox:
                opened->close();
                break;
            case Way::CloseButton:
                Click(CloseButton(opened ? opened : window.get()), {5, 5});
                break;
            case Way::OtherRow:
                ClickOtherRow(*qobject_cast<ListBox*>(typed), m_typedRow);
                break;
            case Way::PageChange: {
                PagePanel& pages = *window->myPagePanel();
                const int shown = pages.SelectedPanelIndex();
                pages.SetSelectedPanelIndex(shown == Main::kHelpPage ? Main::kOptionsPage
                                                                     : Main::kHelpPage);
                // Coming back shows whether the page kept what was typed.
                pages.SetSelectedPanelIndex(shown);
                break;
            }
            case Way::ProfileChange:
                // The user clicks the selector first; coming back shows
                // whether the text was kept, or stored for its profile.
                UiEvents::Press(window->myProfile());
                window->myProfile()->hidePopup();
                ChooseProfile(otherProfile);
                ChooseProfile(profile);
                break;
        }
        QApplication::processEvents();
    }
    // Types into the index-th text widget of a freshly opened view, leaves it
    // the given way with every question answered alike, and says whether the
    // typed text is still shown; the questions asked are left in platform.
    bool TypeAndLeave(const ProgramViews::View& view, int index, Way way, Platform::Answer answer,
                      QString& widgetName) {
        std::unique_ptr<QWidget> opened;
        QWidget* root = Open(view, opened);
        const QList<QWidget*> found = TypedTexts::Find(root);
        if (index >= found.size()) return false;
        QPointer<QWidget> widget = found.at(index);
        widgetName = TypedTexts::Name(widget);
        const QString before = TypedTexts::Text(widget);
        TypedTexts::Type(widget, "7");
        const QString typed = TypedTexts::Text(widget);
        platform.questions.clear();
        platform.answers = std::deque<Platform::Answer>(8, answer);
        Leave(way, widget, opened.get());
        const bool kept = widget && widget->isVisibleTo(root) && TypedTexts::Text(widget) == typed;
        platform.answers.clear();
        const QVector<Platform::Question> asked = platform.questions;
        // What this case left typed goes, so that the next case starts clean.
        if (widget && TypedTexts::Text(widget) == typed) {
            if (auto* line = qobject_cast<QLineEdit*>(widget.data())) line->setText(before);
            if (auto* plain = qobject_cast<QPlainTextEdit*>(widget.data()))
                plain->setPlainText(before);
            if (auto* rich = qobject_cast<QTextEdit*>(widget.data())) rich->setPlainText(before);
        }
        EndCase(opened);
        platform.questions = asked;
        return kept;
    }
    // Clears what a case left behind, so that the next case starts clean.
    void EndCase(std::unique_ptr<QWidget>& opened) {
        window->OptionsPage()->hasDataChanged = false;
        window->RelativePage()->CheckForChange(false);
        if (opened) opened->hide();
        opened.reset();
    }

    // The list of a freshly opened view with the typed cell, given a row as a user gives it one.
    ListBox* OpenList(const ProgramViews::View& view, const TypedCell& cell,
                      std::unique_ptr<QWidget>& opened) {
        ListBox* list = EditableLists(Open(view, opened)).value(cell.list);
        if (list) ListCells::MakeRowIfEmpty(*list);
        return list && list->RowCount() > 0 ? list : nullptr;
    }
    // Types a value into the cell of a freshly opened view without Enter,
    // leaves the view the given way with every question answered alike, and
    // says whether the value is still there: in the list, or, when the way
    // out closed the list's window or panel, in the list of the view opened
    // again. The questions asked are left in platform.
    bool TypeCellAndLeave(const ProgramViews::View& view, const TypedCell& cell, Way way,
                          Platform::Answer answer, QString& listName) {
        m_typed = "the cell typed into";
        std::unique_ptr<QWidget> opened;
        QPointer<ListBox> list = OpenList(view, cell, opened);
        if (!list) return false;
        listName = TypedTexts::Name(list);
        QWidget* editor = cell.row < list->RowCount() &&
                                  ListCells::OpenCell(*list, cell.row, cell.column) == cell.column
                              ? ListCells::TypingEditor(*list)
                              : nullptr;
        if (!editor) return false;
        const QString typed = TypedFor(cell, TypedTexts::Text(editor));
        m_typed = typed;
        m_typedRow = cell.row;
        Retype(editor, typed);
        platform.questions.clear();
        platform.answers = std::deque<Platform::Answer>(8, answer);
        // Escape goes to the list: the editor's own Escape takes back the edit.
        Leave(way, list, opened.get());
        if (!list || !list->isVisible()) {
            const QVector<Platform::Question> asked = platform.questions;
            EndCase(opened);
            list = OpenList(view, cell, opened);
            platform.questions = asked;
        }
        // A list that the way out emptied is filled again as a user does.
        if (list) ListCells::MakeRowIfEmpty(*list);
        const bool kept = list && Shows(*list, cell, typed);
        platform.answers.clear();
        const QVector<Platform::Question> asked = platform.questions;
        if (list && list->OpenEditor()) TypedTexts::Escape(list->OpenEditor());
        EndCase(opened);
        platform.questions = asked;
        return kept;
    }
    // A value no case typed before, so that a cell showing it shows this
    // case's typing: a new number, or the side letter that the cell lacks.
    QString TypedFor(const TypedCell& cell, const QString& text) {
        if (cell.side) return text == "P" ? "M" : "P";
        return QString::number(++m_typedNumber);
    }
    // The typed value is in an open editor of the list or in a cell of the
    // column: a number within what the list made of it (a list of names, a
    // formatted number), a side as it was typed.
    static bool Shows(ListBox& list, const TypedCell& cell, const QString& typed) {
        const auto holds = [&](const QString& text) {
            return cell.side ? text == typed : text.contains(typed);
        };
        if (QWidget* editor = list.OpenEditor())
            if (holds(TypedTexts::Text(editor))) return true;
        for (int row = 0; row < list.RowCount(); ++row)
            if (holds(list.Cell(row, cell.column))) return true;
        return false;
    }
    // The cells of a freshly opened view that a user types into: each
    // column of the first row that has one, in each of its editable lists,
    // that keeps a value confirmed with Enter as it was typed.
    QVector<TypedCell> TypedCells(const ProgramViews::View& view) {
        QVector<TypedCell> cells;
        std::unique_ptr<QWidget> opened;
        const QList<ListBox*> lists = EditableLists(Open(view, opened));
        for (int index = 0; index < lists.size(); ++index) {
            ListBox& list = *lists.at(index);
            ListCells::MakeRowIfEmpty(list);
            const qsizetype before = cells.size();
            const int row = ListCells::OpenFirstTypedCell(list).row;
            for (int column = row < 0 ? -1 : ListCells::OpenCell(list, row); column >= 0;
                 column = ListCells::OpenCell(list, row, column + 1)) {
                for (const bool side : {false, true}) {
                    const TypedCell cell{index, row, column, side};
                    if (!list.OpenEditor()) ListCells::OpenCell(list, row, column);
                    QWidget* editor = ListCells::TypingEditor(list);
                    if (!editor) break;
                    const QString value = TypedFor(cell, TypedTexts::Text(editor));
                    Retype(editor, value);
                    // A note's editor of several lines is confirmed by leaving it.
                    if (qobject_cast<QLineEdit*>(editor)) TypedTexts::Enter(editor);
                    ListBox::CommitOpenEdits();
                    if (!Shows(list, cell, value)) continue;
                    cells.append(cell);
                    break;
                }
                ListBox::CommitOpenEdits();
            }
            EXPECT_TRUE(cells.size() > before || !HasShownTextColumn(list))
                << view.name.toStdString() << ": the sweep types into no cell of the list "
                << list.objectName().toStdString() << "; give it a row a user can type into";
        }
        EndCase(opened);
        return cells;
    }
    // The ways out of a view with the list: Escape, its window's close box,
    // its Close button, the page and profile changes of a view of the main
    // window and another row of a list that has one.
    QVector<Way> WaysOut(const ProgramViews::View& view, const TypedCell& cell) {
        std::unique_ptr<QWidget> opened;
        ListBox* list = OpenList(view, cell, opened);
        QVector<Way> ways{Way::Escape};
        if (opened)
            ways.append(Way::CloseBox);
        else
            ways.append({Way::PageChange, Way::ProfileChange});
        if (CloseButton(opened ? opened.get() : window.get())) ways.append(Way::CloseButton);
        if (list && list->RowCount() > 1) ways.append(Way::OtherRow);
        EndCase(opened);
        return ways;
    }
    // The way out, tried with No to every question, either kept what was
    // typed or asked; a question that offers to save keeps it with Yes, and
    // so does one that names the typed value (it offers to store it).
    void ExpectKeptOrAsked(const std::function<bool(Platform::Answer)>& typeAndLeave,
                           const std::function<QString()>& where) {
        const bool kept = typeAndLeave(Platform::Answer::Alternate);
        SCOPED_TRACE(where().toStdString());
        if (kept) return;
        if (platform.questions.isEmpty()) {
            ADD_FAILURE() << "the typed value went unasked";
            return;
        }
        const QString question = platform.questions.first().message;
        if (!OffersToSave(platform.questions.first()) && !question.contains(m_typed)) {
            ADD_FAILURE() << "No dropped the value: " << question.toStdString();
            return;
        }
        EXPECT_TRUE(typeAndLeave(Platform::Answer::Action))
            << "Yes to " << question.toStdString() << " dropped the value";
    }
};

// Every way out of every view with text typed into any of its text widgets
// either keeps the text or asks first, and the answer that keeps (No, or Yes
// to a question that offers to save) keeps it shown.
TEST_P(WaysOutSweepTest, EveryWayOutOfTypedTextKeepsItOrAsks) {
    int typedWidgets = 0;
    for (const ProgramViews::View& view : ProgramViews::All()) {
        std::unique_ptr<QWidget> first;
        const int count = int(TypedTexts::Find(Open(view, first)).size());
        const bool isWindow = first != nullptr;
        if (first) first->hide();
        first.reset();
        typedWidgets += count;
        QVector<Way> ways{Way::Escape};
        if (isWindow)
            ways.append(Way::CloseBox);
        else
            ways.append({Way::PageChange, Way::ProfileChange});
        for (int index = 0; index < count; ++index)
            for (const Way way : ways) {
                QString name;
                const bool kept = TypeAndLeave(view, index, way, Platform::Answer::Alternate, name);
                SCOPED_TRACE((view.name + ": " + name + ", " + WayName(way)).toStdString());
                if (kept) continue;
                if (platform.questions.isEmpty()) {
                    ADD_FAILURE() << "the typed text went unasked";
                    continue;
                }
                if (!OffersToSave(platform.questions.first())) {
                    ADD_FAILURE() << "No dropped the text: "
                                  << platform.questions.first().message.toStdString();
                    continue;
                }
                EXPECT_TRUE(TypeAndLeave(view, index, way, Platform::Answer::Action, name))
                    << "Yes to " << platform.questions.first().message.toStdString()
                    << " dropped the text";
            }
    }
    EXPECT_GE(typedWidgets, 20) << "the sweep reaches the views' text widgets";
}

// Every way out of every view with a value typed into a cell of any of its
// lists and not confirmed with Enter either keeps the value (stored, or still
// in its editor) or asks first, and the answer that keeps keeps it.
TEST_P(WaysOutSweepTest, EveryWayOutOfATypedCellKeepsItOrAsks) {
    int typedCells = 0;
    for (const ProgramViews::View& view : ProgramViews::All()) {
        const QVector<TypedCell> cells = TypedCells(view);
        typedCells += int(cells.size());
        for (const TypedCell& cell : cells)
            for (const Way way : WaysOut(view, cell)) {
                QString name;
                ExpectKeptOrAsked(
                    [&](Platform::Answer answer) {
                        return TypeCellAndLeave(view, cell, way, answer, name);
                    },
                    [&] {
                        return view.name + ": " + name + " column " + QString::number(cell.column) +
                               ", " + WayName(way);
                    });
            }
    }
    EXPECT_GE(typedCells, 8) << "the sweep reaches the views' editable lists";
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, WaysOutSweepTest, BothFixtures(), LivedIn::ParamName);

}  // namespace
