/*
 * Changes, deletes and counts rows of Matches, and reads and stores the note of a relative.
 * Commands over a list of ids put them into a temporary table through CommandIds and let one
 * statement select from it; the others select by value or walk through triangulations or listed
 * groups. Work of several statements sits between a Transaction and its Commit, so an exception on
 * the way leaves it uncommitted. App::db is used without a test, so it must be open before a call.
 */
#include "segments/SegmentCommands.h"

#include <QHash>

#include "app/App.h"
#include "common/Overlap.h"
#include "common/Sides.h"
#include "common/TextHelpers.h"
#include "common/Triangulations.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace SegmentCommands {

namespace {

// The ids a command works on, held in a table of the connection's own
// temporary store so that one statement can join them. Made inside the
// caller's transaction; emptied again when the work is done.
class CommandIds {
  public:
    // The table outlives a command, hence IF NOT EXISTS and the DELETE before filling. The primary
    // key with OR IGNORE folds repeated ids: 5, 5, 8 leaves the rows 5 and 8, so a join counts
    // segment 5 once.
    explicit CommandIds(const QVector<qint64>& ids) {
        App::db->Execute(
            "CREATE TEMP TABLE IF NOT EXISTS CommandSegmentIds (Id INTEGER PRIMARY KEY)");
        App::db->Execute("DELETE FROM temp.CommandSegmentIds");
        Statement insert(*App::db, "INSERT OR IGNORE INTO temp.CommandSegmentIds (Id) VALUES (?)");
        for (const qint64 id : ids) insert.Run(id);
    }
    // Declared after the transaction by its users, this object is destroyed first: after the
    // commit on success, inside the still open transaction on an exception. Nothing may escape,
    // since an exception leaving a destructor ends the program.
    ~CommandIds() {
        try {
            App::db->Execute("DELETE FROM temp.CommandSegmentIds");
        } catch (...) {
            // The rollback of the caller's transaction drops the rows anyway.
        }
    }
    CommandIds(const CommandIds&) = delete;
    CommandIds& operator=(const CommandIds&) = delete;
};

// SQLite's changes() tells of the latest INSERT, UPDATE or DELETE on the connection, so it must be
// read before another write, including the DELETE in the destructor of CommandIds.
qint64 ChangedRows() { return App::db->Query("SELECT changes() AS n").Integer("n"); }

// Runs one statement over the ids in one transaction; gives the rows it changed.
qint64 RunOverIds(const QString& sql, const QVector<qint64>& ids, const QVariantList& values = {}) {
    if (ids.isEmpty()) return 0;
    Transaction transaction(*App::db);
    const CommandIds listed(ids);
    App::db->Execute(sql, values);
    const qint64 changed = ChangedRows();
    transaction.Commit();
    return changed;
}

}  // namespace

// A null flag counts as shown, so null and 0 become 1, and 1 becomes 0.
qint64 ToggleHidden(const QVector<qint64>& segmentIds) {
    return RunOverIds(
        "UPDATE Matches SET isHidden = NOT IFNULL(isHidden, 0) "
        "WHERE Id IN (SELECT Id FROM temp.CommandSegmentIds)",
        segmentIds);
}

qint64 DeleteSegments(const QVector<qint64>& segmentIds) {
    return RunOverIds("DELETE FROM Matches WHERE Id IN (SELECT Id FROM temp.CommandSegmentIds)",
                      segmentIds);
}

qint64 DeleteUnknownSegments(qint64 profileId, qint64 chr) {
    Transaction transaction(*App::db);
    App::db->Execute("DELETE FROM Matches WHERE ProfileId = ? AND Chr = ? AND Side = '?'",
                     {profileId, chr});
    const qint64 changed = ChangedRows();
    transaction.Commit();
    return changed;
}

RelativeNote StoredNote(qint64 profileId, qint64 relativeId) {
    const RowSet pair = App::db->Query(
        "SELECT Id, MRCA_Note, Specific_Note FROM RelativeToProfile WHERE ProfileId = ? AND "
        "RelativeId = ? ORDER BY Id LIMIT 1",
        {profileId, relativeId});
    // Only the pair's lowest Id is looked at. Its Id travels along in the note so that StoreNote
    // writes back to the same row; -1 sends the text to Relatives instead.
    if (!pair.AfterLastRow() && pair.Boolean("Specific_Note"))
        return {pair.Text("MRCA_Note"), pair.Integer("Id")};
    const RowSet relative =
        App::db->Query("SELECT Short_Note FROM Relatives WHERE Id = ?", {relativeId});
    return {relative.AfterLastRow() ? QString() : relative.Text("Short_Note"), -1};
}

