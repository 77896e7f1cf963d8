#pragma once

#include <QString>
#include <QStringList>

#include "maintenance/RelativeRoutines.h"

// The routine that merges relatives stored twice: pairs that share an e-mail
// address (first pass) or a name (second pass) and whose segments look alike
// are merged by the relative merge, one transaction per pair.
namespace AutoMergeRoutine {

// The stored e-mail field without line breaks and outer white space.
QString CleanedEmail(const QString& stored);
// The addresses of a cleaned field, folded and trimmed, empty parts dropped.
QStringList EmailKeys(const QString& cleaned);

// True when both relatives have the same number of segments, one to five, and
// each segment of the first overlaps (ends not touching) one of the second
// with the same profile and chromosome.
bool CommonSegments(qint64 firstId, qint64 secondId);

// Asks, then runs the e-mail pass and, when the user goes on, the name pass,
// each ending with its counts; afterwards the profiles' own relatives are
// rebuilt. A failed merge (reported) ends the routine after its pass's counts.
void Run(const RelativeRoutines::FixProfile& fixProfile);

}  // namespace AutoMergeRoutine
