// The segment list's context menu: its entries per display mode, the frame
// around every command, and the display-mode and navigation commands.

#include <QMenu>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/SurnameAnalysisContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

// Builds the segment list's context menu and runs the command chosen from it. Opening the menu
// records the row in m_menuRow; choosing an entry turns its text back into a command, hands it to
// RunCommand and clears the row again. A command answers with a CommandEnd, and from that the
// action handler, not the command, decides whether to rebuild the list with AddMatches. The
// display commands therefore only set DisplayOption and the status line, and leave the new rows to
// that rebuild.
const QString kEscapeHint = " (Use ESC to return to full display).";

// Only the text goes into the menu action, and MatchListBox_ContextualMenuAction finds the command
// from that text alone, so an entry's wording must stay one that SegmentMenu::CommandOf knows.
void AddEntries(QMenu& menu, const SegmentMenu::Submenu& submenu) {
    for (const SegmentMenu::Entry& entry : submenu.entries) {
        if (entry.isSeparator())
            menu.addSeparator();
        else
            menu.addAction(entry.text);
    }
}

}  // namespace

void MatchGridContainer::MatchListBox_ConstructContextualMenu(QMenu& menu, const QPoint& point) {
    // Cleared first, so that the early returns below leave no row for a command to act on, rather
    // than the row of a menu opened before.
    m_menuRow = -1;
    const int selected = MatchListBox->ListIndex();
    // With nothing selected the menu stays empty, even when the pointer is over a valid row.
    if (selected < 0 || selected >= MatchListBox->RowCount()) return;
    const int row = MatchListBox->rowAt(point.y());
    if (row < 0 || row >= MatchListBox->RowCount()) return;
    // The row the menu is opened on is the one its commands act on, and the
    // one shown as selected.
    if (!MatchListBox->Selected(row)) MatchListBox->SetListIndex(row);
    m_menuRow = row;
    for (const SegmentMenu::Submenu& submenu : SegmentMenu::MenuFor(DisplayOption)) {
        if (submenu.title.isEmpty())
            AddEntries(menu, submenu);
        else
            AddEntries(*menu.addMenu(submenu.title), submenu);
    }
}

void MatchGridContainer::MatchListBox_ContextualMenuAction(const QString& text) {
    // The list may have changed since the menu was opened, so the stored row is checked again: row
    // 7 is refused once only 5 rows remain.
    if (m_menuRow < 0 || m_menuRow >= MatchListBox->RowCount()) return;
    if (CurrentProfileId() < 0) return;
    const std::optional<SegmentMenu::Command> command = SegmentMenu::CommandOf(text);
    if (!command) return;
    // Reset before the command runs, because OpenRelativePage sets it to the row it opened and a
    // later reset would lose that value.
    ScrollIndex = -1;
    Globals::SetWaitCursor();
    m_isCommandRunning = true;
    m_isRebuildWanted = false;
    m_commandReport.clear();
    CommandEnd end = CommandEnd::Early;
    bool failed = false;
    try {
        end = RunCommand(*command, text);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("MatchListBox/MenuAction", error, false);
        failed = true;
    }
    // The command counts as finished before AddMatches is called. The row is dropped too, since
    // after a rebuild the same number can stand for another segment.
    m_isCommandRunning = false;
    m_menuRow = -1;
    // A command that ended early can still get its rebuild through m_isRebuildWanted. After a
    // database error neither reason counts, and no rebuild is started here.
    if (!failed && (end == CommandEnd::RanToEnd || m_isRebuildWanted)) AddMatches();
    if (!m_commandReport.isEmpty()) Globals::ShowMsg(m_commandReport);
    Globals::SetPointerCursor();
}

MatchGridContainer::CommandEnd MatchGridContainer::RunCommand(SegmentMenu::Command command,
                                                              const QString& text) {
    using SegmentMenu::Command;
    // There is no default label, so a compiler that checks enum switches can point out a command
    // that was added to SegmentMenu but is not handled here. The text is passed along because
    // CompareGroups reads its variant from it.
    switch (command) {
        case Command::OpenRelativePage:
            return OpenRelativePage();
        case Command::ToggleNotes:
            return ToggleNotesDisplay();
        case Command::ShowOverlapping:
            return ShowDisplay(Globals::eSelectBy::Overlapping,
                               "Displaying matches that overlap with ");
        case Command::ShowTriangulations:
            return ShowDisplay(Globals::eSelectBy::Triangulations,
                               "Displaying matches that may triangulate with ");
        case Command::ShowICW:
            return ShowDisplay(Globals::eSelectBy::ICWOnSegment,
                               "Displaying matches that have an ICW with ");
        case Command::ShowNotICW:
            return ShowDisplay(Globals::eSelectBy::NotICW,
                               "Displaying matches that are Not ICW with ");
        case Command::ShowUniqueToProfile:
            return ShowUniqueToProfile();
        case Command::HideUnhide:
            return HideUnhideSegment();
        case Command::DeleteSegment:
            return DeleteSegment();
        case Command::DeleteDisplayed:
            return DeleteDisplayedSegments();
        case Command::DeleteUnknown:
            return DeleteUnknownSegments();
        case Command::CreatePermanentMapSegment:
            return CreatePermanentMapSegment();
        case Command::MarkShown:
        case Command::MarkTriangulateWith:
        case Command::MarkTriangulateWithDisplayed:
        case Command::MarkUnknownTriangulated:
            return MarkSegments(command);
        case Command::CompareGroups:
        case Command::CompareSurnames:
        case Command::MergeSelected:
        case Command::MergeIdenticalNames:
        case Command::MergeIdenticalEmails:
        case Command::CopyToClipboard:
        case Command::ExportCSV:
            return RunListTool(command, text);
    }
    return CommandEnd::Early;
}

