#pragma once

#include <QSize>
#include <QWidget>

#include "ui/ProportionalResizer.h"

// A page of the main window's page panel. The main window drives every page
// through the same protocol; each page does in it what its own design asks.
class PageContainer : public QWidget {
    Q_OBJECT

public:
    PageContainer(QWidget* parent, const QSize& designSize);

    // The page has just been shown.
    virtual void OnPageChange() {}
    // The current profile has changed.
    virtual void OnProfileChange() {}
    // Forget what the page shows (after another database was opened).
    virtual void ClearForm() {}

protected:
    // Records the page's controls at their design places; called by each page
    // once it has built them.
    void InitResizing();
    void SetBackgroundColor(const QColor& color);
    void resizeEvent(QResizeEvent* event) override;

    ProportionalResizer ResizeMyControls1;

private:
    QSize m_designSize;
};
