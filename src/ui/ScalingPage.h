#pragma once

#include <QWidget>

#include "ui/ProportionalResizer.h"

// A page of a stack or tab panel whose controls scale with it, as the
// resizing kit scales the page itself.
class ScalingPage : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

    // Records the controls at their places; called once they are built.
    void InitResizing() { m_resizer.Init(this, 0, 0); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ProportionalResizer m_resizer;
};