void StoreNote(qint64 relativeId, const RelativeNote& note) {
    if (note.isProfileNote())
        App::db->Execute("UPDATE RelativeToProfile SET MRCA_Note = ? WHERE Id = ?",
                         {note.text, note.pairId});
    else
        App::db->Execute("UPDATE Relatives SET Short_Note = ? WHERE Id = ?",
                         {note.text, relativeId});
}

QVector<std::pair<QString, qint64>> SegmentsPerProfile(const QVector<qint64>& segmentIds) {
    QVector<std::pair<QString, qint64>> counts;
    if (segmentIds.isEmpty()) return counts;
    Transaction transaction(*App::db);
    const CommandIds listed(segmentIds);
    // Ids without a row in Matches drop out through the inner join, while segments of a missing
    // profile stay under an empty name. Grouping is by ProfileId, so two profiles of the same name
    // give two entries.
    for (RowSet rows = App::db->Query(
             "SELECT IFNULL(p.Name, '') AS Name, count(*) AS n FROM temp.CommandSegmentIds t "
             "JOIN Matches m ON m.Id = t.Id LEFT JOIN Profiles p ON p.Id = m.ProfileId "
             "GROUP BY m.ProfileId ORDER BY Name");
         !rows.AfterLastRow(); rows.MoveToNextRow())
        counts.append({rows.Text("Name"), rows.Integer("n")});
    transaction.Commit();
    return counts;
}

qint64 MarkListedSegments(const QVector<qint64>& segmentIds, const Mark& mark) {
    // IFNULL lets rows with a null side or null names through; a bare comparison with null would
    // give null and leave them out.
    const QString unmarked =
        " WHERE Id IN (SELECT Id FROM temp.CommandSegmentIds) AND upper(IFNULL(Side, '')) <> "
        "'B' AND IFNULL(Paternal_MRCA, '') = '' AND IFNULL(Maternal_MRCA, '') = ''";
    // An empty group leaves the stored groups alone: the question names the side only.
    if (mark.group.isEmpty())
        return RunOverIds("UPDATE Matches SET Side = ?" + unmarked, segmentIds, {mark.side});
    return RunOverIds("UPDATE Matches SET Side = ?, Grp = ?" + unmarked, segmentIds,
                      {mark.side, Globals::NoQuote(mark.group)});
}

qint64 MarkUnknownTriangulated(qint64 profileId, qint64 relativeId, const Mark& mark) {
    std::optional<RowSet> triangulations = Globals::ToTriangulation(relativeId);
    if (!triangulations) return 0;
    Transaction transaction(*App::db);
    // The test on Side is repeated in the statement: a segment already moved off "?" through an
    // earlier triangulation matches nothing and adds 0 to the count. A null group makes IFNULL
    // keep the stored one.
    Statement update(
        *App::db, "UPDATE Matches SET Side = ?, Grp = IFNULL(?, Grp) WHERE Id = ? AND Side = '?'");
    // An empty group leaves the stored groups alone, as for the listed segments.
    const QVariant group =
        mark.group.isEmpty() ? QVariant() : QVariant(Globals::NoQuote(mark.group));
    qint64 changed = 0;
    for (; !triangulations->AfterLastRow(); triangulations->MoveToNextRow()) {
        const qint64 chr = triangulations->Integer("Chr");
        if (chr <= 0) continue;
        const double start = triangulations->Double("Start_Point");
        const double end = triangulations->Double("End_Point");
        const qint64 first = triangulations->Integer("RelativeId1");
        const qint64 second = triangulations->Integer("RelativeId2");
        std::optional<RowSet> segments = Globals::ToOverlappingSegments(profileId, chr, start, end);
        if (!segments) continue;
        for (; !segments->AfterLastRow(); segments->MoveToNextRow()) {
            const qint64 owner = segments->Integer("RelativeId");
            // The rows read are only candidates; a segment must also be free of MRCA names, pass
            // isOverlap and belong to one of the triangulation's two relatives.
            if (!segments->Text("Maternal_MRCA").isEmpty() ||
                !segments->Text("Paternal_MRCA").isEmpty() ||
                !Globals::isOverlap(chr, start, end, segments->Double("Start_Point"),
                                    segments->Double("End_Point")) ||
                (owner != first && owner != second) || segments->Text("Side") != "?")
                continue;
            update.Run(mark.side, group, segments->Integer("Id"));
            changed += ChangedRows();
        }
    }
    transaction.Commit();
    return changed;
}

