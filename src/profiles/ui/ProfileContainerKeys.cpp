/*
 * Manages the match keys of the profile in the form: choosing a source, checking and saving a key,
 * and listing, copying or removing the saved ones. A saved key goes to two places, the profile's
 * own key list and the match keys of the relative who stands for the profile person. The key is
 * therefore checked against other profiles before anything is written, and the relative must exist
 * before it can take the key. After a change the main window's current profile is read again if it
 * is the one edited.
 */
#include <QSignalBlocker>
#include <QTextEdit>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Names.h"
#include "common/ProfileLookups.h"
#include "common/RecordLookups.h"
#include "common/RelativeKeys.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "profiles/ProfileRelatives.h"
#include "profiles/ui/ProfileContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

// Sources whose keys a profile does not take: "Combined" and "CoA".
bool IsOfferedSource(qint64 sourceCode) { return sourceCode != 0 && sourceCode != 4; }

// Compares without regard to case and falls back to the general text, which is also what the
// heading row "Source" gets.
QString HelpForSource(const QString& sourceName) {
    static const std::pair<const char*, const char*> kHelp[] = {
        {"23andMe",
         "Enter either the name as it appears on 23andMe or the 23andMe profile id. The profile "
         "id is the ehid value in the DNAGedcom RF file or the ID/Match ID in the 529andYou .csv "
         "file."},
        {"FTDNA",
         "Enter either the name as it appears on FTDNA or preferably the DNAGedcom ID for your "
         "Family Tree DNA kit.  Look in the ICW file from another profile to find the DNAGedcom "
         "ID in column 7."},
        {"GedMatch",
         "Enter the GedMatch # for the profile person.  For multiple kits, enter only one at a "
         "time."},
        {"Archived", "Enter Archived Test Id from matches .csv file."},
    };
    for (const auto& [source, help] : kHelp) {
        if (sourceName.compare(source, Qt::CaseInsensitive) == 0) return help;
    }
    return "These are the key values associated with this profile in files from various sources "
           "(23andMe, FTDNA, etc.).  Name should only be used when a unique key is not available.";
}

// The main window's current profile carries its keys: read again after they change.
void RefreshCurrentProfile(qint64 profileId) {
    MainLink& main = MainLink::Current();
    if (main.CurrentProfileId() == profileId) main.SetCurrentProfile(profileId);
}

}  // namespace

void ProfileContainer::LoadSources() {
    if (!App::isConnected) return;
    {
        // Clearing and refilling the box changes its current index, which would run
        // SourceList_Change in the middle of the work. The blocker ends with this scope, and
        // SelectSource then updates the help once.
        const QSignalBlocker quiet(SourceList);
        SourceList->clear();
        SourceList->addItem("Source");
        for (const Sources& source : Globals::GetSources()) {
            if (IsOfferedSource(source.SourceCode))
                SourceList->addItem(source.Name, source.SourceCode);
        }
    }
    SelectSource(0);
}

// Blocks the box's own signal and calls the handler directly, so the handler runs exactly once
// whether or not the index changed.
void ProfileContainer::SelectSource(int row) {
    {
        const QSignalBlocker quiet(SourceList);
        SourceList->setCurrentIndex(row);
    }
    // Also when the row was selected already: the help and the focus follow.
    SourceList_Change();
}

// Index 0 is the heading and -1 means no entry, so both give an empty name, which the callers take
// as no source chosen.
QString ProfileContainer::SelectedSourceName() const {
    return SourceList->currentIndex() > 0 ? SourceList->currentText() : QString();
}

void ProfileContainer::SourceList_Change() {
    ShowHelpText(HelpForSource(SourceList->currentText()));
    ProfileKey->setFocus();
}

void ProfileContainer::ShowHelpText(const QString& text) {
    Desc->setPlainText(text);
    // Qt aligns the paragraph at the cursor, so the alignment is set after the new text is in
    // place.
    Desc->setAlignment(Qt::AlignCenter);
}

void ProfileContainer::ProfileKey_TextChange() {
    btnSaveKey->setEnabled(!ProfileKey->text().trimmed().isEmpty());
}

// The refusals and questions come first, so leaving early writes nothing. Only then is the key
// stored for the profile, given to the relative, and the form saved and reloaded.
void ProfileContainer::btnSaveKey_MouseUp(int, int) {
    const QString sourceName = SelectedSourceName();
    if (sourceName.isEmpty()) {
        Globals::ShowMsg("Select Source");
        return;
    }
    QString key = ProfileKey->text();
    if (key.contains(App::Comma()) || key.contains(App::Quotes())) {
        Globals::ShowMsg("Key cannot contain a comma or a double quote");
        return;
    }
    if (key.trimmed().isEmpty()) {
        Globals::ShowMsg("Enter " + sourceName + " relative key for this profile");
        return;
    }
    if (!ConfirmKeyForSource(sourceName)) return;
    // Puts these keys into one form before they are compared or stored, so " a12 " becomes "A12".
    if (sourceName.compare("GedMatch", Qt::CaseInsensitive) == 0) key = key.toUpper().trimmed();
    key = Globals::toFilteredName(key);
    const qint64 sourceCode = Globals::ToMatchSourceCode(sourceName);
    // Checked with the cleaned key, the same form that is stored below.
    if (IsKeyOfOtherProfile(key, sourceCode)) return;
    ProfileKey->setText(key);
    Globals::AddProfileKeys(ProfileId, key, sourceName);
    RefreshCurrentProfile(ProfileId);
    // A profile without its person gets one before the person takes the key.
    if (RelativeId == -1) SaveProfile(false);
    // RelativeId is read here, after the save above had its chance to set it. If it is still -1,
    // AddMatchKeys does nothing.
    AddMatchKeys(RelativeId, sourceCode, key);
    LoadProfileKeys();
    SaveProfile(true);
    // Clearing the field runs ProfileKey_TextChange, which disables the save button until another
    // key is typed.
    ProfileKey->clear();
    SelectSource(0);
    LoadProfile();
}

