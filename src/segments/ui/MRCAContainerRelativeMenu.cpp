// The DNA Comparison tab's relatives list menu: display modes, analyses, side
// and group marking, copies, the export, deleting the relative's ICWs and the
// pasted Tier 1 segment search.

#include <QLabel>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/SurnameAnalysisContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/FieldAccess.h"
#include "common/GroupNames.h"
#include "common/Names.h"
#include "common/RecordLookups.h"
#include "common/SelectBy.h"
#include "common/ShownNames.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "common/Triangulations.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "import/CsvExport.h"
#include "records/Profile.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/SideGroupMarking.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/ImportControl.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Main.h"

namespace {

using namespace Globals::eSelectBy;

// Builds the relatives list's context menu to suit the current state and carries out the chosen
// item. Which items appear depends on whether the list has rows, whether a segment is selected and
// which SelectBy mode is shown. Display items set any flag they need and call ShowRelatives, while
// marking and deleting work inside a transaction run by RunBulk and refresh the panel afterwards.
// The questions for most writes are asked in the action handler, so the methods that do the work
// must not be called without it if consent is needed.
const QString kShowGroup = "Show Group";
const QString kShowNote = "Show MRCA Note";
const QString kTriangulations = "Show Triangulations";
const QString kOverlapping = "Show Overlapping Relatives";
const QString kICWOnSegment = "Show ICW Relatives on Selected Segment";
const QString kAllICW = "Show All ICW Relatives";
const QString kProfilesICW = "Show ICW Profiles";
const QString kHide = "Hide Relative List";
const QString kMutual = "Show Mutually ICW for Selected";
const QString kAhnentafelGroups = "Compare Ahnentafel Groups";
const QString kAhnentafelSurnames = "Compare Ahnentafel Surnames";
const QString kProfileGroups = "Compare Profile Groups";
const QString kMarkDisplayed = "Mark side and group for Displayed Relatives";
const QString kMarkAll = "Mark side and group for All DNA Segments";
const QString kMarkUndetermined = "Mark side and group for All DNA Segments with Side of '?'";
const QString kMarkFamilyGroup = "Mark Side/Family Group for Displayed Relatives";
const QString kCopyTriangulations = "Copy DNA Segments used in Triangulations to Clipboard";
const QString kCopyList = "Copy List to Clipboard";
const QString kExport = "Export Displayed Data to .csv file";
const QString kImport = "Add Triangulations from GedMatch Tier 1 Segment Search";
const QString kDelete = "Delete All ICWs & Triangulations for this Relative";
const QString kBackup = "Warning:  This may have unintended results so backup before using.";

// Only a full match counts: kMarkUndetermined begins with the text of kMarkAll and must not be
// taken for it.
bool Is(const QString& item, const QString& caption) {
    return item.compare(caption, Qt::CaseInsensitive) == 0;
}

QString OneDecimal(double value) { return QString::number(value, 'f', 1); }

}  // namespace

// Collects the items of each submenu in its own list and adds only the lists that received
// something. With no rows, no segment and no matches, just the Display submenu with its two ICW
// items is left.
QVector<ContextMenus::Entry> MRCAContainer::OverlappingSegmentList_ConstructContextualMenu() const {
    const bool hasRows = OverlappingSegmentList->RowCount() > 0;
    const bool segmentSelected = isValidSelection();
    QStringList display, analysis, marking, exporting, importing, deleting;
    QVector<ContextMenus::Entry> menu;
    if (hasRows) {
        // One entry serves as a switch: it offers the group while notes are shown and the note
        // otherwise.
        menu.append(ContextMenus::Entry{NoteOn ? kShowGroup : kShowNote, {}});
        menu.append(ContextMenus::Entry{"-", {}});
        // The mutual item narrows the list of all ICW relatives, so it is offered only in that
        // mode.
        if (SelectBy == AllICW) analysis << kMutual << "-";
        analysis << kAhnentafelGroups << kAhnentafelSurnames << "-" << kProfileGroups;
    }
    if (segmentSelected) {
        display << "-" << kTriangulations << kOverlapping << kICWOnSegment << "-";
        // These items copy a segment's side and group to other segments. They are left out for
        // AllICW, where edits belong to the relative rather than a segment, and for a hidden list.
        if (SelectBy != AllICW && SelectBy != HideList)
            marking << kMarkDisplayed << kMarkAll << kMarkUndetermined;
        exporting << kCopyTriangulations;
        deleting << kDelete;
    } else if (SelectBy == AllICW) {
        // Reached only with no segment selected: in AllICW mode the family group is then marked on
        // the relatives themselves.
        marking << kMarkFamilyGroup;
    }
    display << kAllICW << kProfilesICW;
    if (hasRows) {
        exporting << kCopyList << "-" << kExport;
        display << "-" << kHide;
    }
    // The import is offered only when the relative has at least one listed segment.
    if (MatchList->RowCount() > 0) importing << kImport;
    // The table fixes the order of the submenus. It points at the lists instead of copying them,
    // so they must outlive the loop below.
    const std::pair<const char*, const QStringList*> submenus[] = {
        {"Display", &display},  {"Analysis Tools", &analysis}, {"Mark Side/Group", &marking},
        {"Export", &exporting}, {"Import", &importing},        {"Delete", &deleting}};
    for (const auto& [caption, items] : submenus) {
        if (!items->isEmpty()) menu.append(ContextMenus::Entry{caption, *items});
    }
    return menu;
}

