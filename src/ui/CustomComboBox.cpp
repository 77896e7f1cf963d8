#include "ui/CustomComboBox.h"

#include <QSignalBlocker>

CustomComboBox::CustomComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Choosing another row sets the text first and then the row: that text
    // change is part of the row change, which is raised once.
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (currentIndex() == m_shownIndex) emit Change();
    });
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_shownIndex = index;
        emit Change();
    });
}

void CustomComboBox::SetRows(const QStringList& rows) {
    {
        const QSignalBlocker quiet(this);
        clear();
        addItems(rows);
        setCurrentIndex(0);
    }
    m_shownIndex = currentIndex();
}

int CustomComboBox::SelectedIndex() const {
    const int index = currentIndex();
    return index >= 0 && currentText() == itemText(index) ? index : -1;
}

bool CustomComboBox::SelectRowWithText(const QString& text) {
    for (int row = 0; row < count(); ++row) {
        if (itemText(row).compare(text, Qt::CaseInsensitive) != 0) continue;
        if (row == currentIndex())
            setEditText(itemText(row));
        else
            setCurrentIndex(row);
        return true;
    }
    return false;
}
