/*
 * Shows one of its pages at a time and resizes them with the panel. A switch commits open list
 * edits before the old page is hidden, and emits Change last, so receivers already read the new
 * index.
 */
#include "ui/PagePanel.h"

#include "ui/ListBox.h"

PagePanel::PagePanel(QWidget* parent) : QWidget(parent) {}

void PagePanel::AddPage(PageContainer* page, const QRect& design, Qt::Edges anchors) {
    page->setParent(this);
    page->setGeometry(design);
    // The count before the append is the new page's index.
    page->setVisible(m_pages.size() == m_selected);
    m_pages.append(page);
    m_anchors.append(anchors);
    m_resizer.Init(this, width(), height());
    for (int index = 0; index < m_pages.size(); ++index)
        m_resizer.SetAnchors(m_pages.at(index), m_anchors.at(index));
}

void PagePanel::SetSelectedPanelIndex(int index) {
    if (index == m_selected || index < 0 || index >= m_pages.size()) return;
    ListBox::CommitOpenEdits();
    m_pages.at(m_selected)->hide();
    m_selected = index;
    m_pages.at(m_selected)->show();
    emit Change();
}

void PagePanel::resizeEvent(QResizeEvent* event) {
    m_resizer.SizAll(this);
    QWidget::resizeEvent(event);
}
