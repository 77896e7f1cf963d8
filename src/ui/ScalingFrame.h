#pragma once

#include "ui/ProportionalResizer.h"
#include "ui/RectangleShape.h"

// A rectangle that holds controls: they scale with it as the resizing kit
// scales the frame itself, so a page's controls on a panel scale as if they
// lay on the page.
class ScalingFrame : public RectangleShape {
    Q_OBJECT

  public:
    using RectangleShape::RectangleShape;

    // Records the controls at their places; called once they are built.
    void InitResizing() { m_resizer.Init(this, 0, 0); }
    // On for a frame that scales whatever the window-resizing option says.
    void SetAlwaysScales(bool always) { m_resizer.SetAlwaysScales(always); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ProportionalResizer m_resizer;
};
