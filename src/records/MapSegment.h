#pragma once

#include <QColor>
#include <QString>

class RowSet;

// One segment of the segment map: a stretch of a chromosome on one side that
// the user gives to an ancestral couple (its group). Permanent segments are
// rows of Segments; temporary ones (Id -1) live only in memory.
class MapSegment {
public:
    // AddToDatabase's answers besides a new row's Id.
    static constexpr qint64 kNoProfile = -1;
    static constexpr qint64 kWidened = 0;
    static constexpr qint64 kFailed = -2;

    // Stores the segment for the current profile. With id -1 the stored rows of
    // the group are searched, otherwise only the row with that Id: the first
    // of the current profile on the same chromosome and side (letter case
    // ignored) that the segment overlaps (touching is not enough) is widened
    // (kWidened), and a confirmed or permanent segment makes the row so too;
    // without one a row is inserted and its Id given. kNoProfile
    // without a current profile (nothing read or written), kFailed after a
    // database error (reported). The record itself never changes.
    qint64 AddToDatabase(qint64 id) const;
    // The same store, for callers that keep it in their own transaction: a
    // database error passes to the caller, unreported.
    qint64 Store(qint64 id) const;
    // The group's colour, read at every call; it may add the group's row to
    // GroupNames. An assigned colour is not read back here, but a row
    // inserted by Store takes it (and then reads no group colour).
    QColor SegmentColor() const;
    void SetSegmentColor(const QColor& color) {
        mSegmentColor = color;
        m_colorAssigned = true;
    }

    QString Grp;  // the group name, stored as SegmentName
    qint64 Generation = 0;
    qint64 Chr = 0;
    double StartPoint = 0;
    double EndPoint = 0;
    QString Side;          // "P" or "M"
    QString MaternalMRCA;  // stored as Maternal_Ancestor
    QString PaternalMRCA;  // stored as Paternal_Ancestor
    QColor mSegmentColor{128, 128, 128};
    QString Notes;  // stored as Description; a temporary segment's relatives
    qint64 ProfileId = 0;
    qint64 Layer = 0;
    bool isConfirmed = false;
    bool isPermanent = false;  // stored as IsStatic
    bool isFalsePositive = false;
    bool CrossesCentrometre = false;
    qint64 Id = -1;

private:
    bool m_colorAssigned = false;

    bool isWidening(const RowSet& row, qint64 profileId) const;
    void Widen(const RowSet& row, bool keepDescription) const;
    qint64 Insert(qint64 profileId) const;
};
