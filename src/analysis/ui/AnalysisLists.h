#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class ListBox;

// What the lists of the analysis panels share.
namespace AnalysisLists {
// A list of the analysis panels: headings, column shares (0 hides a column),
// rows of 20, dotted grid lines, a vertical scroll bar only, no edits, and
// columns that sort by their texts unless the panel says otherwise.
void Prepare(ListBox* list, const QString& name, const QStringList& headings,
             const QList<int>& shares, bool multipleSelection);
// True when a context menu opened at the point may show: a row is selected
// and the point lies on a row.
bool MayShowMenu(const ListBox& list, const QPoint& at);
// The row tags of the selected rows, from the top.
QVector<qint64> SelectedTags(const ListBox& list);
// The first selected row; -1 when none.
int FirstSelectedRow(const ListBox& list);
// Opens the relative of the first selected row on the relative page as the
// Merge tab's target, its stored name behind the page's search field; nothing
// without a selected row. False when nothing opened: no row was selected, or
// the relative page kept edits it could not save.
bool OpenRelative(const ListBox& list, const QString& criterion);
// Runs the chosen entry of the list's context menu through the action.
void ConnectMenu(ListBox* list, const std::function<QStringList(const QPoint&)>& entries,
                 const std::function<void(const QString&)>& action);
}  // namespace AnalysisLists
