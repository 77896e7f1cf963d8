/*
 * Answers questions about profiles from the Profiles, ProfileKeys and RelativeToProfile tables,
 * and adds profile keys. Plain lookups go through App::GetData and use a default such as an empty
 * text or -1 when it yields nothing. IsProfileRelative, GetProfileRelatives and AddProfileKeys
 * call App::db themselves once DatabaseReady agrees, so that they can catch a DatabaseError,
 * report it and choose the answer. Reading and adding keys share one query and one filter, so both
 * agree on what is stored at a source.
 */
#include "common/ProfileLookups.h"

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/FieldAccess.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"

namespace Globals {

namespace {

// The column name is joined into the SQL because a bound parameter can stand for a value but not
// for a name. Pass fixed column names only, as the two callers do.
QString ProfileText(qint64 profileId, const QString& column) {
    const std::optional<RowSet> row =
        App::GetData("SELECT " + column + " FROM Profiles WHERE Id = ?", {profileId});
    return row ? row->Text(column) : QString();
}

const QString kProfileKeysOf =
    "SELECT ProfileKey, SourceName FROM ProfileKeys WHERE ProfileId = ? ORDER BY Id";

// Walks from the row the set stands on to its end and leaves it used up, so it needs a freshly
// read set.
QStringList KeysAtSource(RowSet& rows, const QString& sourceName) {
    QStringList keys;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        if (rows.Text("SourceName").compare(sourceName, Qt::CaseInsensitive) == 0)
            keys.append(rows.Text("ProfileKey"));
    }
    return keys;
}

}  // namespace

QString ToProfileName(qint64 profileId) { return ProfileText(profileId, "Name"); }

QString ToProfileInitials(qint64 profileId) { return ProfileText(profileId, "Profile_Initials"); }

qint64 ToProfileId(const QString& profileKey) {
    const std::optional<RowSet> row = App::GetData(
        "SELECT ProfileId FROM ProfileKeys WHERE ProfileKey = ? ORDER BY Id LIMIT 1", {profileKey});
    return row ? row->Integer("ProfileId") : -1;
}

// A null ProfileId is read as 0 and so counts as another profile; a bare comparison with null
// would skip that row. A relative without rows gives true.
bool IsOnlyProfile(qint64 relativeId, qint64 profileId) {
    return !App::GetData(
        "SELECT Id FROM RelativeToProfile WHERE RelativeId = ? AND IFNULL(ProfileId, 0) <> ? "
        "LIMIT 1",
        {relativeId, profileId});
}

bool IsProfileRelative(qint64 relativeId, bool tell) {
    // Profiles without a person of their own hold -1.
    if (relativeId < 0 || !DatabaseReady()) return false;
    // App::GetData gives nothing both for no row and for a failed query. Here the two need
    // opposite answers, so the query is run directly.
    try {
        if (App::db->Query("SELECT Id FROM Profiles WHERE RelativeId = ? LIMIT 1", {relativeId})
                .AfterLastRow())
            return false;
    } catch (const DatabaseError& error) {
        // Callers guard deletes with this: a question not answered refuses.
        myDatabaseException("IsProfileRelative", error, false);
        return true;
    }
    if (tell) TellProfileRelative();
    return true;
}

void TellProfileRelative() {
    ShowMsg("Cannot delete a Profile relative record.  Remove Profile first.");
}

QVector<qint64> GetProfileRelatives(qint64 profileId, bool applyMinimum) {
    QString sql = "SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = ?";
    QVariantList values{profileId};
    if (applyMinimum) {
        // With a minimum of 20, totals of 25 and 20 stay and 12 is dropped, while 0 and null stay
        // as unknown totals. The placeholder follows the one for the profile, so its value is
        // appended second.
        sql += " AND (IFNULL(DNA_Shared, 0) >= ? OR IFNULL(DNA_Shared, 0) = 0)";
        values.append(double(App::Options.MinimumTotalCMS));
    }
    // The first sort term is 0 for a row with a total and 1 for a null, which puts the nulls last.
    sql += " ORDER BY DNA_Shared IS NULL, DNA_Shared DESC";
    QVector<qint64> relatives;
    if (!DatabaseReady()) return relatives;
    try {
        Statement rows(*App::db, sql);
        rows.Bind(values);
        while (rows.Step()) relatives.append(rows.Integer(0));
    } catch (const DatabaseError& error) {
        myDatabaseException("GetProfileRelatives", error, false);
        // Rows read before the error are dropped, so the caller gets an empty list and not part of
        // one.
        relatives.clear();
    }
    return relatives;
}

QStringList GetProfileKeys(qint64 profileId, const QString& sourceName) {
    std::optional<RowSet> rows = App::GetData(kProfileKeysOf, {profileId});
    return rows ? KeysAtSource(*rows, sourceName) : QStringList();
}

bool AddProfileKeys(qint64 profileId, const QString& key, const QString& sourceName) {
    if (key.trimmed().isEmpty() || !DatabaseReady()) return false;
    try {
        // A failed read must not lead to a second row, so it is not taken for "none".
        RowSet rows = App::db->Query(kProfileKeysOf, {profileId});
        if (KeysAtSource(rows, sourceName).contains(key, Qt::CaseInsensitive)) return true;
        App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                           {profileId, key, sourceName});
        return true;
    } catch (const DatabaseError& error) {
        myDatabaseException("AddProfileKeys", error, false);
        return false;
    }
}

// The guard asks only whether some profile is current; the pair is looked up with the profileId
// passed in. A pair with the flag set and the note "abc" gives "~abc"; without the flag or without
// a row, the relative's own Short_Note is used.
QString GetProfileMRCANote(qint64 profileId, qint64 relativeId) {
    if (!CurrentProfileId()) return {};
    const std::optional<RowSet> pair = App::GetData(
        "SELECT MRCA_Note, Specific_Note FROM RelativeToProfile WHERE ProfileId = ? AND "
        "RelativeId = ? ORDER BY Id LIMIT 1",
        {profileId, relativeId});
    if (pair && pair->Boolean("Specific_Note")) return "~" + pair->Text("MRCA_Note");
    return ToRelativeField(relativeId, "Short_Note");
}

}  // namespace Globals
