/*
 * Collects the texts that a user can see in the open windows, each with the path of its widget.
 * Visible reads the widgets as they stand. Explored selects rows, hovers over controls, cells and
 * tiles and asks for context menus, and gathers what comes up. Those events run the program's own
 * handlers, which may delete widgets or wait in a menu or dialog; hence the guarded pointers from
 * VisibleWidgets and the Unblocker, whose timer writes into the same result.
 */
#include "ui/ShownTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include "ancestors/ui/PedigreeContainer.h"
#include "segments/ui/PlainSegment.h"
#include "segments/ui/SegmentControl.h"
#include "ui/ListBox.h"

namespace ShownTexts {
namespace {

// Enough rows to meet every kind of row a list of a small database holds.
constexpr int kRowsRead = 400;
// Hovering sends events for each cell, so far fewer rows are hovered over than read.
constexpr int kRowsHovered = 12;

// Drops blank texts here, so that callers need not check. The trimming serves the test alone: a
// text is kept with its spaces. The place reads as path, space, what, such as "Main/list row 3
// column 2".
void Add(QVector<Shown>& out, const QWidget& widget, const QString& what, const QString& text) {
    if (!text.trimmed().isEmpty()) out.append({PathOf(widget) + " " + what, text});
}

// The toolkit's own tooltip and menus are read where they are opened.
bool IsOwnPopup(const QWidget& widget) {
    // QTipLabel is a private class of Qt without a public header, so it can be recognised only by
    // its class name.
    return widget.inherits("QTipLabel") || qobject_cast<const QMenu*>(&widget);
}

// A snapshot: a widget created later is not in it, and one deleted later turns its pointer null.
// Callers that send events have to check each pointer when they reach it.
QVector<QPointer<QWidget>> VisibleWidgets() {
    QVector<QPointer<QWidget>> widgets;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->isVisible() || IsOwnPopup(*widget) || !widget->window()->isVisible()) continue;
        // Leaves out the children of a tooltip or menu too, not just the popup itself.
        if (IsOwnPopup(*widget->window())) continue;
        widgets.append(widget);
    }
    return widgets;
}

// In a table a column of zero width counts as hidden as well, since nothing of it can be seen.
// Views that are neither table nor tree have no hidden columns here.
bool ColumnShown(const QAbstractItemView& view, int column) {
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return !table->isColumnHidden(column) && table->columnWidth(column) > 0;
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return !tree->isColumnHidden(column);
    return true;
}

bool RowShown(const QAbstractItemView& view, int row) {
    const auto* table = qobject_cast<const QTableView*>(&view);
    return !table || !table->isRowHidden(row);
}

// Reads the headings and the rows directly under the view's root from the model, scrolled into
// sight or not. Rows nested below a tree row are not visited. A view without a model gives
// nothing.
void ReadView(QVector<Shown>& out, const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    const QModelIndex root = view.rootIndex();
    const int columns = model->columnCount(root);
    for (int column = 0; column < columns; ++column) {
        if (!ColumnShown(view, column)) continue;
        Add(out, view, QString("heading %1").arg(column),
            model->headerData(column, Qt::Horizontal).toString());
    }
    const int rows = std::min(model->rowCount(root), kRowsRead);
    for (int row = 0; row < rows; ++row) {
        if (!RowShown(view, row)) continue;
        for (int column = 0; column < columns; ++column) {
            if (!ColumnShown(view, column)) continue;
            const QModelIndex index = model->index(row, column, root);
            const QString cell = QString("row %1 column %2").arg(row).arg(column);
            Add(out, view, cell, index.data(Qt::DisplayRole).toString());
            Add(out, view, cell + " tooltip", index.data(Qt::ToolTipRole).toString());
        }
    }
}

