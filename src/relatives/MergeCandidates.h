#pragma once

#include <QString>
#include <QVector>

// A relative offered for merging: what its candidate row shows.
struct MergeCandidate {
    qint64 id = -1;
    QString name;
    qint64 dataSource = -1;
};

// The candidates of the Merge tab's modes, each read by one query with every
// value bound. Database errors are reported and give what was read before.
namespace MergeCandidates {
// The relatives whose name equals the name under the shared case fold: no
// wildcard, no trimming. An empty name finds nobody.
QVector<MergeCandidate> IdenticalNames(const QString& name);
// The relatives whose e-mail text contains one of the addresses of the text
// (cut at ";", trimmed, empty pieces dropped), case folded, "%" and "_" taken
// literally. A relative is listed once for each address it contains.
QVector<MergeCandidate> IdenticalEmail(const QString& contactEmail);
}  // namespace MergeCandidates
