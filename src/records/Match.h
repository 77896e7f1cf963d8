#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>

#include "records/Relative.h"

class NewRelativeSegments;
class RowSet;

// One shared DNA segment of a relative with a profile, as one import line
// gives it (positions in megabases), with the writers that store it in
// Matches. The store step gives RelativeId from the key, then tries
// MatchMerged, IsDuplicate and AddMatchToDatabase in that order.
class Match {
public:
    Match();
    // ProfileId, RelativeId, Side and Chr joined without a separator.
    QString ToString() const;
    // True when an overlapping stored segment of the same relative, profile and
    // chromosome (any source) was widened and completed ("Match Merged"); a
    // database error gives False with "Merge Error".
    bool MatchMerged();
    // True when a stored overlapping segment of the same source (or of source
    // 0) was widened; for a relative combined from several sources, what
    // MatchMerged answers.
    bool IsDuplicate();
    // Stores the segment as a new row, creating or completing the relative
    // first. False when it was refused or failed (ErrorMsg names why).
    bool AddMatchToDatabase();
    // Stores the two kits of the line as a triangulation; its outcome word stays in it.
    bool AddTriangulation();
    // The writers that change a stored relative's segments have its totals
    // recounted (Writer::RecountTotals).

    qint64 MatchId = -1;
    qint64 ProfileId = -1;
    qint64 RelativeId = -1;  // -1 while no stored relative has the key
    qint64 Chr = 0;
    double Start_Point = 0;
    double End_Point = 0;
    double cMS = 0;
    qint64 SNPs = 0;
    QString Match_Notes;
    bool isHidden = false;
    QString MatchKey;
    qint64 MatchSource = -1;
    QDateTime Date_Added;
    QString MRCA_Maternal;
    QString MRCA_Paternal;
    QString Side = "?";
    QString ProfileName;
    QString RelativeName;
    QString Grp;
    QString ErrorMsg;
    qint64 ProfileId2 = -1;
    QString ProfileName2;
    QString MatchKey2;
    QString RelativeName2;
    QString MatchKey1;
    // A key taken from the name column as the line spells it, when name
    // filtering changed it; empty otherwise. A relative stored under that
    // spelling is the same person.
    QString LineNameKey1;
    QString LineNameKey2;
    QString ProfileName1;
    QString RelativeName1;
    qint64 ProfileId1 = -1;
    Relative RelativeData;  // the relative fields of the same line
    bool RelativeDataChanged = false;
    // A line that names a match but none of its segments: only the relative is stored.
    bool NoVisibleSegment = false;

  private:
    // What a selection of overlapping rows was made for.
    struct Overlap {
        qint64 relativeId;
        qint64 profileId;
        qint64 chr;
        double start;
        double end;
        bool operator==(const Overlap&) const = default;
    };
    Overlap Selection() const;
    RowSet OverlappingRows() const;
    std::optional<qint64> FirstOverlappingId() const;
    // The session's known segments when they hold all of the relative's rows.
    NewRelativeSegments* KnownSegments() const;
    // New ends and cM of a stored row, or a new row, for the known segments.
    void NoteEnds(qint64 id, double start, double end, double cMs, bool isNew = false) const;
    void NoteIfWithoutSegments() const;
    // The row's start, end, cM and SNPs widened to take in the segment.
    QVariantList Widened(const RowSet& row) const;
    // Creates or completes the relative; false when it was not stored.
    bool StoreRelative();
    qint64 DataSourceOfRelative() const;
    void InsertMatch(const QString& relativeName);

    // The selection that MatchMerged last found empty: IsDuplicate would find
    // it empty too, so it asks no second time.
    std::optional<Overlap> m_noOverlap;
};
