#pragma once

#include <QtGlobal>

// A false-positive region of a chromosome, held in megabases.
struct FalsePositive {
    // The start and end come in base pairs.
    FalsePositive(qint64 chr, qint64 profileId, double startBasePairs, double endBasePairs,
                  qint64 id)
        : Chr(chr),
          StartPoint(startBasePairs / 1000000.0),
          EndPoint(endBasePairs / 1000000.0),
          ProfileId(profileId),
          Id(id) {}

    // Inserts the region into FalsePositiveSegments (no test for a repeat); Id
    // stays as it is. False after a database error (reported).
    bool AddToDatabase() const;

    qint64 Chr;
    double StartPoint;
    double EndPoint;
    qint64 ProfileId;  // -1 for a region of no profile
    qint64 Id;         // -1 for a region that is not stored
};
