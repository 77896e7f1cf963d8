/*
 * Moves one profile between the edit form and its row in Profiles, and links that row to the
 * relative who stands for the profile's person. Loading fills the form and remembers the stored
 * name and the texts shown. Saving looks the row up again, then updates or inserts it, and calls
 * CreateProfileRelative when the row has no link yet. ProfileId and RelativeId are the shared
 * state, with -1 for none; a new profile needs its ProfileId before a relative can be made for it.
 */
#include <QLabel>
#include <QPlainTextEdit>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "common/RelativeKeys.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "profiles/ProfileRelatives.h"
#include "profiles/ui/ProfileContainer.h"
#include "records/Relative.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"

namespace {

constexpr qint64 kCombinedSource = 0;

// A null link becomes -1, the form's value for no relative; toLongLong alone would turn it into 0.
qint64 StoredRelativeId(const RowSet& profile) {
    const QVariant value = profile.Value("RelativeId");
    return value.isNull() ? -1 : value.toLongLong();
}

}  // namespace

void ProfileContainer::LoadProfile() {
    const int selected = Profile_Listbox->ListIndex();
    if (selected < 0 || selected >= Profile_Listbox->RowCount()) return;
    ProfileId = Profile_Listbox->RowTag(selected).toLongLong();
    const std::optional<RowSet> profile =
        App::GetData("SELECT * FROM Profiles WHERE Id = ?", {ProfileId});
    if (!profile) {
        Globals::ShowMsg("Profile not found");
        return;
    }
    // The real name is kept apart because the field may show a privatized form of it.
    m_storedName = profile->Text("Name");
    ProfileName->setText(Globals::ToPrivitizedName(m_storedName));
    ProfileName->setReadOnly(App::Options.Privatize);
    Initials->setText(profile->Text("Profile_Initials"));
    pComments->setPlainText(profile->Text("Comments"));
    RelativeId = StoredRelativeId(*profile);
    ProfileGroupBox->setEnabled(true);
    btnDelete->setEnabled(true);
    lblProfile->setText("Edit Profile");
    SourceList->setEnabled(true);
    ProfileKey->setEnabled(true);
    LoadProfileKeys();
    LoadImportList();
    LoadSources();
    // Taken last, so that the remembered texts are those of the completely filled form.
    m_shownTexts = TypedTexts();
}

void ProfileContainer::ForgetRelatives(const QSet<qint64>& relativeIds) {
    // The link is read again only if the loaded profile points to one of the given relatives; if
    // the profile's row is gone too, it becomes -1.
    if (ProfileId == -1 || !relativeIds.contains(RelativeId)) return;
    const std::optional<RowSet> stored =
        App::GetData("SELECT RelativeId FROM Profiles WHERE Id = ?", {ProfileId});
    RelativeId = stored ? StoredRelativeId(*stored) : -1;
}

void ProfileContainer::SaveProfile(bool confirm) {
    if (!Globals::DatabaseReady()) return;
    try {
        // The row itself decides between update and insert. A new profile has ProfileId -1, which
        // finds no row, and neither does the Id of a profile deleted in the meantime. The link
        // also comes from the row, not from RelativeId.
        const std::optional<RowSet> stored =
            App::GetData("SELECT RelativeId FROM Profiles WHERE Id = ?", {ProfileId});
        if (stored)
            UpdateProfile(StoredRelativeId(*stored), confirm);
        else
            InsertProfile();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(windowTitle(), error, false);
    }
}

void ProfileContainer::UpdateProfile(qint64 relativeId, bool confirm) {
    // An existing link is kept as it is; keys are looked at only for a profile without one. The
    // result can still be -1, which is then stored as the link.
    if (relativeId == -1) relativeId = CreateProfileRelative();
    App::db->Execute(
        "UPDATE Profiles SET Name = ?, Profile_Initials = ?, Comments = ?, RelativeId = ? "
        "WHERE Id = ?",
        {NameToStore(), Initials->text(), pComments->toPlainText(), relativeId, ProfileId});
    RelativeId = relativeId;
    if (confirm) Globals::ShowMsg("Profile updated");
}

void ProfileContainer::InsertProfile() {
    // The person needs the Id of the new row, so the row first goes in with -1 as its link and
    // gets the real one in a second statement.
    ProfileId =
        App::db->InsertRow("Profiles", {"Name", "Profile_Initials", "Comments", "RelativeId"},
                           {NameToStore(), Initials->text(), pComments->toPlainText(), qint64(-1)});
    RelativeId = CreateProfileRelative();
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {RelativeId, ProfileId});
}

