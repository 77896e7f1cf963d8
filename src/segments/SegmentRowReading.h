#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "records/FalsePositive.h"
#include "records/MapSegment.h"

// What the chromosome browser reads back from the cells of its segment list:
// hover texts, the order of two rows, the permanent map segment of a group.
namespace SegmentRowReading {

// The hover text of a cell: over a side, the last false-positive region of the
// chromosome (of any profile) that the segment touches; over a group, the
// row's MRCA names, in their privacy form when the option is on; otherwise,
// and over no row (empty cells), the menu hint.
QString HoverText(const QStringList& cells, int column, const QVector<FalsePositive>& regions);

// The order of two rows when the list is sorted by a column, with the
// tie-breaks of the position columns: -1, 0 or 1; none for a column that sorts
// by its own text alone.
using CellOf = std::function<QString(int row, int column)>;
std::optional<int> CompareRows(const CellOf& cell, int first, int second, int column);

// One listed segment as the permanent map segment reads it.
struct ListedSegment {
    QString group;
    double start = 0;
    double end = 0;
};
// The permanent, confirmed map segment of the selected row's group: its
// chromosome and side, from the lowest start to the highest end of the listed
// rows of that group (letter case ignored), in layer 1.
MapSegment PermanentMapSegment(const QStringList& selectedCells,
                               const QVector<ListedSegment>& listed, qint64 generation);

}  // namespace SegmentRowReading
