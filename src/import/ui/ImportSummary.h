#pragma once

#include <QDialog>
#include <functional>

#include "ui/ProportionalResizer.h"

class CustomButton;
class ListBox;
class QLabel;
class RectangleShape;

// "Import Summary": the outcome words of the import that has just ended, each
// with its count, and the button that opens the import log. Filling the list
// empties the counters. The title, the import's, is set by the caller; the
// window widens to show it whole.
class ImportSummary : public QDialog {
    Q_OBJECT

public:
    // ratio: the main window's resizing ratio, which scales the opening size;
    // onClosed runs whenever the window closes.
    ImportSummary(QWidget* parent, double ratio, std::function<void()> onClosed);

    RectangleShape* const Rectangle1;
    ListBox* const ErrorList;
    QLabel* const Label1;
    CustomButton* const btnShowLog;
    CustomButton* const btnClose;

    void btnShowLog_MouseUp(int x, int y);
    void btnClose_MouseUp(int x, int y);
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Open(double ratio);
    void FillList();
    void SizeColumns();

    ProportionalResizer ResizeMyControls1;
    std::function<void()> m_onClosed;
};