qint64 ProfileContainer::CreateProfileRelative() {
    Relative person;
    person.Relative_Name = NameToStore();
    person.ProfileId = ProfileId;
    // With no keys listed, the person gets a key formed from the profile's Id and name, under the
    // combined source.
    if (ProfileKeyList->RowCount() == 0) {
        person.PrimaryKey = Globals::ProfileNameKey(ProfileId, person.Relative_Name);
        person.DataSource = kCombinedSource;
    } else {
        const qint64 listed = RelativeOfListedKeys();
        // A relative already stored under a listed key is reused, so that no second person is made
        // for the profile.
        if (listed != -1) return listed;
        person.PrimaryKey = ProfileKey->text();
        person.DataSource = Globals::ToMatchSourceCode(SelectedSourceName());
        // A blank key would find whichever relative holds a blank key.
        if (person.PrimaryKey.trimmed().isEmpty()) return -1;
    }
    const qint64 relativeId = person.AddRelativeToDatabase(true);
    // A key may lead to the person of another profile, which stays that profile's.
    return Globals::OtherProfileOfRelative(relativeId, ProfileId) == -1 ? relativeId : -1;
}

// Takes the keys in list order and gives the first relative that exists and belongs to no other
// profile. If row 0 finds nobody and row 1 finds another profile's person, row 2 decides; -1 when
// no row fits.
qint64 ProfileContainer::RelativeOfListedKeys() {
    for (int row = 0; row < ProfileKeyList->RowCount(); ++row) {
        const qint64 sourceCode = Globals::ToMatchSourceCode(ProfileKeyList->Cell(row, 0));
        if (sourceCode <= kCombinedSource) continue;
        // The stored key, not the form shown in the list.
        const QString key = ProfileKeyList->CellTag(row, 1).toString();
        const qint64 holder = Globals::ToRelativeId(key, sourceCode);
        if (holder != -1 && Globals::OtherProfileOfRelative(holder, ProfileId) == -1) return holder;
    }
    return -1;
}

void ProfileContainer::btnSave_MouseUp(int, int) {
    if (ProfileName->text().isEmpty()) {
        Globals::ShowMsg("Profile Name is blank");
        return;
    }
    if (Initials->text().isEmpty()) {
        Globals::ShowMsg("Profile nickname is blank");
        return;
    }
    SaveProfile(true);
    m_shownTexts = TypedTexts();
    LoadProfileList();
    MainLink::Current().LoadProfileNames();
    // Keys can be given only to a stored profile.
    if (ProfileId == -1) return;
    SourceList->setEnabled(true);
    ProfileKey->setEnabled(true);
}

void ProfileContainer::btnAdd_MouseUp(int, int) {
    if (!MayDropEdits()) return;
    ClearForm();
    // Must follow ClearForm, which disables the group box.
    ProfileGroupBox->setEnabled(true);
    ProfileName->setEnabled(true);
    lblProfile->setText("Add Profile");
    ProfileName->setFocus();
    LoadSources();
    SourceList->setEnabled(false);
    ProfileKey->setEnabled(false);
    ProfileName->setFocus();
}

void ProfileContainer::ClearForm() {
    // With -1 the next save inserts a profile instead of updating the one shown before.
    ProfileId = -1;
    pComments->clear();
    ProfileName->setFocus();
    ProfileName->setReadOnly(false);
    ProfileName->clear();
    m_storedName.clear();
    // Clearing a field that is already empty emits no change signal, so the handler is called
    // directly to switch Save off.
    ProfileName_TextChange();
    Initials->clear();
    ProfileKeyList->DeleteAllRows();
    ProfileGroupBox->setEnabled(false);
    SelectSource(0);
    ProfileKey->clear();
    ProfileKey_TextChange();
    m_shownTexts = TypedTexts();
}

// While the field is read-only it may show a privatized name; writing that back would replace the
// real name in the database.
QString ProfileContainer::NameToStore() const {
    return ProfileName->isReadOnly() ? m_storedName : ProfileName->text();
}

void ProfileContainer::ProfileName_TextChange() {
    btnSave->setEnabled(!ProfileName->text().isEmpty());
}
