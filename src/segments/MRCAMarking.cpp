/*
 * Writes group, side, MRCA texts and the hidden flag to the given match rows, fitting side and
 * generation to the tree of each row's profile. A second entry point sets only the group, on all
 * matches of one relative.
 */
#include "segments/MRCAMarking.h"

#include <QHash>

#include "app/App.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "segments/MRCATexts.h"
#include "segments/ProfileTreeReader.h"

namespace MRCAMarking {

namespace {

// The group's side and generation in one profile's tree.
struct TreeGroup {
    QString side = "?";      // by the exact group name
    qint64 generation = -1;  // by the name in any letter case; -1 when the tree lacks it
};

// Side and generation come from the first person (by Id) whose parents form the group.
TreeGroup FindTreeGroup(const QVector<ProfileTreePerson>& tree, const QString& group) {
    TreeGroup found;
    if (group.isEmpty()) return found;
    // Two lowest Ids are tracked, so the tree may come in any order. For group "Smith-Lee", person
    // 4 with "smith-lee" gives the generation, while person 9 with the exact name gives the side.
    qint64 exactId = -1;
    qint64 anyCaseId = -1;
    for (const ProfileTreePerson& person : tree) {
        if (person.GrpName.compare(group, Qt::CaseInsensitive) != 0) continue;
        if (anyCaseId < 0 || person.Id < anyCaseId) {
            anyCaseId = person.Id;
            found.generation = Globals::ToGeneration(person.Seq);
        }
        if (person.GrpName == group && (exactId < 0 || person.Id < exactId)) {
            exactId = person.Id;
            found.side = person.isPaternal ? "P" : person.isMaternal ? "M" : "?";
        }
    }
    return found;
}

QString AdjustedMRCA(const QString& text, qint64 generation) {
    // -1 means the tree lacks the group, so the text keeps the generation it came with.
    if (text.isEmpty() || generation == -1) return text;
    return MRCATexts::WithGeneration(text, generation);
}

}  // namespace

void MarkSideGroup(const QVector<Segment>& segments, const Assignment& assignment) {
    const QString group = Globals::CleanGroupName(assignment.group);
    QHash<qint64, TreeGroup> byProfile;
    for (const Segment& segment : segments) {
        // Each profile's tree is read once, before the transaction starts, however many segments
        // share it.
        if (!byProfile.contains(segment.profileId))
            byProfile.insert(
                segment.profileId,
                FindTreeGroup(ProfileTreeReader::ReadProfileTree(segment.profileId), group));
    }
    Transaction transaction(*App::db);
    Statement update(*App::db,
                     "UPDATE Matches SET Grp = ?, Side = IFNULL(?, Side), Paternal_MRCA = ?, "
                     "Maternal_MRCA = ?, isHidden = ? WHERE Id = ?");
    for (const Segment& segment : segments) {
        const TreeGroup tree = byProfile.value(segment.profileId);
        // "B" from the button wins, then the tree's "P" or "M", then another button side. If none
        // applies the value stays null, and IFNULL keeps the row's Side.
        QVariant side;
        if (assignment.buttonSide == "B" || tree.side == "M" || tree.side == "P")
            side = assignment.buttonSide == "B" ? QString("B") : tree.side;
        else if (!assignment.buttonSide.isEmpty())
            side = assignment.buttonSide;
        update.Run(group, side, AdjustedMRCA(assignment.paternal, tree.generation),
                   AdjustedMRCA(assignment.maternal, tree.generation), assignment.hidden,
                   segment.id);
    }
    transaction.Commit();
}

void MarkGroupNames(qint64 relativeId, const QString& group) {
    Transaction transaction(*App::db);
    // Side and MRCA texts are left as they are.
    App::db->Execute("UPDATE Matches SET Grp = ? WHERE RelativeId = ?",
                     {Globals::CleanGroupName(group), relativeId});
    transaction.Commit();
}

}  // namespace MRCAMarking
