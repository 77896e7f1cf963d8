#pragma once

#include <QString>
#include <QVector>
#include <optional>

// The changes of the group list on the tables page: each runs in one
// transaction, so that a failure leaves every table as it was, and tells the
// pages once it has ended. Database errors are thrown to the caller, unreported.
namespace GroupChanges {

struct StoredGroup {
    qint64 Id = -1;
    QString GroupName;
    QString ColorMe;
};

// The GroupNames row with that Id; nullopt when there is none.
std::optional<StoredGroup> ReadGroup(qint64 id);
void StoreColor(qint64 id, const QString& colorText);
// Gives every group-name column's values that equal the old name, letter case
// ignored, the new name; another group of the new name (letter case ignored)
// is merged into this one, which keeps its Id and colour.
void RenameGroup(qint64 id, const QString& oldName, const QString& newName);
// Blanks the group in the DNA segments and the profiles' trees (letter case
// ignored), deletes its ancestry and map segments (exact name) and its row.
void DeleteGroup(qint64 id, const QString& name);
// Deletes the GroupNames rows of these Ids, and nothing else.
void DeleteGroupRows(const QVector<qint64>& ids);

}  // namespace GroupChanges
