#include "ui/ContextMenus.h"

#include <QMenu>

namespace ContextMenus {

QString Choose(QWidget* owner, const QStringList& entries, const QPoint& globalAt) {
    if (entries.isEmpty()) return {};
    QMenu menu(owner);
    for (const QString& entry : entries) {
        if (entry == "-")
            menu.addSeparator();
        else
            menu.addAction(entry);
    }
    const QAction* chosen = menu.exec(globalAt);
    return chosen ? chosen->text() : QString();
}

}  // namespace ContextMenus
