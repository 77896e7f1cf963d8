#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle whose top and left border edges have one colour and whose
// bottom and right edges have another; with a corner size it is drawn rounded,
// with the top-left colour all round.
class RectangleShape : public QWidget {
    Q_OBJECT

public:
    explicit RectangleShape(QWidget* parent = nullptr);

    QColor FillColor() const { return m_fill; }
    QColor TopLeftColor() const { return m_topLeft; }
    QColor BottomRightColor() const { return m_bottomRight; }
    int BorderWidth() const { return m_borderWidth; }

    void SetFillColor(const QColor& color);
    void SetTopLeftColor(const QColor& color);
    void SetBottomRightColor(const QColor& color);
    void SetBorderWidth(int width);
    void SetCornerSize(int size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_topLeft = Qt::black;
    QColor m_bottomRight = Qt::black;
    int m_borderWidth = 1;
    int m_cornerSize = 0;
};
