/*
 * Builds a menu on the stack, runs it modally and returns the chosen text, so callers compare
 * strings rather than actions. Both Choose overloads share AddItems and Run.
 */
#include "ui/ContextMenus.h"

#include <QMenu>

namespace ContextMenus {

namespace {

void AddItems(QMenu& menu, const QStringList& entries) {
    for (const QString& entry : entries) {
        if (entry == "-")
            menu.addSeparator();
        else
            menu.addAction(entry);
    }
}

QString Run(QMenu& menu, const QPoint& globalAt) {
    const QAction* chosen = menu.exec(globalAt);
    // An action carrying data gives the same empty result as a dismissed menu.
    return chosen && !chosen->data().isValid() ? chosen->text() : QString();
}

}  // namespace

QString Choose(QWidget* owner, const QStringList& entries, const QPoint& globalAt) {
    if (entries.isEmpty()) return {};
    QMenu menu(owner);
    AddItems(menu, entries);
    return Run(menu, globalAt);
}

QString Choose(QWidget* owner, const QVector<Entry>& entries, const QPoint& globalAt,
               const std::function<void(QMenu&)>& addFirst) {
    if (entries.isEmpty()) return {};
    QMenu menu(owner);
    for (const Entry& entry : entries) {
        // An entry "Sort" with items "Name", "-", "Date" becomes a submenu of two items parted by
        // a separator.
        if (entry.items.isEmpty())
            AddItems(menu, {entry.text});
        else
            AddItems(*menu.addMenu(entry.text), entry.items);
    }
    if (addFirst) addFirst(menu);
    return Run(menu, globalAt);
}

}  // namespace ContextMenus
