#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/App.h"
#include "ui/CaptionedFace.h"
#include "ui/CustomLabelAction.h"
#include "ui/ListBox.h"
#include "ui/ListCells.h"
#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"
#include "ui/UiEvents.h"

namespace {

using ListCells::HasEditableCells;
using ListCells::MakeRowIfEmpty;
using ListCells::OpenFirstTypedCell;
using ListCells::TypedFor;
using ListCells::OpenByUser;
using ListCells::TypingEditor;
using UiEvents::ClickAt;
using UiEvents::KeyClick;
using UiEvents::TypeInto;

bool IsInsideList(const QWidget* widget) {
    for (const QWidget* at = widget->parentWidget(); at; at = at->parentWidget())
        if (qobject_cast<const ListBox*>(at)) return true;
    return false;
}

// Every control that acts on a click: the program's captioned buttons and
// tabs, its clickable labels, and the toolkit's buttons and boxes.
bool IsClickable(const QWidget* widget) {
    return (qobject_cast<const CaptionedFace*>(widget) ||
            qobject_cast<const CustomLabelAction*>(widget) ||
            qobject_cast<const QAbstractButton*>(widget)) &&
           !IsInsideList(widget);
}

// The lists and clickable controls of a view, in the order of the widget
// tree, so that a view opened again gives them the same positions.
QList<ListBox*> Lists(QWidget& root) { return root.findChildren<ListBox*>(); }
QList<QWidget*> Clickables(QWidget& root) {
    QList<QWidget*> found;
    for (QWidget* widget : root.findChildren<QWidget*>())
        if (IsClickable(widget)) found.append(widget);
    return found;
}

// Every value the database holds, keyed "table/row/column", so that the
// values a step stored show as those that differ afterwards.
QHash<QString, QString> StoredValues() {
    QHash<QString, QString> values;
    QStringList tables;
    RowSet names = App::db->Query(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    for (; !names.AfterLastRow(); names.MoveToNextRow()) tables.append(names.Text("name"));
    for (const QString& table : tables) {
        RowSet rows = App::db->Query("SELECT rowid, * FROM \"" + table + "\"");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            const QString key = table + '/' + rows.Value(0).toString() + '/';
            for (int column = 1; column < rows.ColumnCount(); ++column)
                values.insert(key + rows.ColumnName(column), rows.Value(column).toString());
        }
    }
    return values;
}
QStringList ValuesStoredSince(const QHash<QString, QString>& before) {
    QStringList stored;
    const QHash<QString, QString> now = StoredValues();
    for (auto value = now.cbegin(); value != now.cend(); ++value)
        if (before.value(value.key(), value.value() + "?") != value.value())
            stored.append(value.key() + "=" + value.value());
    return stored;
}
// Whether a stored value is the text, or holds it as one field of a list of
// values that commas, semicolons or colons separate.
bool HoldsValue(const QStringList& stored, const QString& text) {
    for (const QString& entry : stored) {
        const QString value = entry.mid(entry.indexOf('=') + 1);
        static const QRegularExpression kSeparators("[,;:]");
        if (value == text || value.split(kSeparators).contains(text)) return true;
    }
    return false;
}

// What a user types into a cell that shows this text: a side code into a
// side column, digits into any other, different for each trial, so that a
// trial never types what an earlier one stored.
QString TypedInto(ListBox& list, int column, int trial, const QString& shown) {
    if (list.Model().Heading(column) == "Side") return shown == "P" ? "M" : "P";
    const QString digits = trial == 0 ? "4321" : "1234";
    return shown == digits ? digits.left(2) + digits.right(1) + digits.mid(2, 1) : digits;
}

// Fills the row's other empty cells that a user may type into (those of
// editable columns, and every shown one of a list whose clicks open cells),
// with texts no earlier row had, so that a save that needs a whole row takes it.
void FillOtherCells(ListBox& list, int row, int typed) {
    static int filled = 0;
    ++filled;
    for (int column = 0; column < list.ColumnCount(); ++column)
        if (column != typed && !list.isColumnHidden(column) &&
            (list.Model().ColumnEditable(column) || list.CellClick) &&
            list.Cell(row, column).isEmpty())
            list.SetCell(row, column, QString("9%1%2").arg(filled).arg(column));
}

// A list whose typed cells the database takes at a later save, not as the
// edit ends: the caption of the control that saves them, and what a user
// does first so that the save takes the row.
struct LaterSave {
    QString caption;
    std::function<void(ListBox& list, int row, int typed)> ready;
};
const QHash<QString, LaterSave>& SavedLater() {
    static const QHash<QString, LaterSave> lists = {
        {"OptionsList", {"Save Options", {}}},
        {"DataList", {"Save", {}}},
        {"ICWListbox",
         {"Save",
          [](ListBox& list, int row, int typed) {
              // The relative's source and its key there, which the save needs.
              NewRelativeAdd& entry = ListCells::OwnerOf<NewRelativeAdd>(list);
              entry.SourceList->setCurrentIndex(1);
              if (entry.RelativeKey->text().isEmpty()) entry.RelativeKey->setText("K-ADA");
              FillOtherCells(list, row, typed);
          }}},
    };
    return lists;
}

QString CaptionOf(const QWidget* control) {
    if (const auto* face = qobject_cast<const CaptionedFace*>(control)) return face->Caption();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

void SendMouse(QWidget* widget, QEvent::Type type) {
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A profile with a tree, ancestry segments and surnames, and a relative with a
// segment, a tree of its own and an ICW partner: every list with editable
// cells has a row to type into, or a user's way to give it one; in a fresh
// database and in one grown as a user's.
class CommitBeforeActSweepTest : public ProgramViewsFixture,
                                 public ::testing::WithParamInterface<ViewOnFixture> {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        AddSweepData();
        window->show();
        Grow(std::get<1>(GetParam()));
    }

    // The data every view opens with; a sweep over other data adds its own here.
    virtual void AddSweepData() { AddListRows(AddViewData()); }

    const ProgramViews::View& View() const {
        return ProgramViews::All().at(std::get<0>(GetParam()));
    }

    // Opens the view, or shows it again; the root of its widgets.
    QWidget* Open() {
        m_opened = View().open(*window, platform);
        return m_opened ? m_opened.get() : static_cast<QWidget*>(window.get());
    }
    void Close() {
        QPointer<QWidget> opened = m_opened.get();
        if (opened) opened->close();
        QApplication::processEvents();
        // A window that a click deleted is gone already.
        if (!opened) (void)m_opened.release();
        m_opened.reset();
    }

    // Clicks a control; a window or menu that the click opens is closed, so
    // that the click never waits for a user.
    void Click(QWidget* control, const std::function<void()>& afterPress) {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(0);
        QPointer<QWidget> guard = control;
        SendMouse(control, QEvent::MouseButtonPress);
        afterPress();
        if (guard && guard->isVisible()) SendMouse(guard, QEvent::MouseButtonRelease);
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> m_opened;
};

// For every list with editable cells and every control of its window: a cell
// typed without Enter is stored in the list before the control's click acts
// (a click acts when the button is released), and so it is what the click's
// handler reads.
TEST_P(CommitBeforeActSweepTest, ACellTypedWithoutEnterIsStoredBeforeAClickActs) {
    QWidget* root = Open();
    QVector<int> lists;
    const QList<ListBox*> found = Lists(*root);
    for (int index = 0; index < found.size(); ++index) {
        ListBox& list = *found.at(index);
        if (!list.isVisible() || !HasEditableCells(list)) continue;
        MakeRowIfEmpty(list);
        if (list.RowCount() == 0) {
            EXPECT_TRUE(list.CellClick)
                << "a list with editable cells and no row to type into: "
                << list.objectName().toStdString() << "; list how a user gives it a row";
            continue;
        }
        if (OpenFirstTypedCell(list).row < 0) continue;
        // Left as it opened, the cell stores nothing.
        ListBox::CommitOpenEdits();
        lists.append(index);
    }
    QVector<int> clickables;
    const QList<QWidget*> controls = Clickables(*root);
    for (int index = 0; index < controls.size(); ++index)
        if (controls.at(index)->isVisible() && controls.at(index)->isEnabled())
            clickables.append(index);
    Close();

    for (const int listIndex : lists) {
        for (const int at : clickables) {
            root = Open();
            QPointer<ListBox> list = Lists(*root).value(listIndex);
            QPointer<QWidget> control = Clickables(*root).value(at);
            // A click of an earlier case may have left the view showing another part.
            if (!list || !list->isVisible() || !control || !control->isVisible() ||
                !control->isEnabled()) {
                Close();
                continue;
            }
            SCOPED_TRACE(QString("%1, list %2, control %3 %4")
                             .arg(list->metaObject()->className(), list->objectName(),
                                  control->metaObject()->className(), control->objectName())
                             .toStdString());
            MakeRowIfEmpty(*list);
            // An earlier click may have emptied the list (a filter, a removal).
            if (list->RowCount() == 0) {
                Close();
                continue;
            }
            const ListCells::Cell opened = OpenFirstTypedCell(*list);
            // As when the lists were found: a list that opens no cell now has none to type into.
            if (opened.row < 0) {
                Close();
                continue;
            }
            auto* editor = qobject_cast<QLineEdit*>(list->OpenEditor());
            ASSERT_TRUE(editor) << "the cell opens for typing";
            const QString typed = TypedFor(editor->text());
            editor->setText(typed);
            // The texts the cell took, before the list's own handling changes them.
            QStringList texts;
            const QModelIndex cell = list->Model().index(opened.row, opened.column);
            const QMetaObject::Connection watch =
                QObject::connect(&list->Model(), &QAbstractItemModel::dataChanged,
                                 [&texts, cell](const QModelIndex& changed) {
                                     if (changed == cell) texts.append(changed.data().toString());
                                 });
            Click(control, [&] {
                EXPECT_EQ(texts.value(0), typed) << "stored when the click began";
                EXPECT_TRUE(!list || !list->OpenEditor());
            });
            QObject::disconnect(watch);
            Close();
        }
    }
}

// For every list whose cells a user types into, and every cell of a row that
// opens for typing: the cell opened by the user's click, typed into and ended
// with Enter or with a click elsewhere reaches the database, as the edit ends
// or, for a list that stores at a later save, once that save is clicked.
TEST_P(CommitBeforeActSweepTest, EveryTypedCellReachesTheDatabase) {
    struct Typed {
        int list;
        int row;
        int column;
    };
    QVector<Typed> cells;
    QWidget* root = Open();
    const QList<ListBox*> found = Lists(*root);
    for (int index = 0; index < found.size(); ++index) {
        ListBox& list = *found.at(index);
        if (!list.isVisible() || !HasEditableCells(list)) continue;
        MakeRowIfEmpty(list);
        const ListCells::Cell first = OpenFirstTypedCell(list);
        for (int column = first.column; column >= 0;
             column = ListCells::OpenCell(list, first.row, column + 1)) {
            cells.append({index, first.row, column});
            ListBox::CommitOpenEdits();
        }
        ListBox::CommitOpenEdits();
    }
    Close();

    enum class Ending { Enter, ClickElsewhere };
    for (const Typed& at : cells) {
        for (const Ending ending : {Ending::Enter, Ending::ClickElsewhere}) {
            root = Open();
            QPointer<ListBox> list = Lists(*root).value(at.list);
            ASSERT_TRUE(list);
            MakeRowIfEmpty(*list);
            ASSERT_LT(at.row, list->RowCount());
            const QString heading = list->Model().Heading(at.column);
            SCOPED_TRACE(QString("%1, list %2, column %3 \"%4\", ended by %5")
                             .arg(list->metaObject()->className(), list->objectName())
                             .arg(at.column)
                             .arg(heading, ending == Ending::Enter ? "Enter" : "a click")
                             .toStdString());
            // A window or menu that the user's clicks open is closed again.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            closer.start(0);
            const LaterSave saved = SavedLater().value(list->objectName());
            if (saved.ready) saved.ready(*list, at.row, at.column);
            const QHash<QString, QString> before = StoredValues();
            platform.messages.clear();
            platform.questions.clear();
            QWidget* editor = OpenByUser(*list, at.row, at.column);
            ASSERT_TRUE(editor) << "the user's click opens the cell for typing";
            const bool oneLine = qobject_cast<QLineEdit*>(editor);
            const QString typed = TypedInto(
                *list, at.column, int(ending),
                oneLine ? static_cast<QLineEdit*>(editor)->text()
                        : static_cast<QPlainTextEdit*>(editor)->toPlainText());
            TypeInto(editor, typed);
            // A question about the typed text is answered as the user who typed it would.
            platform.answers.assign(3, Platform::Answer::Action);
            // Enter starts a new line in a box of several lines.
            if (ending == Ending::Enter && oneLine)
                KeyClick(editor, Qt::Key_Return);
            else
                ClickAt(list->window(), {1, 1});
            // The steps that the edit's end queues run, as the event loop runs on.
            for (int round = 0; round < 5; ++round) QApplication::processEvents();
            EXPECT_TRUE(!list || !list->OpenEditor()) << "the edit ended";
            if (!saved.caption.isEmpty()) {
                QWidget* save = nullptr;
                for (QWidget* control : Clickables(*root))
                    if (control->isVisible() && CaptionOf(control) == saved.caption)
                        save = control;
                ASSERT_TRUE(save) << "the list's save, " << saved.caption.toStdString();
                Click(save, [] {});
            }
            const QStringList stored = ValuesStoredSince(before);
            EXPECT_TRUE(HoldsValue(stored, typed))
                << "typed " << typed.toStdString() << "; the database took only: "
                << stored.join(", ").toStdString()
                << "; messages: " << platform.messages.join(" | ").toStdString()
                << "; questions: " << platform.questions.size();
            closer.stop();
            platform.answers.clear();
            Close();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryView, CommitBeforeActSweepTest, EveryViewOnBothFixtures(),
                         ViewOnFixtureName);

}  // namespace
