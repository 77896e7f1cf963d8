#include "profiles/ui/ProfileContainer.h"

#include "app/App.h"
#include "common/RelativeKeys.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

ProfileContainer::ProfileContainer(QWidget* parent) : PageContainer(parent, {1240, 570}) {
    setObjectName("ProfilePage");
    setWindowTitle("Profiles");
    SetBackgroundColor(QColor(0x81, 0xC0, 0xC0));
    InitResizing();
}

void ProfileContainer::OnPageChange() {
    ClearForm();
    LoadProfileList();
}

void ProfileContainer::ClearForm() {}

void ProfileContainer::LoadProfileList() {}

void ProfileContainer::AddMatchKeys(qint64 relativeId, qint64 sourceCode, const QString& key) {
    if (key.trimmed().isEmpty() || relativeId == -1) return;
    if (!App::GetData("SELECT Id FROM Relatives WHERE Id = ?", {relativeId})) return;
    if (Globals::ToRelativeId(key, sourceCode) != -1) return;
    try {
        App::db->InsertRow("MatchKeys",
                           {"MatchSource", "MatchKey", "RelativeId", "IsNew", "isPrimaryKey"},
                           {sourceCode, key, relativeId, true, true});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(windowTitle(), error, false);
    }
}