// Returns false when the user declines a question asked here, or when a comparison, copy or import
// reports that it did nothing; otherwise true.
bool MRCAContainer::OverlappingSegmentList_ContextualMenuAction(const QString& item) {
    if (Is(item, kShowGroup)) {
        SetColumnWidths(false);
    } else if (Is(item, kShowNote)) {
        SetColumnWidths(true);
    } else if (Is(item, kOverlapping)) {
        ShowRelatives(Overlapping);
    } else if (Is(item, kTriangulations)) {
        ShowRelatives(Triangulations);
    } else if (Is(item, kICWOnSegment)) {
        ShowRelatives(ICWOnSegment);
    } else if (Is(item, kHide)) {
        ShowRelatives(HideList);
    } else if (Is(item, kProfilesICW)) {
        // The heading is set and the old rows are removed before the mode changes, so rows of the
        // earlier mode do not stay under the new heading.
        SegmentsLabel->setText("Profiles ICW " + PageRelativeName());
        OverlappingSegmentList->DeleteAllRows();
        ShowRelatives(ProfilesICW);
    } else if (Is(item, kAllICW)) {
        // kAllICW and kMutual both show the AllICW mode and differ only in this flag, so it has to
        // be set before ShowRelatives is called.
        MutuallyICW = false;
        ShowRelatives(AllICW);
    } else if (Is(item, kMutual)) {
        MutuallyICW = true;
        ShowRelatives(AllICW);
    } else if (Is(item, kAhnentafelGroups) || Is(item, kProfileGroups) ||
               Is(item, kAhnentafelSurnames)) {
        return CompareRelatives(item);
    } else if (Is(item, kMarkFamilyGroup)) {
        MarkFamilyGroup();
    } else if (Is(item, kMarkDisplayed)) {
        if (!Globals::YesNo("Set side and group?",
                            "Set the side and group for displayed DNA segments?", kBackup))
            return false;
        // False marks the displayed segments whatever their side; MarkAllSegments passes true for
        // the '?' item.
        SetSideGroup(MatchList->ListIndex(), false);
        ShowRelatives(SelectBy);
    } else if (Is(item, kMarkAll) || Is(item, kMarkUndetermined)) {
        const bool undeterminedOnly = Is(item, kMarkUndetermined);
        if (!Globals::YesNo("Set side and group?",
                            undeterminedOnly
                                ? "Set the M/P side and group for this Relative's DNA segments "
                                  "with a '?' for side?"
                                : "Set the M/P side and group for All of this Relative's DNA "
                                  "segments?",
                            kBackup))
            return false;
        MarkAllSegments(undeterminedOnly);
    } else if (Is(item, kCopyList)) {
        CopyList();
    } else if (Is(item, kCopyTriangulations)) {
        return CopyTriangulations();
    } else if (Is(item, kExport)) {
        Globals::ExportCSV(ListBoxExport(*OverlappingSegmentList), "xxx");
    } else if (Is(item, kDelete)) {
        if (!Globals::YesNo("Delete ICWs",
                            "Do you want to delete all ICWs and Triangulations for this Relative?",
                            "Please backup first."))
            return false;
        DeleteTriangulations();
    } else if (Is(item, kImport)) {
        return ImportSegmentSearch();
    }
    return true;
}

