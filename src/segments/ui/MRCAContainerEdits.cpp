// The DNA Comparison tab's segment list under the pointer: the Side and Group
// cells edited in place, and the double click to the chromosome browser.

#include <QLabel>
#include <cmath>

#include "app/MainLink.h"
#include "common/GroupNames.h"
#include "common/RecordLookups.h"
#include "common/SelectBy.h"
#include "common/Sides.h"
#include "common/TextHelpers.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

// Lets the user change a segment's side or group in its list cell, and opens the chromosome
// browser on a double-clicked segment. A click only opens the cell; once the edit ends,
// MatchList_CellAction writes the value and puts back into the cell what the write returned. The
// double click hands the segment's profile, chromosome, range and side to the browser before its
// page is shown.
bool MRCAContainer::MatchList_CellClick(int row, int column) {
    if (row < 0 || row >= MatchList->RowCount()) return false;
    if (column != kSideColumn && column != kGroupColumn) return false;
    MatchList->EditCell(row, column);
    return true;
}

void MRCAContainer::MatchList_CellAction(int row, int column) {
    if (row < 0 || row >= MatchList->RowCount()) return;
    const qint64 segmentId = MatchList->RowTag(row).toLongLong();
    // A failed write gives back no text; a side is never empty.
    bool stored = false;
    if (column == kSideColumn) {
        const QString side =
            Globals::SetMatchSide(segmentId, MatchList->Cell(row, column).toUpper());
        MatchList->SetCell(row, column, side);
        stored = !side.isEmpty();
    } else if (column == kGroupColumn) {
        const QString group = Globals::CleanGroupName(MatchList->Cell(row, column));
        const QString kept = Globals::SetMatchGroup(segmentId, group);
        MatchList->SetCell(row, column, Globals::NoQuote(kept));
        // An empty result means failure only if a group was typed; clearing the group rightly
        // gives back nothing.
        stored = !kept.isEmpty() || group.isEmpty();
    } else {
        return;
    }
    // The other pages hear only of writes that succeeded.
    if (stored) TellWrite(RecordChanges::Segments, {PageRelativeId()});
    // Only the segment that the box shows is shown again, from its stored row.
    if (segmentId == m_shown.id) LoadMRCABox();
}

void MRCAContainer::MatchList_DoubleClick() {
    Main& main = Main::Instance();
    // A refusal ends here, before the current profile or the browser is touched.
    if (!main.RelativePage()->CheckForChange(false)) return;
    const int row = MatchList->ListIndex();
    if (row < 0 || row >= MatchList->RowCount()) return;
    const std::optional<RowSet> profile =
        Globals::ToProfile(MatchList->Cell(row, kProfileIdColumn), 5);
    if (!profile) return;
    const qint64 profileId = profile->Integer("Id");
    const qint64 chr = qint64(std::trunc(MatchList->Cell(row, kChrColumn).toDouble()));
    const QString side = MatchList->Cell(row, kSideColumn);
    main.SetProfile(profileId);
    main.SetCurrentProfile(profileId);
    main.TellPageOfProfile(Main::kChromosomesPage);
    MatchGridContainer* browser = main.MatchPage();
    // Browser rows count from 0, so chromosome 7 is row 6.
    browser->SelectChromosomeRow(chr - 1);
    browser->Chr = chr;
    browser->StartPoint = MatchList->Cell(row, kStartColumn).toDouble();
    browser->EndPoint = MatchList->Cell(row, kEndColumn).toDouble();
    browser->RelativeId = PageRelativeId();
    // M or P turns on its own button and turns off the other, and an undetermined side turns on
    // all three. Any other side, such as B or I, leaves the buttons as they were.
    if (side == "M" || side == "P") {
        browser->btnMaternal->setChecked(side == "M");
        browser->btnPaternal->setChecked(side == "P");
    } else if (side == "?") {
        for (CustomCheckBox* box :
             {browser->btnMaternal, browser->btnPaternal, browser->btnUnknown})
            box->setChecked(true);
    }
    browser->DisplayOption = Globals::eSelectBy::Overlapping;
    main.SetStatus("Displaying matches that overlap with " + PageRelativeName() +
                   " (Use ESC to return to full display).");
    // The page is switched to last, when the browser's range, relative and display option are
    // already set.
    main.myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    browser->MatchListBox->setFocus();
}
