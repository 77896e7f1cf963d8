#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Dates.h"
#include "common/FieldAccess.h"
#include "common/Links.h"
#include "common/Lists.h"
#include "common/RecordAccess.h"
#include "common/RelativeKeys.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "import/CsvExport.h"
#include "records/Relative.h"
#include "records/WriterSession.h"

namespace {

bool isImportRunning() {
    return App::ImportState != App::ImportThreadState::NotRunning;
}

// An ethnicity list is stored one part per line.
QString EthnicityLines(const QString& list) {
    return QString(list).replace(';', Globals::EndOfLine());
}

}  // namespace

qint64 Relative::AddRelativeToDatabase(bool skipProfileLink) {
    // The import thread never reads the window: there the record's own profile
    // stands for the current one.
    if (!isImportRunning())
        return AddRelativeToDatabase(skipProfileLink, Globals::CurrentProfileId());
    const bool hasProfile = ProfileId >= 0;
    return AddRelativeToDatabase(skipProfileLink,
                                 hasProfile ? std::optional<qint64>(ProfileId) : std::nullopt);
}

qint64 Relative::AddRelativeToDatabase(bool skipProfileLink,
                                       std::optional<qint64> currentProfileId) {
    return Add(skipProfileLink, currentProfileId, false);
}

qint64 Relative::AddUnknownRelative() { return Add(false, Globals::CurrentProfileId(), true); }

qint64 Relative::Add(bool skipProfileLink, std::optional<qint64> currentProfileId,
                     bool isKeyUnknown) {
    // A key without a row counts as primary.
    if (!isKeyUnknown && !Globals::isPrimaryKey(PrimaryKey, DataSource)) {
        ErrorMsg = "Skipped Other Relative";
        return -1;
    }
    bool isAdded = false;
    bool removeOnFailure = false;
    try {
        Id = isKeyUnknown ? -1 : Writer::ToRelativeId(PrimaryKey, DataSource);
        if (ProfileId == -1) {
            if (!currentProfileId || *currentProfileId < 0) {
                TellNoProfile();
                return -1;
            }
            ProfileId = *currentProfileId;
        }
        if (Relative_Name.isEmpty()) Relative_Name = "Name Blank";
        // The relative, its keys and its links are kept together or not at all.
        // Inside an open transaction (an import's batch) a new relative's rows
        // are deleted again on a failure instead: a savepoint there copies each
        // page it touches, which on the encrypted file costs more than the rows.
        std::optional<Transaction> work;
        if (Id != -1 || !App::db->InTransaction())
            work.emplace(*App::db);
        else
            removeOnFailure = true;
        const std::optional<RowSet> stored = StoredRelative();
        if (stored) {
            CompleteRelative(*stored);
            // A decided side gives way to the incoming one under ReplaceData.
            if (!skipProfileLink)
                LinkToProfile(currentProfileId, App::Options.ReplaceData);
            else if (!Side.isEmpty())
                StoreSide(App::Options.ReplaceData);
            UpdateKeyName(PrimaryKey, DataSource, Relative_Name);
        } else {
            if (!App::Options.ImportAddRelatives) {
                ErrorMsg = "New Relative Skipped";
                return -1;
            }
            if (PrimaryKey.isEmpty()) {
                ErrorMsg = "Primary Key Blank";
                return -1;
            }
            InsertRelative();
            isAdded = true;
            InsertKey(DataSource, PrimaryKey, Relative_Name);
            if (!skipProfileLink) {
                // The new row of an unknown key has no stored link to look up.
                if (!isKeyUnknown)
                    LinkToProfile(currentProfileId, false);
                else if (currentProfileId && *currentProfileId >= 0)
                    InsertProfileLink(SideCode());
            }
        }
        if (!SecondaryKey.isEmpty()) InsertKeyIfNew(DataSource, SecondaryKey, {});
        SaveLinks(isAdded && isKeyUnknown);
        if (work) work->Commit();
    } catch (const DatabaseError& error) {
        if (isAdded && removeOnFailure) RemoveAddedRows();
        if (isAdded) Id = -1;
        ErrorMsg = Writer::FailureWord("Relative/AddRelativeToDatabase", error);
        return -1;
    }
    App::AddToLog(isAdded ? "Added" : "Updated", Relative_Name, App::eLogFile::AddEntry);
    if (isAdded) MainLink::Current().SetResetRelativeList();
    return Id;
}

// Deletes what a failed write of a new relative stored under its Id. The
// first failure is the one reported; another one here leaves the rest.
void Relative::RemoveAddedRows() {
    try {
        Writer::Execute("DELETE FROM MatchKeys WHERE RelativeId = ?", {Id});
        Writer::Execute("DELETE FROM RelativeToProfile WHERE RelativeId = ?", {Id});
        Writer::Execute("DELETE FROM RelativeLinks WHERE RelativeId = ?", {Id});
        Writer::Execute("DELETE FROM Relatives WHERE Id = ?", {Id});
    } catch (const DatabaseError&) {
    }
}