// True means go on. A missing result means the profile has no key at this source yet, so the
// question appears from the second key onwards.
bool ProfileContainer::ConfirmKeyForSource(const QString& sourceName) {
    if (!App::GetData("SELECT Id FROM ProfileKeys WHERE ProfileId = ? AND SourceName = ? LIMIT 1",
                      {ProfileId, sourceName}))
        return true;
    return Globals::YesNo(
        "Multiple Source Keys?",
        "It is strongly recommended that only one key per source be used for profiles.  Continue?",
        "If yes, then the profile relative may show dna matches and triangulations with itself.");
}

// Resolves the key to a relative and then looks for a profile other than the shown one that uses
// this relative. The shown profile is left out of the search, so its own key is not refused. An
// empty key or a negative source code belongs to nobody.
bool ProfileContainer::IsKeyOfOtherProfile(const QString& key, qint64 sourceCode) {
    if (key.isEmpty() || sourceCode < 0) return false;
    const qint64 owner =
        Globals::OtherProfileOfRelative(Globals::ToRelativeId(key, sourceCode), ProfileId);
    if (owner == -1) return false;
    Globals::ShowMsg("This key belongs to the profile " +
                     Globals::ToPrivitizedName(Globals::ToProfileName(owner)) +
                     ".  Two profiles cannot share one relative record.");
    return true;
}

void ProfileContainer::AddMatchKeys(qint64 relativeId, qint64 sourceCode, const QString& key) {
    if (key.trimmed().isEmpty() || relativeId == -1) return;
    if (!Globals::ToRelative(relativeId)) return;
    // An id other than -1 means some relative holds this key at this source already, and a second
    // row for the pair is not added.
    if (Globals::ToRelativeId(key, sourceCode) != -1) return;
    try {
        App::db->InsertRow("MatchKeys",
                           {"MatchSource", "MatchKey", "RelativeId", "IsNew", "isPrimaryKey"},
                           {sourceCode, key, relativeId, true, true});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(windowTitle(), error, false);
    }
}

void ProfileContainer::LoadProfileKeys() {
    ProfileKeyList->DeleteAllRows();
    std::optional<RowSet> keys = App::GetData(
        "SELECT Id, ProfileKey, SourceName FROM ProfileKeys WHERE ProfileId = ? ORDER BY Id",
        {ProfileId});
    for (; keys && !keys->AfterLastRow(); keys->MoveToNextRow()) {
        // The row tag holds the record's id for removal. The cell tag keeps the key as stored,
        // since the visible text may be disguised.
        const qint64 id = keys->Integer("Id");
        QString sourceName = keys->Text("SourceName");
        // The old name of the source "Archived", converted in the database on opening.
        if (sourceName.compare("Ancestry", Qt::CaseInsensitive) == 0) sourceName = "Archived";
        const QString key = keys->Text("ProfileKey");
        const int row = ProfileKeyList->AddRow({sourceName, Globals::ToPrivitizedName(key)});
        ProfileKeyList->SetRowTag(row, id);
        ProfileKeyList->SetCellTag(row, 1, key);
    }
}

// The click position is ignored, so unlike the other two lists this one offers its menu for the
// selected row wherever the click lands.
QStringList ProfileContainer::ProfileKeyList_ConstructContextualMenu(const QPoint&) const {
    if (ProfileKeyList->ListIndex() < 0) return {};
    return {"Copy Key", "-", "Remove Key"};
}

bool ProfileContainer::ProfileKeyList_ContextualMenuAction(const QString& item) {
    const int selected = ProfileKeyList->ListIndex();
    if (selected < 0) return false;
    // The question comes before the wait cursor is set, so the user answers it with the normal
    // pointer.
    if (item == "Remove Key" &&
        !Globals::YesNo("Remove Key?", "Do you want to remove this key from the profile?",
                        "The key is permanently removed."))
        return false;
    Globals::SetWaitCursor();
    if (item == "Copy Key") {
        // Copies the text as displayed, not the stored key in the cell tag, so a disguised key is
        // copied disguised.
        Globals::ToClipboard(Globals::SpreadsheetCell(ProfileKeyList->Cell(selected, 1)));
    } else if (item == "Remove Key") {
        // Deletes only the profile's own key record; the match key that AddMatchKeys gave the
        // relative is not touched here.
        App::dbExecute("DELETE FROM ProfileKeys WHERE Id = ?",
                       {ProfileKeyList->RowTag(selected).toLongLong()});
        RefreshCurrentProfile(ProfileId);
        LoadProfileKeys();
    }
    Globals::SetPointerCursor();
    return true;
}
