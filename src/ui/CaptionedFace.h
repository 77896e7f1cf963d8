#pragma once

#include <QWidget>

#include "ui/ProportionalResizer.h"

class QLabel;
class RectangleShape;

// A face with a caption over it that is clicked with the mouse: releasing a
// left-button press on it is the click. The caption takes its size and face
// from the control's font, so it scales with the control.
class CaptionedFace : public QWidget {
    Q_OBJECT

public:
    QString Caption() const;
    void SetCaption(const QString& caption);

    RectangleShape* const CaptionBackground;
    QLabel* const lblCaption;

signals:
    void MouseUp(int x, int y);

protected:
    CaptionedFace(QWidget* parent, const QSize& designSize, const QRect& captionPlace);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ProportionalResizer ResizeMyControls1;
};
