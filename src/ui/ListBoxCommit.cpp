// Open in-place editors reach the list before anything acts on it. The
// program's buttons take no keyboard focus, so a click on one would leave an
// editor open, its text unstored, while the click's handler reads the list.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <utility>

#include "ui/ListBox.h"

namespace {

const char* const kLeavesEditsOpen = "leavesCellEditsOpen";

// The lists whose editors were opened since the last commit.
QList<QPointer<ListBox>>& EditingLists() {
    static QList<QPointer<ListBox>> lists;
    return lists;
}

// The editor itself, a widget inside it or a menu of its own.
bool WithinOpenEditor(const QObject* object) {
    for (const QPointer<ListBox>& list : EditingLists()) {
        const QWidget* editor = list ? list->OpenEditor() : nullptr;
        for (const QObject* at = object; editor && at; at = at->parent())
            if (at == editor) return true;
    }
    return false;
}

// A marked menu, an item of it or one of its submenus.
bool LeavesEditsOpen(const QObject* object) {
    for (const QObject* at = object; at; at = at->parent())
        if (at->property(kLeavesEditsOpen).toBool()) return true;
    return false;
}

// Whether the event starts an action: a click, a context menu, a menu item
// chosen (a menu acts when an item is chosen, not when it opens), a keyboard
// shortcut, Escape (outside an editor it leaves or resets the window) or a
// window's close.
bool StartsAction(const QObject* watched, const QEvent* event) {
    const bool isWidget = watched->isWidgetType();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return isWidget && !qobject_cast<const QMenu*>(watched) &&
                   !qobject_cast<const QMenuBar*>(watched);
        case QEvent::ContextMenu:
            return isWidget;
        case QEvent::KeyPress:
            if (isWidget && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                !qobject_cast<const QMenu*>(watched))
                return true;
            [[fallthrough]];
        case QEvent::MouseButtonRelease:
            return qobject_cast<const QMenu*>(watched) && !LeavesEditsOpen(watched);
        case QEvent::Shortcut:
            return !LeavesEditsOpen(watched);
        case QEvent::Close:
            // A menu closes as its item is chosen; the choice was the action.
            return isWidget && static_cast<const QWidget*>(watched)->isWindow() &&
                   static_cast<const QWidget*>(watched)->windowType() != Qt::Popup;
        default:
            return false;
    }
}

class EditCommitter : public QObject {
public:
    explicit EditCommitter(QObject* parent) : QObject(parent) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!EditingLists().isEmpty() && StartsAction(watched, event) &&
            !WithinOpenEditor(watched))
            ListBox::CommitOpenEdits();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ListBox::CommitOpenEdits() {
    const QList<QPointer<ListBox>> lists = std::exchange(EditingLists(), {});
    for (const QPointer<ListBox>& list : lists)
        if (list) list->CommitOpenEdit();
}

void ListBox::LeaveEditsOpenFor(QMenu* menu) {
    menu->setProperty(kLeavesEditsOpen, true);
}

QWidget* ListBox::OpenEditor() const {
    return m_edited.isValid() ? indexWidget(m_edited) : nullptr;
}

void ListBox::CommitOpenEdit() {
    const QPointer<QWidget> editor = OpenEditor();
    if (!editor) return;
    QAbstractItemDelegate* delegate = itemDelegate();
    emit delegate->commitData(editor);
    // The list's answer to the edit may have closed the editor already.
    if (editor && OpenEditor() == editor)
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool ListBox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    [[maybe_unused]] static const EditCommitter* const committer = new EditCommitter(qApp);
    if (!QTableView::edit(index, trigger, event)) return false;
    if (indexWidget(index)) {
        m_edited = index;
        if (!EditingLists().contains(this)) EditingLists().append(this);
    }
    return true;
}
