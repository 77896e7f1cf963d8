#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/CaptionedFace.h"
#include "ui/CustomLabelAction.h"
#include "ui/ListBox.h"
#include "ui/ListCells.h"
#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"

namespace {

using ListCells::HasEditableCells;
using ListCells::MakeRowIfEmpty;
using ListCells::OpenFirstTypedCell;
using ListCells::TypedFor;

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
        AddListRows(AddViewData());
        window->show();
        Grow(std::get<1>(GetParam()));
    }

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

INSTANTIATE_TEST_SUITE_P(EveryView, CommitBeforeActSweepTest, EveryViewOnBothFixtures(),
                         ViewOnFixtureName);

}  // namespace
