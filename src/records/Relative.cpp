#include "records/Relative.h"

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/RelativeKeys.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

Relative::Relative() : Status_Date(QDateTime::currentDateTime()) {}

qint64 Relative::AddRelativeToDatabase(bool skipProfileLink) {
    if (!Globals::isPrimaryKey(PrimaryKey, DataSource)) {
        ErrorMsg = "Skipped Other Relative";
        return -1;
    }
    Id = Globals::ToRelativeId(PrimaryKey, DataSource);
    if (ProfileId == -1) {
        const std::optional<qint64> current = MainLink::Current().CurrentProfileId();
        if (!current || *current < 0) {
            Globals::ShowMsg("No profile selected");
            return -1;
        }
        ProfileId = *current;
    }
    if (Relative_Name.isEmpty()) Relative_Name = "Name Blank";
    if (Id != -1) return Id;
    if (!App::Options.ImportAddRelatives) {
        ErrorMsg = "New Relative Skipped";
        return -1;
    }
    if (PrimaryKey.isEmpty()) {
        ErrorMsg = "Primary Key Blank";
        return -1;
    }
    try {
        InsertRelative();
    } catch (const DatabaseError&) {
        return -1;
    }
    AddMatchKeyRecord(DataSource, PrimaryKey, Relative_Name);
    App::AddToLog("Added", Relative_Name, App::eLogFile::AddEntry);
    MainLink::Current().SetResetRelativeList();
    if (!skipProfileLink) AddProfileToRelative();
    return Id;
}

void Relative::InsertRelative() {
    QString name = Relative_Name;
    name.remove('"');
    Id = App::db->InsertRow(
        "Relatives",
        {"Relative_Name", "Data_Source", "Status", "Status_Date", "Ahnentafel_is_Locked",
         "ConvertedLinks"},
        {name, DataSource, Status, QDate::currentDate().toString("MM/dd/yyyy"), false, true});
}

bool Relative::AddMatchKeyRecord(qint64 sourceCode, const QString& key, const QString& name) {
    try {
        App::db->InsertRow("MatchKeys",
                           {"MatchSource", "MatchKey", "RelativeId", "IsNew", "isPrimaryKey",
                            "MatchName"},
                           {sourceCode, key, Id, true, true, name});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Relative/AddMatchKeyRecord", error, false);
        return false;
    }
    return true;
}

void Relative::AddProfileToRelative() {
    if (!MainLink::Current().CurrentProfileId()) return;
    try {
        if (App::GetData("SELECT Id FROM RelativeToProfile WHERE ProfileId = ? AND RelativeId = ?",
                         {ProfileId, Id}))
            return;
        App::db->InsertRow("RelativeToProfile",
                           {"ProfileId", "RelativeId", "Segments", "DNA_Shared",
                            "Shared_23andMe_Status"},
                           {ProfileId, Id, 0, 0.0, false});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Relative/AddProfileToRelative", error, false);
    }
}
