#pragma once

#include "ui/CaptionedFace.h"

// The tab button of the sub-page bars of the options and relative pages: a
// white bold caption on a green face that darkens while the mouse is over it;
// its Help text stands in the main window's status line meanwhile.
class TabContainer : public CaptionedFace {
    Q_OBJECT

public:
    explicit TabContainer(QWidget* parent = nullptr);

    QString Help() const { return m_help; }
    void SetHelp(const QString& help) { m_help = help; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_help;
};
