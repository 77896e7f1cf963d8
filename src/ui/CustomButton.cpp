#include "ui/CustomButton.h"

#include <QLabel>
#include <QMouseEvent>

#include "ui/Fonts.h"
#include "ui/HoverHelp.h"
#include "ui/RectangleShape.h"

namespace {
const QColor kHoverBorder{0x09, 0x44, 0x6B};
const QColor kFace{0xE2, 0xE2, 0xE2};
}  // namespace

CustomButton::CustomButton(QWidget* parent)
    : QWidget(parent), CaptionBackground(new RectangleShape(this)), lblCaption(new QLabel(this)) {
    setFocusPolicy(Qt::NoFocus);
    setFont(Fonts::Georgia());
    resize(120, 22);
    CaptionBackground->setGeometry(0, 0, 120, 22);
    CaptionBackground->SetFillColor(kFace);
    CaptionBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
    ShowBorder(m_topLeft, m_bottomRight);
    lblCaption->setGeometry(0, 0, 120, 22);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setText("Untitled");
    lblCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    ResizeMyControls1.Init(this, width(), height());
    ResizeMyControls1.SetScalesFonts(false);
    const Qt::Edges all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    ResizeMyControls1.SetAnchors(CaptionBackground, all);
    ResizeMyControls1.SetAnchors(lblCaption, all);
}

QString CustomButton::Caption() const {
    return lblCaption->text();
}

void CustomButton::SetCaption(const QString& caption) {
    lblCaption->setText(caption);
}

void CustomButton::SetTopLeft(const QColor& color) {
    m_topLeft = color;
    ShowBorder(m_topLeft, m_bottomRight);
}

void CustomButton::SetBottomRight(const QColor& color) {
    m_bottomRight = color;
    ShowBorder(m_topLeft, m_bottomRight);
}

void CustomButton::ShowBorder(const QColor& topLeft, const QColor& bottomRight) {
    CaptionBackground->SetTopLeftColor(topLeft);
    CaptionBackground->SetBottomRightColor(bottomRight);
}

void CustomButton::enterEvent(QEnterEvent* event) {
    HoverHelp::Enter(toolTip());
    ShowBorder(kHoverBorder, kHoverBorder);
    Fonts::SetOwnBold(lblCaption, true);
    QWidget::enterEvent(event);
}

void CustomButton::leaveEvent(QEvent* event) {
    HoverHelp::Leave(toolTip());
    ShowBorder(m_topLeft, m_bottomRight);
    Fonts::SetOwnBold(lblCaption, false);
    QWidget::leaveEvent(event);
}

void CustomButton::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CustomButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}

void CustomButton::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QWidget::resizeEvent(event);
}
