#pragma once

#include <QLabel>

// The font that draws each line of the text within room pixels: the font
// itself when the text fits, else one made just small enough.
QFont FittedFont(const QFont& font, const QString& text, int room);

// A label whose lines, when wider than the label, are drawn in a font made
// just small enough to fit, so that neither end is cut.
class FittedLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

    // The font the text is drawn in: the label's own, or a smaller one that fits.
    QFont FittedFont() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
