/*
 * Each resize refits the page's recorded controls; before InitResizing it moves none.
 */
#include "ui/ScalingPage.h"

void ScalingPage::resizeEvent(QResizeEvent* event) {
    m_resizer.SizAll(this);
    QWidget::resizeEvent(event);
}
