// The data that the page derives from the tree.

#include "ancestors/MRCANames.h"
#include "ancestors/ProfileSurnames.h"
#include "ancestors/StandardSurnames.h"
#include "ancestors/TreeGroupNames.h"
#include "ancestors/TreeReports.h"
#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/RecordAccess.h"

void AncestorContainer::StandardizeSurnames(qint64 profileId) {
    StandardSurnames::StandardizeSurnames(profileId);
}

// Surnames are standardized before the group names are set. The page reloads only if
// TreeGroupNames reports true.
void AncestorContainer::SetGroupNames(qint64 profileId) {
    Globals::SetWaitCursor();
    StandardizeSurnames(profileId);
    if (TreeGroupNames::SetGroupNames(profileId)) LoadAncestors();
    Globals::SetPointerCursor();
}

// The result tells only whether the list was stored. The application's own surnames are loaded
// again either way, and a database error there is reported here without changing the result.
bool AncestorContainer::UpdateProfileSurnames(qint64 profileId, const QStringList& surnames) {
    const bool stored = ProfileSurnames::UpdateProfileSurnames(profileId, surnames);
    try {
        App::LoadMySurnames();
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
    }
    return stored;
}

void AncestorContainer::UpdateNewProfileSurnames() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    // nullopt leaves the stored surnames untouched, while an empty list is still passed on to be
    // stored.
    if (const std::optional<QStringList> surnames = ProfileSurnames::TreeSurnames(*profileId))
        UpdateProfileSurnames(*profileId, *surnames);
}

void AncestorContainer::UpdateStdName(qint64 ancestorId, const QString& standardSurname) {
    // The reload replaces m_stored, so a caller must not go on using a pointer from StoredRow
    // after this call.
    if (StandardSurnames::UpdateStdName(ancestorId, standardSurname)) LoadAncestors();
}

QString AncestorContainer::GetGroupNames(qint64 profileId, qint64 seq) {
    return TreeGroupNames::GetGroupNames(profileId, seq);
}

QString AncestorContainer::UpdateGroupName(qint64 ancestorId, const QString& groupName) {
    return TreeGroupNames::UpdateGroupName(ancestorId, groupName);
}

void AncestorContainer::UpdateMRCAs(const QString& groupName) {
    // Without a current profile there are no segments to rename and nothing happens.
    if (const std::optional<qint64> profileId = Globals::CurrentProfileId())
        MRCANames::UpdateMRCAs(*profileId, groupName);
}
