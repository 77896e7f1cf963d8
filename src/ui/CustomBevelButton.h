#pragma once

#include <QPushButton>

#include "ui/HoverHelpControl.h"

class QMenu;

// A bevel button with hover help and an optional drop-down menu: choosing a
// menu entry makes its text the caption. Its caption turns bold while hovered.
class CustomBevelButton : public HoverHelpControl<QPushButton> {
    Q_OBJECT

public:
    explicit CustomBevelButton(const QString& text = {}, QWidget* parent = nullptr);

    // Appends an entry to the button's drop-down menu, creating the menu.
    void AddMenuEntry(const QString& text);
    // The index of the entry last chosen or set; -1 when none.
    int MenuValue() const { return m_menuValue; }
    // Sets the menu's entry index, then raises ChangeSelection.
    void SetMenuItem(int index);

signals:
    void ChangeSelection();

private:
    void MenuSelected(int index);

    QMenu* m_menu = nullptr;
    int m_menuValue = -1;
};
