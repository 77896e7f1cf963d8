#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Which overlapping segments the MRCA tab's relative list shows for a chosen
// segment in a display mode, and the column widths of that list.
namespace OverlapDisplay {

// What the tests of one load compare against.
struct Shown {
    qint64 mode = 0;
    qint64 currentRelative = -1;
    // The chosen segment, megabases.
    double start = 0;
    double end = 0;
    double overlappingLength = 5;
    double minimumCMs = 10;
    // Mode 2: the relatives that triangulate with the current relative on the
    // segment; mode 3: the relatives ICW with it.
    QSet<qint64> partners;
};

struct Candidate {
    qint64 relativeId = -1;
    double start = 0;
    double end = 0;
    double cMs = 0;
};

// The mode's test (the current relative's own rows always pass), then the
// minimum cM, which a row of 0 cM always passes. Only modes 1, 2 and 3 list
// segments: any other mode keeps none.
bool Keeps(const Shown& shown, const Candidate& row);

// The list's title in mode 1, 2 or 3; the empty text for any other mode.
QString Title(qint64 mode, const QString& relativeName);

// The width text of the list's 15 columns.
QString ColumnWidths(bool allICW, bool noteOn, bool calcRelationship);
// The percentages of a width text: "0" hides a column, "*" takes what the
// others leave.
QList<int> Shares(const QString& widths);

}  // namespace OverlapDisplay