// Hands the listed relatives to an analysis panel of the detailed list. An empty list returns
// false and leaves the panels as they were.
bool MRCAContainer::CompareRelatives(const QString& item) {
    const QVector<qint64> ids = ListedRelatives();
    if (ids.isEmpty()) return false;
    RelativeListContainer* list = Main::Instance().DetailedList();
    if (Is(item, kAhnentafelSurnames))
        list->SurnameAnalysis->LoadSurnames(ids);
    else
        list->GroupAnalysis->LoadRelatives(ids, item.contains("Profile", Qt::CaseInsensitive));
    return true;
}

// Takes side and group from the picked row and puts them on all displayed relatives except those
// with MRCA status. The picked row itself is among them unless it has that status.
void MRCAContainer::MarkFamilyGroup() {
    const int selected = OverlappingSegmentList->ListIndex();
    // Nothing is written that was not read from a picked row.
    if (selected < 0 || selected >= OverlappingSegmentList->RowCount()) return;
    const QString side = OverlappingSegmentList->Cell(selected, kRelativeSideColumn);
    const QString group = OverlappingSegmentList->Cell(selected, kRelativeGroupColumn);
    if (!Globals::YesNo("Set Side/Family Group",
                        "Set Side to " + side + " and Family Group to " + group +
                            " for all displayed Relatives?",
                        "Relatives having a MRCA status will be skipped."))
        return;
    QVector<qint64> ids;
    for (int row = 0; row < OverlappingSegmentList->RowCount(); ++row) {
        // A compare result of 0 means equal, so this keeps the rows whose status is not MRCA in
        // any case: "mrca" is skipped, an empty status is kept.
        if (OverlappingSegmentList->Cell(row, kStatusColumn).compare("MRCA", Qt::CaseInsensitive))
            ids.append(OverlappingSegmentList->RowTag(row).toLongLong());
    }
    const qint64 profileId = Main::Instance().CurrentProfile()->Id;
    // No record change is announced for this write; the ShowRelatives call below refreshes the
    // list, also after a failure.
    RunBulk(0, [&] {
        Transaction work(*App::db);
        SideGroupMarking::MarkRelatives(ids, profileId, side, Globals::CleanGroupName(group));
        work.Commit();
    });
    ShowRelatives(SelectBy);
}

// segmentRow is a row of MatchList, not a segment id. That row's segment is the source, and the
// segments in the relatives list receive its side and group. The range check comes first, so the
// later cast to int cannot cut the value.
void MRCAContainer::SetSideGroup(qint64 segmentRow, bool undeterminedOnly) {
    if (segmentRow < 0 || segmentRow >= MatchList->RowCount()) return;
    // The ids are gathered before the write begins, so the marking works on the rows as displayed
    // when the user agreed.
    QVector<qint64> listed;
    for (int row = 0; row < OverlappingSegmentList->RowCount(); ++row)
        listed.append(OverlappingSegmentList->Cell(row, kSegmentIdColumn).toLongLong());
    // The stored side and group: the list may show them from before an edit elsewhere.
    const qint64 sourceId = MatchList->RowTag(int(segmentRow)).toLongLong();
    RunBulk(RecordChanges::Segments, [&] {
        Transaction work(*App::db);
        const std::optional<SideGroupMarking::Source> source =
            SideGroupMarking::StoredSource(sourceId);
        // If the source segment is no longer stored there is nothing to copy, and the transaction
        // commits without a mark.
        if (source) SideGroupMarking::MarkSegments(listed, *source, undeterminedOnly);
        work.Commit();
    });
}

// Uses each of the relative's listed segments as a source in turn, where SetSideGroup uses only
// the selected one.
void MRCAContainer::MarkAllSegments(bool undeterminedOnly) {
    // Every segment's listed rows come from one sweep; the list is not reselected.
    QVector<qint64> sources;
    for (int row = 0; row < MatchList->RowCount(); ++row)
        sources.append(MatchList->RowTag(row).toLongLong());
    // Mode, relative and options are handed over together, so the marking can work out the rows
    // for each source without the list on screen.
    const SideGroupMarking::Display display{SelectBy, PageRelativeId(), App::Options};
    // A single transaction covers all sources; Commit is reached only if none of them threw.
    RunBulk(RecordChanges::Segments, [&] {
        Transaction work(*App::db);
        SideGroupMarking::MarkAllSegments(sources, display, undeterminedOnly);
        work.Commit();
    });
    LoadMRCABox();
}

