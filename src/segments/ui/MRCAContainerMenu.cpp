// The DNA Comparison tab's segment list menu: marking, deleting, copying and
// exporting the relative's segments, and the shared-cM summary.

#include <QLabel>
#include <QPlainTextEdit>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "common/Relationships.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/SegmentCommands.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Main.h"

namespace {

// Builds the segment list's context menu and carries out the chosen item. The captions below serve
// both as menu text and as the keys by which the action handler picks its branch, so the two uses
// cannot drift apart. Marking and deleting go through RunBulk and then reload the lists, while the
// copy items only read and fill the clipboard, with one of them also adding to the page's note.
// The summary runs through RunBulk without announcing a change and reloads the whole relative
// record instead.
const QString kMarkGroupNames = "Mark Group Names";
const QString kMarkForProfile = "Mark Side, MRCA and Group for Profile";
const QString kMarkForAllProfiles = "Mark Side, MRCA and Group for All Profiles";
const QString kMarkForSelected = "Mark Side, MRCA and Group for Selected";
const QString kHideSegment = "Hide Segment";
const QString kDeleteSegment = "Delete Segment";
const QString kDeleteSelected = "Delete Selected Segments";
const QString kSurnamesToNote = "Copy Surnames ICW Group to MRCA Note";
const QString kGroupSurnames = "Copy Group Surnames to Clipboard";
const QString kCopyMatches = "Copy Matches to Clipboard";
const QString kExport = "Export Displayed Data to .csv file";
const QString kSummarize = "Summarize Shared cMs by Profile";

// Compares the whole caption without regard to case, so "delete segment" matches kDeleteSegment
// but "Delete Selected Segments" does not.
bool Is(const QString& item, const QString& caption) {
    return item.compare(caption, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Gives no menu unless a row is selected and the pointer is over a row. The two tests are
// separate: a click below the last row gets nothing even while a segment is selected.
QVector<ContextMenus::Entry> MRCAContainer::MatchList_ConstructContextualMenu(
    const QPoint& at) const {
    if (!isValidSelection() || !MatchList->indexAt(at).isValid()) return {};
    return {{"Mark Side/Group",
             {kMarkGroupNames, "-", kMarkForProfile, kMarkForAllProfiles, "-", kMarkForSelected}},
            {"Hide/Delete", {kHideSegment, "-", kDeleteSegment, kDeleteSelected}},
            {"Export", {kSurnamesToNote, kGroupSurnames, kCopyMatches, "-", kExport}},
            {"-", {}},
            {kSummarize, {}}};
}

// The return value is true except where DeleteSegment or CopyGroupSurnames decides it.
bool MRCAContainer::MatchList_ContextualMenuAction(const QString& item) {
    // Both ids are taken before the branches, since the marking calls may reload the lists and
    // lose the selection that the later LoadMatches is given.
    const qint64 selected = SelectedSegment();
    const qint64 relativeId = PageRelativeId();
    if (Is(item, kMarkGroupNames)) {
        MarkGroupNames();
        LoadMatches(relativeId, selected);
    } else if (Is(item, kMarkForProfile) || Is(item, kMarkForAllProfiles)) {
        // The -1 asks for marking by profile rather than by one segment id. Testing the caption
        // again yields the flag: false for kMarkForProfile, true for kMarkForAllProfiles. The
        // reloads below run even if the user answers no.
        MarkSideGroup(Is(item, kMarkForAllProfiles), -1);
        ShowRelatives(SelectBy);
        LoadMatches(relativeId, selected);
    } else if (Is(item, kMarkForSelected)) {
        MarkSelectedSegments();
        ShowRelatives(SelectBy);
        LoadMatches(relativeId, selected);
    } else if (Is(item, kDeleteSegment)) {
        return DeleteSegment(selected);
    } else if (Is(item, kDeleteSelected)) {
        DeleteSelectedSegments();
    } else if (Is(item, kSurnamesToNote)) {
        CopySurnamesToNote();
    } else if (Is(item, kGroupSurnames)) {
        return CopyGroupSurnames();
    } else if (Is(item, kCopyMatches)) {
        CopyMatches();
    } else if (Is(item, kExport)) {
        Globals::ExportCSV(ListBoxExport(*MatchList), "xxx");
    } else if (Is(item, kSummarize)) {
        SummarizeSharedCMs();
    }
    return true;
}

void MRCAContainer::MarkSelectedSegments() {
    if (!Globals::YesNo("Mark Selected DNA Segments",
                        "Set Selected DNA segments to the MRCAs and Side displayed in the right "
                        "panel?"))
        return;
    const QVector<qint64> ids = SelectedSegments();
    // The selected ids alone are not enough, because each Segment also carries a profile id;
    // filtering the listed rows supplies both.
    const QVector<MRCAMarking::Segment> segments = ListedSegments(
        [this, &ids](int row) { return ids.contains(MatchList->RowTag(row).toLongLong()); });
    const MRCAMarking::Assignment assignment = CurrentAssignment();
    RunBulk(RecordChanges::Segments, [&] { MRCAMarking::MarkSideGroup(segments, assignment); });
}

// Returns false when there is no segment or the delete failed, and true when it was deleted or the
// user declined.
bool MRCAContainer::DeleteSegment(qint64 segmentId) {
    if (segmentId < 0) return false;
    // Turns the panel's heading into part of the question: a heading of "Matches A" would become
    // "with A".
    const QString title = Globals::ReplaceFirst(DNAComparison->text(), "Matches", "with");
    if (!Globals::YesNo("Confirm Delete",
                        "Delete " + PageRelativeName() + "'s segment " + title + "?"))
        return true;
    if (!RunBulk(RecordChanges::Segments, [&] { SegmentCommands::DeleteSegments({segmentId}); }))
        return false;
    // The deleted id can no longer be selected, so -1 is passed.
    LoadMatches(PageRelativeId(), -1);
    return true;
}

// Reloads the list whether the user agreed, declined or the delete failed, so the selection is not
// kept in any of these cases.
void MRCAContainer::DeleteSelectedSegments() {
    if (Globals::YesNo("Confirm Delete", "Delete selected segments?")) {
        const QVector<qint64> ids = SelectedSegments();
        RunBulk(RecordChanges::Segments, [&] { SegmentCommands::DeleteSegments(ids); });
    }
    LoadMatches(PageRelativeId(), -1);
}

// Looks up the surnames of the selected row's group for this relative, shows them, copies them and
// adds them to the note on the relative's page. Only the note's text widget is changed here;
// nothing is stored by this method.
void MRCAContainer::CopySurnamesToNote() {
    const QString group =
        Globals::CleanGroupName(MatchList->Cell(MatchList->ListIndex(), kGroupColumn));
    const QString surnames = Globals::GetGroupSurnames(group, PageRelativeId()).join(", ");
    if (surnames.isEmpty()) {
        Globals::ShowMsg("None found");
        return;
    }
    Globals::ShowMsg(surnames);
    Globals::ToClipboard(surnames);
    QPlainTextEdit* note = Main::Instance().RelativePage()->Note;
    const QString text = note->toPlainText();
    // Existing text is kept: a note "A" with surnames "B, C" becomes "A / B, C", and an empty note
    // gets no leading slash.
    note->setPlainText(text.isEmpty() ? surnames : text + " / " + surnames);
}

// Reads the stored surname list of the group, unlike CopySurnamesToNote, which works the surnames
// out for the relative. False means no row was selected; a group without a record gets a message
// and still returns true.
bool MRCAContainer::CopyGroupSurnames() {
    if (!isValidSelection()) return false;
    const QString group =
        Globals::CleanGroupName(MatchList->Cell(MatchList->ListIndex(), kGroupColumn));
    // Both sides are case-folded, so a group is found however its case was typed. If several
    // records match, the lowest Id wins.
    const std::optional<RowSet> row = App::GetData(
        "SELECT SurnameList FROM GroupNames WHERE CaseFold(GroupName) = ? ORDER BY Id LIMIT 1",
        {Globals::CaseFold(group)});
    if (!row) {
        Globals::ShowMsg("None yet defined");
        return true;
    }
    // Spaces the commas for reading: "A,B" is copied as "A , B".
    Globals::ToClipboard(row->Text("SurnameList").replace(",", " , "));
    return true;
}

// Copies every listed row, not just the selected ones, below a heading with the relative's name
// and the column captions.
void MRCAContainer::CopyMatches() {
    const QString end = Globals::EndOfLine();
    QString text = Globals::SpreadsheetCell(PageRelativeName()) + end + end +
                   "Profile  Chr  Start-End  cMs  Side  Group" + end;
    for (int row = 0; row < MatchList->RowCount(); ++row) {
        const auto cell = [this, row](int column) { return MatchList->Cell(row, column); };
        // A line pasted into a spreadsheet fills a cell of its own.
        text += Globals::SpreadsheetCell(cell(kProfileColumn) + "  " + cell(kChrColumn) + "  " +
                                         cell(kStartColumn) + "-" + cell(kEndColumn) + "  " +
                                         cell(kCMsColumn) + " cMs  " + cell(kSideColumn) + "  " +
                                         cell(kGroupColumn)) +
                end;
    }
    Globals::ToClipboard(text);
}

void MRCAContainer::SummarizeSharedCMs() {
    RelativeContainer* page = Main::Instance().RelativePage();
    // The reload below would meet the same refusal after the write.
    if (!page->CheckForChange(false)) return;
    // Answering no only leaves X out of the sum; the summary runs either way.
    const bool includeX = Globals::YesNo("Include X cMs?",
                                         "Do you want to include X chromosome cMs in the "
                                         "calculation?",
                                         "Note that not all testing companies provide this data.");
    const qint64 relativeId = PageRelativeId();
    // The 0 means that no record change is announced, so the reload below is what brings the new
    // totals to the page. A failed write stops here, before the reload and the closing message.
    if (!RunBulk(0, [&] { Globals::SummarizeSharedCMS(relativeId, includeX); })) return;
    if (!page->LoadRelativeRecord(relativeId, -1)) return;
    Globals::ShowMsg("Complete.  See About page.");
}
