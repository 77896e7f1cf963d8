#pragma once

#include <QComboBox>

// An editable popup menu: a text with a list of rows. Change is raised whenever
// the chosen row or the text changes, by the user or by code; a text typed
// rather than chosen leaves no row selected.
class CustomComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CustomComboBox(QWidget* parent = nullptr);

    // Replaces the rows and chooses the first, raising no Change.
    void SetRows(const QStringList& rows);
    // The chosen row; -1 while the text shown is not that of a chosen row.
    int SelectedIndex() const;
    // Chooses the first row whose text equals the text, letter case aside;
    // false, changing nothing, when no row has it.
    bool SelectRowWithText(const QString& text);

signals:
    void Change();

private:
    int m_shownIndex = -1;
};