// The name in the status line is read from the list as it stands, because the rebuild for the new
// mode starts only after this returns RanToEnd. Read after AddMatches, the same row could hold
// another relative.
MatchGridContainer::CommandEnd MatchGridContainer::ShowDisplay(qint64 mode, const QString& hint) {
    SetRelativeData();
    DisplayOption = mode;
    MainLink::Current().SetStatus(hint + MatchListBox->Cell(SelectedRow(), kRelativeColumn) +
                                  kEscapeHint);
    return CommandEnd::RanToEnd;
}

// The hint names no relative, so unlike ShowDisplay this neither calls SetRelativeData nor reads a
// row.
MatchGridContainer::CommandEnd MatchGridContainer::ShowUniqueToProfile() {
    DisplayOption = Globals::eSelectBy::UniqueToProfile;
    MainLink::Current().SetStatus("Displaying matches where Relative is Unique to this profile. " +
                                  kEscapeHint);
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::ToggleNotesDisplay() {
    App::Options.DisplayNotes = !App::Options.DisplayNotes;
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::OpenRelativePage() {
    SetRelativeData();
    const int row = SelectedRow();
    ScrollIndex = row;
    Main& main = Main::Instance();
    const qint64 relativeId = Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn));
    // The record is loaded before the page is switched, so when LoadRelativeRecord returns false
    // the user stays on the present page. RanToEnd is returned even then, so the list is still
    // rebuilt.
    if (!main.RelativePage()->LoadRelativeRecord(relativeId, SegmentIdOf(row)))
        return CommandEnd::RanToEnd;
    main.myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    main.RelativePage()->ShowSearchName(relativeId);
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::RunListTool(SegmentMenu::Command command,
                                                               const QString& text) {
    using SegmentMenu::Command;
    switch (command) {
        case Command::CompareGroups:
        case Command::CompareSurnames:
            return CompareRelatives(command, text);
        // An empty choice makes MergeRelatives offer the selected rows; the two cases below pass a
        // criterion instead.
        case Command::MergeSelected:
            return MergeRelatives({});
        case Command::MergeIdenticalNames:
            return MergeRelatives(RelativeCriteria::kIdenticalNames);
        case Command::MergeIdenticalEmails:
            return MergeRelatives(RelativeCriteria::kIdenticalEmails);
        case Command::ExportCSV:
            Globals::ExportCSV(ListBoxExport(*MatchListBox), "DNASegments");
            return CommandEnd::RanToEnd;
        case Command::CopyToClipboard:
            Globals::ToClipboard(DisplayedText());
            Globals::ShowMsg("Displayed DNA segments copied to Computer's Clipboard");
            return CommandEnd::RanToEnd;
        default:
            return CommandEnd::Early;
    }
}

MatchGridContainer::CommandEnd MatchGridContainer::CompareRelatives(SegmentMenu::Command command,
                                                                    const QString& text) {
    QVector<qint64> relativeIds;
    relativeIds.reserve(MatchListBox->RowCount());
    // Takes every row of the list, selected or not. A relative with three segments in it is passed
    // three times, as duplicates are not removed here.
    for (int row = 0; row < MatchListBox->RowCount(); ++row)
        relativeIds.append(Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn)));
    if (relativeIds.isEmpty()) return CommandEnd::Early;
    RelativeListContainer* list = Main::Instance().DetailedList();
    // Group comparison has one command for its variants: whether the entry's text contains
    // "Profile" decides the second argument, so rewording such an entry can change what is
    // compared.
    if (command == SegmentMenu::Command::CompareSurnames)
        list->SurnameAnalysis->LoadSurnames(relativeIds);
    else
        list->GroupAnalysis->LoadRelatives(relativeIds, Globals::Contains(text, "Profile"));
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::MergeRelatives(const QString& choice) {
    QVector<qint64> selected;
    // The ids are gathered before ShowRelativeRecord is called, so they reflect the selection the
    // command was given on. They are used only when choice is empty.
    for (int row = 0; row < MatchListBox->RowCount(); ++row) {
        if (MatchListBox->Selected(row))
            selected.append(Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn)));
    }
    // The relative page keeps edits it could not save: nothing goes to its Merge tab.
    if (!ShowRelativeRecord(choice)) return CommandEnd::Early;
    RelativeContainer* relativePage = Main::Instance().RelativePage();
    if (choice.isEmpty())
        relativePage->OfferForMerge(selected);
    else
        relativePage->ShowMergeCandidates(choice);
    return CommandEnd::RanToEnd;
}

// Columns 0 to 8 of every row, each cell followed by a tab, one line per row.
QString MatchGridContainer::DisplayedText() const {
    QString text;
    for (int row = 0; row < MatchListBox->RowCount(); ++row) {
        for (int column = 0; column <= kStatusColumn; ++column)
            text += Globals::SpreadsheetCell(MatchListBox->Cell(row, column)) + '\t';
        text += Globals::EndOfLine();
    }
    return text;
}
