#include "app/App.h"
#include "app/Dialogs.h"
#include "common/ProfileLookups.h"
#include "db/DatabaseError.h"
#include "profiles/ui/ProfileContainer.h"
#include "records/Relative.h"
#include "ui/Main.h"

namespace {

// The per-source key columns of older databases, in the order they move into
// ProfileKeys, with the source name each one's keys are stored under.
struct OldKeyColumn {
    const char* column;
    const char* sourceName;
    bool severalKeys;  // keys separated by single blanks
};

const OldKeyColumn kOldKeyColumns[] = {
    {"MatchKey_23andMe", "23andMe", false}, {"ProfileId_23andMe", "23andMe", false},
    {"MatchKey_FTDNA", "FTDNA", false},     {"Kit_FTDNA", "FTDNA", false},
    {"Ancestry_TestId", "Archived", false}, {"MatchKeys_GedMatch", "GedMatch", true},
};

struct KeyHolder {
    QString key;
    qint64 sourceCode;
    qint64 relativeId;  // -1 when no relative holds the key at the source
};

qint64 HolderOf(const QString& key, qint64 sourceCode) {
    const std::optional<RowSet> holder = App::GetData(
        "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ?",
        {key, sourceCode});
    return holder ? holder->Integer("RelativeId") : -1;
}

// The profile's stored person while its relative record exists; -1 otherwise.
qint64 StoredPerson(const RowSet& profile) {
    const QVariant stored = profile.Value("RelativeId");
    if (stored.isNull() || stored.toLongLong() < 0) return -1;
    return App::GetData("SELECT Id FROM Relatives WHERE Id = ?", {stored.toLongLong()})
               ? stored.toLongLong()
               : -1;
}

}  // namespace

void Main::UpgradeProfileKeys(RowSet& profilesRow) {
    const qint64 profileId = profilesRow.Integer("Id");
    bool hasKey = false;
    bool allListed = true;
    for (const OldKeyColumn& old : kOldKeyColumns) {
        const QString value = profilesRow.Text(old.column);
        const QStringList keys = old.severalKeys ? value.split(' ') : QStringList{value};
        for (const QString& key : keys) {
            if (key.trimmed().isEmpty()) continue;
            hasKey = true;
            if (!Globals::AddProfileKeys(profileId, key, old.sourceName)) allListed = false;
        }
    }
    // The old columns are emptied only once every key in them is safely listed.
    if (!hasKey || !allListed) return;
    for (const OldKeyColumn& old : kOldKeyColumns) profilesRow.SetValue(old.column, QString());
    profilesRow.SaveRow("Profiles");
}

void Main::FixProfileRelatives(qint64 profileId) {
    try {
        std::optional<RowSet> profile =
            App::GetData("SELECT Id, Name, RelativeId FROM Profiles WHERE Id = ?", {profileId});
        if (!profile) return;
        QVector<KeyHolder> keys;
        // The stored person stays the profile's unless a key names another
        // relative: a profile without keys has one under its name at "Combined".
        qint64 relativeId = StoredPerson(*profile);
        std::optional<RowSet> rows = App::GetData(
            "SELECT ProfileKey, SourceName FROM ProfileKeys WHERE ProfileId = ?", {profileId});
        for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
            KeyHolder key{rows->Text("ProfileKey"), SourceCodeOf(rows->Text("SourceName")), -1};
            key.relativeId = HolderOf(key.key, key.sourceCode);
            if (key.relativeId != -1) relativeId = key.relativeId;
            keys.append(key);
        }
        // Keys that no relative holds go to the profile person's relative, which
        // is made from the first of them only when there is none.
        for (const KeyHolder& key : keys) {
            if (key.relativeId != -1) continue;
            if (relativeId != -1) {
                m_profilePage->AddMatchKeys(relativeId, key.sourceCode, key.key);
                continue;
            }
            Relative person;
            person.Relative_Name = profile->Text("Name");
            person.ProfileId = profileId;
            person.PrimaryKey = key.key;
            person.DataSource = key.sourceCode;
            relativeId = person.AddRelativeToDatabase(false);
        }
        // A profile that already names its person is left as it is: nothing is written.
        const QVariant stored = profile->Value("RelativeId");
        if (!stored.isNull() && stored.toLongLong() == relativeId) return;
        profile->SetValue("RelativeId", relativeId);
        profile->SaveRow("Profiles");
    } catch (const DatabaseError& error) {
        Globals::ShowMsg("Database Error: " + error.Message());
    }
}
