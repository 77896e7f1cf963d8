#pragma once

#include <QString>
#include <optional>

#include "db/RowSet.h"

// One pair of relatives who share DNA with a profile and with each other:
// chromosome 0 is an ICW link with no segment, chromosomes 1 to 23 a shared
// segment (megabases). A pair is the same pair in either order.
class Triangulation {
public:
    Triangulation() = default;
    // Finds the relatives from their keys where their Ids are -1, then stores
    // the pair: an ICW link once per pair; a triangulation that overlaps a
    // stored one of the pair on its chromosome widens that row; anything else
    // is a new row. True when a row was stored or widened (ErrorMsg names
    // which). False, with the word unchanged, when a relative was not found,
    // both are the same or the ICW link is stored; False with "Database
    // Error: " and the message when a database error stopped it.
    bool AddToDatabase();
    // AddToDatabase for an ICW link of two stored relatives that the caller
    // knows to have no row of the pair yet: nothing is looked up.
    bool AddUnstoredICW();
    // Widens the first of the rows that overlaps the segment on its chromosome,
    // ends included. True when a row was widened.
    bool UpdateDatabase(std::optional<RowSet> rows);
    // The keys, source, chromosome, start, end and cM as one CSV line.
    QString toLine() const;

    qint64 r1 = -1;           // -1: to be found from r1MatchKey
    qint64 r2 = -1;           // -1: to be found from r2MatchKey
    qint64 MatchSource = -1;  // -1: keys are looked up at every source
    qint64 Chr = 0;
    double StartPoint = 0;
    double EndPoint = 0;
    QString ErrorMsg;
    QString r1MatchKey;
    QString r2MatchKey;
    double cMs = 0;

private:
    bool Add(bool isKnownUnstored);
    bool isICWStored() const;
    // The stored rows of the pair in that order on the record's chromosome.
    RowSet PairRows(qint64 first, qint64 second) const;
    // UpdateDatabase with a database error passed to the caller.
    bool Widen(RowSet rows);
};
