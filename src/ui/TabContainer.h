#pragma once

#include <QWidget>

#include "ui/ProportionalResizer.h"

class QLabel;
class RectangleShape;

// The tab button of the sub-page bars of the options and relative pages: a
// white bold caption on a green face that darkens while the mouse is over it;
// its Help text stands in the main window's status line meanwhile. Releasing a
// press on it is the click.
class TabContainer : public QWidget {
    Q_OBJECT

public:
    explicit TabContainer(QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    QString Help() const { return m_help; }
    void SetHelp(const QString& help) { m_help = help; }

    RectangleShape* const CaptionBackground;
    QLabel* const lblCaption;

signals:
    void MouseUp(int x, int y);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_help;
    ProportionalResizer ResizeMyControls1;
};
