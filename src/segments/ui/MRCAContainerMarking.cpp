// The DNA Comparison tab's bulk marking: the MRCA box's assignment or group
// onto many of the relative's segments at once.

#include <QScopeGuard>

#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

// Writes the assignment or group shown in the MRCA box onto many of the relative's segments at
// once, and holds the selection and notification helpers used by the rest of the class. A marking
// first checks the selection, asks for consent where it covers more than one named segment, and
// gathers its rows through ListedSegments. The write then goes through RunBulk, which blocks the
// panel, reports database errors and announces the change through TellWrite. Whatever a write
// needs from the widgets is read before RunBulk starts.
const QString kMarkTitle = "Mark All DNA Segments";

}  // namespace

// A matchId other than -1 marks just the listed row with that id and asks nothing. With -1 the
// user must agree first, and allProfiles decides whether rows of other profiles than the selected
// one are kept.
void MRCAContainer::MarkSideGroup(bool allProfiles, qint64 matchId) {
    if (!isValidSelection()) {
        Globals::ShowMsg("Select DNA Segment first");
        return;
    }
    const int selected = MatchList->ListIndex();
    const QString profileId = MatchList->Cell(selected, kProfileIdColumn);
    QVector<MRCAMarking::Segment> segments;
    if (matchId != -1) {
        segments = ListedSegments(
            [this, matchId](int row) { return MatchList->RowTag(row).toLongLong() == matchId; });
    } else {
        const QString whose =
            allProfiles ? QString("'s DNA segments")
                        : "'s DNA segments with " + MatchList->Cell(selected, kProfileColumn);
        if (!Globals::YesNo(
                kMarkTitle,
                "Set all of " + PageRelativeName() + whose + " to the selected MRCAs and Side?",
                "If yes, the MRCAs, Group, Side and Hide Segment indicators will be "
                "replaced with those of the currently selected DNA segment."))
            return;
        segments = ListedSegments([this, allProfiles, &profileId](int row) {
            return allProfiles || MatchList->Cell(row, kProfileIdColumn) == profileId;
        });
    }
    const MRCAMarking::Assignment assignment = CurrentAssignment();
    RunBulk(RecordChanges::Segments, [&] { MRCAMarking::MarkSideGroup(segments, assignment); });
}

void MRCAContainer::MarkGroupNames() {
    if (!isValidSelection()) {
        Globals::ShowMsg("Select DNA Segment first");
        return;
    }
    const QString group = GroupName->currentText();
    if (!Globals::YesNo(
            kMarkTitle,
            "Set the group for all of " + PageRelativeName() + "'s DNA segments to " + group + "?",
            "If yes, the Group name will be replaced on all DNA segments for all "
            "profiles for this relative."))
        return;
    // Taken before the reload, because the write and the reload must both use the relative the
    // user agreed to.
    const qint64 relativeId = PageRelativeId();
    RelativeContainer* page = Main::Instance().RelativePage();
    // The reload below would meet the same refusal after the write.
    if (!page->CheckForChange(false)) return;
    if (!RunBulk(RecordChanges::Segments, [&] { MRCAMarking::MarkGroupNames(relativeId, group); }))
        return;
    if (!page->LoadRelativeRecord(relativeId, -1)) return;
    MainLink::Current().SetStatus(PageRelativeName() + "'s group names updated");
}

MRCAMarking::Assignment MRCAContainer::CurrentAssignment() const {
    // The values are positional and must follow the field order of Assignment; both MRCAs come
    // from ChosenText, so the compiler may not notice a swap.
    return {GroupName->currentText(), CheckedSide(), ChosenText(PaternalMRCA),
            ChosenText(MaternalMRCA), Hidden->isChecked()};
}

// Pairs the id in each kept row's tag with its profile id, in list order. If keeps accepts no row,
// the result is empty.
QVector<MRCAMarking::Segment> MRCAContainer::ListedSegments(
    const std::function<bool(int row)>& keeps) const {
    QVector<MRCAMarking::Segment> segments;
    for (int row = 0; row < MatchList->RowCount(); ++row) {
        if (keeps(row))
            segments.append({MatchList->RowTag(row).toLongLong(),
                             MatchList->Cell(row, kProfileIdColumn).toLongLong()});
    }
    return segments;
}

// Runs write synchronously, so callers may capture locals by reference. A changedKinds of 0 skips
// the announcement, and the caller then refreshes what it needs. The result is false when a
// DatabaseError was caught; other exceptions pass through.
bool MRCAContainer::RunBulk(unsigned changedKinds, const std::function<void()>& write) {
    setEnabled(false);
    Globals::SetWaitCursor();
    // The guard gives back the panel and the pointer on every way out, an exception included.
    const auto restore = qScopeGuard([this] {
        setEnabled(true);
        Globals::SetPointerCursor();
    });
    try {
        write();
        // Some marks reach the segments of other relatives too.
        if (changedKinds != 0) TellWrite(changedKinds, {}, true);
        return true;
    } catch (const DatabaseError& error) {
        // The panel has no title of its own to put before the error.
        Globals::myDatabaseException({}, error, false);
        return false;
    }
}

// Both bounds matter: an index of -1 means no row, and with a RowCount of 0 no index passes.
bool MRCAContainer::isValidSelection() const {
    const int selected = MatchList->ListIndex();
    return selected >= 0 && selected < MatchList->RowCount();
}

// Returns -1 when nothing is selected, a value DeleteSegment refuses.
qint64 MRCAContainer::SelectedSegment() const {
    return isValidSelection() ? MatchList->RowTag(MatchList->ListIndex()).toLongLong() : -1;
}

QVector<qint64> MRCAContainer::SelectedSegments() const {
    return MatchList->SelectedIds();
}

// Passes m_page along as the writer, so a listener can tell which page made the change.
void MRCAContainer::TellWrite(unsigned kinds, QSet<qint64> relativeIds, bool allRelatives) const {
    RecordChanges{.kinds = kinds,
                  .relativeIds = std::move(relativeIds),
                  .allRelatives = allRelatives,
                  .writer = m_page}
        .Tell();
}
