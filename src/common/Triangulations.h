#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

#include "db/RowSet.h"

// Questions about the stored pairs of relatives in Triangulations: ICW rows
// (Chr 0) and triangulation rows (a stretch of a chromosome). A pair may be
// stored in either order, so both columns are read.
namespace Globals {

// The relative, then the partner of each of its rows on the chromosome (-1 or
// 0: every row, ICW rows included), repeats kept.
QVector<qint64> toTriangulations(qint64 relativeId, qint64 chr);
// The relative, then each partner of any of its rows once, in order of appearance.
QVector<qint64> ToICW(qint64 relativeId);
// The same, but nothing after a failed read (reported), where ToICW gives the
// relative alone.
std::optional<QVector<qint64>> ReadICW(qint64 relativeId);
// Every row of the relative by chromosome, start and end, with PartnerName: the
// stored name of the row's other relative; nothing for none.
std::optional<RowSet> ToTriangulation(qint64 relativeId);
// For each of the others, the band of the summed cM of the rows that pair it
// with the relative (either way round); the empty text for a sum of 0. One read
// for all of them; nothing after a failed read, which is reported.
QHash<qint64, QString> TriangulationRelationships(qint64 relativeId,
                                                  const QVector<qint64>& others);
// True when a stored stretch covers the segment: the segment lies within it
// (ends included), or they overlap by at least minimum at both ends. A stretch
// lying within the segment counts only by the second rule.
bool TriangulationCovers(double storedStart, double storedEnd, double start, double end,
                         double minimum);
// True for one and the same relative, or when a row of the pair on the
// chromosome covers the segment by TriangulationCovers with the option
// OverlappingLength.
bool isTriangulated(qint64 relativeId1, qint64 relativeId2, qint64 chr, double start, double end);
// In one query, every other relative with which isTriangulated holds for the
// relative on the segment; the relative itself is not among them.
QSet<qint64> TriangulatedPartners(qint64 relativeId, qint64 chr, double start, double end);

// A stretch of one relative's chromosome.
struct RelativeStretch {
    qint64 relativeId = -1;
    qint64 chr = 0;
    double start = 0;
    double end = 0;
};
// TriangulatedPartners of each stretch, in its place, from one read of the rows
// of all their relatives; every set empty after a failed read, which is reported.
QVector<QSet<qint64>> TriangulatedPartners(const QVector<RelativeStretch>& stretches);
// For each of the relatives, the partners that ToICW gives after the relative
// itself, from one read; a relative without partners is left out, and so is
// every one after a failed read, which is reported.
QHash<qint64, QSet<qint64>> ICWPartners(const QVector<qint64>& relativeIds);

}  // namespace Globals
