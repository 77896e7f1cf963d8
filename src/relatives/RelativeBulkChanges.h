#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// What the bulk commands of the relative list change, for many relatives at
// once: each read is one query and each change one set statement per table.
// The writes belong in the caller's transaction; database errors are thrown.
namespace RelativeList {

// The side that a relative's segments with the profile give, their sides taken
// in chromosome and position order: "B" once any says "B", "B" for both "M"
// and "P", otherwise the first of "M", "P" and "I" met, and "?" for none.
QString SideFromSegments(const QStringList& segmentSides);

enum class NameCleanUp { MarksAndBrackets, Titles };
// The menu item "Remove * and () from Relative Names" strips marks and
// brackets; any other text strips titles.
NameCleanUp NameCleanUpFor(const QString& itemText);
// Every "*", "(" and ")" removed, or the first "Mr. ", "Mrs. ", "Ms. " and
// "Dr. " removed in that order; letter case and word boundaries are ignored.
QString CleanedName(QString name, NameCleanUp cleanUp);

// The side each relative's segments give for the profile; relatives without
// any segment under any profile are left out.
QHash<qint64, QString> ReadSegmentSides(const QVector<qint64>& relativeIds, qint64 profileId);
// Stores each relative's side for the profile as a relative's side code; gives
// the codes, also of relatives without a link row, which store nothing.
QHash<qint64, QString> StoreSides(const QHash<qint64, QString>& sides, qint64 profileId);

// The family group and the side of a relative's first grouped segment.
struct SegmentGroup {
    QString familyGroup;
    QString side;
};
// The first segment by Id with a group name of each relative with the profile;
// relatives without one are left out.
QHash<qint64, SegmentGroup> ReadSegmentGroups(const QVector<qint64>& relativeIds, qint64 profileId);
// Stores the family groups and, for the profile, the sides as side codes;
// gives the codes stored.
QHash<qint64, QString> StoreSegmentGroups(const QHash<qint64, SegmentGroup>& groups,
                                          qint64 profileId);
// Gives every relative the family group and, for the profile, the side code of
// the side; gives that code.
QString StoreGroupAndSide(const QVector<qint64>& relativeIds, const QString& familyGroup,
                          const QString& side, qint64 profileId);

// Recounts the segments, shared cM and largest segment of each relative with
// every profile it has counted segments with (chromosome 23 only with
// includeX), with the relationship following the new total, or with
// replaceRelationship the band of a total above 0; a missing link row is added.
void RecountSharedCM(const QVector<qint64>& relativeIds, bool includeX,
                     bool replaceRelationship = false);
// The same for every relative with segments.
void RecountEverySharedCM(bool includeX, bool replaceRelationship);

// The names stored by a clean-up, and how many of them it changed.
struct CleanedNames {
    QHash<qint64, QString> names;
    qsizetype changed = 0;
};
// Cleans the names of the relatives that have a row, in their rows and in
// every segment's copy.
CleanedNames CleanNames(const QVector<qint64>& relativeIds, NameCleanUp cleanUp);
// Every segment of a relative in temp.ListedIds gets the name listed as its
// Value1; everyRelativeListed says that the list holds every relative.
void StoreListedSegmentNames(bool everyRelativeListed);

// One person of a relative's tree.
struct TreePerson {
    QString name;
    QString surname;
    qint64 birthYear = 0;
    qint64 deathYear = 0;
    QString birthPlace;
    QString deathPlace;
};
// The summary lists of a tree; an empty text where the tree gives no entry.
struct TreeLists {
    QString surnames;   // ";"-separated
    QString ancestors;  // "Surname, name without the surname b. year d. year", ";"-separated
    QString places;     // ":"-separated
};
TreeLists ListsFromTree(const QVector<TreePerson>& tree);
// Rewrites the summary lists of the relatives from their trees; a list for
// which a tree gives no entry, or a relative without a tree, keeps its text.
// Gives how many of the relatives have a tree.
qsizetype StoreTreeLists(const QVector<qint64>& relativeIds);
// Deletes the relatives' trees; gives how many of the relatives had one.
qint64 RemoveTrees(const QVector<qint64>& relativeIds);

// Those of the relatives that are a profile's own person.
QSet<qint64> ProfilePersons(const QVector<qint64>& relativeIds);
// The relatives that may be deleted: a profile's own person stays, and the
// user is told so once. Asks nothing, so call it outside a transaction.
QVector<qint64> Deletable(const QVector<qint64>& relativeIds);
// The same without telling: keptPerson says whether a profile's own person
// stayed. It may run on the worker.
QVector<qint64> DeletableQuietly(const QVector<qint64>& relativeIds, bool& keptPerson);
// The relatives whose total with the profile lies below the threshold, split by
// whether the profile is their only one; relatives without a link row to the
// profile are left out.
struct BelowThreshold {
    QVector<qint64> profileOnly;
    QVector<qint64> shared;
};
BelowThreshold ReadBelowThreshold(const QVector<qint64>& relativeIds, qint64 profileId,
                                  double threshold);
// The source whose relatives the deletes of relatives without segments spare.
constexpr qint64 kArchivedSource = 5;
// The relatives outside the Archived source without a segment with the
// profile, split by whether they have segments with other profiles.
struct WithoutSegments {
    QVector<qint64> noSegments;
    QVector<qint64> otherProfilesOnly;
};
WithoutSegments ReadWithoutSegments(const QVector<qint64>& relativeIds, qint64 profileId);
// Every relative outside the Archived source without a segment under any
// profile, in Id order; hidden segments count.
QVector<qint64> ReadWithoutAnySegments();
// Deletes the relatives' segments with the profile and their link rows to it.
void DetachRelatives(const QVector<qint64>& relativeIds, qint64 profileId);

}  // namespace RelativeList
