#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace ContextMenus {
// Shows the entries as a context menu at a point of the screen ("-" is a
// separator) and gives the chosen entry's text; empty when nothing was chosen
// or there are no entries.
QString Choose(QWidget* owner, const QStringList& entries, const QPoint& globalAt);
}  // namespace ContextMenus
