/*
 * Builds the two type faces from the application's default font, and sets a control's weight on
 * its own.
 */
#include "ui/Fonts.h"

#include <QApplication>
#include <QWidget>

namespace {

QFont Face(const QStringList& families, QFont::StyleHint hint, qreal pointSize) {
    QFont font = QApplication::font();
    font.setFamilies(families);
    font.setStyleHint(hint);
    if (pointSize > 0) font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

namespace Fonts {

QFont Georgia(qreal pointSize) {
    return Face({"Georgia", "DejaVu Serif", "Liberation Serif"}, QFont::Serif, pointSize);
}

QFont Calibri(qreal pointSize) {
    return Face({"Calibri", "Carlito"}, QFont::SansSerif, pointSize);
}

}  // namespace Fonts

namespace Fonts {

void SetOwnBold(QWidget* control, bool bold) {
    // A default-made font has no attribute set, so setBold marks the weight alone and Qt takes the
    // rest from the parent.
    QFont weight;
    weight.setBold(bold);
    control->setFont(weight);
}

}  // namespace Fonts
