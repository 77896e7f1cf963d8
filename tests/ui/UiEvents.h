#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Synthetic input for widgets, delivered as the toolkit delivers real input.
namespace UiEvents {

inline void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(3, 3);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void Press(QWidget* widget) {
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

inline void Enter(QWidget* widget) {
    const QPointF at(3, 3);
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

inline void Leave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

inline void Key(QWidget* widget, int key, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, {}, autoRepeat);
    QApplication::sendEvent(widget, &press);
}

// A user's press and release of the left button at a point of the widget; a
// double click ends with the toolkit's double-click event before its release.
inline void MouseAt(QWidget* widget, QEvent::Type type, const QPoint& at) {
    const bool held = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
inline void ClickAt(QWidget* widget, const QPoint& at) {
    MouseAt(widget, QEvent::MouseButtonPress, at);
    MouseAt(widget, QEvent::MouseButtonRelease, at);
}
inline void DoubleClickAt(QWidget* widget, const QPoint& at) {
    ClickAt(widget, at);
    MouseAt(widget, QEvent::MouseButtonDblClick, at);
    MouseAt(widget, QEvent::MouseButtonRelease, at);
}

// A key pressed and released, with the text it types.
inline void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Replaces an editor's text as a user does: selects all, then types each letter.
inline void TypeInto(QWidget* editor, const QString& text) {
    KeyClick(editor, Qt::Key_A, Qt::ControlModifier);
    for (const QChar letter : text) KeyClick(editor, letter.toUpper().unicode(), {}, letter);
}

}  // namespace UiEvents