// The casts are tried one after another and do not exclude each other, so a widget gives a text
// for each kind it matches. Children are not read here, as VisibleWidgets lists them as widgets of
// their own.
void ReadWidget(QVector<Shown>& out, const QWidget& widget) {
    if (widget.isWindow()) Add(out, widget, "title", widget.windowTitle());
    Add(out, widget, "tooltip", widget.toolTip());
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        Add(out, widget, "text", label->text());
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        Add(out, widget, "text", field->text());
        Add(out, widget, "placeholder", field->placeholderText());
    }
    // QPlainTextEdit does not derive from QTextEdit, so each needs its own cast.
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(&widget))
        Add(out, widget, "text", box->toPlainText());
    if (const auto* box = qobject_cast<const QTextEdit*>(&widget))
        Add(out, widget, "text", box->toPlainText());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        Add(out, widget, "text", button->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        Add(out, widget, "title", group->title());
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        // Read apart from the items, because an editable box can hold a text that is none of them.
        Add(out, widget, "current", combo->currentText());
        for (int item = 0; item < combo->count(); ++item)
            Add(out, widget, QString("item %1").arg(item), combo->itemText(item));
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(&widget))
        for (int tab = 0; tab < tabs->count(); ++tab)
            Add(out, widget, QString("tab %1").arg(tab), tabs->tabText(tab));
    // A heading's view reads the list's model whole: the list reads its shown part.
    const auto* view = qobject_cast<const QAbstractItemView*>(&widget);
    if (view && !qobject_cast<const QHeaderView*>(view)) ReadView(out, *view);
    if (const auto* box = qobject_cast<const PedigreeContainer*>(&widget))
        Add(out, widget, "name", box->pname());
    // Tiles are not widgets and so are missing from VisibleWidgets; their tooltips are taken from
    // the strip that holds them.
    if (const auto* strip = qobject_cast<const PlainSegment*>(&widget))
        for (const auto& tile : strip->Tiles())
            if (tile->face.isVisible) Add(out, widget, "tile tooltip", tile->toolTip);
}

// While a menu or a modal window is open, a timer reads it and closes it
// without a choice, so that nothing waits for a user.
class Unblocker {
  public:
    explicit Unblocker(QVector<Shown>& out) : m_out(out) {
        // An interval of zero fires each time an event loop has nothing else to do, including the
        // loop that a menu or dialog runs while the code that opened it waits.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { CloseWhatWaits(); });
        m_timer.start();
    }

  private:
    void CloseWhatWaits() {
        // The popup comes first, as a menu may be open over a dialog and has to go before it. One
        // thing is closed at each tick; a dialog beneath is taken at the next.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ReadMenu(*menu, menu->title());
            menu->close();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Must be read before it is closed, while its widgets are still visible. Only widgets
            // of this dialog are taken, not those of the windows behind it.
            for (const QPointer<QWidget>& widget : VisibleWidgets())
                if (widget && widget->window() == dialog) ReadWidget(m_out, *widget);
            dialog->done(QDialog::Rejected);
        }
    }
    // Walks the submenus through their actions without opening them. A submenu "Sort" in a menu
    // titled "List" is read under "List/Sort".
    void ReadMenu(const QMenu& menu, const QString& path) {
        for (const QAction* action : menu.actions()) {
            Add(m_out, menu, "menu " + path, action->text());
            if (action->menu()) ReadMenu(*action->menu(), path + "/" + action->text());
        }
    }

    QVector<Shown>& m_out;
    QTimer m_timer;
};

// Selects the first row in each visible list that has rows and no selection yet; a selection
// already made is kept. Events are processed after each, so that what follows from the selection
// is in place before the next list is looked at.
void SelectFirstRows() {
    for (const QPointer<QWidget>& widget : VisibleWidgets()) {
        auto* list = qobject_cast<ListBox*>(widget.data());
        // Checked again here, because an earlier selection in this loop may have hidden the list
        // or filled it.
        if (!list || !list->isVisible() || list->RowCount() == 0 || list->ListIndex() >= 0)
            continue;
        list->SetListIndex(0);
        QApplication::processEvents();
    }
}

// The toolkit hides a tooltip after a delay: empty it at once, so that the
// next hover reads only its own.
void ClearToolTip() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<QLabel*>(window);
        if (!tip || !tip->inherits("QTipLabel")) continue;
        tip->clear();
        tip->hide();
    }
}

// sendEvent returns once the event is handled, so a tooltip it raised can be read at once. Without
// one the result is empty, which Add then drops. Clearing before and after keeps a tooltip from
// being credited to the wrong widget.
QString ToolTipAt(QWidget& widget, const QPoint& at) {
    ClearToolTip();
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    ClearToolTip();
    return text;
}

void HoverControl(QVector<Shown>& out, QWidget& widget, const QLabel& status) {
    const QPoint centre = widget.rect().center();
    QEnterEvent enter(centre, widget.mapTo(widget.window(), centre), widget.mapToGlobal(centre));
    QApplication::sendEvent(&widget, &enter);
    // Read before the Leave event, which may reset the line. A widget that writes nothing there
    // gets the text already on the line noted under its own path.
    Add(out, widget, "hover status", status.text());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
    Add(out, widget, "hover tooltip", ToolTipAt(widget, centre));
}

