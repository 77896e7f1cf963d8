#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ui/CaptionedFace.h"
#include "ui/ListBox.h"
#include "ui/UiEvents.h"

// The commands that a window offers the user, found in its widget tree: the
// menu bar's items, its buttons and the items of its context menus, each with
// a way to give it as the user does.
namespace CommandWalk {

struct Command {
    QString text;
    QString where;
    std::function<void()> give;
};

// While it lives, every modal window that a command opens is closed again,
// so that nothing waits for a user.
class ModalCloser {
  public:
    ModalCloser() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !qobject_cast<QMenu*>(modal)) modal->close();
        });
        m_timer.start();
    }

  private:
    QTimer m_timer;
};

inline void AllItems(QMenu* menu, QList<QAction*>& into) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (action->menu())
            AllItems(action->menu(), into);
        else
            into.append(action);
    }
}

inline QString Name(const QWidget* widget) {
    return QString(widget->metaObject()->className()) + " " + widget->objectName();
}

// Where a right click of the widget lands: its first row when it lists rows.
inline QPoint ClickPoint(QWidget* widget) {
    if (auto* list = qobject_cast<ListBox*>(widget); list && list->RowCount() > 0)
        return {5, list->rowViewportPosition(0) + 2};
    return {3, 3};
}

inline bool HasOwnMenu(QWidget* widget) {
    if (widget->contextMenuPolicy() == Qt::CustomContextMenu) return true;
    // Our own widgets may build their menus in their context-menu event.
    const QString name = widget->metaObject()->className();
    return widget->contextMenuPolicy() == Qt::DefaultContextMenu && !name.startsWith('Q') &&
           !qobject_cast<QLineEdit*>(widget) && !qobject_cast<QTextEdit*>(widget) &&
           !qobject_cast<QPlainTextEdit*>(widget) && !qobject_cast<QAbstractScrollArea*>(widget);
}

// Asks the widget for its context menu while the handler runs on every open
// popup; the menu's own event loop runs the handler.
inline void RightClick(QWidget* widget, const std::function<void(QMenu*)>& onPopup) {
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) onPopup(menu);
    });
    tick.start();
    const QPoint at = ClickPoint(widget);
    if (widget->contextMenuPolicy() == Qt::CustomContextMenu) {
        emit widget->customContextMenuRequested(at);
    } else {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
    }
    tick.stop();
}

inline QStringList ContextMenuItems(QWidget* widget) {
    QStringList texts;
    RightClick(widget, [&texts](QMenu* menu) {
        QList<QAction*> items;
        AllItems(menu, items);
        for (const QAction* action : items)
            if (action->isEnabled() && !texts.contains(action->text()))
                texts.append(action->text());
        menu->close();
    });
    return texts;
}

// Chooses the item of that text in the widget's context menu, opening the
// submenu that holds it first.
inline void ChooseFromContextMenu(QWidget* widget, const QString& text) {
    RightClick(widget, [&text](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            QList<QAction*> below;
            if (action->menu()) AllItems(action->menu(), below);
            if (!action->menu() && action->text() == text) {
                menu->setActiveAction(action);
                UiEvents::Key(menu, Qt::Key_Return);
                return;
            }
            if (std::any_of(below.cbegin(), below.cend(),
                            [&text](const QAction* a) { return a->text() == text; })) {
                menu->setActiveAction(action);
                UiEvents::Key(menu, Qt::Key_Right);
                return;
            }
        }
        menu->close();
    });
}

inline QString ButtonText(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* face = qobject_cast<CaptionedFace*>(widget)) return face->Caption();
    return {};
}

// Every command of the window as it stands: a main window's menu bar items, every
// button, and every context menu item of the widgets as they are now.
inline QVector<Command> Commands(QWidget& window) {
    QVector<Command> commands;
    auto* main = qobject_cast<QMainWindow*>(&window);
    if (QMenuBar* bar = main ? main->menuBar() : nullptr) {
        for (QAction* top : bar->actions()) {
            if (!top->menu()) continue;
            QList<QAction*> items;
            AllItems(top->menu(), items);
            for (QAction* action : items)
                commands.append(
                    {action->text(), "menu " + top->text(), [item = QPointer<QAction>(action)] {
                         if (item) item->trigger();
                     }});
        }
    }
    // A context menu's handler may rebuild widgets, so each is looked at only while it lives.
    QList<QPointer<QWidget>> widgets;
    for (QWidget* widget : window.findChildren<QWidget*>()) widgets.append(widget);
    for (const QPointer<QWidget>& widget : widgets) {
        if (!widget) continue;
        const QString caption = ButtonText(widget);
        if (!caption.isEmpty())
            commands.append(
                {caption, "button " + Name(widget), [button = QPointer<QWidget>(widget)] {
                     if (button) UiEvents::Click(button);
                 }});
        if (!HasOwnMenu(widget)) continue;
        for (const QString& item : ContextMenuItems(widget))
            commands.append({item, "context menu of " + Name(widget),
                             [owner = QPointer<QWidget>(widget), item] {
                                 if (owner) ChooseFromContextMenu(owner, item);
                             }});
    }
    return commands;
}

}  // namespace CommandWalk
