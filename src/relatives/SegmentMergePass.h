#pragma once

#include <QHash>
#include <QPair>
#include <QVector>
#include <optional>

// The segments of one relative folded into those of another, in memory. Each
// From segment, taken in chromosome and position order, widens the first To
// segment of its profile and chromosome that it overlaps (by start, then end),
// or, when it overlaps none and unmatched segments move, becomes a To segment
// itself. The To segments are kept sorted as they change, so a later From
// segment sees segments moved or widened before it. Overlap is the stored rule:
// a To segment starts before the From end and ends after the From start, both
// From bounds rounded to a tenth of a megabase.
class SegmentMergePass {
  public:
    // A Matches row as the merge reads and writes it; a missing value stays missing.
    struct Segment {
        qint64 id = -1;
        qint64 profileId = -1;
        qint64 chr = 0;
        double start = 0;
        double end = 0;
        std::optional<double> cMs;
        std::optional<qint64> snps;
        std::optional<qint64> source;
    };
    // A To segment that the pass changed, with its values after the pass and
    // as the row was stored before it.
    struct Change {
        Segment segment;
        bool moved = false;    // a From row that now belongs to To
        bool widened = false;  // its bounds, cM, SNPs or source changed
        Segment stored{};
    };

    explicit SegmentMergePass(const QVector<Segment>& toSegments);

    // Folds one From segment in. A segment that widened a To segment stays with
    // From, to go with it. True when it widened one.
    bool Fold(const Segment& from, bool moveUnmatched);
    // The To segments moved or widened, in the order of their Ids.
    QVector<Change> Changes() const;

  private:
    using Chromosome = QPair<qint64, qint64>;  // profile, chromosome

    void Widen(Change& to, const Segment& from);
    void Insert(QVector<int>& sorted, int index);

    QVector<Change> m_segments;
    // Per profile and chromosome, indices into m_segments ordered by start, end and Id.
    QHash<Chromosome, QVector<int>> m_sorted;
};
