#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The family groups in the trees of a set of relatives: one entry per couple
// of a relative's tree whose child's row names the couple's group, and the
// groups counted from the entries. Group names compare case-blind
// (Globals::CaseFold) everywhere.
class GroupAnalysis {
  public:
    // One couple in one relative's tree.
    struct Entry {
        QString group;
        // The group folded, which every comparison of groups reads.
        QString groupKey;
        qint64 relativeId = -1;
        QString husband;
        QString wife;
        // The couple's generation: the relative is 1, the parents 2.
        qint64 generation = 0;
    };
    // One row of the group list: the group's name as its first entry spells it.
    struct Group {
        QString name;
        qint64 count = 0;
    };

    // The group names of the profile's tree, repeats kept, sorted; read in one query.
    static QStringList ProfileGroups(qint64 profileId);
    // The entries of the relatives' trees, read in one query, in the order of
    // the Ids and then of the stored rows; with profileGroups only their
    // groups count, and never the empty one, "* End of Line *" or one naming
    // "private". Sorted by group, stably; an entry equal to an earlier one (a
    // relative passed twice) is dropped.
    static QVector<Entry> CollectEntries(const QVector<qint64>& relativeIds,
                                         const QStringList* profileGroups);
    // Keeps one entry per group, relative, husband and wife: the one whose
    // generation as text sorts first. Within a group the entries then follow
    // their relative's Id as text, then the husband's and the wife's names.
    static QVector<Entry> RemoveRepeatedCouples(QVector<Entry> entries);
    // The groups of the sorted entries with their counts, in entry order;
    // withOthers keeps only the groups that two relatives or more carry.
    static QVector<Group> CountGroups(const QVector<Entry>& entries, bool withOthers);
    // The entries of one group, in their order.
    static QVector<Entry> EntriesOf(const QVector<Entry>& entries, const QString& groupName);
    // Whether a tree row's group name gives an entry at all.
    static bool isCountedGroup(const QString& groupName);
};

// Entries grow and move as plain memory.
Q_DECLARE_TYPEINFO(GroupAnalysis::Entry, Q_RELOCATABLE_TYPE);
