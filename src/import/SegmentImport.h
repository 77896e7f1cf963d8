#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

#include "app/UserOptions.h"
#include "import/ImportFields.h"
#include "import/ImportLoop.h"
#include "import/RepeatedKeys.h"
#include "import/SegmentLineFormat.h"
#include "import/Utf8Lines.h"
#include "records/Match.h"
#include "records/Profile.h"
#include "records/Triangulation.h"

// The import of DNA segment lines: each line names two people who share a
// segment; it is stored once for each of them who is a profile, with the other
// as the relative, and the pairs of relatives it names are stored after all
// lines.
namespace SegmentImport {

using Settings = ImportFields::Settings;

// The outcome word of a line that names a match without a visible segment:
// its relative was stored, without a segment.
inline const QString kNoSegmentWord = QStringLiteral("No Visible Segment");

// One import line (fields joined with "~") as a segment of its two people. A
// refused line comes back with its outcome word in ErrorMsg.
Match FormatMatch(const QString& line, const Settings& settings);
// Says which segment lines the options' thresholds skip, and where they are set.
QString SkippedLinesNote(const UserOptions& options);
// The same with the settings' format worked out before.
Match FormatMatch(const QString& line, const Settings& settings, const SegmentLineFormat& format);

// The page cache, in KiB, while a segment import stores its lines: room for
// the index pages that the inserts come back to, while the pages of the new
// rows, which the connection's large cache would keep, leave memory.
constexpr qint64 kStoreCacheKiB = 65536;

// New segments per chromosome; element c - 1 counts chromosome c.
using ChromosomeCounts = QVector<qint64>;
constexpr qint64 kChromosomes = 23;

// Stores a parsed segment for the profile the loop put into it: skipped for a
// key that is not the relative's primary key, merged into or recognised as a
// stored overlapping segment, or written as a new one (counted). Every
// outcome but a new segment is logged with the line.
void UpdateMatches(Match& match, const QString& line, const UserOptions& options,
                   ChromosomeCounts& counts);
// The pair of the line's two keys with its segment.
Triangulation FormatTriangulation(const Match& match);

// Orders the lines by relative key, chromosome, start and end (numbers in
// numeric order); lines with fewer than minimumColumns fields go first.
void SortMatches(Utf8Lines& lines, const QString& columnMap, qint64 minimumColumns);
// "1:12  23:1  " for the chromosomes with new segments; empty for none.
QString ChromosomeSummary(const ChromosomeCounts& counts);

// The loop of a segment import: sorts the lines, stores each accepted segment
// for each profile it names, then stores the pairs of different relatives
// that the lines name and logs the new segments per chromosome.
class SegmentImportLoop : public ImportLoop {
  public:
    explicit SegmentImportLoop(Settings settings) : m_settings(std::move(settings)) {}
    void Run(ImportContext& context) override;

  private:
    void ReadProfileKeys();
    void ImportLines(ImportContext& context, Utf8Lines& lines,
                     const SegmentLineFormat& format);
    void StoreForProfiles(Match& match, const QString& line);
    void StoreRelativeForProfiles(const Match& match, const QString& line);
    void NoteRepeatedKey(const Match& match);
    // Collects the pair of the line's two relatives when they differ.
    void CollectPair(const Match& match);
    // The relative that a key of the line stands for (-1: none stored yet);
    // none for a profile's key when the profile has no person of its own.
    std::optional<qint64> PairRelative(const QString& key, qint64 profileId, qint64 sourceCode);
    // For a key that no relative holds: the person of the profile whose key
    // it is, kNoPerson, or kNotProfileKey. Read once per key in a run.
    qint64 ProfilePersonOfKey(const QString& key, qint64 profileId);
    static constexpr qint64 kNoPerson = -1;
    static constexpr qint64 kNotProfileKey = -2;
    void StorePairs(ImportContext& context);

    Settings m_settings;
    ChromosomeCounts m_counts;
    QVector<Triangulation> m_pairs;
    QHash<QString, qint64> m_profileKeyPersons;
    RepeatedKeys m_repeats;
    QString m_currentLine;
};

}  // namespace SegmentImport
