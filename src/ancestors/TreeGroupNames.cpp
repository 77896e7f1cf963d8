/*
 * Builds couple names from a person's parents and stores them in the tree rows. Parents are found
 * by number, at twice the person's number and one more, and where rows share a number the lowest
 * Id counts. GetGroupNames only computes one name, SetGroupNames reads the profile's tree into
 * memory and writes its rows in one transaction, and UpdateGroupName stores a name given by the
 * caller after checking whose group it is.
 */
#include "ancestors/TreeGroupNames.h"

#include "ancestors/ProfileTree.h"
#include "ancestors/ProfileTreeRow.h"
#include "ancestors/TreeReports.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/AncestorNames.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace TreeGroupNames {
namespace {

using Parent = Globals::CoupleParent;
// The first row of each number of the tree (the lowest Id) as a parent.
using Parents = QHash<qint64, Parent>;

// Person 3 has father 6 and mother 7. A parent not in the tree is passed on as null, and both may
// be null.
QString GroupNameOf(const Parents& tree, qint64 seq) {
    if (!ProfileTree::HasParentNumbers(seq)) return {};
    const auto father = tree.constFind(2 * seq);
    const auto mother = tree.constFind(2 * seq + 1);
    return Globals::CoupleGroupName(father == tree.constEnd() ? nullptr : &*father,
                                    mother == tree.constEnd() ? nullptr : &*mother);
}

// An empty stored name counts as no conflict, so a group without a recorded couple can be taken
// without a question.
bool isOtherPerson(const QString& stored, const QString& given) {
    return !stored.isEmpty() && stored.compare(given, Qt::CaseInsensitive) != 0;
}

// False when the group's stored couple is another one and the user keeps it.
bool MayTakeGroup(const QString& name, const QString& father, const QString& mother) {
    const RowSet group = App::db->Query(
        "SELECT Paternal_MRCA, Maternal_MRCA FROM GroupNames WHERE GroupName = ? ORDER BY Id "
        "LIMIT 1",
        {name});
    if (group.AfterLastRow()) return true;
    const QString paternal = group.Text("Paternal_MRCA");
    const QString maternal = group.Text("Maternal_MRCA");
    // One differing parent is enough to ask. That includes a recorded mother when the row has
    // none, since the empty text differs from her name.
    if (!isOtherPerson(maternal, mother) && !isOtherPerson(paternal, father)) return true;
    return Globals::YesNo("Replace Group Name?",
                          name + " is associated with " + Globals::ToPrivitizedName(paternal) +
                              " & " + Globals::ToPrivitizedName(maternal),
                          "Do you want to replace the assigned group with this one?");
}

}  // namespace

QString GetGroupNames(qint64 profileId, qint64 seq) {
    if (!ProfileTree::HasParentNumbers(seq)) return GroupNameOf({}, seq);
    Parents parents;
    // Sorting by Id within a number makes the contains check below keep the lowest Id.
    std::optional<RowSet> rows = App::GetData(
        "SELECT Seq, Name, StandardSurname FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq "
        "IN (?, ?) ORDER BY Seq, Id",
        {profileId, 2 * seq, 2 * seq + 1});
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const qint64 number = rows->Integer("Seq");
        if (!parents.contains(number))
            parents.insert(number, {rows->Text("Name"), rows->Text("StandardSurname")});
    }
    return GroupNameOf(parents, seq);
}

bool SetGroupNames(qint64 profileId) {
    if (!Globals::DatabaseReady()) return false;
    struct Person {
        qint64 id;
        qint64 seq;
    };
    bool written = false;
    try {
        Transaction pass(*App::db);
        // By Id, so the first row of a number is the one read first.
        Statement read(*App::db,
                       "SELECT Id, Seq, Generation, Name, StandardSurname FROM ProfileAhnentafel "
                       "WHERE ProfileId = ? ORDER BY Id");
        read.Bind({profileId});
        QVector<Person> persons;
        Parents tree;
        while (read.Step()) {
            const qint64 seq = read.Integer(1);
            // Rows from generation 16 up get no name of their own but still enter the tree, so
            // they can serve as parents for generation 15.
            if (read.Integer(2) < 16) persons.append({read.Integer(0), seq});
            if (!tree.contains(seq)) tree.insert(seq, {read.Text(3), read.Text(4)});
        }
        Statement save(*App::db, "UPDATE ProfileAhnentafel SET GrpName = ? WHERE Id = ?");
        for (const Person& person : std::as_const(persons)) {
            save.Run(Globals::CleanGroupName(GroupNameOf(tree, person.seq)), person.id);
            written = true;
        }
        if (written) Globals::TellGroupNames({.profileIds = {profileId}});
        pass.Commit();
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
        // Not the value of written, which may already be true when a later step fails and the pass
        // is undone.
        return false;
    }
    return written;
}

QString UpdateGroupName(qint64 ancestorId, const QString& groupName) {
    const QString name = Globals::CleanGroupName(groupName);
    if (name.isEmpty() || !Globals::DatabaseReady()) return {};
    QString father, mother;
    try {
        const std::optional<ProfileTreeRow> row = ProfileTreeRow::Read(*App::db, ancestorId);
        if (!row) return {};
        // A change of letter case alone is not stored; the caller gets the old spelling back.
        if (row->GrpName.compare(name, Qt::CaseInsensitive) == 0) return row->GrpName;
        // Without parent numbers both names stay empty, so a group with a recorded couple leads to
        // the question.
        if (ProfileTree::HasParentNumbers(row->Seq)) {
            father = Globals::GetAncestorName(2 * row->Seq);
            mother = Globals::GetAncestorName(2 * row->Seq + 1);
        }
        if (!MayTakeGroup(name, father, mother)) return row->GrpName;
        Statement save(*App::db, "UPDATE ProfileAhnentafel SET GrpName = ? WHERE Id = ?");
        save.Run(name, ancestorId);
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
        return {};
    }
    // The mother goes before the father here, the reverse of the order in MayTakeGroup.
    return Globals::UpdateGroupName(ancestorId, name, mother, father, true);
}

}  // namespace TreeGroupNames
