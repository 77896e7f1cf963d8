/*
 * Builds a clickable face from a background rectangle and a caption label laid over it. Both
 * children are laid out once at the design size, and every later resize goes through the resizer.
 * Mouse events end at the face itself, which raises MouseUp for the left button.
 */
#include "ui/CaptionedFace.h"

#include <QLabel>
#include <QMouseEvent>

#include "ui/Fonts.h"
#include "ui/RectangleShape.h"

CaptionedFace::CaptionedFace(QWidget* parent, const QSize& designSize, const QRect& captionPlace)
    : QWidget(parent), CaptionBackground(new RectangleShape(this)), lblCaption(new QLabel(this)) {
    setFont(Fonts::Georgia());
    resize(designSize);
    CaptionBackground->setGeometry(QRect(QPoint(0, 0), designSize));
    // Without this the children would be the target of the clicks, as they cover the face.
    CaptionBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblCaption->setGeometry(captionPlace);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setText("Untitled");
    lblCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    ResizeMyControls1.Init(this, 0, 0);
    ResizeMyControls1.SetScalesFonts(false);
    const Qt::Edges all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    ResizeMyControls1.SetAnchors(CaptionBackground, all);
    ResizeMyControls1.SetAnchors(lblCaption, all);
}

QString CaptionedFace::Caption() const {
    return lblCaption->text();
}

void CaptionedFace::SetCaption(const QString& caption) {
    lblCaption->setText(caption);
}

void CaptionedFace::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CaptionedFace::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // The point is relative to the face's top left corner.
    emit MouseUp(at.x(), at.y());
}

void CaptionedFace::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QWidget::resizeEvent(event);
}