// The tooltip request goes to the viewport, because item views take such events there and
// visualRect gives positions in its coordinates.
void HoverCells(QVector<Shown>& out, QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    const int rows = std::min(model->rowCount(view.rootIndex()), kRowsHovered);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
            if (!ColumnShown(view, column)) continue;
            const QRect cell = view.visualRect(model->index(row, column, view.rootIndex()));
            // A cell scrolled out of sight has no place for the pointer, so it is passed over.
            if (!cell.intersects(view.viewport()->rect())) continue;
            Add(out, view, QString("row %1 column %2 hover").arg(row).arg(column),
                ToolTipAt(*view.viewport(), cell.center()));
        }
    }
}

void HoverTiles(QVector<Shown>& out, PlainSegment& strip, const QLabel& status) {
    for (const auto& tile : strip.Tiles()) {
        if (!tile->face.isVisible) continue;
        const QPoint centre = tile->face.rect.center();
        // A move without buttons over the tile's centre, sent to the strip, which has to find the
        // tile from the position. Status and tooltip are both read before the Leave event ends the
        // hover.
        QMouseEvent move(QEvent::MouseMove, centre, strip.mapToGlobal(centre), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &move);
        Add(out, strip, "tile hover status", status.text());
        Add(out, strip, "tile hover tooltip", ToolTipAt(strip, centre));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&strip, &leave);
    }
}

// A strip gets a real context menu event for each visible tile. Other widgets take part only if
// they use the custom menu policy, and for them the signal is emitted directly. A handler that
// waits in its menu is released by the Unblocker's timer.
void OpenMenus(QWidget& widget) {
    if (auto* strip = qobject_cast<PlainSegment*>(&widget)) {
        for (const auto& tile : strip->Tiles()) {
            if (!tile->face.isVisible) continue;
            const QPoint centre = tile->face.rect.center();
            QContextMenuEvent menu(QContextMenuEvent::Mouse, centre, strip->mapToGlobal(centre));
            QApplication::sendEvent(strip, &menu);
        }
        return;
    }
    if (widget.contextMenuPolicy() != Qt::CustomContextMenu) return;
    QPoint at = widget.rect().center();
    if (auto* view = qobject_cast<QAbstractItemView*>(&widget)) {
        const QAbstractItemModel* model = view->model();
        // Aims at the first cell, so that a handler which looks up the row under the pointer finds
        // one; an empty list is asked at the middle of its viewport.
        at = model && model->rowCount(view->rootIndex()) > 0
                 ? view->visualRect(model->index(0, 0, view->rootIndex())).center()
                 : view->viewport()->rect().center();
    }
    emit widget.customContextMenuRequested(at);
}

}  // namespace

// Goes from the widget outward and puts each name in front, so the window comes first. A widget
// without an object name gives its class name: a nameless label in a dialog named "Find" is
// "Find/QLabel". The walk stops at the first window, so the parent of a dialog does not appear.
QString PathOf(const QWidget& widget) {
    QStringList names;
    for (const QWidget* each = &widget; each; each = each->parentWidget()) {
        names.prepend(each->objectName().isEmpty() ? each->metaObject()->className()
                                                   : each->objectName());
        if (each->isWindow()) break;
    }
    return names.join('/');
}

QVector<Shown> Visible() {
    QVector<Shown> out;
    for (const QPointer<QWidget>& widget : VisibleWidgets())
        if (widget) ReadWidget(out, *widget);
    return out;
}

QVector<Shown> Explored(const QLabel& statusLine) {
    QVector<Shown> out;
    // Started before the first selection, since any of the steps below may open something that
    // waits. It writes into the list declared above it.
    const Unblocker unblocker(out);
    // A selection may fill another list, which the second pass selects in.
    SelectFirstRows();
    SelectFirstRows();
    for (const QPointer<QWidget>& widget : VisibleWidgets()) {
        // Hovering over an earlier widget may have deleted or hidden this one.
        if (!widget || !widget->isVisible()) continue;
        HoverControl(out, *widget, statusLine);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget.data())) HoverCells(out, *view);
        if (auto* strip = qobject_cast<PlainSegment*>(widget.data()))
            HoverTiles(out, *strip, statusLine);
    }
    // Takes a new snapshot, as hovering may have changed what is visible. Menus come after all
    // hovering, so that none lies over the widgets while they are read.
    for (const QPointer<QWidget>& widget : VisibleWidgets())
        if (widget && widget->isVisible()) OpenMenus(*widget);
    // A menu shown without waiting is still open when OpenMenus returns; this gives the timer a
    // turn to read and close it before the Unblocker ends.
    QApplication::processEvents();
    return out;
}

}  // namespace ShownTexts
