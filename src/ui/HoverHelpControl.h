#pragma once

#include <QEnterEvent>
#include <QString>

#include "ui/HoverHelp.h"

// A toolkit control with hover help: while the mouse is over it, its Help text
// stands in the main window's status line; controls with a caption can also
// show it bold while hovered.
template <class Control>
class HoverHelpControl : public Control {
public:
    using Control::Control;

    QString Help() const { return m_help; }
    void SetHelp(const QString& help) { m_help = help; }

protected:
    void SetBoldOnHover(bool bold) { m_boldOnHover = bold; }

    void enterEvent(QEnterEvent* event) override {
        HoverHelp::Enter(m_help);
        if (m_boldOnHover) HoverHelp::SetBold(this, true);
        Control::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        HoverHelp::Leave(m_help);
        if (m_boldOnHover) HoverHelp::SetBold(this, false);
        Control::leaveEvent(event);
    }

private:
    QString m_help;
    bool m_boldOnHover = false;
};
