#pragma once

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QThread>
#include <functional>
#include <stdexcept>

#include "common/SelectBy.h"
#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/UiEvents.h"

// The program's lists whose cells a user types into, and opening a cell as a
// user's click does.
namespace ListCells {

// Digits, which every cell takes; the one that differs from the cell's text.
inline QString TypedFor(const QString& cell) { return cell == "4321" ? "1234" : "4321"; }

template <class Owner>
Owner& OwnerOf(ListBox& list) {
    for (QWidget* at = &list; at; at = at->parentWidget())
        if (auto* owner = qobject_cast<Owner*>(at)) return *owner;
    throw std::logic_error("a list outside its owner");
}

// Lists that open without rows, and how a user gives them one.
inline void MakeRowIfEmpty(ListBox& list) {
    static const std::pair<const char*, std::function<void(ListBox& list)>> kRowMakers[] = {
        {"ICWListbox",
         [](ListBox& list) {
             OwnerOf<NewRelativeAdd>(list).ICWListbox_ContextualMenuAction("Add ICW");
         }},
        {"RelativeListBox",
         [](ListBox& list) {
             QComboBox& sources = *OwnerOf<RelativeListContainer>(list).SourceList;
             sources.setCurrentIndex(sources.findText("All Sources"));
         }},
        {"OverlappingSegmentList",
         [](ListBox& list) {
             OwnerOf<MRCAContainer>(list).ShowRelatives(Globals::eSelectBy::Overlapping);
         }},
    };
    if (list.RowCount() > 0) return;
    for (const auto& [name, make] : kRowMakers)
        if (list.objectName() == name) make(list);
}

inline bool IsTextColumn(ListBox& list, int column) {
    return list.Model().ColumnEditable(column) && !list.Model().ColumnCheckBox(column);
}

// Whether a user edits cells of the list: it has text columns, or its click
// handler opens cells (some lists make a column editable as it is clicked).
inline bool HasEditableCells(ListBox& list) {
    for (int column = 0; column < list.ColumnCount(); ++column)
        if (IsTextColumn(list, column)) return true;
    return bool(list.CellClick);
}

// The list's open editor when it takes typing: one line or several.
inline QWidget* TypingEditor(ListBox& list) {
    QWidget* editor = list.OpenEditor();
    const bool typing = qobject_cast<QLineEdit*>(editor) || qobject_cast<QPlainTextEdit*>(editor);
    return typing ? editor : nullptr;
}

// Serves the event loop until done holds or the bound (in milliseconds) has
// passed; whether it holds.
inline bool WaitFor(const std::function<bool()>& done, int bound) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < bound) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// Opens the cell's editor as a user does, with the mouse and keyboard: a
// click on the cell (which may first select its row, and is told from a
// double click only once the interval has passed), a second click on the now
// selected row's cell, a double click, or F2 on it. The editor; none when the
// cell does not open for typing.
inline QWidget* OpenByUser(ListBox& list, int row, int column) {
    list.Model().Publish();
    const QModelIndex cell = list.Model().index(row, column);
    list.scrollTo(cell);
    const QPoint at = list.visualRect(cell).center();
    QWidget* const viewport = list.viewport();
    const auto opened = [&list] { return TypingEditor(list) != nullptr; };
    for (int click = 0; click < 2 && !opened(); ++click) {
        // A click that the list did not take for itself waits for its single-click report.
        bool clicked = false;
        bool reported = false;
        const QMetaObject::Connection onClick =
            QObject::connect(&list, &QAbstractItemView::clicked, [&clicked] { clicked = true; });
        const QMetaObject::Connection onReport =
            QObject::connect(&list, &ListBox::SingleClick, [&reported] { reported = true; });
        UiEvents::ClickAt(viewport, at);
        if (clicked && !opened()) WaitFor([&reported] { return reported; }, 10000);
        QApplication::processEvents();
        QObject::disconnect(onClick);
        QObject::disconnect(onReport);
    }
    if (!opened()) UiEvents::DoubleClickAt(viewport, at);
    if (!opened() && list.currentIndex() == cell) UiEvents::KeyClick(&list, Qt::Key_F2);
    QApplication::processEvents();
    return TypingEditor(list);
}

// Opens a cell of the row, from the column on, as a user's click does:
// through the list's click handler, or as the list opens an editable cell
// when its edit triggers let a user open one. The cell's column; -1 when no
// visible cell opens.
inline int OpenCell(ListBox& list, int row, int from = 0) {
    QVector<int> columns, others;
    for (int column = from; column < list.ColumnCount(); ++column)
        if (!list.isColumnHidden(column))
            (IsTextColumn(list, column) ? columns : others).append(column);
    if (list.CellClick) columns += others;
    for (const int column : columns) {
        if (list.CellClick)
            list.CellClick(row, column);
        else
            emit list.SingleClick(row, column);
        if (!list.OpenEditor() && IsTextColumn(list, column) &&
            list.editTriggers() != QAbstractItemView::NoEditTriggers)
            list.EditCell(row, column);
        if (TypingEditor(list)) return column;
        ListBox::CommitOpenEdits();
    }
    return -1;
}

struct Cell {
    int row = -1;
    int column = -1;
};

// Opens the first cell that opens for typing in the first row that has one
// (a heading row has none); none (-1) when no row has one.
inline Cell OpenFirstTypedCell(ListBox& list) {
    for (int row = 0; row < list.RowCount(); ++row)
        if (const int column = OpenCell(list, row); column >= 0) return {row, column};
    return {};
}

}  // namespace ListCells
