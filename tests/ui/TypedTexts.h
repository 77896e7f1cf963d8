#pragma once

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <string>

// The text widgets of a window that a user can type into, found by walking its
// widget tree, and typing into them as the keyboard does.
namespace TypedTexts {

inline bool Editable(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // A spin box's or a list cell's editor belongs to its owner.
        if (qobject_cast<QAbstractSpinBox*>(line->parentWidget())) return false;
        return !line->isReadOnly();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) return !rich->isReadOnly();
    return false;
}

// Every editable text widget under root that the user can reach: shown and
// enabled. Editors opened inside item views are left out.
inline QList<QWidget*> Find(QWidget* root) {
    QList<QWidget*> found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!Editable(widget) || !widget->isVisibleTo(root) || !widget->isEnabled()) continue;
        bool inView = false;
        for (QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget())
            if (up->inherits("QAbstractItemView")) inView = true;
        if (!inView) found.append(widget);
    }
    return found;
}

inline QString Text(const QWidget* widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget)) return rich->toPlainText();
    return {};
}

// A name for failure messages: the object name, or the class and the text.
inline QString Name(const QWidget* widget) {
    const QWidget* named = widget;
    if (named->objectName().isEmpty() && qobject_cast<QComboBox*>(named->parentWidget()))
        named = named->parentWidget();
    if (!named->objectName().isEmpty()) return named->objectName();
    return QString(named->metaObject()->className()) + " at " +
           QString::number(named->mapTo(named->window(), QPoint()).x()) + "," +
           QString::number(named->mapTo(named->window(), QPoint()).y());
}

// Types text at the end of the widget's text, key by key, with the key
// releases that some pages listen to.
inline void Type(QWidget* widget, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->end(false);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) plain->moveCursor(QTextCursor::End);
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) rich->moveCursor(QTextCursor::End);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// One case of a ways-out test: the typed-th of the widgets found (none for -1)
// with "7" typed into it, the text it then holds and the case's name for a trace.
struct TypedCase {
    QWidget* widget = nullptr;
    QString text;
    std::string name;
};

inline TypedCase TypeInto(const QList<QWidget*>& found, int typed, int way) {
    TypedCase typedCase;
    typedCase.widget = typed < 0 ? nullptr : found.at(typed);
    typedCase.name = ((typedCase.widget ? Name(typedCase.widget) : QString("nothing")) +
                      " way " + QString::number(way))
                         .toStdString();
    if (typedCase.widget) {
        Type(typedCase.widget, "7");
        typedCase.text = Text(typedCase.widget);
    }
    return typedCase;
}

// The first editable cell of every list under root that the user can reach.
inline QList<QModelIndex> EditableCells(QWidget* root) {
    QList<QModelIndex> cells;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(root) || !view->isEnabled() || !view->model()) continue;
        if (view->editTriggers() == QAbstractItemView::NoEditTriggers) continue;
        const QAbstractItemModel& model = *view->model();
        [&] {
            for (int row = 0; row < model.rowCount(); ++row)
                for (int column = 0; column < model.columnCount(); ++column) {
                    const QModelIndex cell = model.index(row, column);
                    if (!(model.flags(cell) & Qt::ItemIsEditable)) continue;
                    cells.append(cell);
                    return;
                }
        }();
    }
    return cells;
}

inline QAbstractItemView* ViewOf(QWidget* root, const QModelIndex& cell) {
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>())
        if (view->model() == cell.model()) return view;
    return nullptr;
}

// Confirms a cell's editor as Enter does.
inline void Enter(QWidget* editor) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // The list commits a confirmed editor from its event queue.
    QApplication::processEvents();
}

// Opens the cell's editor, types text at the end of it and confirms it with
// Enter; false when no editor opened.
inline bool TypeInCell(QAbstractItemView& view, const QModelIndex& cell, const QString& text) {
    view.setCurrentIndex(cell);
    view.edit(cell);
    QWidget* editor = nullptr;
    for (QWidget* widget : view.viewport()->findChildren<QWidget*>())
        if (Editable(widget) && widget->isVisible()) editor = widget;
    if (!editor) return false;
    Type(editor, text);
    Enter(editor);
    return true;
}

inline void Escape(QWidget* widget) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget, &escape);
}

}  // namespace TypedTexts
