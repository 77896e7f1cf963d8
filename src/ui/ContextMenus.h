#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QMenu;
class QWidget;

namespace ContextMenus {
// Shows the entries as a context menu at a point of the screen ("-" is a
// separator) and gives the chosen entry's text; empty when nothing was chosen
// or there are no entries.
QString Choose(QWidget* owner, const QStringList& entries, const QPoint& globalAt);

// An entry of a menu with submenus: an item ("-" a separator), or a submenu
// of that caption when it holds items.
struct Entry {
    QString text;
    QStringList items;
};
// The same for a menu whose entries may be submenus. addFirst may put items
// of its own on the menu; those that carry data act by themselves and are
// never given back.
QString Choose(QWidget* owner, const QVector<Entry>& entries, const QPoint& globalAt,
               const std::function<void(QMenu&)>& addFirst = {});
}  // namespace ContextMenus
