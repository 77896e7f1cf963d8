/*
 * Copies the side and group of stored segments onto other stored segments, and a side and family
 * group onto relatives. Sources are read from Matches by id; for many sources, one overlap sweep
 * collects the target ids of each, and MarkSegments then writes them source by source. The rules
 * on which rows may be changed sit in SegmentWriter::Mark, so both marking paths obey them.
 * App::db has to be open before any of these functions is called.
 */
#include "segments/SideGroupMarking.h"

#include <QHash>

#include "app/App.h"
#include "common/GroupNames.h"
#include "common/Triangulations.h"
#include "db/Statement.h"
#include "segments/OverlapDisplay.h"
#include "segments/OverlapSweep.h"

namespace SideGroupMarking {

namespace {

bool IsKnownSide(const QString& side) {
    return side.compare("P", Qt::CaseInsensitive) == 0 ||
           side.compare("M", Qt::CaseInsensitive) == 0;
}

// The listed segments' stored rows, read and written through one pair of statements.
class SegmentWriter {
  public:
    // Both statements are prepared once and serve every id that the writer is given.
    SegmentWriter()
        : m_read(*App::db, "SELECT Side, Paternal_MRCA, Maternal_MRCA FROM Matches WHERE Id = ?"),
          m_write(*App::db, "UPDATE Matches SET Side = ?, Grp = ? WHERE Id = ?") {}

    // Reads the row afresh before each write, so a mark made earlier in the same run counts in the
    // tests. An id without a row is passed over.
    void Mark(qint64 id, const Source& source, bool undeterminedOnly) {
        m_read.Reset();
        m_read.Bind({id});
        if (!m_read.Step()) return;
        const QString side = m_read.Text(0);
        const bool hasMRCA =
            !m_read.Text(1).trimmed().isEmpty() || !m_read.Text(2).trimmed().isEmpty();
        // The values are already copied out; the reset ends the read before the same row is
        // updated.
        m_read.Reset();
        if (hasMRCA || side.compare("B", Qt::CaseInsensitive) == 0) return;
        // Without undeterminedOnly, a side that is already "P" or "M" is overwritten too.
        if (undeterminedOnly && side != "?") return;
        m_write.Run(source.side, Globals::CleanGroupName(source.group), id);
    }

  private:
    Statement m_read;
    Statement m_write;
};

struct SourceRow {
    qint64 id;
    OverlapSweep::Segment segment;
    Source source;
};

// Ids without a row are left out, so the result can be shorter than the ids; positions in it must
// not be used as positions in the ids.
QVector<SourceRow> ReadSources(const QVector<qint64>& ids) {
    Statement read(*App::db,
                   "SELECT ProfileId, Chr, Start_Point, End_Point, Side, Grp FROM Matches WHERE "
                   "Id = ?");
    QVector<SourceRow> rows;
    for (const qint64 id : ids) {
        read.Reset();
        read.Bind({id});
        if (read.Step())
            rows.append({id,
                         {read.Integer(0), read.Integer(1), read.Double(2), read.Double(3)},
                         {read.Text(4), read.Text(5)}});
    }
    return rows;
}

// The relatives that the mode's test needs: in mode 2 they depend on the segment, in mode 3 on the
// relative alone, and in other modes the set is empty.
QSet<qint64> Partners(const Display& display, const OverlapSweep::Segment& segment,
                      const QSet<qint64>& icw) {
    if (display.mode == 2)
        return Globals::TriangulatedPartners(display.currentRelative, segment.chr, segment.start,
                                             segment.end);
    return display.mode == 3 ? icw : QSet<qint64>();
}

}  // namespace

std::optional<Source> StoredSource(qint64 segmentId) {
    const QVector<SourceRow> rows = ReadSources({segmentId});
    if (rows.isEmpty()) return std::nullopt;
    return rows.first().source;
}

void MarkSegments(const QVector<qint64>& listed, const Source& source, bool undeterminedOnly) {
    // Tested before the writer is made: a source that is "?", "B" or empty passes on nothing, not
    // even its group.
    if (!IsKnownSide(source.side)) return;
    SegmentWriter writer;
    for (const qint64 id : listed) {
        if (id > 0) writer.Mark(id, source, undeterminedOnly);
    }
}

void MarkAllSegments(const QVector<qint64>& sources, const Display& display,
                     bool undeterminedOnly) {
    const QVector<SourceRow> rows = ReadSources(sources);
    QVector<OverlapSweep::Segment> segments;
    for (const SourceRow& row : rows) segments.append(row.segment);
    // rows, segments, listed and shown run in parallel; the sweep's index is valid in each of
    // them.
    QVector<QVector<qint64>> listed(rows.size());
    const QVector<qint64> icwList = Globals::ToICW(display.currentRelative);
    const QSet<qint64> icw(icwList.cbegin(), icwList.cend());
    QVector<OverlapDisplay::Shown> shown;
    for (const SourceRow& row : rows)
        shown.append({display.mode, display.currentRelative, row.segment.start, row.segment.end,
                      double(display.options.OverlappingLength),
                      double(display.options.MinimumComparisonCms),
                      Partners(display, row.segment, icw)});
    // Targets are only collected here and written after the sweep, so no write happens while it is
    // still reporting overlaps.
    OverlapSweep::ForEachOverlap(segments, [&](int index, const OverlapSweep::Stored& stored) {
        if (OverlapDisplay::Keeps(shown[index],
                                  {stored.relativeId, stored.start, stored.end, stored.cMs}))
            listed[index].append(stored.id);
    });
    // The order of the sources matters where two reach the same "?" segment. With undeterminedOnly
    // the first one turns it into, say, "P" and the second passes over it; without it the second
    // one's side and group remain.
    for (int index = 0; index < rows.size(); ++index)
        MarkSegments(listed[index], rows[index].source, undeterminedOnly);
}

// The side is written as given, without the "P" or "M" test that segments get.
void MarkRelatives(const QVector<qint64>& relatives, qint64 profileId, const QString& side,
                   const QString& familyGroup) {
    Statement pairs(*App::db,
                    "UPDATE RelativeToProfile SET Side = ? WHERE RelativeId = ? AND ProfileId = ?");
    Statement groups(*App::db,
                     "UPDATE Relatives SET FamilyGroup = ? WHERE Id = ? AND EXISTS (SELECT 1 FROM "
                     "RelativeToProfile WHERE RelativeId = ? AND ProfileId = ?)");
    for (const qint64 id : relatives) {
        pairs.Run(side, id, profileId);
        // The id is bound twice, for the update and for the EXISTS test that leaves relatives
        // without a row for this profile unchanged.
        groups.Run(familyGroup, id, id, profileId);
    }
}

}  // namespace SideGroupMarking
