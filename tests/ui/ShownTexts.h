#pragma once

#include <QString>
#include <QVector>

class QLabel;
class QWidget;

// What the visible widgets of the application show a user, found by walking
// the widget tree rather than by naming the controls.
namespace ShownTexts {

struct Shown {
    QString where;  // the widget's path of object names, and what of it
    QString text;
};

// Every text that a visible widget shows: window titles, labels, fields,
// buttons, combo items, tabs, list headings, the cells of the item views
// (hidden columns left out) with their tooltips, and controls' tooltips.
QVector<Shown> Visible();

// Plays a user over the visible widgets and gives what only that shows:
// selects the first row of each list without a selection, hovers every
// control, every shown list cell and every map tile (the tooltip shown and
// the status line text that the hover sets) and opens every context menu
// (its item texts, submenus included); a menu is closed without a choice.
QVector<Shown> Explored(const QLabel& statusLine);

// The path of object names from the window down to the widget.
QString PathOf(const QWidget& widget);

}  // namespace ShownTexts
