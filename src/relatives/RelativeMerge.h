#pragma once

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "db/RowSet.h"

// Folds one relative, From, into another, To, and deletes From: the ticked
// fields and the combined lists, the note pages, in Same Person mode the status
// and Ancestry fields, then the relative-to-profile rows, segments, keys,
// triangulations, tree and links. One transaction holds the whole merge: a
// failure at any step rolls all of it back and is reported once. No widgets:
// the Merge tab and the database routines call it.
class RelativeMerge {
  public:
    // Same Person: From is a second record of To's person; Other: a relative of it.
    enum class Mode { SamePerson, Other };

    // The merge page's name, under which a failed merge is reported.
    static const QString kTitle;

    // Merges From into To, taking From's value of each ticked field (Relatives
    // column names of the merge fields; the e-mail addresses are combined
    // ticked or not). False with nothing written when From and To are one
    // relative or either has no row, and after a failure (reported). A From
    // that is a profile's own person hands the profile to To in Same Person
    // mode and is refused (told) in Other mode. Once the merge is committed the
    // pages drop From.
    static bool Merge(qint64 fromId, qint64 toId, Mode mode, const QSet<QString>& ticks);
    // The merge of two records of one person without a question: Same Person,
    // with every combined field ticked and every single field that To lacks and
    // From has. Only the rows' Ids are used; a missing or empty row does nothing.
    // The pages are not told: the caller tells them of all its merges at once.
    static bool AutoMerge(const std::optional<RowSet>& fromRow, const std::optional<RowSet>& toRow);
    // The same by the two relatives' Ids, the ticks taken from the rows the
    // merge reads; false with nothing written when either has no row.
    static bool AutoMerge(qint64 fromId, qint64 toId);
    // AutoMerge's ticks for the two relatives' rows.
    static QSet<QString> AutoTicks(const RowSet& from, const RowSet& to);
    // What an Other merge leaves to go with From, counted, e.g. "2 DNA
    // segments that overlap none of To, 1 ICW and 3 links"; empty for nothing.
    // A database error is thrown.
    static QString DeletedInOtherMode(qint64 fromId, qint64 toId);

  private:
    struct Assignment {
        QString column;  // a Relatives column of this class's own list
        QVariant value;
    };

    // The ticks for the two relatives' rows, From's first.
    using TicksOf = std::function<QSet<QString>(const RowSet& from, const RowSet& to)>;

    // Merge with the ticks chosen once both rows are read.
    static bool MergeRows(qint64 fromId, qint64 toId, Mode mode, const TicksOf& ticksOf);

    RelativeMerge(qint64 fromId, qint64 toId, Mode mode, RowSet from, RowSet to);
    // Everything but the delete of From; database errors are thrown.
    void Run(const QSet<QString>& ticks);

    QVector<Assignment> TakenFields(const QSet<QString>& ticks) const;
    QVector<Assignment> SamePersonFields() const;
    void StoreFields(const QVector<Assignment>& fields) const;
    void MoveNotes() const;
    void MergeRTP() const;
    void MergeMatches() const;
    void MergeSegments() const;
    void MergeKeys() const;
    void MergeTriangulations() const;
    void MergeAhnentafel() const;
    void MergeLinks() const;
    void MergeLinksByKey() const;

    bool SamePerson() const { return m_mode == Mode::SamePerson; }

    const qint64 m_from;
    const qint64 m_to;
    const Mode m_mode;
    const RowSet m_fromRow;
    const RowSet m_toRow;
};