// Copies the two headings and then every row as padded text. The widths line the columns up only
// in a fixed-width font, and the note goes last because its length is open.
void MRCAContainer::CopyList() {
    const QString end = Globals::EndOfLine();
    QString text = SegmentsLabel->text() + end + DNAComparison->text() + end + end;
    for (int row = 0; row < OverlappingSegmentList->RowCount(); ++row) {
        const auto cell = [this, row](int column) {
            return OverlappingSegmentList->Cell(row, column);
        };
        text += Globals::PadRight(Globals::SpreadsheetCell(cell(kRelativeColumn)), 30) + " " +
                Globals::PadLeft(cell(kRelativeSideColumn), 5) +
                Globals::PadLeft(cell(kRelativeChrColumn), 5) +
                Globals::PadLeft(cell(kRelativeStartColumn), 7) + "-" +
                Globals::PadLeft(cell(kRelativeEndColumn), 5) +
                Globals::PadLeft(cell(kRelativeCMsColumn), 7) + " cMs  " +
                Globals::PadLeft(cell(kRelationshipColumn), 15) + " " + cell(kNoteColumn) + end;
    }
    Globals::ToClipboard(text);
}

// Returns false with a message when the relative has no triangulation data. Otherwise it copies a
// heading and one line per usable segment.
bool MRCAContainer::CopyTriangulations() {
    const qint64 relativeId = PageRelativeId();
    std::optional<RowSet> rows = Globals::ToTriangulation(relativeId);
    if (!rows) {
        Globals::ShowMsg("None Found");
        return false;
    }
    // One ShownNames serves the heading and all lines, so every name in the copy passes through
    // the same object.
    ShownNames names;
    const QString end = Globals::EndOfLine();
    const QString name = names.Of(Globals::ToRelativeField(relativeId, "Relative_Name"));
    QString text =
        Globals::SpreadsheetCell(name + " DNA Segments used in Triangulations/ICW") + end + end;
    // Starts at the row the set already stands on. The move sits in the loop header, so the
    // continue below still advances.
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        // Rows without a positive end point carry no segment to print. If all rows are like that,
        // only the heading is copied and the result is still true.
        if (rows->Double("End_Point") <= 0) continue;
        const QString partner = Globals::SpreadsheetCell(names.Of(rows->Text("PartnerName")));
        text += Globals::PadRight(partner, 30) + " " +
                Globals::PadLeft(Globals::ToMatchSource(rows->Integer("MatchSource"), false), 8) +
                " Chr " + QString::number(rows->Integer("Chr")) + " " +
                OneDecimal(rows->Double("Start_Point")) + "-" +
                OneDecimal(rows->Double("End_Point")) + " " + OneDecimal(rows->Double("cMs")) +
                " cMS" + end;
    }
    Globals::ToClipboard(text);
    return true;
}

// Asks nothing itself; the question is put by the menu action before the call.
void MRCAContainer::DeleteTriangulations() {
    const qint64 relativeId = PageRelativeId();
    RunBulk(0, [&] {
        Transaction work(*App::db);
        // The relative can stand on either side of a pair, so both columns are tested and the same
        // id is bound twice.
        App::db->Execute("DELETE FROM Triangulations WHERE RelativeId1 = ? OR RelativeId2 = ?",
                         {relativeId, relativeId});
        work.Commit();
    });
    // The write is made with a change kind of 0, so the panel reloads itself here.
    LoadMRCABox();
}

// True means only that the import was started for this relative, not that triangulations were
// added. Declining returns false before anything starts.
bool MRCAContainer::ImportSegmentSearch() {
    const qint64 relativeId = PageRelativeId();
    if (!Globals::YesNo(
            "Load GedMatch Segment Search?",
            "Load GedMatch Tier 1 Segment Search data as Triangulations for " +
                Globals::ToPrivitizedName(Globals::ToRelativeField(relativeId, "Relative_Name")),
            kBackup))
        return false;
    // The id read before the question is passed on, so the import is tied to the relative named in
    // it.
    Main::Instance().Imports().StartRelativeTriangulations(relativeId);
    return true;
}