qint64 MarkRelativeGroup(qint64 relativeId, qint64 chr, double start, double end,
                         const QString& group) {
    // An empty group would only blank the groups already stored.
    if (group.isEmpty()) return 0;
    const double least = double(App::Options.OverlappingLength);
    Transaction transaction(*App::db);
    // Both comparisons are strict. With a length of 1 and a stretch of 10 to 20, a segment from 18
    // to 30 is written (20 > 19 and 29 > 10), one from 19 to 30 is not (20 > 20 fails).
    App::db->Execute(
        "UPDATE Matches SET Grp = ? WHERE RelativeId = ? AND Chr = ? AND ? > Start_Point + ? AND "
        "End_Point - ? > ?",
        {Globals::NoQuote(group), relativeId, chr, end, least, least, start});
    const qint64 changed = ChangedRows();
    transaction.Commit();
    return changed;
}

namespace {

struct StoredSegment {
    qint64 id;
    qint64 profileId;
    qint64 chr;
    double start;
    double end;
};

// Every stored segment of each relative asked for, read once per relative.
class RelativeSegments {
  public:
    // The reference points into the hash and is good only until the next call, which may move its
    // values. Keeping the rows is sound while PropagateGroups writes, because it changes only Grp
    // and Side, which are not held here.
    const QVector<StoredSegment>& Of(qint64 relativeId) {
        const auto found = m_segments.constFind(relativeId);
        if (found != m_segments.constEnd()) return *found;
        // The entry is made before reading, so a relative without segments is remembered as empty
        // and not queried again.
        QVector<StoredSegment>& segments = m_segments[relativeId];
        // The prepared statement is reused for each relative and must be reset before new values
        // are bound.
        m_read.Reset();
        m_read.Bind({relativeId});
        while (m_read.Step())
            segments.append({m_read.Integer(0), m_read.Integer(1), m_read.Integer(2),
                             m_read.Double(3), m_read.Double(4)});
        return segments;
    }

  private:
    Statement m_read{*App::db,
                     "SELECT Id, ProfileId, Chr, Start_Point, End_Point FROM Matches WHERE "
                     "RelativeId = ?"};
    QHash<qint64, QVector<StoredSegment>> m_segments;
};

// The group's side in each profile's tree, looked up once per profile and group.
class GroupSides {
  public:
    // An empty answer is remembered too, so a group that a tree does not know is looked up once.
    QString Of(qint64 profileId, const QString& group) {
        const std::pair<qint64, QString> key{profileId, group};
        const auto found = m_sides.constFind(key);
        if (found != m_sides.constEnd()) return *found;
        return m_sides.insert(key, Globals::GetProfileGroupSide(profileId, group)).value();
    }

  private:
    QHash<std::pair<qint64, QString>, QString> m_sides;
};

}  // namespace

qint64 PropagateGroups(const QVector<ListedGroup>& listed) {
    Transaction transaction(*App::db);
    RelativeSegments relativeSegments;
    GroupSides groupSides;
    Statement update(*App::db, "UPDATE Matches SET Grp = ?, Side = IFNULL(?, Side) WHERE Id = ?");
    qint64 written = 0;
    for (const ListedGroup& shown : listed) {
        const QString side = shown.side.toUpper();
        if ((side != "M" && side != "P") || shown.group.isEmpty()) continue;
        const QString group = Globals::NoQuote(shown.group);
        for (const StoredSegment& stored : relativeSegments.Of(shown.relativeId)) {
            if (stored.chr != shown.chr ||
                !Globals::isOverlap(shown.chr, stored.start, stored.end, double(shown.start),
                                    double(shown.end)))
                continue;
            // The side comes from the tree of the stored segment's own profile, not from the
            // listed one: a group listed as "M" is stored with "P" where that tree says "P".
            const QString treeSide = groupSides.Of(stored.profileId, group);
            const bool isKnown = treeSide == "M" || treeSide == "P";
            update.Run(group, isKnown ? QVariant(treeSide) : QVariant(), stored.id);
            // Counts writes, not distinct segments: one reached from two listed segments counts
            // twice and keeps the group of the later.
            ++written;
        }
    }
    transaction.Commit();
    return written;
}

}  // namespace SegmentCommands