void Relative::TellNoProfile() {
    const QString message = "No profile selected";
    // The import thread opens no message box: its loops log the word.
    if (isImportRunning())
        ErrorMsg = message;
    else
        Globals::ShowMsg(message);
}

std::optional<RowSet> Relative::StoredRelative() {
    if (Id == -1) return std::nullopt;
    RowSet row = Writer::Query("SELECT * FROM Relatives WHERE Id = ?", {Id});
    if (!row.AfterLastRow()) return row;
    Writer::Execute("DELETE FROM MatchKeys WHERE RelativeId = ?", {Id});
    Id = -1;
    return std::nullopt;
}

void Relative::InsertRelative() {
    using Globals::NoDoubleQuote;
    static const Writer::InsertInto insert(
        "Relatives",
        {"Relative_Name", "Contact_Name", "Sex", "Maternal_Haplogroup", "Paternal_Haplogroup",
         "Ethnicity", "Surname_List", "Ancestor_List", "Family_Locations", "Contact_Email",
         "Contact_Phone", "Data_Source", "Short_Note", "Research_Notes", "Status", "Status_Date",
         "Side", "Ahnentafel_is_Locked", "ConvertedLinks", "hasAncestryHint", "UserDefined"});
    Id = Writer::InsertRow(
        insert, NoDoubleQuote(Relative_Name), NoDoubleQuote(Contact_Name), Sex, Maternal_Halogroup,
        Paternal_Halogroup, EthnicityLines(Globals::ToFormatedData(Ethnicity)),
        NoDoubleQuote(Globals::ToFormatedSurnameList(Surname_List, ";")),
        NoDoubleQuote(Ancestor_List), NoDoubleQuote(Globals::ToFormatedData(Locations)),
        NoDoubleQuote(Email), NoDoubleQuote(Phone), DataSource, NoDoubleQuote(Short_Note),
        NoDoubleQuote(Research_Notes), Status, Globals::toMMDDYYYY(), Side, false, true, hasHint,
        UserDefined);
    if (!Research_Notes.isEmpty()) Writer::ConvertOldNotes();
}

void Relative::CompleteRelative(const RowSet& stored) {
    const auto complete = [&stored](const char* column, const QString& incoming) {
        return Globals::UpdateValueIfEmpty(stored.Text(column), incoming, true);
    };
    const QString surnames = stored.Text("Surname_List");
    const qint64 source = stored.Integer("Data_Source") == DataSource ? DataSource : 0;
    // A source without a hint column never clears a stored hint.
    const bool hint = hasHint || stored.Boolean("hasAncestryHint");
    Writer::Execute(
        "UPDATE Relatives SET Data_Source = ?, Relative_Name = ?, Contact_Name = ?, Sex = ?, "
        "Maternal_Haplogroup = ?, Paternal_Haplogroup = ?, Ethnicity = ?, Surname_List = ?, "
        "Family_Locations = ?, Contact_Email = ?, Contact_Phone = ?, Short_Note = ?, "
        "UserDefined = ?, Status = ?, hasAncestryHint = ? WHERE Id = ?",
        {source, complete("Relative_Name", Relative_Name), complete("Contact_Name", Contact_Name),
         complete("Sex", Sex), complete("Maternal_Haplogroup", Maternal_Halogroup),
         complete("Paternal_Haplogroup", Paternal_Halogroup),
         EthnicityLines(complete("Ethnicity", Globals::ToFormatedData(Ethnicity))),
         complete("Surname_List",
                  Globals::ToFormatedSurnameList(surnames + ";" + Surname_List, ";")),
         complete("Family_Locations", Locations),
         Globals::SortedAncestorList(stored.Text("Contact_Email") + ";" + Email),
         complete("Contact_Phone", Phone), complete("Short_Note", Short_Note),
         complete("UserDefined", UserDefined), Status > 0 ? Status : stored.Value("Status"), hint,
         Id});
}

void Relative::SaveLinks(bool hasNoLinks) {
    if (!Family_Tree.isEmpty())
        Globals::StoreTreeLink(Id, DataSource, Family_Tree, Globals::TreeLinkMode::AddOnly);
    if (OtherLink.isEmpty()) return;
    if (hasNoLinks)
        Globals::AddProfileLink(Id, ProfileId, DataSource, OtherLink);
    else
        Globals::StoreProfileLink(Id, ProfileId, DataSource, OtherLink, false);
}
