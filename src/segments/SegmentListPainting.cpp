/*
 * Turns the cell texts of a segment row into colours, fonts and a bar, and draws them.
 * RowBackground and CellTextLook read the cells by SegmentColumn index and return a choice without
 * drawing; PaintCellText draws one text with such a look. BarRect works in coordinates local to
 * the cell, and PaintBar moves its result to where the cell lies before filling it.
 */
#include "segments/SegmentListPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "app/ListBackground.h"
#include "common/Conversions.h"
#include "common/FalsePositives.h"
#include "common/GroupNames.h"
#include "segments/SegmentList.h"

namespace SegmentListPainting {

namespace {

const QColor kPaternalSide{0x09, 0x44, 0x6B};
const QColor kFalsePositiveSide{0xFF, 0x75, 0x1A};
constexpr int kMRCANamePixels = 14;

bool HasMRCA(const QStringList& cells) {
    return !cells.value(kPaternalMRCAColumn).isEmpty() ||
           !cells.value(kMaternalMRCAColumn).isEmpty();
}

int Pixels(double value) { return int(std::floor(value + 0.5)); }

// Far-off or negative positions stay at the cell's edges instead of
// overflowing the pixel range.
int PixelsInCell(double megabases, double ratio, int width) {
    // The clamp comes before the conversion to int, which is undefined for a double outside int's
    // range. At ratio 1 in a 300-pixel cell, 20.3 Mb gives 40.6 and so pixel 41, while 200 Mb
    // stops at 300.
    const double x = std::clamp(megabases * 2.0 * ratio, 0.0, double(width));
    return Pixels(x);
}

bool IsSide(const QString& cell, QStringView code) {
    return cell.compare(code, Qt::CaseInsensitive) == 0;
}

}  // namespace

QColor RowBackground(const QStringList& cells, const RowState& state) {
    if (state.selected) return App::ColorSelected;
    // Compared as text, so the hidden cell must hold the plain decimal form that QString::number
    // gives.
    if (state.shownRelativeId >= 0 &&
        cells.value(kRelativeIdColumn) == QString::number(state.shownRelativeId))
        return App::ColorRose;
    const qint64 days = Globals::LeadingInteger(cells.value(kDaysColumn));
    if (state.showNewDays > 0 && days <= state.showNewDays) return App::ColorYellow;
    if (HasMRCA(cells)) return App::ColorMRCA;
    return Globals::RowBackground(state.row, false);
}

int BarColumnWidth(double ratio) {
    // Chromosome 1 ends before 249.3 Mb on every genome build in use.
    constexpr double kLongestChromosomeMb = 249.3;
    // At ratio 1, 498.6 is rounded up to 499 and 2 is added: 501 pixels.
    return int(std::ceil(kLongestChromosomeMb * 2 * ratio)) + 2;
}

QRect BarRect(double start, double end, double ratio, const QSize& cell) {
    const int x1 = PixelsInCell(std::min(start, end), ratio, cell.width());
    const int x2 = PixelsInCell(std::max(start, end), ratio, cell.width());
    return QRect(x1, Pixels(5 * ratio), x2 - x1, Pixels(8 * ratio));
}

void PaintBar(QPainter& painter, const QRect& cell, double start, double end, double ratio,
              const QColor& color) {
    const QRect bar = BarRect(start, end, ratio, cell.size());
    // Both edges are already rounded, so 10.0 to 10.2 Mb at ratio 1 falls on pixel 20 twice and
    // draws nothing.
    if (bar.width() <= 0) return;
    painter.fillRect(bar.translated(cell.topLeft()), color);
}

TextLook CellTextLook(const QStringList& cells, int column, qint64 profileId) {
    TextLook look{App::ColorBlack};
    if (column == kRelativeColumn) {
        look.color = Globals::SourceTextColor(Globals::LeadingInteger(cells.value(kSourceColumn)));
        look.underline = cells.value(kTreeColumn).compare("true", Qt::CaseInsensitive) == 0;
    } else if (column == kSideColumn) {
        const QString side = cells.value(kSideColumn);
        if (IsSide(side, u"M")) look = {App::ColorMaternal, true};
        if (IsSide(side, u"P")) look = {kPaternalSide, true};
        // Tested after the side so that its colour wins; an M or P keeps its bold.
        if (Globals::isFalsePositive(Globals::LeadingInteger(cells.value(kChrColumn)), profileId,
                                     Globals::LeadingNumber(cells.value(kStartColumn)),
                                     Globals::LeadingNumber(cells.value(kEndColumn))))
            look.color = kFalsePositiveSide;
    }
    if (HasMRCA(cells)) {
        look.bold = true;
        if (column == kRelativeColumn) look.pixelSize = kMRCANamePixels;
    }
    return look;
}

void PaintCellText(QPainter& painter, const QRect& cell, const QString& text,
                   Qt::Alignment alignment, const TextLook& look) {
    QFont font = painter.font();
    font.setBold(look.bold);
    font.setUnderline(look.underline);
    // Size 0 keeps the size the painter's font already has. Font and pen stay set after the call,
    // so a caller that needs the old ones must restore them.
    if (look.pixelSize > 0) font.setPixelSize(look.pixelSize);
    painter.setFont(font);
    painter.setPen(look.color);
    const QRect area = cell.adjusted(4, 0, -4, 0);
    // Measured with the font just set, because bold or larger text is wider.
    painter.drawText(area, int(alignment),
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
}

}  // namespace SegmentListPainting
