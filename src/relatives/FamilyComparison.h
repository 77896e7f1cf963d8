#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The Family Comparison tab's lists: a relative's surnames and ancestors
// against the current profile's tree. Each list is read with one query per table.
class FamilyComparison {
  public:
    // One ancestor of the profile's tree that may connect the relative.
    struct Connection {
        qint64 id = -1;
        qint64 generation = 0;
        QString name;
        bool isPaternal = false;
    };

    // The relative's surnames (separated by "," only; empty pieces and
    // repeats kept) that the profile's surnames hold, trimmed, title-cased and
    // sorted. With one side asked for, the profile's first tree row (lowest
    // Id) of the surname decides it.
    static QStringList CommonSurnames(const QString& surnames, qint64 profileId, bool paternal,
                                      bool maternal);
    // The profile's ancestors bearing any dictionary spelling of the surname,
    // by spelling and Id, sorted by generation; none when the dictionary has no
    // row for the surname.
    static QVector<Connection> PossibleConnections(const QString& surname, qint64 profileId);
    // The event summary's lines, split at any line end, without "- Residence" lines.
    static QStringList SummaryLines(const QString& eventSummary);
    // The year as a cell: empty unless greater than 0.
    static QString YearCell(qint64 year);
    // Whether a tree row of the relative is listed: a surname and a name that is not "Private".
    static bool isListedAncestor(const QString& name, const QString& surname);
};
