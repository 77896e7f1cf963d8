#pragma once

#include <QColor>
#include <QString>
#include <optional>

// One map segment as the Segment Details window saves it: a new segment
// (stored through MapSegment's store, which may widen a stored row of its
// group) or the rewrite of a stored row, together with its group's colour.
struct MapSegmentEdit {
    qint64 id = -1;  // the stored row; below 0 a segment to store
    QString group;
    qint64 chr = 0;
    qint64 generation = 0;
    double start = 0;
    double end = 0;
    QString side;
    bool permanent = true;  // a new segment is always stored as permanent
    bool confirmed = false;
    QColor color;
    QString notes;
    // The MRCA names a new segment is stored with.
    QString paternalMRCA;
    QString maternalMRCA;
    // A stored row's group, place, generation and side are rewritten only when true.
    bool placeEditable = true;

    // Writes everything in one transaction: the stored Id (MapSegment::kWidened
    // for a widened row), or nothing when nothing was kept: a stored row that
    // is gone (silently), no current profile, or a database error (reported
    // under the context after the rollback).
    std::optional<qint64> Save(const QString& context) const;

  private:
    qint64 StoreNew() const;
    void Rewrite() const;
};
