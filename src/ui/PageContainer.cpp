/*
 * Keeps a page's controls in proportion to its design size whenever the page is resized.
 */
#include "ui/PageContainer.h"

PageContainer::PageContainer(QWidget* parent, const QSize& designSize)
    : QWidget(parent), m_designSize(designSize) {
    resize(designSize);
}

void PageContainer::InitResizing() {
    ResizeMyControls1.Init(this, m_designSize.width(), m_designSize.height());
}

void PageContainer::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QWidget::resizeEvent(event);
}

void PageContainer::SetBackgroundColor(const QColor& color) {
    // A child widget does not paint its palette's window color unless auto-fill is on.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, color);
    setPalette(background);
}
