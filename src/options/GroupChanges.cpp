/*
 * Carries a change of a group into the tables that repeat its name, since those are matched by the
 * name's text and not by the group's Id. RenameGroup walks a fixed list of columns, folds a second
 * group of the new name into the renamed one and then renames the GroupNames row itself.
 * DeleteGroup and DeleteGroupRows follow the same course: one transaction, the writes,
 * TellGroupNames, then the commit, so an exception on the way undoes all the writes.
 */
#include "options/GroupChanges.h"

#include "app/App.h"
#include "common/GroupNames.h"
#include "common/TextHelpers.h"
#include "db/ListedIds.h"
#include "db/Transaction.h"

namespace GroupChanges {

namespace {

using Globals::GroupColumn;

// Every column outside GroupNames that a rename carries the new name into.
constexpr GroupColumn kRenamedColumns[] = {
    GroupColumn::MatchesGrp,
    GroupColumn::AncestrySegmentsGrp,
    GroupColumn::SegmentsSegmentName,
    GroupColumn::NarrativesGrpName,
    GroupColumn::ProfileAhnentafelGrpName,
    GroupColumn::AhnentafelGrpName,
    GroupColumn::RelativesFamilyGroup,
    GroupColumn::SegmentColorsGrp,
};

// The other group of the name, letter case ignored: the first by Id.
void DeleteMergedGroup(qint64 id, const QString& name) {
    // The length is counted in code points, as SQLite's length() does; a QString's own size would
    // count a character outside the basic plane twice.
    const QString folded = Globals::CaseFold(name);
    App::db->Execute(
        "DELETE FROM GroupNames WHERE Id = (SELECT Id FROM GroupNames WHERE Id <> ? AND "
        "length(GroupName) = ? AND CaseFold(GroupName) = ? ORDER BY Id LIMIT 1)",
        {id, qint64(folded.toUcs4().size()), folded});
}

// The colour cache is read again after any group write, committed or not.
struct ColorsForgotten {
    // Being a destructor, it also runs when a write throws.
    ~ColorsForgotten() { Globals::ClearGroupColors(); }
};

}  // namespace

std::optional<StoredGroup> ReadGroup(qint64 id) {
    const RowSet rows =
        App::db->Query("SELECT Id, GroupName, ColorMe FROM GroupNames WHERE Id = ?", {id});
    // A fresh result that already stands past its last row holds no row.
    if (rows.AfterLastRow()) return std::nullopt;
    return StoredGroup{rows.Integer("Id"), rows.Text("GroupName"), rows.Text("ColorMe")};
}

void StoreColor(qint64 id, const QString& colorText) {
    const ColorsForgotten forget;
    App::db->Execute("UPDATE GroupNames SET ColorMe = ? WHERE Id = ?", {colorText, id});
    Globals::TellGroupNames();
}

void RenameGroup(qint64 id, const QString& oldName, const QString& newName) {
    // Declared before the transaction and so destroyed after it: the cache is cleared once the
    // commit or rollback is done.
    const ColorsForgotten forget;
    Transaction transaction(*App::db);
    for (const GroupColumn column : kRenamedColumns)
        Globals::StoreDBGroupName(column, oldName, newName);
    // The query leaves out this Id, so a rename from "smith" to "Smith" does not delete the
    // group's own row.
    DeleteMergedGroup(id, newName);
    App::db->Execute("UPDATE GroupNames SET GroupName = ? WHERE Id = ?", {newName, id});
    Globals::TellGroupNames();
    transaction.Commit();
}

void DeleteGroup(qint64 id, const QString& name) {
    const ColorsForgotten forget;
    Transaction transaction(*App::db);
    Globals::StoreDBGroupName(GroupColumn::MatchesGrp, name, {});
    Globals::StoreDBGroupName(GroupColumn::ProfileAhnentafelGrpName, name, {});
    App::db->Execute("DELETE FROM AncestrySegments WHERE Grp = ?", {name});
    App::db->Execute("DELETE FROM Segments WHERE SegmentName = ?", {name});
    App::db->Execute("DELETE FROM GroupNames WHERE Id = ?", {id});
    Globals::TellGroupNames();
    transaction.Commit();
}

void DeleteGroupRows(const QVector<qint64>& ids) {
    if (ids.isEmpty()) return;
    const ColorsForgotten forget;
    Transaction transaction(*App::db);
    // InList takes only the column name, so the Ids reach the statement through this object, which
    // has to exist first.
    const ListedIds listed(*App::db, ids);
    App::db->Execute("DELETE FROM GroupNames WHERE " + ListedIds::InList("Id"));
    Globals::TellGroupNames();
    transaction.Commit();
}

}  // namespace GroupChanges
