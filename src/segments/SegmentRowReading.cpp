/*
 * Reads list rows that exist only as text cells: it parses numbers out of them, builds hover
 * texts, ranks two rows and assembles a map segment. Cells are fetched by the segment list's
 * column constants through value(), so a short or empty row yields empty text rather than an
 * access past its end. The functions keep nothing between calls; the caller hands in the cells,
 * the regions and the listed rows.
 */
#include "segments/SegmentRowReading.h"

#include <algorithm>

#include "app/ListSort.h"
#include "common/Conversions.h"
#include "common/Names.h"
#include "segments/SegmentList.h"

namespace SegmentRowReading {

namespace {

// Both ends count as touching: a segment from 10 to 20 meets a region from 20 to 25, since 25 >=
// 10 and 20 >= 20. The loop runs on after a hit, so a later region replaces the text of an earlier
// one.
QString RegionText(const QStringList& cells, const QVector<FalsePositive>& regions) {
    const qint64 chr = Globals::LeadingInteger(cells.value(kChrColumn));
    const double start = Globals::LeadingNumber(cells.value(kStartColumn));
    const double end = Globals::LeadingNumber(cells.value(kEndColumn));
    QString text;
    for (const FalsePositive& region : regions) {
        if (region.Chr == chr && region.EndPoint >= start && end >= region.StartPoint)
            text = "False postive region " + QString::number(region.StartPoint, 'f', 1) + "-" +
                   QString::number(region.EndPoint, 'f', 1);
    }
    return text;
}

// The hidden cells keep the stored names, which the commands read back.
QString MRCAText(const QStringList& cells) {
    const QString paternal = Globals::ToPrivitizedName(cells.value(kPaternalMRCAColumn));
    const QString maternal = Globals::ToPrivitizedName(cells.value(kMaternalMRCAColumn));
    if (!paternal.isEmpty() && !maternal.isEmpty()) return paternal + " and " + maternal;
    // At most one name is left here, so the sum is that name, or empty text, for which HoverText
    // shows the menu hint.
    return paternal + maternal;
}

}  // namespace

QString HoverText(const QStringList& cells, int column, const QVector<FalsePositive>& regions) {
    QString text;
    if (!cells.isEmpty() && column == kSideColumn) text = RegionText(cells, regions);
    if (!cells.isEmpty() && column == kGroupColumn) text = MRCAText(cells);
    return text.isEmpty() ? QStringLiteral("Right click for menu") : text;
}

std::optional<int> CompareRows(const CellOf& cell, int first, int second, int column) {
    const auto compare = [&](int by) {
        return Globals::ListboxSort(cell(first, by), cell(second, by));
    };
    const auto inTurn = [&](std::initializer_list<int> columns) {
        for (const int by : columns) {
            // The first column that differs decides; 0 is returned only when all the listed
            // columns tie.
            if (const int order = compare(by)) return order;
        }
        return 0;
    };
    switch (column) {
        case kChrColumn:
            return inTurn({kChrColumn, kStartColumn, kEndColumn, kCMsColumn});
        case kStartColumn:
            return inTurn({kStartColumn, kEndColumn});
        case kEndColumn:
        case kCMsColumn:
        case kStatusColumn:
            return compare(column);
        default:
            // No value differs from 0, which would declare the two rows equal.
            return std::nullopt;
    }
}

MapSegment PermanentMapSegment(const QStringList& selectedCells,
                               const QVector<ListedSegment>& listed, qint64 generation) {
    MapSegment segment;
    segment.Grp = selectedCells.value(kGroupColumn);
    segment.Chr = Globals::LeadingInteger(selectedCells.value(kChrColumn));
    segment.StartPoint = Globals::LeadingNumber(selectedCells.value(kStartColumn));
    segment.EndPoint = Globals::LeadingNumber(selectedCells.value(kEndColumn));
    segment.Side = selectedCells.value(kSideColumn);
    // The range starts as the selected row's own and can only widen: a row from 30 to 40 with
    // group rows 25 to 35 and 38 to 52 gives 25 to 52. Without a matching row it stays 30 to 40.
    for (const ListedSegment& row : listed) {
        if (row.group.compare(segment.Grp, Qt::CaseInsensitive) != 0) continue;
        segment.StartPoint = std::min(segment.StartPoint, row.start);
        segment.EndPoint = std::max(segment.EndPoint, row.end);
    }
    segment.Generation = generation;
    segment.Layer = 1;
    segment.isPermanent = true;
    segment.isConfirmed = true;
    return segment;
}

}  // namespace SegmentRowReading
