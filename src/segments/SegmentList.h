#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "common/SelectBy.h"
#include "db/DatabaseError.h"
#include "segments/SegmentFilter.h"

// The cells of a row of the chromosome browser's segment list. The hidden
// cells carry what the painting and the commands read back.
enum SegmentColumn : int {
    kProfileColumn = 0,
    kRelativeColumn = 1,
    kSideColumn = 2,
    kGroupColumn = 3,
    kChrColumn = 4,
    kStartColumn = 5,
    kEndColumn = 6,
    kCMsColumn = 7,
    kStatusColumn = 8,
    kSourceColumn = 9,
    kGraphColumn = 10,
    kRelativeIdColumn = 11,
    kPaternalMRCAColumn = 12,
    kMaternalMRCAColumn = 13,
    kDaysColumn = 14,
    kTreeColumn = 15,
    kSegmentColumnCount = 16,
};

// What one rebuild of the list asks for: the display mode with its reference
// segment and relative, and the toolbar's state.
struct SegmentListRequest {
    qint64 mode = Globals::eSelectBy::ProfileChromosome;
    qint64 profileId = -1;
    // The chromosome chosen on the toolbar (modes 0 and 10).
    qint64 chromosome = 1;
    // The reference segment (modes 1 to 4) and relative (modes 2 to 4).
    qint64 chr = -1;
    double start = -1.0;
    double end = -1.0;
    qint64 relativeId = -1;
    // The relatives of a surname search (mode 6).
    QVector<qint64> relatives;
    // The name searched for (mode 5); a "%" in it makes it the whole pattern.
    QString searchText;
    SegmentToolbar toolbar;
    // Column 10 shows the relative's note instead of the bar.
    bool displayNotes = false;
    QDateTime now;
};

// A listed segment's stored values; its cells are made when first shown.
struct SegmentListRow {
    qint64 id = -1;  // Matches.Id
    qint64 profileId = 0;
    qint64 chr = 0;
    qint64 source = 0;
    double start = 0;
    double end = 0;
    double cMs = 0;
    // The place of the segment's relative in SegmentList::relatives.
    int relative = 0;
    QString side;
    QString group;
    QString status;
    QString paternalMRCA;
    QString maternalMRCA;
    QString days;
};

// The texts that every listed segment of a relative shows alike.
struct SegmentListRelative {
    qint64 id = -1;
    QString name;
    QString idText;
    QString note;  // the note behind column 10's text, when notes are shown
    QString hasTree;
};

struct SegmentList {
    enum class Outcome {
        Listed,     // the rows replace the list's rows
        Empty,      // nothing selected (or the selection failed): the list is emptied
        Unchanged,  // the list keeps its rows (no overlap, or an empty search text)
    };
    Outcome outcome = Outcome::Empty;
    QVector<SegmentListRow> rows;
    QVector<SegmentListRelative> relatives;
    QHash<qint64, QString> initials;  // by profile
    bool displayNotes = false;
    // A database failure ended the reading part-way; the rows before it are kept.
    bool failedPartWay = false;
    // A failure before any row was read, when the reading was asked not to report it.
    std::optional<DatabaseError> failure;
    // The colour of every group of the rows, resolved once for painting.
    QHash<QString, QColor> groupColors;

    // The cells of a row, in the order of SegmentColumn; names and notes in
    // privacy form.
    QStringList Cells(qsizetype row) const;
    qint64 RelativeId(qsizetype row) const { return relatives.at(rows.at(row).relative).id; }
};

// Selects the segments of the mode in one query, runs them through the toolbar
// and the mode's test and keeps their values. The lookups of every row come from
// maps read once, so the cost follows the rows read, not the queries.
SegmentList ReadSegmentList(const SegmentListRequest& request);
// As ReadSegmentList, for a worker thread: it shows nothing, and a failure
// before any row was read is kept in the list's failure for the caller to report.
SegmentList ReadSegmentListQuietly(const SegmentListRequest& request);
// The segments that the request's reload reads when it lists the profile's
// whole chromosome (counted on the index); 0 for the narrower modes.
qint64 WholeChromosomeSegments(const SegmentListRequest& request);

// The note shown in column 10: line breaks as "/", the first "~" (the mark of
// a note of the profile alone) dropped, in privacy form.
QString SegmentNoteText(const QString& note);
// The LIKE pattern of the name search: a text with "%" is the whole pattern,
// any other is looked for anywhere in the name; "_" matches only itself.
QString NameSearchPattern(const QString& text);
