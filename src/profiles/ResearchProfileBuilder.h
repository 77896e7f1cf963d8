#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>
#include <memory>

class Statement;

// Fills a research profile (a profile without keys of its own) with copies of
// a relative's segments from the other profiles, each with the overlapping
// segments of the relative's ICW relatives in the same profile. A copy that
// overlaps a research-profile row of the same relative and a fitting source
// widens that row instead of being stored twice, so building again adds nothing.
class ResearchProfileBuilder {
  public:
    // The Matches columns of a segment that a copy takes.
    struct Segment {
        qint64 id = -1;
        qint64 profileId = -1;
        qint64 relativeId = -1;
        qint64 matchSource = 0;
        QString grp;
        qint64 chr = 0;
        double start = 0;
        double end = 0;
        double cMs = 0;
        qint64 snps = 0;
        QString notes;
        QString maternalMRCA;
        QString paternalMRCA;
    };

    explicit ResearchProfileBuilder(qint64 profileId);
    ~ResearchProfileBuilder();
    ResearchProfileBuilder(const ResearchProfileBuilder&) = delete;
    ResearchProfileBuilder& operator=(const ResearchProfileBuilder&) = delete;

    // Copies the relative's segments of the group (of every group for an
    // empty name) with their overlapping ICW segments, and recounts the totals
    // of every relative whose research-profile rows changed, all in one
    // transaction. After a database error (reported) nothing of this
    // relative's work stays, and the answer is false.
    bool AddSegments(qint64 relativeId, const QString& groupName);
    // The same for each relative in turn, the relatives' work committed in
    // batches with the totals recounted once per batch; the first failure
    // ends the run, keeping the relatives before it (a failed recount keeps
    // none of its batch).
    bool AddSegments(const QVector<qint64>& relativeIds, const QString& groupName);

  private:
    // A research-profile row as far as merging into it goes; a row that the
    // batch made is stored when its work is written (Id -1 until then), and a
    // stored row that it widened is written then.
    struct StoredRow {
        qint64 id = -1;
        double start = 0;
        double end = 0;
        double cMs = 0;
        qint64 snps = 0;
        qint64 matchSource = 0;
        bool widened = false;
    };
    using RelativeChromosome = QPair<qint64, qint64>;
    using RelativeProfile = QPair<qint64, qint64>;
    // A copy that the relative's build made: the source segment and its row.
    struct NewRow {
        Segment source;
        RelativeChromosome key;
        qsizetype row;
    };

    bool AddBatch(const QVector<qint64>& relativeIds, const QString& groupName);
    void StartBatch();
    // Reads what is not yet known of the relative and its ICW relatives, then
    // copies its segments.
    void Build(qint64 relativeId, const QString& groupName);
    void LoadResearchProfile(qint64 relativeId);
    const QVector<Segment>& SourceRows(qint64 relativeId, qint64 profileId);
    void PrepareStatements();
    QVector<QVector<const Segment*>> Triangulations(const QVector<Segment>& segments,
                                                    const QVector<qint64>& icw);
    void AddMatch(const Segment& source);
    // The research-profile rows of the source's relative and chromosome.
    bool isDuplicate(const Segment& source, const RelativeChromosome& key,
                     QVector<StoredRow>& rows);
    void Widen(StoredRow& row, const Segment& source);
    void AddProfileToRelative(const Segment& source);
    void StoreChanges();
    void NoteRecount(qint64 relativeId);

    const qint64 m_profileId;
    QString m_profileName;
    // The state of a batch's work, read inside its transaction: of the
    // relatives in m_loaded, as far as they were read.
    QHash<RelativeChromosome, QVector<StoredRow>> m_stored;
    QSet<qint64> m_linked;
    QHash<qint64, QString> m_relativeNames;
    QSet<qint64> m_loaded;
    // The rows of other profiles, which the build never changes, by relative
    // and profile in the order of the relative's overlap index.
    QHash<RelativeProfile, QVector<Segment>> m_sourceRows;
    QVector<NewRow> m_newRows;
    QVector<RelativeChromosome> m_widenedKeys;
    QVector<qint64> m_recount;
    bool m_storeEachRelative = false;
    std::unique_ptr<Statement> m_segments;
    std::unique_ptr<Statement> m_groupSegments;
    std::unique_ptr<Statement> m_listing;
    std::unique_ptr<Statement> m_researchRows;
    std::unique_ptr<Statement> m_link;
    std::unique_ptr<Statement> m_name;
    std::unique_ptr<Statement> m_insertMatch;
    std::unique_ptr<Statement> m_insertLink;
    std::unique_ptr<Statement> m_widen;
};
