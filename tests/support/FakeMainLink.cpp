/*
 * Stands in for the main window by keeping calls and state in public fields that a test reads
 * afterwards. Ids missing from storedProfiles are ignored, so a test fills that set before it
 * selects a profile.
 */
#include "support/FakeMainLink.h"

#include <algorithm>

bool FakeMatchPage::SelectChromosomeRow(qint64 row) {
    if (row < 0 || row > 22) return false;
    chromosomeRow = row;
    return true;
}

FakeMainLink::FakeMainLink() {
    MainLink::Install(this);
}

FakeMainLink::~FakeMainLink() {
    MainLink::Install(nullptr);
}

bool FakeMainLink::CheckForChange(bool noQuestion) {
    (void)noQuestion;
    ++checkForChangeCalls;
    return true;
}

void FakeMainLink::SetCurrentProfile(qint64 id) {
    if (storedProfiles.contains(id)) currentProfile = id;
}

void FakeMainLink::SetProfile(qint64 id) {
    if (storedProfiles.contains(id)) selectedProfile = id;
}

void FakeMainLink::RemoveRelatives(const QSet<qint64>& relativeIds) {
    // A QSet has no fixed iteration order, so each call's Ids are sorted: {7, 3} is appended as 3,
    // 7.
    QVector<qint64> sorted(relativeIds.cbegin(), relativeIds.cend());
    std::sort(sorted.begin(), sorted.end());
    removedRelatives += sorted;
    ++removeRelativesCalls;
}

void FakeMainLink::RecordsChanged(const RecordChanges& changes) {
    toldChanges.append(changes);
    MainLink::RecordsChanged(changes);
}
