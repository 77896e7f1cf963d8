/*
 * Gathers the relatives and segments that the confirmation report lists, partly by query and
 * partly by filtering in memory. The list functions first collect Ids or segment rows, then hand
 * the Ids to ReadCells, which fetches the display values in one query. The resulting Cells go back
 * through an output parameter, and ArchivedFamilyRelatives filters by such cells without touching
 * the database. CommonICWRelatives works purely on Id lists. A database error is reported where it
 * is caught; ReadCells passes it on as nullopt, while the functions returning lists give an empty
 * one, so their callers cannot tell it from no match.
 */
#include "reports/ConfirmationEvidence.h"

#include <algorithm>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/Overlap.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"

namespace ConfirmationEvidence {

namespace {

const char* const kContext = "ConfirmAncestors";

// The first occurrence decides the place: 7, 3, 7, 5 becomes 7, 3, 5. The set answers the
// membership test and the vector keeps the order.
QVector<qint64> Distinct(const QVector<qint64>& ids) {
    QVector<qint64> distinct;
    QSet<qint64> seen;
    for (const qint64 id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            distinct.append(id);
        }
    }
    return distinct;
}

// The distinct relatives, in order, of which cells holds MRCA rows once read.
QVector<qint64> ReadMRCACells(qint64 profileId, const QVector<qint64>& relativeIds, Cells& cells) {
    const QVector<qint64> distinct = Distinct(relativeIds);
    const std::optional<Cells> read = ReadCells(profileId, distinct, kMRCAStatus);
    // The caller's cells are replaced only after a successful read; after a failure they keep what
    // they held.
    if (!read) return {};
    cells = *read;
    QVector<qint64> listed;
    // The query has already dropped relatives of another status, so having cells is the whole
    // test. The walk goes over distinct because a QHash has no order of its own.
    for (const qint64 id : distinct) {
        if (cells.contains(id)) listed.append(id);
    }
    return listed;
}

// The first column of every row, as Ids; nothing after a failed read (reported).
std::optional<QVector<qint64>> ReadIds(const QString& sql, const QVariantList& values) {
    QVector<qint64> ids;
    // A database that is not ready gives an empty list, not nullopt, which is kept for a query
    // that failed.
    if (!Globals::DatabaseReady()) return ids;
    try {
        Statement rows(*App::db, sql);
        rows.Bind(values);
        while (rows.Step()) ids.append(rows.Integer(0));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(kContext, error, false);
        return std::nullopt;
    }
    return ids;
}

QVector<qint64> SortedCandidates(qint64 relativeId,
                                 const std::function<QVector<qint64>(qint64)>& icw) {
    QVector<qint64> candidates = icw(relativeId);
    // The relative counts as its own partner, so a selected relative can survive the intersection
    // in CommonICWRelatives. The sort afterwards is what that function's binary search relies on.
    candidates.append(relativeId);
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

}  // namespace

std::optional<Cells> ReadCells(qint64 profileId, const QVector<qint64>& relativeIds,
                               std::optional<qint64> status) {
    Cells cells;
    // An empty result without a query is a valid answer here and is not reported as a failure.
    if (relativeIds.isEmpty() || !Globals::DatabaseReady()) return cells;
    try {
        // The subquery picks the profile link with the lowest Id, so several links of one relative
        // still give one row, and the left join keeps relatives without a link. The placeholders
        // are bound in the order in which they stand in the text: the archived source in the
        // select list, the profile in the join, and the status last, present only when a status
        // was given. Moving a clause means moving its value too.
        RowSet rows = ListedIds::Read(
            *App::db, relativeIds,
            "SELECT r.Id, r.Relative_Name, r.Status, r.FamilyGroup, r.Short_Note, p.MRCA_Note, "
            "p.Specific_Note, EXISTS (SELECT 1 FROM MatchKeys k WHERE k.RelativeId = r.Id) AS "
            "HasKey, EXISTS (SELECT 1 FROM MatchKeys k WHERE k.RelativeId = r.Id AND "
            "k.MatchSource = ?) AS HasArchivedKey FROM temp.ListedIds l JOIN Relatives r ON r.Id = "
            "l.Id LEFT JOIN RelativeToProfile p ON p.Id = (SELECT q.Id FROM RelativeToProfile q "
            "WHERE q.ProfileId = ? AND q.RelativeId = r.Id ORDER BY q.Id LIMIT 1)" +
                QString(status ? " WHERE r.Status = ?" : ""),
            status ? QVariantList{kArchivedSource, profileId, *status}
                   : QVariantList{kArchivedSource, profileId});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            RelativeCells& relative = cells[rows.Integer("Id")];
            relative.name = rows.Text("Relative_Name");
            relative.status = rows.Integer("Status");
            // A set Specific_Note flag selects the note stored with the profile link, marked by
            // "~"; otherwise the relative's own short note is shown.
            relative.note = Globals::FlagValue(rows.Value("Specific_Note"))
                                ? "~" + rows.Text("MRCA_Note")
                                : rows.Text("Short_Note");
            relative.familyGroup = rows.Text("FamilyGroup");
            relative.hasKey = rows.Boolean("HasKey");
            relative.hasArchivedKey = rows.Boolean("HasArchivedKey");
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(kContext, error, false);
        return std::nullopt;
    }
    return cells;
}

QString NoteCell(const QString& note) {
    // Each character is replaced separately, so a "\r\n" pair becomes two slashes: "a\r\nb" gives
    // "a//b".
    return QString(note).replace('\n', '/').replace('\r', '/');
}

QVector<qint64> GroupSegmentRelatives(qint64 profileId, const QString& groupName, Cells& cells) {
    const std::optional<QVector<qint64>> ids = ReadIds(
        "SELECT RelativeId FROM Matches WHERE ProfileId = ? AND CaseFold(Grp) = "
        "CaseFold(?) ORDER BY Id",
        {profileId, groupName});
    if (!ids) return {};
    // The query returns one Id for each segment, so a relative may occur many times; ReadMRCACells
    // reduces these to the first occurrence.
    return ReadMRCACells(profileId, *ids, cells);
}

// Runs in two stages: nested queries collect the overlapping segments of the wanted groups, then
// one read of the relatives' cells decides which rows stay. The status is therefore not part of
// the overlap query.
QVector<SegmentRow> OverlappingGroupSegments(qint64 profileId, qint64 relativeId,
                                             const QSet<QString>& foldedGroups, Cells& cells) {
    QVector<SegmentRow> found;
    if (!Globals::DatabaseReady()) return found;
    // Segment groups repeat: each text is folded once.
    QHash<QString, bool> associated;
    const auto isAssociated = [&](const QString& grp) {
        auto known = associated.constFind(grp);
        if (known == associated.cend())
            known = associated.insert(grp, foldedGroups.contains(Globals::CaseFold(grp)));
        return *known;
    };
    try {
        Statement own(*App::db,
                      "SELECT Chr, Start_Point, End_Point FROM Matches WHERE ProfileId = ? AND "
                      "RelativeId = ? ORDER BY Id");
        own.Bind({profileId, relativeId});
        Statement overlaps(*App::db, QString("SELECT RelativeId, Grp, Side, Chr, Start_Point, "
                                             "End_Point, cMs FROM Matches WHERE ") +
                                         Globals::kOverlappingSegments);
        Statement::SharedTexts texts;
        while (own.Step()) {
            // One prepared statement serves all of the relative's segments, so it must be rewound
            // before the next chromosome and bounds are bound.
            overlaps.Reset();
            overlaps.Bind(Globals::OverlappingSegmentsValues(profileId, own.Integer(0),
                                                             own.Double(1), own.Double(2)));
            while (overlaps.Step()) {
                const QString grp = overlaps.Text(1, texts);
                if (!isAssociated(grp)) continue;
                // The column numbers follow the SELECT above and the values follow the field order
                // of SegmentRow; a change to one needs the same change in the others.
                found.append({overlaps.Integer(0), grp, overlaps.Text(2, texts),
                              overlaps.Integer(3), overlaps.Double(4), overlaps.Double(5),
                              overlaps.Double(6)});
            }
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(kContext, error, false);
        return {};
    }
    QVector<qint64> relatives;
    for (const SegmentRow& row : found) relatives.append(row.relativeId);
    // Repeated Ids are harmless here, since ReadMRCACells removes them. An empty answer means that
    // no row could stay, or that the read failed.
    if (ReadMRCACells(profileId, relatives, cells).isEmpty()) return {};
    // Drops the rows whose relative is not of status MRCA, so each row returned has its entry in
    // cells; the order of the others is kept.
    found.erase(
        std::remove_if(found.begin(), found.end(),
                       [&cells](const SegmentRow& row) { return !cells.contains(row.relativeId); }),
        found.end());
    return found;
}

QVector<qint64> FamilyGroupRelatives(qint64 profileId, const QString& groupName,
                                     const QSet<qint64>& profileRelatives, Cells& cells) {
    // This query spans the relatives of all profiles; the loop below narrows them to the given
    // profile's.
    const std::optional<QVector<qint64>> ids = ReadIds(
        "SELECT Id FROM Relatives WHERE CaseFold(FamilyGroup) = CaseFold(?) AND Status = ? "
        "ORDER BY Id",
        {groupName, kMRCAStatus});
    if (!ids) return {};
    QVector<qint64> ofProfile;
    for (const qint64 id : *ids) {
        if (profileRelatives.contains(id)) ofProfile.append(id);
    }
    const std::optional<Cells> read = ReadCells(profileId, ofProfile);
    if (!read) return {};
    // The cells also hold relatives without a key, which the returned list leaves out, so cells
    // may be larger than the list.
    cells = *read;
    QVector<qint64> listed;
    for (const qint64 id : ofProfile) {
        // value() gives default cells for an Id that was not read, and their hasKey is false, so
        // such an Id is dropped.
        if (cells.value(id).hasKey) listed.append(id);
    }
    return listed;
}

// Intersects the partner lists one selected relative at a time. With 4 and 9 selected, partners 7,
// 9, 12 of 4 and 4, 7 of 9 give the lists 4, 7, 9, 12 and 4, 7, 9, which share 4, 7, 9; if 7 is
// not the profile's, 4 and 9 are returned.
QVector<qint64> CommonICWRelatives(const QVector<qint64>& selected,
                                   const QSet<qint64>& profileRelatives,
                                   const std::function<QVector<qint64>(qint64)>& icw) {
    if (selected.isEmpty()) return {};
    QVector<qint64> working = SortedCandidates(selected.first(), icw);
    for (qsizetype index = 1; index < selected.size(); ++index) {
        QVector<qint64> kept;
        // Candidates come in ascending order, so kept is sorted as well and can serve the next
        // round's binary search.
        for (const qint64 candidate : SortedCandidates(selected.at(index), icw)) {
            if (std::binary_search(working.cbegin(), working.cend(), candidate))
                kept.append(candidate);
        }
        working = kept;
    }
    // std::unique removes only neighbouring repeats, which is enough because working is sorted.
    // Repeats arise when icw names a partner twice or names the relative itself.
    working.erase(std::unique(working.begin(), working.end()), working.end());
    working.erase(
        std::remove_if(working.begin(), working.end(),
                       [&profileRelatives](qint64 id) { return !profileRelatives.contains(id); }),
        working.end());
    return working;
}

QVector<qint64> ArchivedFamilyRelatives(const QVector<qint64>& relativeIds,
                                        const QSet<QString>& foldedGroups, bool mrcaOnly,
                                        const Cells& cells) {
    QVector<qint64> listed;
    for (const qint64 id : relativeIds) {
        const auto relative = cells.constFind(id);
        // A relative whose cells were not read cannot be judged and is left out.
        if (relative == cells.cend()) continue;
        if (!foldedGroups.contains(Globals::CaseFold(relative->familyGroup))) continue;
        if (mrcaOnly && relative->status != kMRCAStatus) continue;
        // Matters only while mrcaOnly is off, since the status MRCA already rules out No Tree.
        if (relative->status == kNoTreeStatus) continue;
        if (relative->hasArchivedKey) listed.append(id);
    }
    return listed;
}

}  // namespace ConfirmationEvidence
