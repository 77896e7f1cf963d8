#pragma once

#include <QHash>
#include <QVector>
#include <optional>
#include <vector>

#include "common/Relationships.h"

class Database;

// The segments that an import stored for relatives that had none in the table
// when they were noted, so that a further line of such a relative is checked
// for overlaps without a query. This holds while one transaction runs: it
// keeps the connection's lock, so no other writer adds rows for them. What is
// noted is forgotten when that transaction ends or work is rolled back, and
// only the relatives noted last are kept, as the lines of a relative arrive
// together; a forgotten relative is checked by a query again. The totals of a
// relative let go that way are kept until a segment of it is written again.
class NewRelativeSegments {
public:
    explicit NewRelativeSegments(const Database* db) : m_db(db) {}

    struct Segment {
        qint64 profileId;
        qint64 chr;
        qint64 id;
        double start;
        double end;
        double cMs;
    };

    // Whether the relative's stored segments are all known here.
    bool Knows(qint64 relativeId);
    // A relative without stored segments; ignored outside a transaction.
    void NoteRelative(qint64 relativeId);
    // The segment with the lowest id of that profile and chromosome that ends
    // after start and starts before end.
    std::optional<Segment> FirstOverlapping(qint64 relativeId, qint64 profileId, qint64 chr,
                                            double start, double end) const;
    // A segment given new ends or cM, or a new one (isNew: its Id is new), for
    // a known relative; others are ignored.
    void NoteSegment(qint64 relativeId, const Segment& segment, bool isNew = false);
    // The relative's segments are written to: totals kept for a relative that
    // is no longer known no longer hold.
    void NoteWritten(qint64 relativeId);
    // The relative's totals per profile, summed from its segments as the
    // totals query sums the rows (without chromosome 23); none when its
    // segments are not all known here.
    std::optional<QVector<Globals::PairTotals>> TotalsOf(qint64 relativeId);

private:
    void ForgetWhenOutdated();
    static QVector<Globals::PairTotals> Totals(std::vector<Segment> segments);

    const Database* m_db;
    qint64 m_transaction = -1;
    qint64 m_rollbacks = -1;
    QHash<qint64, std::vector<Segment>> m_segments;
    QHash<qint64, QVector<Globals::PairTotals>> m_letGo;  // the totals of relatives let go
    QVector<qint64> m_order;  // the known relatives, the one noted first at the front
};
