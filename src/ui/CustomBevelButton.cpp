/*
 * A push button whose menu is created with its first entry and whose entries are known by index.
 */
#include "ui/CustomBevelButton.h"

#include <QMenu>

CustomBevelButton::CustomBevelButton(const QString& text, QWidget* parent)
    : HoverHelpControl<QPushButton>(text, parent) {
    SetBoldOnHover(true);
}

void CustomBevelButton::AddMenuEntry(const QString& text) {
    if (!m_menu) {
        m_menu = new QMenu(this);
        setMenu(m_menu);
    }
    // The count before adding is the new entry's index: 0 for the first, 1 for the second.
    const int index = m_menu->actions().size();
    connect(m_menu->addAction(text), &QAction::triggered, this,
            [this, index] { MenuSelected(index); });
}

// The caption stays as it is.
void CustomBevelButton::SetMenuItem(int index) {
    m_menuValue = index;
    emit ChangeSelection();
}

void CustomBevelButton::MenuSelected(int index) {
    m_menuValue = index;
    setText(m_menu->actions().at(index)->text());
}
