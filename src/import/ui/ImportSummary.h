#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Import Summary": the outcome words of the import that has just ended, each
// with its count, and the button that opens the import log. Filling the list
// empties the counters.
class ImportSummary : public QDialog {
    Q_OBJECT

public:
    // ratio: the main window's resizing ratio, which scales the opening size;
    // onClosed runs whenever the window closes.
    ImportSummary(QWidget* parent, double ratio, std::function<void()> onClosed);

    QTableView* ErrorList() const { return m_errorList; }
    QPushButton* btnShowLog() const { return m_btnShowLog; }
    QPushButton* btnClose() const { return m_btnClose; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList();
    void btnShowLog_MouseUp();

    QTableView* m_errorList = nullptr;
    QStandardItemModel* m_rows = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_btnShowLog = nullptr;
    QPushButton* m_btnClose = nullptr;
    std::function<void()> m_onClosed;
};
