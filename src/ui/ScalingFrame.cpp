/*
 * Each resize refits the recorded controls; before InitResizing it moves none.
 */
#include "ui/ScalingFrame.h"

void ScalingFrame::resizeEvent(QResizeEvent* event) {
    m_resizer.SizAll(this);
    RectangleShape::resizeEvent(event);
}
