/*
 * Gives the analysis panels' lists a common look and turns their selected rows into actions. The
 * panels keep numeric Ids in the row tags, and OpenRelative takes the tag as a relative's Id. The
 * selection checks go through FirstSelectedRow.
 */
#include "analysis/ui/AnalysisLists.h"

#include <QHeaderView>

#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ContextMenus.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace AnalysisLists {

void Prepare(ListBox* list, const QString& name, const QStringList& headings,
             const QList<int>& shares, bool multipleSelection) {
    // The number of shares decides the number of columns, so a hidden column needs its 0 too.
    list->setObjectName(name);
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(int(shares.size()));
    list->SetHeadings(headings);
    // The scroll bar is set first: the shares leave it its room.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->SetColumnShares(shares);
    list->SetMultipleSelection(multipleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->setDefaultSectionSize(20);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setShowGrid(true);
    list->setGridStyle(Qt::DotLine);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A panel that wants another order must set its own comparison after this call.
    list->CompareCells = &Globals::TextSort;
}

bool MayShowMenu(const ListBox& list, const QPoint& at) {
    if (FirstSelectedRow(list) < 0) return false;
    // rowAt gives -1 for a point below the last row.
    const int row = list.rowAt(at.y());
    return row >= 0 && row < list.RowCount();
}

QVector<qint64> SelectedTags(const ListBox& list) {
    QVector<qint64> tags;
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.Selected(row)) tags.append(list.RowTag(row).toLongLong());
    return tags;
}

int FirstSelectedRow(const ListBox& list) {
    const int row = list.ListIndex();
    // An index outside the rows counts as no selection, so callers may use the result as a row
    // directly.
    return row >= 0 && row < list.RowCount() ? row : -1;
}

bool OpenRelative(const ListBox& list, const QString& criterion) {
    const int row = FirstSelectedRow(list);
    if (row < 0) return false;
    const qint64 relativeId = list.RowTag(row).toLongLong();
    Main& main = Main::Instance();
    RelativeContainer* page = main.RelativePage();
    // Loading comes first: if it is refused, the search name, the lists and the visible page stay
    // as they were.
    if (!page->LoadRelativeRecord(relativeId, -1)) return false;
    page->ShowSearchName(relativeId);
    page->RelativeList->DeleteAllRows();
    page->MergeRelatives->LoadToRelative(relativeId, criterion, -1);
    main.myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    return true;
}

void ConnectMenu(ListBox* list, const std::function<QStringList(const QPoint&)>& entries,
                 const std::function<void(const QString&)>& action) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list is also the connection's context, so the handler ends with it. Both functions are
    // captured by copy and may outlive the caller's.
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [=](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(list, entries(at), list->viewport()->mapToGlobal(at));
        // An empty choice runs no action.
        if (!chosen.isEmpty()) action(chosen);
    });
}

}  // namespace AnalysisLists
