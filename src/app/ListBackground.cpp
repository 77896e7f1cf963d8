/*
 * Gives list rows their background colours and fits text colours to them. A wanted text colour is
 * measured against the row backgrounds by contrast ratio; when the least ratio is too low, a
 * search by halves looks for the lightest darkened shade that passes, and the result is
 * remembered.
 */
#include "app/ListBackground.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/App.h"

namespace Globals {

namespace {

// Undoes the sRGB gamma of a channel from 0 to 1, since luminance adds up only in linear light.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color) {
    return 0.2126 * Linear(color.redF()) + 0.7152 * Linear(color.greenF()) +
           0.0722 * Linear(color.blueF());
}

double LeastContrastOnRows(const QColor& text) {
    // A new row colour must be added here too, or text may be unreadable on it.
    const QColor backgrounds[] = {App::ColorWhite,  App::ColorGrid,     App::ColorSelected,
                                  App::ColorYellow, App::ColorRose,     App::ColorPurple,
                                  App::ColorMRCA,   App::ColorLightGrey};
    double least = 21;
    for (const QColor& background : backgrounds)
        least = std::min(least, ContrastRatio(text, background));
    return least;
}

QColor Scaled(const QColor& color, double factor) {
    // The conversion to int drops fractions: 255 at factor 0.5 gives 127.
    return QColor(int(color.red() * factor), int(color.green() * factor),
                  int(color.blue() * factor));
}

}  // namespace

QColor RowBackground(int row, bool selected) {
    if (selected) return App::ColorSelected;
    return row % 2 == 0 ? App::ColorGrid : App::ColorWhite;
}

void PaintBackground(QPainter& painter, const QRect& area, int row, int rowCount, bool selected) {
    if (row < 0 || row >= rowCount) return;
    painter.fillRect(area, RowBackground(row, selected));
}

double ContrastRatio(const QColor& one, const QColor& other) {
    const double first = Luminance(one);
    const double second = Luminance(other);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

namespace {

QColor FindReadableOnRows(const QColor& wanted) {
    if (LeastContrastOnRows(wanted) >= kReadableContrast) return wanted;
    // Every row background is light, so darker reads better: find the least
    // darkening, keeping the colour's hue.
    double readable = 0;
    // Factor 1 has just failed and 0 is black; the range between them halves nine times, from 1 to
    // 1/512.
    double unreadable = 1;
    while (unreadable - readable > 1.0 / 512) {
        const double factor = (readable + unreadable) / 2;
        if (LeastContrastOnRows(Scaled(wanted, factor)) >= kReadableContrast)
            readable = factor;
        else
            unreadable = factor;
    }
    return Scaled(wanted, readable);
}

}  // namespace

// Lists ask for every cell they paint, and a program has a few source colours:
// each is worked out once.
QColor ReadableOnRows(const QColor& wanted) {
    // One table per thread, so no lock is needed.
    thread_local QHash<QRgb, QColor> found;
    const auto known = found.constFind(wanted.rgba());
    if (known != found.cend()) return *known;
    return *found.insert(wanted.rgba(), FindReadableOnRows(wanted));
}

}  // namespace Globals
