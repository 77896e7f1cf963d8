#include "ui/TabContainer.h"

#include <QLabel>
#include <QMouseEvent>

#include "ui/Fonts.h"
#include "ui/HoverHelp.h"
#include "ui/RectangleShape.h"

namespace {
const QColor kDesignFill{0x4B, 0x96, 0x96};
const QColor kHoverFill{0x2C, 0x58, 0x58};
const QColor kRestFill{0x40, 0x80, 0x80};
const QColor kTopLeft{0x35, 0x6A, 0x6A};
const QColor kBottomRight{0xA5, 0xD6, 0xC6};
}  // namespace

TabContainer::TabContainer(QWidget* parent)
    : QWidget(parent), CaptionBackground(new RectangleShape(this)), lblCaption(new QLabel(this)) {
    setFont(Fonts::Georgia());
    resize(120, 25);
    CaptionBackground->setGeometry(0, 0, 120, 25);
    CaptionBackground->SetFillColor(kDesignFill);
    CaptionBackground->SetTopLeftColor(kTopLeft);
    CaptionBackground->SetBottomRightColor(kBottomRight);
    CaptionBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblCaption->setGeometry(0, 3, 120, 20);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setText("Untitled");
    Fonts::SetOwnBold(lblCaption, true);
    QPalette caption = lblCaption->palette();
    caption.setColor(QPalette::WindowText, Qt::white);
    lblCaption->setPalette(caption);
    lblCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    ResizeMyControls1.Init(this, 0, 0);
    ResizeMyControls1.SetScalesFonts(false);
    const Qt::Edges all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    ResizeMyControls1.SetAnchors(CaptionBackground, all);
    ResizeMyControls1.SetAnchors(lblCaption, all);
}

QString TabContainer::Caption() const {
    return lblCaption->text();
}

void TabContainer::SetCaption(const QString& caption) {
    lblCaption->setText(caption);
}

void TabContainer::enterEvent(QEnterEvent* event) {
    HoverHelp::Enter(m_help);
    CaptionBackground->SetFillColor(kHoverFill);
    QWidget::enterEvent(event);
}

void TabContainer::leaveEvent(QEvent* event) {
    HoverHelp::Leave(m_help);
    CaptionBackground->SetFillColor(kRestFill);
    QWidget::leaveEvent(event);
}

void TabContainer::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TabContainer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}

void TabContainer::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QWidget::resizeEvent(event);
}
